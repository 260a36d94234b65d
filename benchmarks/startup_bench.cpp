// From process start to the first title frame presented, against a bare SDL program that opens
// its window and presents one frame (bare_window/), both started as new processes in turn on
// the same driver: the dummy one and, when a display is there, the display's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "bench_game.h"
#include "bench_registry.h"
#include "engine/mode.h"
#include "platform/file_resolver.h"
#include "platform/sdl/window.h"
#include "shell/main_form.h"

extern char** environ;

namespace {

constexpr const char* kChildSwitch = "--startup-child";

// The game's window, ending the process once it has shown the title's first frame.
class TitleFrameWindow : public platform::SdlWindow {
  public:
    using SdlWindow::SdlWindow;
    void Present(const uint8_t* pixels, int32_t outX, int32_t outY) override {
        SdlWindow::Present(pixels, outX, outY);
        if (MainForm && MainForm->CurrentMode && MainForm->CurrentMode->ModeName == "TitleMode")
            std::_Exit(0);
    }
};

// Nanoseconds from the spawn to the end of the program, or a negative value when it failed.
double Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    double result = -1;
    const auto time = bench::MedianNanoseconds(
        1, {[&] {
            if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return;
            int status = 0;
            if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                result = 0;
        }});
    return result < 0 ? -1 : time[0];
}

void StartupOn(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = bench::PlayFolder();
    const std::vector<std::string> game{self.string(), kChildSwitch, folder.string()};
    const std::vector<std::string> bare{(self.parent_path() / "bare_window").string()};
    std::vector<double> gameTimes, bareTimes;
    for (int i = 0; i < 7; ++i) {
        const double g = Run(game), b = Run(bare);
        if (g < 0 || b < 0) {
            std::printf("startup (%s): %s did not show its first frame\n", driver,
                        g < 0 ? "the game" : "the bare window");
            gameTimes.clear();
            break;
        }
        gameTimes.push_back(g);
        bareTimes.push_back(b);
    }
    std::filesystem::remove_all(folder, ec);
    unsetenv("SDL_VIDEODRIVER");
    if (gameTimes.empty()) return;
    std::sort(gameTimes.begin(), gameTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    const double g = gameTimes[gameTimes.size() / 2], b = bareTimes[bareTimes.size() / 2];
    std::printf("startup to the first title frame (%s): %.1f ms median, a bare window %.1f ms\n",
                driver, g / 1e6, b / 1e6);
    std::printf("startup/bare-window (%s) = %.2f\n", driver, b > 0 ? g / b : 0.0);
}

void Startup() {
    StartupOn("dummy");
    if (std::getenv("DISPLAY")) StartupOn("x11");
}

} // namespace

namespace bench {

int RunChild(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], kChildSwitch) != 0) return -1;
    alarm(60); // a game that never reaches its title ends all the same
    platform::SetGameRoot(argv[2]);
    TitleFrameWindow window(MainFormCaption());
    TMainForm form(window);
    form.FormCreate({});
    form.Run();
    return 1;
}

} // namespace bench

GAME_BENCH("startup", 920, Startup);
