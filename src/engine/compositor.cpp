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
    if (!Frozen && Mode) {
        // Only one parent is drawn under a mode, however deep the stack.
        if (Mode->DrawParent && Mode->ParentMode) Mode->ParentMode->DrawSprites(BackBuffer);
        Mode->DrawSprites(BackBuffer);
    }
    canvas.Present(BackBuffer.ScanLine(0), OutX, OutY);
    Dirty = 0;
}

void TABmpSprite::CopyTo(TABitmap& Bitmap) const {
    Bitmap = BackBuffer;
}
