/*
 * Runs the program by repeating Iterate, which empties posted messages and window events, settles
 * activation and painting, and then lets at most one frame or inactive tick run. The pace is kept
 * as credit in thirds of a millisecond, which makes 60 frames a second exact in integers. Handler
 * calls go through Guarded, which turns a std::exception into a call of Failed. A new loop becomes
 * the current one and remembers the one before it, which its destructor puts back.
 */
#include "platform/event_loop.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/message_box.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {
EventLoop* current = nullptr;
} // namespace

EventLoop::EventLoop(Window& window, LoopHandler& handler)
    : window_(window), handler_(handler), previous_(current) {
    current = this;
    lastNow_ = GetTickCount();
    lastTimer_ = lastNow_;
}

EventLoop::~EventLoop() {
    if (current == this) current = previous_;
}

void EventLoop::Post(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    posted_.push_back(PostedMessage{msg, wParam, lParam});
}

template <typename F> void EventLoop::Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        handler_.Failed(e);
    }
}

void LoopHandler::Failed(const std::exception& error) {
    ShowErrorMessage(error.what());
}

void EventLoop::ProcessMessages() {
    // Goes round again when an activation or paint handler has posted something, so the posted
    // queue is empty on return.
    do {
        for (;;) {
            if (!posted_.empty()) {
                // Copied and removed before the call, because the handler may post more or enter
                // ProcessMessages again through ProcessAppMessages.
                const PostedMessage message = posted_.front();
                posted_.pop_front();
                Guarded([&] { handler_.HandlePosted(message); });
                continue;
            }
            InputEvent event;
            if (!window_.PollEvent(event)) break;
            Dispatch(event);
        }
        // Focus moving between the program's own windows arrives as a loss and a gain; only
        // the state once the queue is empty counts.
        UpdateActivation();
        if (paintPending_) {
            // Cleared before painting, so an expose seen during Paint still gets its own repaint;
            // several exposes before it share one.
            paintPending_ = false;
            Guarded([&] { handler_.Paint(); });
        }
    } while (!posted_.empty());
}

void EventLoop::Dispatch(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::FocusGained:
        sawFocusEvent_ = true;
        focused_.erase(kPressedInto);
        focused_.insert(event.windowId);
        return;
    case InputEvent::Type::FocusLost:
        sawFocusEvent_ = true;
        focused_.erase(kPressedInto);
        focused_.erase(event.windowId);
        return;
    case InputEvent::Type::Minimized:
        minimized_ = true;
        return;
    case InputEvent::Type::Restored:
        minimized_ = false;
        return;
    case InputEvent::Type::Expose:
        paintPending_ = true;
        return;
    case InputEvent::Type::Close:
        Guarded([&] { handler_.CloseRequested(); });
        return;
    case InputEvent::Type::MouseDown:
    case InputEvent::Type::KeyDown:
        // A press the window system hands to the game means the game has the focus, whatever
        // focus events a switch of the display lost on the way; the next loss counts again.
        if (focused_.empty()) focused_.insert(kPressedInto);
        [[fallthrough]];
    default:
        Guarded([&] { handler_.HandleInput(event); });
        return;
    }
}

void EventLoop::UpdateActivation() {
    const bool active = (!sawFocusEvent_ || !focused_.empty()) && !minimized_;
    if (active == active_) return;
    active_ = active;
    if (active_) {
        frameCredit_ = kFrameCost; // the first frame after activation runs at once
        Guarded([&] { handler_.Activated(); });
    } else {
        Guarded([&] { handler_.Deactivated(); });
    }
}

void EventLoop::SetInactiveTimer(bool enabled) {
    // The interval restarts only when the timer goes from off to on; enabling it again does not
    // put off the next tick.
    if (enabled && !timerEnabled_) lastTimer_ = GetTickCount();
    timerEnabled_ = enabled;
}

bool EventLoop::FrameDue(uint32_t now) {
    const uint32_t elapsed = now - lastNow_; // wraps with the tick count
    lastNow_ = now;
    // Less than one frame of credit is kept after a frame: a late frame is not caught up with.
    frameCredit_ = std::min<uint64_t>(2 * kFrameCost - 1, frameCredit_ + uint64_t(elapsed) * 3);
    if (!active_) return false;
    if (frameAtOnce_) {
        frameAtOnce_ = false;
        // With no credit left, the frame after this one waits its full 50 units.
        frameCredit_ = 0;
        return true;
    }
    // A gap of 16 ms earns 48, short of 50; 17 ms earns 51 and carries 1 over. Gaps of 17, 17 and
    // 16 ms thus give three frames in 50 ms.
    if (frameCredit_ < kFrameCost) return false;
    frameCredit_ -= kFrameCost;
    return true;
}

EventLoop::Ran EventLoop::Iterate() {
    ProcessMessages();
    if (quit_) return Ran::Nothing;
    const uint32_t now = GetTickCount();
    if (FrameDue(now)) {
        Guarded([&] { handler_.IdleFrame(); });
        return Ran::Frame;
    }
    // Reached only when no frame was due. The new interval counts from now, so ticks missed during
    // a long handler are not made up.
    if (timerEnabled_ && now - lastTimer_ >= kInactiveTimerMs) {
        lastTimer_ = now;
        Guarded([&] { handler_.InactiveTimer(); });
        return Ran::Timer;
    }
    return Ran::Nothing;
}

uint32_t EventLoop::WaitTime(uint32_t now) const {
    uint32_t wait = 100;
    if (active_ && frameAtOnce_) return 0;
    if (active_) {
        // The credit is worked out as FrameDue will, but not stored. The division below rounds up:
        // with 1 unit in hand, 49 are missing and the wait is 17 ms, since 16 would wake the loop
        // too early.
        const uint32_t credit =
            std::min<uint64_t>(kFrameCost, frameCredit_ + uint64_t(now - lastNow_) * 3);
        wait = std::min(wait, (kFrameCost - credit + 2) / 3);
    }
    if (timerEnabled_) {
        const uint32_t since = now - lastTimer_;
        wait = std::min(wait, since >= kInactiveTimerMs ? 0 : kInactiveTimerMs - since);
    }
    return wait;
}

void EventLoop::Run() {
    while (!quit_) {
        if (Iterate() != Ran::Nothing || quit_ || !posted_.empty()) continue;
        const uint32_t wait = WaitTime(GetTickCount());
        if (wait > 0) window_.WaitEvent(wait);
    }
}

void PostAppMessage(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    if (current)
        current->Post(msg, wParam, lParam);
    else
        Log("PostAppMessage: no message loop");
}

// May be called from inside a handler; messages queued behind the current one are then handled
// before that handler continues.
void ProcessAppMessages() {
    if (current) current->ProcessMessages();
}

} // namespace platform
