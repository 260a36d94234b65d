// The game program as a process: one copy at a time, a clean end when it is closed, and a
// start-up over damaged data that tells the player why it stops.
#include "support/sample_game_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

    // The game in `folder`, with the environment `env` (this process's when empty) and its error
    // output in `errors` when one is named. It is killed when the test ends before it, so a test
    // that ctest stops leaves no game behind; everything the child uses is made before the fork.
    static pid_t Start(const fs::path& folder = GAME_DATA_DIR,
                       const std::vector<std::string>& env = {}, const fs::path& errors = {}) {
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* const argv[] = {const_cast<char*>(GAME_PROGRAM), nullptr};
        const std::string dir = folder.string(), log = errors.string();
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127); // the test ended before the signal was set
            if (chdir(dir.c_str()) != 0) _exit(127);
            if (!log.empty()) {
                const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0 || dup2(fd, 2) < 0) _exit(127);
                close(fd);
            }
            execve(GAME_PROGRAM, argv, env.empty() ? environ : envp.data());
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

// Without Text.nsr the main scenario's dialogue is nowhere: the game ends before its window
// shows anything, and its box tells the player in the game's language which file is missing.
TEST_F(Program, AStartUpOverMissingDataTellsThePlayerWhichFileInJapanese) {
    SampleGameFolder game("startup-stop");
    fs::remove(game.Path() / "Text.nsr"); // the link only
    const fs::path logFile = runtime / "log.txt";
    std::vector<std::string> env;
    const std::vector<std::string> dropped = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "TOLVEK_LOG=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(dropped.begin(), dropped.end(),
                         [&](const std::string& d) { return entry.starts_with(d); }))
            env.push_back(entry);
    }
    for (const char* added : {"TOLVEK_LOG=1", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"})
        env.emplace_back(added);
    const pid_t pid = Start(game.Path(), env, logFile);
    ASSERT_GT(pid, 0);
    const int status = WaitFor(pid);
    std::ifstream in(logFile, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(status, 1) << log;
    // The box's text as the log has it, after the application's title, naming (among the
    // text archive's files) the main dialogue; the line for a report stays technical.
    const std::string box = "Tolvek: ゲームのデータが足りないか、壊れているため、ゲームを始め"
                            "られません。\n見つからないファイル:";
    const std::size_t at = log.find(box);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string names =
        log.substr(at + box.size(), log.find('\n', at + box.size()) - at - box.size());
    EXPECT_NE(names.find(" text\\mainsrf.txt"), std::string::npos) << names;
    EXPECT_NE(log.find("Graph.nsr、Graph2.nsr、Text.nsr と graph、text フォルダを元に戻すか、"
                       "ゲームを入れ直してください。"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Not found:" + names), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(game.Path() / "Save" / "config.sav")); // nothing of the player's
}

} // namespace
