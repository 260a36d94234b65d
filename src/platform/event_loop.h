#pragma once
// The program's message loop. Posted messages wait in a private first-in-first-out queue that is
// drained completely (messages posted meanwhile included) before the next window event is taken,
// as Windows hands out posted messages before input; a chain of step messages
// therefore runs to its end before any input or frame. When both queues are empty and the
// application is active an idle frame runs, at most 60 a second; while the inactive timer is on
// it ticks every 16 ms. An error that reaches the loop goes to the handler, which reports it in a
// message box, and the loop goes on.
#include "platform/input.h"
#include "platform/window.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <set>

namespace platform {

struct PostedMessage {
    uint32_t msg = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

class LoopHandler {
  public:
    virtual ~LoopHandler() = default;
    virtual void HandlePosted(const PostedMessage& /*message*/) {}
    virtual void HandleInput(const InputEvent& /*event*/) {}
    virtual void IdleFrame() {}
    virtual void InactiveTimer() {}
    virtual void Paint() {}
    virtual void Activated() {}
    virtual void Deactivated() {}
    virtual void CloseRequested() {}
    // An error that one of the calls above let through; the loop goes on after it. Shown in the
    // error box as it is unless the handler words it.
    virtual void Failed(const std::exception& error);
};

class EventLoop {
  public:
    static constexpr uint32_t kInactiveTimerMs = 16;
    static constexpr uint32_t kFramesPerSecond = 60;

    // The newest loop is the program's: PostAppMessage and ProcessAppMessages reach it.
    EventLoop(Window& window, LoopHandler& handler);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void Post(uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
    size_t PendingPosted() const { return posted_.size(); }

    // Handles every pending posted message and window event (and a pending repaint) without
    // running a frame.
    void ProcessMessages();

    enum class Ran { Nothing, Frame, Timer };
    // ProcessMessages, then one frame or inactive tick when it is due. Never waits.
    Ran Iterate();
    // Iterates until Quit, sleeping until the next frame is due or an event arrives.
    void Run();

    // The next frame runs as soon as both queues are empty, whatever the pace, and the one after
    // it a whole frame later: for a frame that showed nothing a display needs to hold.
    void RunNextFrameAtOnce() { frameAtOnce_ = true; }

    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // The application is active while one of its windows has the focus; a window system that
    // never reports focus leaves it active.
    bool Active() const { return active_; }
    void SetInactiveTimer(bool enabled);
    bool InactiveTimerEnabled() const { return timerEnabled_; }

  private:
    void Dispatch(const InputEvent& event);
    void UpdateActivation();
    bool FrameDue(uint32_t now);
    uint32_t WaitTime(uint32_t now) const;
    template <typename F> void Guarded(F&& f);

    Window& window_;
    LoopHandler& handler_;
    std::deque<PostedMessage> posted_;
    // The windows of the program that have the focus; kPressedInto stands for the game's window
    // when a press reached it without a focus event.
    static constexpr uint32_t kPressedInto = 0xFFFFFFFFu;
    std::set<uint32_t> focused_;
    bool minimized_ = false; // the game's window, whatever its focus
    bool sawFocusEvent_ = false;
    bool active_ = true;
    bool paintPending_ = false;
    bool quit_ = false;
    bool timerEnabled_ = false;
    bool frameAtOnce_ = false;
    uint32_t lastTimer_ = 0;
    uint32_t lastNow_ = 0;
    // Thirds of a millisecond earned toward the next frame (a frame costs 50).
    uint32_t frameCredit_ = kFrameCost;
    static constexpr uint32_t kFrameCost = 3000 / kFramesPerSecond;
    EventLoop* previous_ = nullptr;
};

// Posts to the program's loop (the main window's message queue); nothing without a loop.
void PostAppMessage(uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Lets the program's loop handle all pending messages and events, without a frame.
void ProcessAppMessages();

} // namespace platform
