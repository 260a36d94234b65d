#pragma once
// What puts the frame into the game's SDL window: the window's own surface where the driver has
// one (one copy of the frame per present), else a renderer with a streaming texture. Either
// keeps the client area as last shown, so that the strip a shifted frame leaves uncovered keeps
// its old pixels, and draws the frame letterboxed while the window is scaled to full screen.
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace platform {

class SdlScreen {
  public:
    virtual ~SdlScreen() = default;
    // Shows the part of an 800x600 frame placed at (outX, outY) that lands in the client area.
    virtual void Present(const uint8_t* pixels, int32_t outX, int32_t outY) = 0;
    // Shows the client area as last presented again, after the window system lost it.
    virtual void Show() = 0;
    // Called before the window grows to full screen (true) and after it is back or the switch
    // was refused (false).
    virtual void SetScaled(bool scaled) = 0;
};

// The window's own surface, or null when the driver has none for it.
std::unique_ptr<SdlScreen> OpenSurfaceScreen(SDL_Window* window);
// A renderer's texture; throws std::runtime_error with SDL's reason when there is none.
std::unique_ptr<SdlScreen> OpenRendererScreen(SDL_Window* window);

} // namespace platform
