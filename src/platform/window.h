#pragma once
// The game window as the rest of the program sees it: a source of input events and a surface
// that shows the 800x600 frame. The SDL window is one implementation; the headless window of the
// tests is another, so the same loop and main form run without a display.
#include "platform/input.h"

#include <cstdint>
#include <string>

namespace platform {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

struct WindowPoint {
    int32_t x = 0, y = 0;
};

class Window {
  public:
    virtual ~Window() = default;

    // Takes the next pending event without blocking.
    virtual bool PollEvent(InputEvent& event) = 0;
    // Blocks until an event may be pending or the time has passed.
    virtual void WaitEvent(uint32_t timeoutMs) = 0;

    virtual void SetCaption(const std::string& sjisCaption) = 0;
    // Shows an 800x600 frame of 32-bit pixels, bytes blue, green, red and an ignored fourth,
    // top row first, placed at (outX, outY) of the client area; what it does not cover keeps
    // its old pixels.
    virtual void Present(const uint8_t* pixels, int32_t outX, int32_t outY) = 0;

    // The single-line border with system menu and minimise box, or none.
    virtual void SetBordered(bool bordered) = 0;
    // Full screen with the frame scaled to fit; false when the switch was refused.
    virtual bool EnterFullScreen() = 0;
    virtual void LeaveFullScreen() = 0;
    virtual WindowPoint DesktopSize() = 0;
    // The outer top-left corner of the window on the screen (the form's Left and Top).
    virtual WindowPoint OuterPosition() = 0;
    // Moves the window so that its outer top-left corner is at the screen point.
    virtual void MoveTo(int32_t left, int32_t top) = 0;
    // The caption height of a bordered window.
    virtual int32_t CaptionHeight() = 0;

    virtual void ShowGameCursor() = 0;
    // Places the pointer over a point of the frame, whatever the window's place, frame and
    // scaling; a refusal by the desktop is no error.
    virtual void PlaceCursor(int32_t frameX, int32_t frameY) = 0;

    // Keyboard state for the game's polls: a key held, or a toggle key (Caps Lock) on.
    virtual bool KeyHeld(uint16_t virtualKey) = 0;
    virtual bool KeyToggled(uint16_t virtualKey) = 0;
};

} // namespace platform
