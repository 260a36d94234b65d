#pragma once
// The frame compositor shared by all modes: it owns the 800x600 back buffer, decides when a frame
// is composed and copies it to the window.
#include "engine/bitmap.h"
#include "engine/sprite_draws.h"

#include <cstdint>

class TMode;

namespace platform {
class Window;
}

class TABmpSprite {
  public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    TABmpSprite();

    // Composes and copies the frame when a redraw is asked for; true when it did.
    bool Render(platform::Window& canvas);
    // The bitmap becomes a copy of the back buffer.
    void CopyTo(TABitmap& Bitmap) const;

    // kWidth x kHeight, 32 bits.
    TABitmap BackBuffer;
    TMode* Mode = nullptr;
    TColor KeyColor = clLime;
    uint8_t FullRedraw = 1;
    uint8_t Dirty = 0;
    uint8_t Animating = 0;
    uint8_t Enabled = 1;
    int32_t OutX = 0;
    int32_t OutY = 0;
    uint8_t Frozen = 0;
    TColor BackColor = clBlack;
    // The map and its movement range, kept flattened between the frames that show them.
    TFlattenedLayers Layers;
};
