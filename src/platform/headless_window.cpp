#include "platform/headless_window.h"

#include <algorithm>

namespace platform {

bool HeadlessWindow::PollEvent(InputEvent& event) {
    if (events_.empty()) return eventSource && eventSource(event);
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessWindow::Present(const uint8_t* pixels, int32_t outX, int32_t outY) {
    ++presentCount;
    // The uncovered strip keeps its old pixels, as the window's own surface does.
    for (int32_t y = 0; y < kFrameHeight; ++y) {
        const int32_t dy = y + outY;
        if (dy < 0 || dy >= kFrameHeight) continue;
        const int32_t x0 = std::max(0, outX), x1 = std::min(kFrameWidth, kFrameWidth + outX);
        for (int32_t dx = x0; dx < x1; ++dx) {
            const uint8_t* p = pixels + (static_cast<size_t>(y) * kFrameWidth + (dx - outX)) * 4;
            screen[static_cast<size_t>(dy) * kFrameWidth + dx] =
                (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    }
}

bool HeadlessWindow::EnterFullScreen() {
    if (refuseFullScreen) return false;
    fullScreen = true;
    return true;
}

} // namespace platform
