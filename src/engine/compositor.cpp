#include "engine/compositor.h"

#include "engine/mode.h"
#include "platform/window.h"

#include <algorithm>

TABmpSprite::TABmpSprite() : backBuffer_(static_cast<size_t>(kWidth) * kHeight, 0) {}

void TABmpSprite::Fill(TColor color) {
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    std::fill(backBuffer_.begin(), backBuffer_.end(), (r << 16) | (g << 8) | b);
}

void TABmpSprite::Render(platform::Window& canvas) {
    if (!Enabled) return;
    if (!FullRedraw && !Dirty && !Animating) return;
    Fill(BackColor);
    // The modes' sprites are drawn here (the parent first when the mode draws over it) once the
    // sprite engine exists; until then a frame is the background colour alone.
    canvas.Present(backBuffer_.data(), OutX, OutY);
    Dirty = 0;
}
