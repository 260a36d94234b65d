// The frame goes straight into the window's own surface (shared memory with the X server, a
// plain buffer on the dummy driver): one copy of the covered rows per present, then the driver
// shows it. While the window is scaled to full screen, or when its surface is not in the
// frame's format, the client area is kept in a surface of its own and drawn from there.
#include "platform/log.h"
#include "platform/sdl/frame_placement.h"
#include "platform/sdl/screen.h"

#include <SDL.h>

#include <string>

namespace platform {
namespace {

// Blue, green, red and an unused fourth byte: the frame's own layout.
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_RGB888;

class SurfaceScreen : public SdlScreen {
  public:
    SurfaceScreen(SDL_Window* window, SDL_Surface* kept) : window_(window), kept_(kept) {}
    ~SurfaceScreen() override { SDL_FreeSurface(kept_); }
    SurfaceScreen(const SurfaceScreen&) = delete;
    SurfaceScreen& operator=(const SurfaceScreen&) = delete;

    void Present(const uint8_t* pixels, int32_t outX, int32_t outY) override;
    void Show() override;
    void SetScaled(bool scaled) override;

  private:
    SDL_Surface* Target();
    bool Direct(const SDL_Surface* target) const {
        return !scaled_ && target->w == kFrameWidth && target->h == kFrameHeight &&
               target->format->format == kFrameFormat;
    }
    void ShowKept(SDL_Surface* target);

    SDL_Window* window_;
    // The client area as last shown, whenever the window's surface does not hold it (black
    // until the first frame).
    SDL_Surface* kept_;
    bool keptHolds_ = true;
    bool scaled_ = false;
    bool failureLogged_ = false;
};

SDL_Surface* SurfaceScreen::Target() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target && !failureLogged_) {
        Log(std::string("Window surface lost: ") + SDL_GetError());
        failureLogged_ = true;
    }
    return target;
}

void SurfaceScreen::Present(const uint8_t* pixels, int32_t outX, int32_t outY) {
    SDL_Surface* target = Target();
    if (!target) return;
    if (Direct(target)) {
        const PixelRect covered = CoveredArea(outX, outY);
        const bool whole = covered.w == kFrameWidth && covered.h == kFrameHeight;
        const bool restored = keptHolds_ && !whole;
        if (restored) SDL_BlitSurface(kept_, nullptr, target, nullptr);
        keptHolds_ = false;
        CopyCovered(pixels, outX, outY, static_cast<uint8_t*>(target->pixels), target->pitch);
        if (restored || whole) {
            SDL_UpdateWindowSurface(window_);
        } else if (!covered.Empty()) {
            const SDL_Rect rect{covered.x, covered.y, covered.w, covered.h};
            SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
        }
        return;
    }
    CopyCovered(pixels, outX, outY, static_cast<uint8_t*>(kept_->pixels), kept_->pitch);
    keptHolds_ = true;
    ShowKept(target);
}

void SurfaceScreen::Show() {
    SDL_Surface* target = Target();
    if (!target) return;
    if (Direct(target)) {
        if (keptHolds_) SDL_BlitSurface(kept_, nullptr, target, nullptr);
        keptHolds_ = false;
        SDL_UpdateWindowSurface(window_);
        return;
    }
    ShowKept(target);
}

void SurfaceScreen::ShowKept(SDL_Surface* target) {
    if (target->format->format == kFrameFormat) {
        DrawLetterboxed(static_cast<const uint8_t*>(kept_->pixels),
                        static_cast<uint8_t*>(target->pixels), target->w, target->h, target->pitch);
    } else {
        // Another pixel format: SDL converts, scaling to the nearest pixel as well.
        const PixelRect box = Letterbox(target->w, target->h);
        SDL_Rect to{box.x, box.y, box.w, box.h};
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_BlitScaled(kept_, nullptr, target, &to);
    }
    SDL_UpdateWindowSurface(window_);
}

void SurfaceScreen::SetScaled(bool scaled) {
    if (scaled && !keptHolds_) {
        // The window's surface is remade at the new size: keep what it shows first.
        SDL_Surface* target = Target();
        if (target && Direct(target)) {
            SDL_BlitSurface(target, nullptr, kept_, nullptr);
            keptHolds_ = true;
        }
    }
    scaled_ = scaled;
}

} // namespace

std::unique_ptr<SdlScreen> OpenSurfaceScreen(SDL_Window* window) {
    if (!SDL_GetWindowSurface(window)) {
        Log(std::string("No window surface, drawing through a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Surface* kept =
        SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, kFrameFormat);
    if (!kept) return nullptr;
    SDL_SetSurfaceBlendMode(kept, SDL_BLENDMODE_NONE);
    auto screen = std::make_unique<SurfaceScreen>(window, kept);
    screen->Show();
    return screen;
}

} // namespace platform
