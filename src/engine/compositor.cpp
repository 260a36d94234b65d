#include "engine/compositor.h"

#include "engine/mode.h"
#include "platform/window.h"


TABmpSprite::TABmpSprite() {
    BackBuffer.SetSize(kWidth, kHeight);
}

void TABmpSprite::Render(platform::Window& canvas) {
    if (!Enabled) return;
    if (!FullRedraw && !Dirty && !Animating) return;
    const TColor back = ColorToRGB(BackColor);
    BackBuffer.Fill(ColorRed(back), ColorGreen(back), ColorBlue(back), 255);
    // The modes' sprites are drawn here (the parent first when the mode draws over it) once the
    // sprite engine exists; until then a frame is the background colour alone.
    canvas.Present(BackBuffer.ScanLine(0), OutX, OutY);
    Dirty = 0;
}
