#include "engine/compositor.h"

#include "engine/mode.h"
#include "platform/window.h"

TABmpSprite::TABmpSprite() {
    BackBuffer.SetSize(kWidth, kHeight);
}

bool TABmpSprite::Render(platform::Window& canvas) {
    if (!Enabled) return false;
    if (!FullRedraw && !Dirty && !Animating) return false;
    // The background colour first; the fill waits for the first sprite, which usually covers
    // the whole frame (a map or a full-screen picture) and makes it unnecessary.
    TPendingBackground background{BackColor};
    TSpriteDraws draws;
    if (!Frozen && Mode) {
        // Only one parent is drawn under a mode, however deep the stack.
        if (Mode->DrawParent && Mode->ParentMode)
            Mode->ParentMode->CollectSprites(draws, BackBuffer, &background);
        Mode->CollectSprites(draws, BackBuffer, &background);
    }
    background.Before(nullptr, BackBuffer, draws);
    draws.DrawOnto(BackBuffer, &Layers);
    canvas.Present(BackBuffer.ScanLine(0), OutX, OutY);
    Dirty = 0;
    return true;
}

void TABmpSprite::CopyTo(TABitmap& Bitmap) const {
    Bitmap = BackBuffer;
}
