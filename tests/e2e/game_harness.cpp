/*
 * Runs the game's main form inside a test, with time that moves only when the harness advances its
 * clock. Each step of the clock is followed by one pass of the event loop, which may or may not
 * run a frame. Mouse and key calls only queue events, so a test must run frames before it sees
 * their effect. The clock and the message box recorder are installed for the whole process and
 * removed again at the end.
 */
#include "game_harness.h"

#include "platform/file_resolver.h"
#include "platform/png_writer.h"
#include "support/process_reset.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

GameHarness::GameHarness(std::vector<std::string> arguments, TRootScreens screens, bool start)
    : arguments_(std::move(arguments)) {
    // A game started in this process starts from the values the program starts with.
    support::ResetProcessValues();
    // The clock, recorder and game folder are set before the form is made, so that its
    // construction already uses them.
    platform::InstallClock(&clock);
    platform::SetMessageBoxRecorder(
        [this](const std::string&, const std::string& text) { messageBoxes.push_back(text); });
    platform::SetGameRoot(gameFolder);
    form = std::make_unique<TMainForm>(window, std::move(screens));
    if (start) Start();
}

GameHarness::~GameHarness() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test && ::testing::Test::HasFailure() && form) {
        // Under the build folder, so that a failed run never leaves a picture in the sources.
        const fs::path frameFolder = GAME_FAILURE_FRAME_DIR;
        // The error code keeps a folder that cannot be made from throwing inside the destructor.
        std::error_code ignored;
        fs::create_directories(frameFolder, ignored);
        // A parameterised test's name holds "/", which would name a folder that is not there.
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        const fs::path png = frameFolder / (name + ".png");
        const TABitmap& frame = BackBuffer();
        if (platform::WritePng(png, frame.ScanLine(0), frame.Width(), frame.Height(),
                               frame.RowBytes()))
            std::fprintf(stderr, "last frame written to %s\n", png.c_str());
    }
    // The form goes first, while the clock it may use is still installed. The recorder holds this
    // object and must not outlive it.
    form.reset();
    platform::SetMessageBoxRecorder(nullptr);
    platform::InstallClock(nullptr);
}

void GameHarness::Start() {
    form->FormCreate(arguments_);
}

void GameHarness::Frame() {
    // Steps until the first frame has run. The limit turns a stopped loop into a test failure
    // instead of an endless wait.
    for (int i = 0; i < 100; ++i) {
        clock.Advance(1);
        if (form->Loop().Iterate() == platform::EventLoop::Ran::Frame) return;
    }
    ADD_FAILURE() << "no frame ran";
}

void GameHarness::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void GameHarness::Wait(uint32_t ms) {
    // No frame is required here, so this also works after the loop was asked to quit.
    for (uint32_t i = 0; i < ms; ++i) {
        clock.Advance(1);
        form->Loop().Iterate();
    }
}

void GameHarness::MoveMouse(int32_t x, int32_t y) {
    platform::InputEvent e;
    e.type = platform::InputEvent::Type::MouseMove;
    e.x = x;
    e.y = y;
    window.Queue(e);
}

void GameHarness::Click(int32_t x, int32_t y, platform::MouseButton button) {
    platform::InputEvent e;
    e.x = x;
    e.y = y;
    e.button = button;
    e.type = platform::InputEvent::Type::MouseDown;
    window.Queue(e);
    e.type = platform::InputEvent::Type::MouseUp;
    window.Queue(e);
}

void GameHarness::Key(uint16_t virtualKey, platform::ShiftState shift) {
    platform::InputEvent e;
    e.key = virtualKey;
    e.shift = shift;
    e.type = platform::InputEvent::Type::KeyDown;
    window.Queue(e);
    e.type = platform::InputEvent::Type::KeyUp;
    window.Queue(e);
}

void GameHarness::Focus(bool gained) {
    platform::InputEvent e;
    e.type =
        gained ? platform::InputEvent::Type::FocusGained : platform::InputEvent::Type::FocusLost;
    e.windowId = 1;
    window.Queue(e);
    // Focus changes are handled at once, without moving the clock.
    form->Loop().ProcessMessages();
}

std::vector<std::string> GameHarness::Stack() const {
    std::vector<std::string> names;
    // The walk goes from the top screen to its parents and inserts each name in front, so the root
    // comes first.
    for (TMode* m = form->CurrentMode; m; m = m->ParentMode)
        names.insert(names.begin(), m->ModeName);
    return names;
}
