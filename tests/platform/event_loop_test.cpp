/*
 * Runs a real EventLoop against a headless window, a clock that the tests advance by hand and a
 * Recorder that turns each callback into a line of its log. A test queues events or posts
 * messages, calls Iterate or ProcessMessages, then compares the log, so the order of its entries
 * is what is tested. The clock and the message box recorder are global hooks, set up for each test
 * and taken back after it.
 */
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/headless_window.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::EventLoop;
using platform::InputEvent;

struct Recorder : platform::LoopHandler {
    std::vector<std::string> log;
    EventLoop* loop = nullptr;
    int chain = 0; // further step messages each step posts

    void HandlePosted(const platform::PostedMessage& m) override {
        log.push_back("post " + std::to_string(m.msg) + ":" + std::to_string(m.wParam));
        // wParam is the step's number and the two message numbers alternate: with chain 2, step 0
        // posts 1 and step 1 posts 2, which posts nothing since 2 < 2 is false.
        if (m.wParam < chain) loop->Post(m.msg == 0x40A ? 0x40B : 0x40A, m.wParam + 1);
        // Thrown last, so the message is already in the log when the error leaves the handler.
        if (m.msg == 0xBAD) throw std::runtime_error("step failed");
    }
    void HandleInput(const InputEvent& e) override {
        log.push_back(e.type == InputEvent::Type::MouseDown ? "click" : "input");
    }
    void IdleFrame() override { log.push_back("frame"); }
    void InactiveTimer() override { log.push_back("timer"); }
    void Paint() override { log.push_back("paint"); }
    void Activated() override { log.push_back("activate"); }
    void Deactivated() override { log.push_back("deactivate"); }
    void CloseRequested() override { log.push_back("close"); }
};

struct Loop : ::testing::Test {
    // Members are built in this order: the clock must be installed before loop is built, and
    // window and handler must exist before loop is given them.
    platform::ManualClock clock;
    // Installed before the loop reads the time.
    struct Install {
        explicit Install(platform::ManualClock& c) { platform::InstallClock(&c); }
    } install{clock};
    platform::HeadlessWindow window;
    Recorder handler;
    EventLoop loop{window, handler};
    std::vector<std::string> boxes;
    platform::MessageBoxRecorder oldRecorder;

    void SetUp() override {
        handler.loop = &loop;
        // The recorder captures this fixture, so TearDown has to put the old one back before boxes
        // is gone.
        oldRecorder = platform::SetMessageBoxRecorder(
            [this](const std::string&, const std::string& text) { boxes.push_back(text); });
    }
    void TearDown() override {
        platform::SetMessageBoxRecorder(oldRecorder);
        platform::InstallClock(nullptr);
    }
    static InputEvent Event(InputEvent::Type type, uint32_t window = 1) {
        InputEvent e;
        e.type = type;
        e.windowId = window;
        return e;
    }
};

TEST_F(Loop, PostedChainsRunToTheirEndBeforeQueuedInputAndTheFrame) {
    handler.chain = 2;
    window.Queue(Event(InputEvent::Type::MouseDown));
    loop.Post(0x40A, 0);
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Frame);
    const std::vector<std::string> expected = {"post 1034:0", "post 1035:1", "post 1034:2", "click",
                                               "frame"};
    EXPECT_EQ(handler.log, expected);
}

TEST_F(Loop, FramesArePacedAtSixtyASecond) {
    int frames = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        if (loop.Iterate() == EventLoop::Ran::Frame) ++frames;
        clock.Advance(1);
    }
    // A frame is due every 16.67 ms, the first one at once. A rounded period would miss the count:
    // 16 ms gives 63 frames here, 17 ms gives 59.
    EXPECT_EQ(frames, 60);
    // Time lost while busy is not caught up with a burst.
    clock.Advance(500);
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Frame);
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Nothing);
}

