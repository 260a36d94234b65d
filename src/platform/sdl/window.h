#pragma once
// The game window on SDL: an 800x600 client area with a fixed single border, the frame copied
// into the window's own surface (or a renderer's texture where the driver has no surface), and
// full screen as the desktop's own size with the frame scaled to fit and letterboxed, the mouse
// mapped back to frame pixels. Only the program's entry creates one; the tests use the headless
// window.
#include "platform/window.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// From now on SIGINT and SIGTERM ask the window to close (a Close event) instead of ending the
// process, from the first moment of the program on.
void CatchCloseSignals();

// The virtual-key code of an SDL key code, 0 for keys the game never sees.
uint16_t VirtualKeyFromSdl(int32_t sdlKeycode);

class SdlWindow : public Window {
  public:
    // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
    explicit SdlWindow(const std::string& sjisCaption);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The events of the program's other windows (the debug window), as SDL_Event pointers;
    // the game window's focus changes still count for the application's activation.
    void SetOtherWindowHandler(std::function<void(const void* sdlEvent)> handler);

    bool PollEvent(InputEvent& event) override;
    void WaitEvent(uint32_t timeoutMs) override;
    void SetCaption(const std::string& sjisCaption) override;
    void Present(const uint8_t* pixels, int32_t outX, int32_t outY) override;
    void SetBordered(bool bordered) override;
    bool EnterFullScreen() override;
    void LeaveFullScreen() override;
    WindowPoint DesktopSize() override;
    WindowPoint OuterPosition() override;
    void MoveTo(int32_t left, int32_t top) override;
    int32_t CaptionHeight() override;
    void ShowGameCursor() override;
    void PlaceCursor(int32_t frameX, int32_t frameY) override;
    bool KeyHeld(uint16_t virtualKey) override;
    bool KeyToggled(uint16_t virtualKey) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
