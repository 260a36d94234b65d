// The game's own present of a frame through SDL, on the dummy driver and, when a display is
// there, on it, against a memcpy of the 800x600x4 frame timed alternately with it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "bench_registry.h"
#include "frame_copy.h"
#include "platform/sdl/window.h"

namespace {

void PresentOn(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    try {
        platform::SdlWindow window("present bench");
        std::vector<uint8_t> frame(800 * 600 * 4);
        uint32_t seed = 1;
        for (auto& b : frame) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        auto present = [&] { window.Present(frame.data(), 0, 0); };
        const auto copy = bench::FrameCopy();
        for (int i = 0; i < 5; ++i)
            present(), copy();
        const auto medians = bench::MedianNanoseconds(201, {present, copy});
        std::printf("present through SDL (%s): %.1f us median\n", driver, medians[0] / 1000.0);
        std::printf("present/memcpy (%s) = %.2f\n", driver,
                    medians[1] > 0 ? medians[0] / medians[1] : 0.0);
    } catch (const std::exception& e) {
        std::printf("present through SDL (%s): no window (%s)\n", driver, e.what());
    }
    unsetenv("SDL_VIDEODRIVER");
}

void Present() {
    PresentOn("dummy");
    if (std::getenv("DISPLAY")) PresentOn("x11");
}

} // namespace

GAME_BENCH("present", 910, Present);
