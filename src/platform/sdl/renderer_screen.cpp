// The frame through an SDL renderer, for drivers whose windows have no surface of their own:
// the texture is the client area as last shown, the covered part is copied into it, and the
// renderer draws it over the window, letterboxed in full screen.
#include "platform/sdl/frame_placement.h"
#include "platform/sdl/screen.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

class RendererScreen : public SdlScreen {
  public:
    RendererScreen(SDL_Renderer* renderer, SDL_Texture* texture)
        : renderer_(renderer), texture_(texture) {}
    ~RendererScreen() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    RendererScreen(const RendererScreen&) = delete;
    RendererScreen& operator=(const RendererScreen&) = delete;

    void Present(const uint8_t* pixels, int32_t outX, int32_t outY) override {
        const PixelRect covered = CoveredArea(outX, outY);
        if (!covered.Empty()) {
            const SDL_Rect to{covered.x, covered.y, covered.w, covered.h};
            const size_t from = static_cast<size_t>(covered.y - outY) * kFrameWidth +
                                static_cast<size_t>(covered.x - outX);
            SDL_UpdateTexture(texture_, &to, pixels + from * 4, kFrameWidth * 4);
        }
        Show();
    }

    void Show() override {
        int width = kFrameWidth, height = kFrameHeight;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const PixelRect box = Letterbox(width, height);
        const SDL_Rect to{box.x, box.y, box.w, box.h};
        if (box.w != width || box.h != height) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, &to);
        SDL_RenderPresent(renderer_);
    }

    // The box follows the renderer's output size, so nothing is to be done here.
    void SetScaled(bool) override {}

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
};

} // namespace

std::unique_ptr<SdlScreen> OpenRendererScreen(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    // Blue, green, red and a fourth byte, as the frame holds them.
    SDL_Texture* texture = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
    if (!texture) {
        const std::string reason = SDL_GetError();
        SDL_DestroyRenderer(renderer);
        throw std::runtime_error("SDL texture: " + reason);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    // Black until the first frame.
    const std::vector<uint8_t> black(size_t(kFrameWidth) * kFrameHeight * 4, 0);
    SDL_UpdateTexture(texture, nullptr, black.data(), kFrameWidth * 4);
    auto screen = std::make_unique<RendererScreen>(renderer, texture);
    screen->Show();
    return screen;
}

} // namespace platform
