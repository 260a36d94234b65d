#pragma once
// A window without a display: events are queued by the caller, presented frames are kept, and
// every request the game makes of the window is recorded. The tests and the harness use it.
#include "platform/window.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace platform {

class HeadlessWindow : public Window {
  public:
    void Queue(const InputEvent& event) { events_.push_back(event); }
    size_t PendingEvents() const { return events_.size(); }

    bool PollEvent(InputEvent& event) override;
    void WaitEvent(uint32_t /*timeoutMs*/) override {}

    void SetCaption(const std::string& sjisCaption) override { caption = sjisCaption; }
    void Present(const uint8_t* pixels, int32_t outX, int32_t outY) override;

    void SetBordered(bool on) override { bordered = on; }
    bool EnterFullScreen() override;
    void LeaveFullScreen() override { fullScreen = false; }
    WindowPoint DesktopSize() override { return desktop; }
    WindowPoint OuterPosition() override { return position; }
    void MoveTo(int32_t left, int32_t top) override { position = WindowPoint{left, top}; }
    int32_t CaptionHeight() override { return 19; }

    void ShowGameCursor() override { gameCursor = true; }
    void PlaceCursor(int32_t frameX, int32_t frameY) override {
        cursorPos = WindowPoint{frameX, frameY};
        if (cursorPlaced) cursorPlaced(frameX, frameY);
    }

    bool KeyHeld(uint16_t virtualKey) override { return held.count(virtualKey) != 0; }
    bool KeyToggled(uint16_t virtualKey) override { return toggled.count(virtualKey) != 0; }

    // What the game did to the window.
    std::string caption;
    bool bordered = true;
    bool fullScreen = false;
    bool refuseFullScreen = false; // the next switches to full screen fail
    bool gameCursor = false;
    WindowPoint desktop{1024, 768};
    WindowPoint position{112, 84};
    WindowPoint cursorPos{-1, -1}; // in the frame
    std::set<uint16_t> held, toggled;
    // Set by a test that drives the game through another window: where events come from once
    // the queue is empty, and what a pointer placement does there too.
    std::function<bool(InputEvent&)> eventSource;
    std::function<void(int32_t frameX, int32_t frameY)> cursorPlaced;
    // How many frames were presented, and the client area as last presented, 800x600 values
    // 0x00RRGGBB. The frames are kept only once a caller has sized `screen` (KeepScreen): a
    // harness that steps thousands of frames and never reads them back copies nothing.
    std::vector<uint32_t> screen;
    void KeepScreen() { screen.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0); }
    int presentCount = 0;

  private:
    std::deque<InputEvent> events_;
};

} // namespace platform
