// The seven drawing routines of TABitmap and the two picture converters. The rectangles are
// clipped to the destination as the routines always did, and then also to the source and the
// rule image, so a picture smaller than the caller expected never reads outside itself.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/bitmap.h"
#include "engine/pixel_kernels.h"

namespace {

int ToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A drawing rectangle, clipped, in 64 bits so that no argument can overflow the arithmetic.
struct DrawRect {
    int64_t srcX, srcY, width, height, destX, destY;
};

// Shrinks one axis so that src + size stays inside 0..limit, moving dest along with src.
void ClipAxisToSource(int64_t& src, int64_t& size, int64_t& dest, int64_t limit) {
    if (src < 0) {
        dest -= src;
        size += src;
        src = 0;
    }
    if (src + size > limit) size = limit - src;
}

// The common frame: both pictures present and 32 bits, the rectangle clipped to the
// destination, then to the source. False when nothing is left to draw.
bool PrepareDraw(const TABitmap& src, const TABitmap& dest, int destX, int destY, int width,
                 int height, int srcX, int srcY, DrawRect& r) {
    if (!src.NotEmpty() || !dest.NotEmpty()) return false;
    if (src.PixelFormat() != TPixelFormat::pf32bit || dest.PixelFormat() != TPixelFormat::pf32bit)
        return false;
    if (!ClipDrawRect(srcX, srcY, width, height, destX, destY, dest.Width(), dest.Height()))
        return false;
    r = {srcX, srcY, width, height, destX, destY};
    ClipAxisToSource(r.srcX, r.width, r.destX, src.Width());
    ClipAxisToSource(r.srcY, r.height, r.destY, src.Height());
    return r.width > 0 && r.height > 0;
}

template <typename RowFn>
void ForEachRow(const TABitmap& src, TABitmap& dest, const DrawRect& r, RowFn row) {
    for (int64_t i = 0; i < r.height; ++i) {
        const uint8_t* s = src.ScanLine(static_cast<int>(r.srcY + i)) + r.srcX * 4;
        uint8_t* d = dest.ScanLine(static_cast<int>(r.destY + i)) + r.destX * 4;
        row(s, d, static_cast<int>(r.width), static_cast<int>(r.destY + i));
    }
}

// A key colour as the pixel value it matches (alpha byte left out).
uint32_t KeyPixel(TColor key) {
    const TColor rgb = ColorToRGB(key);
    return (uint32_t(ColorBlue(rgb))) | (uint32_t(ColorGreen(rgb)) << 8) |
           (uint32_t(ColorRed(rgb)) << 16);
}

uint32_t ClampOpacity(int opacity, int top) {
    return static_cast<uint32_t>(std::clamp(opacity, 0, top));
}

} // namespace

bool ClipDrawRect(int& SrcX, int& SrcY, int& Width, int& Height, int& DestX, int& DestY,
                  int DestWidth, int DestHeight) {
    int64_t sx = SrcX, sy = SrcY, w = Width, h = Height, dx = DestX, dy = DestY;
    if ((dx < 0 && dx + w <= 0) || (dy < 0 && dy + h <= 0) || dx >= DestWidth || dy >= DestHeight)
        return false;
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dx + w > DestWidth) w = DestWidth - dx;
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (dy + h > DestHeight) h = DestHeight - dy;
    SrcX = ToInt(sx);
    SrcY = ToInt(sy);
    Width = ToInt(w);
    Height = ToInt(h);
    DestX = ToInt(dx);
    DestY = ToInt(dy);
    return true;
}

void TABitmap::DrawKeyed(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                         TABitmap& Dest, TColor KeyColor) const {
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    const uint32_t key = KeyPixel(KeyColor);
    ForEachRow(*this, Dest, r, [key](const uint8_t* s, uint8_t* d, int n, int) {
        pixel_kernels::KeyedRow(s, d, n, key);
    });
}

void TABitmap::DrawKeyedOnColour(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                                 TABitmap& Dest, TColor KeyColor, TColor Back) const {
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    const uint32_t key = KeyPixel(KeyColor), back = KeyPixel(Back);
    ForEachRow(*this, Dest, r, [key, back](const uint8_t* s, uint8_t* d, int n, int) {
        pixel_kernels::KeyedOnColourRow(s, d, n, key, back);
    });
}

