#pragma once
// TFont: a picture canvas's font, as the game sets it before drawing text: face, height, style
// and colour. Heights follow the system's rule: a positive height is the cell height in pixels,
// a negative one the character height; a size in points converts at 96 pixels per inch.
#include "platform/font.h"

#include <cstdint>
#include <string>

using TColor = uint32_t; // as in engine/bitmap.h

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

struct TFont {
    static constexpr int32_t kPixelsPerInch = 96;

    std::string Name;     // CP932 face name; empty or unknown names give the game's gothic
    int32_t Height = -11; // the system's default, 8 points
    TFontStyles Style = 0;
    TColor Color = 0x80000008; // clWindowText

    // The size in points, derived from the height (and rounded) as the system does.
    int32_t Size() const { return -platform::MulDiv(Height, 72, kPixelsPerInch); }
    void SetSize(int32_t points) { Height = -platform::MulDiv(points, kPixelsPerInch, 72); }
};

// The description the rasteriser takes (the face name converted to UTF-8).
platform::FontDesc ToFontDesc(const TFont& font);
