// The game program as a process: one copy at a time, and a clean end when it is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Program : ::testing::Test {
    fs::path runtime;
    std::string oldRuntime;

    void SetUp() override {
        // A runtime folder of its own, so a game running on this machine does not interfere.
        runtime = fs::temp_directory_path() / ("tolvek-run-" + std::to_string(getpid()));
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntime = old;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        if (oldRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        fs::remove_all(runtime);
    }

    static pid_t Start() {
        const char* argv[] = {GAME_PROGRAM, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, GAME_DATA_DIR);
        pid_t pid = -1;
        posix_spawn(&pid, GAME_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The exit status, or -1 when the process has not ended within the limit.
    static int WaitFor(pid_t pid, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // True once the process holds its lock, as the kernel's lock table shows it; reading the
    // table, not locking, so the test never competes for the lock.
    static bool HoldsLock(pid_t pid, std::chrono::seconds limit) {
        const std::string holder = " WRITE " + std::to_string(pid) + " ";
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);)
                if (line.find("POSIX") != std::string::npos &&
                    line.find(holder) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(Program, ASecondCopyEndsAtOnceAndClosingEndsTheFirstWithCodeZero) {
    const pid_t first = Start();
    ASSERT_GT(first, 0);
    if (!HoldsLock(first, std::chrono::seconds(30))) {
        kill(first, SIGKILL), waitpid(first, nullptr, 0);
        FAIL() << "the game never took its lock";
    }
    const pid_t second = Start();
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitFor(second, std::chrono::seconds(30)), 0);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0); // the first still runs
    kill(first, SIGTERM);                           // a close request
    int status = WaitFor(first, std::chrono::seconds(30));
    if (status < 0) kill(first, SIGKILL), waitpid(first, nullptr, 0);
    EXPECT_EQ(status, 0);
}

} // namespace