void TABitmap::DrawBlend(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                         TABitmap& Dest, int Opacity) const {
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    const uint32_t a = ClampOpacity(Opacity, 256);
    ForEachRow(*this, Dest, r, [a](const uint8_t* s, uint8_t* d, int n, int) {
        pixel_kernels::BlendRow(s, d, n, a);
    });
}

// Two pixels per step once did this faster; the bytes were always DrawBlend's.
void TABitmap::DrawBlend2(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                          TABitmap& Dest, int Opacity) const {
    DrawBlend(DestX, DestY, Width, Height, SrcX, SrcY, Dest, Opacity);
}

void TABitmap::DrawBlendKeyed(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                              TABitmap& Dest, TColor KeyColor, int Opacity) const {
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    const uint32_t key = KeyPixel(KeyColor);
    const uint32_t a = ClampOpacity(Opacity, 255);
    ForEachRow(*this, Dest, r, [key, a](const uint8_t* s, uint8_t* d, int n, int) {
        pixel_kernels::BlendKeyedRow(s, d, n, key, a);
    });
}

void TABitmap::DrawAlpha(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                         TABitmap& Dest) const {
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    ForEachRow(*this, Dest, r,
               [](const uint8_t* s, uint8_t* d, int n, int) { pixel_kernels::AlphaRow(s, d, n); });
}

void TABitmap::DrawAlphaOpacity(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                                TABitmap& Dest, int Opacity) const {
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    const uint32_t a = ClampOpacity(Opacity, 255);
    ForEachRow(*this, Dest, r, [a](const uint8_t* s, uint8_t* d, int n, int) {
        pixel_kernels::AlphaOpacityRow(s, d, n, a);
    });
}

void TABitmap::DrawRuleTransition(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                                  const TABitmap& Rule, TABitmap& Dest, int Progress,
                                  int Shift) const {
    if (!Rule.NotEmpty()) return;
    DrawRect r;
    if (!PrepareDraw(*this, Dest, DestX, DestY, Width, Height, SrcX, SrcY, r)) return;
    // The rule image is read at the destination's positions: keep to the part it covers.
    r.width = std::min<int64_t>(r.width, Rule.Width() - r.destX);
    r.height = std::min<int64_t>(r.height, Rule.Height() - r.destY);
    if (r.width <= 0 || r.height <= 0) return;
    const uint32_t shift = static_cast<uint32_t>(std::clamp(Shift, 0, 8));
    const uint32_t e = 1u << shift;
    const uint32_t progress =
        static_cast<uint32_t>((int64_t{std::clamp(Progress, 0, 0xFFFF)} * (256 + e)) / 256) &
        0xFFFFu;
    const int step = Rule.BytesPerPixel();
    const int64_t ruleX = r.destX;
    ForEachRow(*this, Dest, r, [&](const uint8_t* s, uint8_t* d, int n, int destRow) {
        const uint8_t* rule = Rule.ScanLine(destRow) + ruleX * step;
        pixel_kernels::RuleRow(s, rule, step, d, n, progress, shift);
    });
}

void CombineMask(TABitmap& Colour, TABitmap& Mask, TABitmap& Dest) {
    Colour.Force32();
    Mask.SetPixelFormat(TPixelFormat::pf24bit);
    TABitmap out;
    out.SetSize(Colour.Width(), Colour.Height());
    for (int y = 0; y < Colour.Height(); ++y) {
        const uint8_t* c = Colour.ScanLine(y);
        uint8_t* d = out.ScanLine(y);
        const bool maskRow = y < Mask.Height();
        const uint8_t* m = maskRow ? Mask.ScanLine(y) : nullptr;
        for (int x = 0; x < Colour.Width(); ++x) {
            d[4 * x] = c[4 * x];
            d[4 * x + 1] = c[4 * x + 1];
            d[4 * x + 2] = c[4 * x + 2];
            // A mask smaller than its picture leaves the rest opaque.
            d[4 * x + 3] = (maskRow && x < Mask.Width()) ? m[3 * x] : 0;
        }
    }
    out.Font = Dest.Font; // only the picture changes, not the canvas
    Dest = std::move(out);
}

void To8Bit(TABitmap& Source, TABitmap& Dest) {
    Source.SetPixelFormat(TPixelFormat::pf24bit);
    if (&Dest != &Source) {
        const TFont font = Dest.Font;
        Dest = Source;
        Dest.Font = font;
    }
    Dest.SetPixelFormat(TPixelFormat::pf8bit); // keeps each pixel's blue byte
}
