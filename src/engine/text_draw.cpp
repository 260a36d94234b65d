#include "engine/text_draw.h"

#include "platform/cp932.h"

#include <algorithm>

namespace {

// A text cut at a fixed byte count may end in half a character; it is left out rather than
// drawn as a box.
std::string Utf8Of(const std::string& sjis) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < sjis.size();) {
        const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(sjis[i]));
        if (lead && i + 1 >= sjis.size()) break;
        i += lead ? 2 : 1;
        end = i;
    }
    return platform::SjisToUtf8(sjis.substr(0, end));
}

struct Rgb {
    uint8_t red, green, blue;
};

Rgb FontRgb(const TFont& font) {
    const TColor c = ColorToRGB(font.Color);
    return {ColorRed(c), ColorGreen(c), ColorBlue(c)};
}

// The cells [lo, hi) of a run of n cells starting at pos that fall inside 0..size-1.
struct Span {
    int32_t lo = 0;
    int32_t hi = 0;
    bool Empty() const { return hi <= lo; }
};

Span Visible(int32_t pos, int32_t n, int32_t size) {
    const int64_t lo = std::max<int64_t>(0, -static_cast<int64_t>(pos));
    const int64_t hi = std::min<int64_t>(n, static_cast<int64_t>(size) - pos);
    if (hi <= lo) return {};
    return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

// The font the scratch text is drawn in: the given face and style at a size in points, as the
// system rebuilds a font from its point size.
TFont AtPoints(const TFont& font, int64_t points) {
    TFont scratch = font;
    scratch.SetSize(static_cast<int32_t>(std::clamp<int64_t>(points, -100000, 100000)));
    return scratch;
}

bool CanTakeText(const TABitmap& dest) {
    return dest.HasPixels() && dest.PixelFormat() == TPixelFormat::pf32bit;
}

uint8_t* PixelAt(TABitmap& dest, int32_t x, int32_t y) {
    return dest.ScanLine(y) + static_cast<std::size_t>(x) * 4;
}

// The supersampled routines read the scratch two by two, from scratch row 2i + 1 and column 2j
// for box pixel (j, i). Calls back with the box pixel and its sum s of four blue bytes.
template <class PixelFn>
void ForEachSupersampled(TABitmap& dest, int32_t X, int32_t Y, const TFont& font,
                         const std::string& text, PixelFn fn) {
    if (!CanTakeText(dest)) return;
    const TFont scratch = AtPoints(font, static_cast<int64_t>(font.Size()) * 2);
    const platform::FontDesc desc = ToFontDesc(scratch);
    const std::string utf8 = Utf8Of(text);
    const platform::TextExtent extent = platform::MeasureText(desc, utf8);
    const Span cols = Visible(X, extent.width / 2, dest.Width());
    const Span rows = Visible(Y, extent.height / 2, dest.Height());
    if (cols.Empty() || rows.Empty()) return;
    platform::InkMap ink(2 * (cols.hi - cols.lo), 2 * (rows.hi - rows.lo));
    platform::RenderText(desc, utf8, -2 * cols.lo, -(2 * rows.lo + 1), platform::InkMode::Smooth,
                         ink);
    for (int32_t i = rows.lo; i < rows.hi; ++i) {
        const int32_t sy = 2 * (i - rows.lo);
        for (int32_t j = cols.lo; j < cols.hi; ++j) {
            const int32_t sx = 2 * (j - cols.lo);
            const int32_t s = 1020 - ink.At(sx, sy) - ink.At(sx + 1, sy) - ink.At(sx, sy + 1) -
                              ink.At(sx + 1, sy + 1);
            fn(PixelAt(dest, X + j, Y + i), s);
        }
    }
}

// Hard-edged ink of a text in its own point size; calls back with every ink pixel.
template <class PixelFn>
void ForEachHardInk(TABitmap& dest, int32_t X, int32_t Y, const TFont& font,
                    const std::string& text, PixelFn fn) {
    if (!CanTakeText(dest)) return;
    const platform::FontDesc desc = ToFontDesc(AtPoints(font, font.Size()));
    const std::string utf8 = Utf8Of(text);
    const platform::TextExtent extent = platform::MeasureText(desc, utf8);
    const Span cols = Visible(X, extent.width, dest.Width());
    const Span rows = Visible(Y, extent.height, dest.Height());
    if (cols.Empty() || rows.Empty()) return;
    platform::InkMap ink(cols.hi - cols.lo, rows.hi - rows.lo);
    platform::RenderText(desc, utf8, -cols.lo, -rows.lo, platform::InkMode::Mono, ink);
    for (int32_t i = rows.lo; i < rows.hi; ++i)
        for (int32_t j = cols.lo; j < cols.hi; ++j)
            if (ink.At(j - cols.lo, i - rows.lo) > 0) fn(PixelAt(dest, X + j, Y + i));
}

} // namespace

