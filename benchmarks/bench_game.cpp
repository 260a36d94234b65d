/*
 * Plays the game by queueing input events and then stepping a manual clock, so a run depends on
 * simulated milliseconds and not on real ones. Frame and Wait move the clock and iterate the
 * form's loop; Click and Key feed the window's queue. ReachTitleMenu and StartNewGame build on
 * these, looking at the form's current mode between frames until the wanted screen is up or their
 * frame limit runs out.
 */
#include "bench_game.h"

#include "bench_registry.h"
#include "engine/compositor.h"
#include "engine/sprite.h"
#include "platform/file_resolver.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "world/strategy_mode.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace bench {

namespace {
constexpr int32_t kNewGameX = 680, kNewGameY = 374;
constexpr int32_t kFirstSideX = 62, kSideY = 571;
constexpr uint16_t kSpace = 32;
} // namespace

void OffscreenWindow::Present(const uint8_t* pixels, int32_t, int32_t) {
    KeepAlive(pixels);
}

std::filesystem::path PlayFolder() {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("tolvek-bench-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would make create_symlink throw on the
    // names already there.
    fs::remove_all(folder);
    fs::create_directories(folder / "Save");
    for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR))
        if (entry.path().filename() != "Save")
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    return folder;
}

BenchGame::BenchGame() : folder_(PlayFolder()) {
    platform::InstallClock(&clock);
    platform::SetGameRoot(folder_);
    form = std::make_unique<TMainForm>(window);
    form->FormCreate({});
}

// The form goes first, while the clock and window it was built on still exist; the error code
// keeps a failed removal from throwing out of the destructor.
BenchGame::~BenchGame() {
    form.reset();
    platform::InstallClock(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Advances one millisecond at a time until the loop reports a frame, and gives up silently after
// 100 ms without one.
void BenchGame::Frame() {
    for (int i = 0; i < 100; ++i) {
        clock.Advance(1);
        if (form->Loop().Iterate() == platform::EventLoop::Ran::Frame) return;
    }
}

void BenchGame::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void BenchGame::Wait(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
        clock.Advance(1);
        form->Loop().Iterate();
    }
}

// The move gets a frame of its own, so the pointer is already in place when the press arrives.
// Press and release are queued together and share the two frames after it.
void BenchGame::Click(int32_t x, int32_t y) {
    platform::InputEvent e;
    e.x = x;
    e.y = y;
    e.type = platform::InputEvent::Type::MouseMove;
    window.Queue(e);
    Frame();
    e.button = platform::MouseButton::Left;
    e.type = platform::InputEvent::Type::MouseDown;
    window.Queue(e);
    e.type = platform::InputEvent::Type::MouseUp;
    window.Queue(e);
    Frames(2);
}

// Only queues the press and release; the caller must run a frame afterwards.
void BenchGame::Key(uint16_t virtualKey) {
    platform::InputEvent e;
    e.key = virtualKey;
    e.type = platform::InputEvent::Type::KeyDown;
    window.Queue(e);
    e.type = platform::InputEvent::Type::KeyUp;
    window.Queue(e);
}

bool BenchGame::ReachTitleMenu() {
    for (int i = 0; i < 20000; ++i) {
        TMode* current = form->CurrentMode;
        if (current && current->ModeName == "TitleMode" && current->State == 2) {
            Wait(600); // the buttons fade in
            return true;
        }
        if (current && current->ModeName == "AdvMode" && i % 8 == 0) Key(kSpace);
        Frame();
    }
    return false;
}

bool BenchGame::StartNewGame() {
    if (!ReachTitleMenu()) return false;
    Click(kNewGameX, kNewGameY);
    Frames(2);
    Click(kFirstSideX, kSideY);
    for (int i = 0; i < 3000; ++i) {
        auto* mode = static_cast<TSLGMode*>(form->SLGMode);
        TMode* current = form->CurrentMode;
        // Space presses the OK of the turn report and the message boxes, and turns the page in
        // the story's scenes that a new game opens with.
        if (current &&
            (current->ModeName == "InfoDlg" || current->ModeName == "ConfirmDlg" ||
             current->ModeName == "AdvMode") &&
            i % 4 == 0)
            Key(kSpace);
        // The phase can be reached while a dialog is still current, so the mode itself must be
        // current and its phase button enabled too.
        if (mode && mode->Phase == phase::kPrepare && mode->ModeState == mode_state::kRunning &&
            current == mode) {
            auto& screen = static_cast<TStrategyScreen&>(mode->Screen());
            if (screen.PhaseButton && screen.PhaseButton->Enabled) return true;
        }
        Frame();
    }
    return false;
}

} // namespace bench
