#include "platform/headless_window.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

bool HeadlessWindow::PollEvent(InputEvent& event) {
    if (events_.empty()) return eventSource && eventSource(event);
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessWindow::Present(const uint8_t* pixels, int32_t outX, int32_t outY) {
    ++presentCount;
    if (screen.size() != static_cast<size_t>(kFrameWidth) * kFrameHeight) return;
    // The uncovered strip keeps its old pixels, as the window's own surface does.
    const int32_t x0 = std::max(0, outX), x1 = std::min(kFrameWidth, kFrameWidth + outX);
    if (x0 >= x1) return;
    // A frame pixel is the bytes B, G, R, A: read as a little-endian word it is 0xAARRGGBB, so a
    // row copies whole and loses its alpha byte. Row by row, since a test's harness presents
    // every frame and a pixel-by-pixel copy was most of its time under the sanitizers.
    static_assert(std::endian::native == std::endian::little);
    const auto width = static_cast<size_t>(x1 - x0);
    for (int32_t y = 0; y < kFrameHeight; ++y) {
        const int32_t dy = y + outY;
        if (dy < 0 || dy >= kFrameHeight) continue;
        uint32_t* row = screen.data() + static_cast<size_t>(dy) * kFrameWidth + x0;
        std::memcpy(row, pixels + (static_cast<size_t>(y) * kFrameWidth + (x0 - outX)) * 4,
                    width * 4);
        for (size_t i = 0; i < width; ++i)
            row[i] &= 0x00FFFFFFu;
    }
}

bool HeadlessWindow::EnterFullScreen() {
    if (refuseFullScreen) return false;
    fullScreen = true;
    return true;
}

} // namespace platform