platform::FontDesc ToFontDesc(const TFont& font) {
    platform::FontDesc desc;
    desc.family = platform::SjisToUtf8(font.Name);
    desc.height = font.Height;
    desc.bold = (font.Style & fsBold) != 0;
    desc.italic = (font.Style & fsItalic) != 0;
    desc.underline = (font.Style & fsUnderline) != 0;
    desc.strikeOut = (font.Style & fsStrikeOut) != 0;
    return desc;
}

TTextSize TextExtent(const TFont& Font, const std::string& Text) {
    const platform::TextExtent e = platform::MeasureText(ToFontDesc(Font), Utf8Of(Text));
    return {e.width, e.height};
}

int32_t TextWidth(const TFont& Font, const std::string& Text) {
    return TextExtent(Font, Text).cx;
}

int32_t TextHeight(const TFont& Font, const std::string& Text) {
    return TextExtent(Font, Text).cy;
}

void DrawTextAA(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font, const std::string& Text) {
    const Rgb c = FontRgb(Font);
    ForEachSupersampled(Dest, X, Y, Font, Text, [&](uint8_t* p, int32_t s) {
        const int32_t a = s / 4 + 1; // 1 (full ink) .. 256 (blank paper)
        p[0] = static_cast<uint8_t>((p[0] * a + c.blue * (256 - a)) / 256);
        p[1] = static_cast<uint8_t>((p[1] * a + c.green * (256 - a)) / 256);
        p[2] = static_cast<uint8_t>((p[2] * a + c.red * (256 - a)) / 256);
    });
}

void DrawTextAAAlpha(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font,
                     const std::string& Text) {
    const Rgb c = FontRgb(Font);
    ForEachSupersampled(Dest, X, Y, Font, Text, [&](uint8_t* p, int32_t s) {
        if (s >= 1020) return;
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        p[3] = static_cast<uint8_t>(s / 4);
    });
}

void DrawTextHard(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font,
                  const std::string& Text) {
    const Rgb c = FontRgb(Font);
    ForEachHardInk(Dest, X, Y, Font, Text, [&](uint8_t* p) {
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        p[3] = 0;
    });
}

void DrawTextStyled(int32_t Style, int32_t X, int32_t Y, const std::string& Text, const TFont& Font,
                    TColor EdgeColor, TABitmap& Dest) {
    TFont font = Font;
    if (Style == tsOutline) {
        font.Color = EdgeColor;
        static constexpr int32_t kAround[8][2] = {{1, 1},  {1, 0},  {1, -1}, {0, 1},
                                                  {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
        for (const auto& d : kAround)
            DrawTextHard(Dest, X + d[0], Y + d[1], font, Text);
    } else if (Style == tsShadow) {
        font.Color = EdgeColor;
        DrawTextHard(Dest, X + 1, Y + 1, font, Text);
    } else if (Style != tsPlain) {
        return;
    }
    font.Color = Font.Color;
    DrawTextHard(Dest, X, Y, font, Text);
}

void DrawStyledText(int32_t Style, TColor EdgeColor, TABitmap& Dest, int32_t X, int32_t Y,
                    const TFont& Font, const std::string& Text) {
    DrawTextStyled(Style, X, Y, Text, Font, EdgeColor, Dest);
}

void CanvasTextOut(TABitmap& Dest, int32_t X, int32_t Y, const std::string& Text) {
    if (!CanTakeText(Dest)) return;
    const Rgb c = FontRgb(Dest.Font);
    const platform::FontDesc desc = ToFontDesc(Dest.Font);
    const std::string utf8 = Utf8Of(Text);
    const platform::TextExtent extent = platform::MeasureText(desc, utf8);
    // Glyphs may overhang their cells a little (italics); the output is not cut at the extent.
    const int32_t margin = extent.height / 2;
    const Span cols = Visible(X - margin, extent.width + 2 * margin, Dest.Width());
    const Span rows = Visible(Y, extent.height + margin, Dest.Height());
    if (cols.Empty() || rows.Empty()) return;
    const int32_t left = X - margin + cols.lo;
    const int32_t top = Y + rows.lo;
    platform::InkMap ink(cols.hi - cols.lo, rows.hi - rows.lo);
    platform::RenderText(desc, utf8, X - left, Y - top, platform::InkMode::Smooth, ink);
    for (int32_t i = 0; i < ink.Height(); ++i)
        for (int32_t j = 0; j < ink.Width(); ++j) {
            const int32_t k = ink.At(j, i);
            if (k == 0) continue;
            uint8_t* p = PixelAt(Dest, left + j, top + i);
            p[0] = static_cast<uint8_t>((p[0] * (255 - k) + c.blue * k) / 255);
            p[1] = static_cast<uint8_t>((p[1] * (255 - k) + c.green * k) / 255);
            p[2] = static_cast<uint8_t>((p[2] * (255 - k) + c.red * k) / 255);
            p[3] = 0;
        }
}
