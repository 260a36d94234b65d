// The game program as a process: one copy at a time, and a clean end when it is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

    // The game in its data folder; it is killed when the test ends before it, so a test that
    // ctest stops leaves no game behind.
    static pid_t Start() {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(GAME_DATA_DIR) == 0) execl(GAME_PROGRAM, GAME_PROGRAM, nullptr);
            _exit(127);
        }
        return pid;
    }

    // The exit status, once the process has ended, however long that takes.
    static int WaitFor(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // True once the process holds its lock, as the kernel's lock table shows it; reading the
    // table, not locking, so the test never competes for the lock. False when the process
    // ended first (it is then reaped).
    static bool HoldsLock(pid_t pid) {
        const std::string holder = " WRITE " + std::to_string(pid) + " ";
        for (;;) {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);)
                if (line.find("POSIX") != std::string::npos &&
                    line.find(holder) != std::string::npos)
                    return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // a poll, not a bound
        }
    }
};

TEST_F(Program, ASecondCopyEndsAtOnceAndClosingEndsTheFirstWithCodeZero) {
    const pid_t first = Start();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(HoldsLock(first)) << "the game ended without taking its lock";
    const pid_t second = Start();
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitFor(second), 0);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0); // the first still runs
    kill(first, SIGTERM);                           // a close request
    EXPECT_EQ(WaitFor(first), 0);
}

} // namespace