TEST_F(Loop, AFrameAskedForAtOnceRunsWithoutWaitingAndThePaceGoesOnFromIt) {
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Frame);
    loop.RunNextFrameAtOnce();
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Frame);
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Nothing);
    // The next frame is due 16.67 ms after the one asked for, so 16 ms is too early and 17 is
    // enough.
    clock.Advance(16);
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Nothing);
    clock.Advance(1);
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Frame);

    // Asked for while inactive, it waits for the activation.
    window.Queue(Event(InputEvent::Type::FocusGained));
    window.Queue(Event(InputEvent::Type::FocusLost));
    loop.RunNextFrameAtOnce();
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Nothing);
}

TEST_F(Loop, FocusMovingBetweenOwnWindowsKeepsTheApplicationActive) {
    window.Queue(Event(InputEvent::Type::FocusGained, 1));
    window.Queue(Event(InputEvent::Type::FocusLost, 1));
    window.Queue(Event(InputEvent::Type::FocusGained, 2)); // the debug window
    loop.ProcessMessages();
    EXPECT_TRUE(loop.Active());
    // The gain in window 2 is in the same batch as the loss in window 1, so no callback reports a
    // change.
    EXPECT_TRUE(handler.log.empty());

    window.Queue(Event(InputEvent::Type::FocusLost, 2));
    loop.ProcessMessages();
    EXPECT_FALSE(loop.Active());
    window.Queue(Event(InputEvent::Type::FocusGained, 1));
    loop.ProcessMessages();
    const std::vector<std::string> expected = {"deactivate", "activate"};
    EXPECT_EQ(handler.log, expected);
}

// A press or a key that reaches the game's window means the game has the focus, even when the
// focus event that said so was lost; the next loss of focus counts again.
TEST_F(Loop, APressIntoTheWindowActivatesTheApplicationUntilTheNextFocusLoss) {
    for (InputEvent::Type press : {InputEvent::Type::MouseDown, InputEvent::Type::KeyDown}) {
        window.Queue(Event(InputEvent::Type::FocusGained));
        window.Queue(Event(InputEvent::Type::FocusLost));
        loop.ProcessMessages();
        ASSERT_FALSE(loop.Active());
        // Window 0 here, not the 1 that had the focus: the press alone must activate the loop.
        window.Queue(Event(press, 0));
        loop.ProcessMessages();
        EXPECT_TRUE(loop.Active());
        window.Queue(Event(InputEvent::Type::FocusLost));
        loop.ProcessMessages();
        EXPECT_FALSE(loop.Active());
    }
}

TEST_F(Loop, WhileInactiveOnlyTheTimerRunsEvery16Milliseconds) {
    window.Queue(Event(InputEvent::Type::FocusGained));
    window.Queue(Event(InputEvent::Type::FocusLost));
    loop.ProcessMessages();
    loop.SetInactiveTimer(true);
    handler.log.clear();
    for (int ms = 0; ms < 50; ++ms) {
        loop.Iterate();
        clock.Advance(1);
    }
    // Calls come at 16, 32 and 48 ms; one fired on switching on would make a fourth.
    const std::vector<std::string> expected = {"timer", "timer", "timer"};
    EXPECT_EQ(handler.log, expected);
}

TEST_F(Loop, AnErrorIsReportedAndTheLoopGoesOn) {
    loop.Post(0xBAD);
    loop.Post(0x40A, 5);
    // The throw stays inside Iterate, which still reaches the frame; the text of the exception
    // goes to the message box.
    EXPECT_EQ(loop.Iterate(), EventLoop::Ran::Frame);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "step failed");
    EXPECT_EQ(handler.log.back(), "frame");
}

TEST_F(Loop, ExposeRepaintsAfterTheQueueAndCloseGoesToTheHandler) {
    window.Queue(Event(InputEvent::Type::Expose));
    window.Queue(Event(InputEvent::Type::KeyDown));
    window.Queue(Event(InputEvent::Type::Close));
    platform::ProcessAppMessages(); // the newest loop is the program's
    // Expose was queued first, yet its paint comes last, after input and close.
    const std::vector<std::string> expected = {"input", "close", "paint"};
    EXPECT_EQ(handler.log, expected);
}

} // namespace
