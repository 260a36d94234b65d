// The baseline of the start-up timing: a bare SDL program that opens an 800x600 window, shows
// one frame through a streaming texture as the game does, and ends.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 800, 600)
                                    : nullptr;
    if (!texture) return 1;
    std::vector<uint8_t> frame(800 * 600 * 4, 64);
    SDL_UpdateTexture(texture, nullptr, frame.data(), 800 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return 0; // as the game's timing ends: at once, without tearing down
}
