/*
 * Draws the parts of the generated screens into a bitmap, from plain boxes up to whole button
 * strips. Composite parts are built in layers and the order counts: a flat fill first, then Grain
 * and Bevel, which only shift the colours already there, then frames and labels on top. Button
 * cells take their colour from Look, and the strips set the four looks side by side from left to
 * right. The last two functions fill a platform::Picture instead.
 */
#include "sample_drawing.h"

#include "engine/canvas.h"
#include "engine/text_draw.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace makedata {
namespace {

int Clamp(int v) {
    return std::clamp(v, 0, 255);
}

// Adds d to the pixel's three colour bytes, inside the picture only.
void ShadePixel(TABitmap& p, int x, int y, int d) {
    if (!p.Contains(x, y)) return;
    uint8_t r = 0, g = 0, b = 0;
    p.GetRGB(x, y, r, g, b);
    p.SetPixel(x, y, RGBColor(ClampByte(r + d), ClampByte(g + d), ClampByte(b + d)));
}

// A fixed hash of a pixel position, so that the grain is the same on every run.
uint32_t Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

TFont FontOf(int height, Rgb c, bool bold) {
    TFont font;
    font.Height = height;
    font.Color = Color(c);
    if (bold) font.Style = fsBold;
    return font;
}

} // namespace

TColor Color(Rgb c) {
    return RGBColor(ClampByte(c.r), ClampByte(c.g), ClampByte(c.b));
}

Rgb Shade(Rgb c, int d) {
    return {Clamp(c.r + d), Clamp(c.g + d), Clamp(c.b + d)};
}

Rgb Mix(Rgb a, Rgb b, int percentOfB) {
    // Integer division drops the fraction toward zero: from 216 to 198 at 60 percent gives 216 -
    // 10 = 206. Nothing is clamped, so the result stays between a and b only for 0 to 100 percent.
    auto f = [percentOfB](int u, int v) { return u + (v - u) * percentOfB / 100; };
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b)};
}

void Box(TABitmap& p, int x, int y, int w, int h, Rgb c) {
    CanvasFillRect(p, x, y, x + w, y + h, Color(c));
}

void Panel(TABitmap& p, int x, int y, int w, int h, Rgb c) {
    Box(p, x, y, w, h, Shade(c, 50));
    Box(p, x + 2, y + 2, w - 4, h - 4, c);
}

void Grain(TABitmap& p, int x, int y, int w, int h, int amount) {
    // With an amount of 0 the fibres would still darken by 1, and a negative amount would turn
    // into a huge modulus.
    if (amount <= 0) return;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // The hash takes picture coordinates, not box ones, so the same box drawn elsewhere
            // gets another grain.
            const uint32_t v = Hash(i, j);
            // Fine speckle, and faint fibres running across every few rows.
            int d = static_cast<int>(v % static_cast<uint32_t>(2 * amount + 1)) - amount;
            // i / 7 gives seven neighbouring columns one hash, which makes a short horizontal
            // streak. With amount 3 the speckle runs from -3 to 3 and a streak takes 2 more, down
            // to -5.
            if ((Hash(i / 7, j) & 7) == 0) d -= amount / 2 + 1;
            ShadePixel(p, i, j, d);
        }
}

void Bevel(TABitmap& p, int x, int y, int w, int h, int depth, bool raised) {
    for (int i = 0; i < depth; ++i) {
        // Each ring inward is 14 weaker: 56, then 42. The fifth would be 0 and later ones would
        // change sign, so depth should stay below 5.
        const int light = (raised ? 1 : -1) * (56 - 14 * i);
        for (int k = x + i; k < x + w - i; ++k) {
            ShadePixel(p, k, y + i, light);
            ShadePixel(p, k, y + h - 1 - i, -light);
        }
        // Starts and ends one pixel inside the rows above, so that no corner is shaded twice.
        for (int k = y + i + 1; k < y + h - i - 1; ++k) {
            ShadePixel(p, x + i, k, light);
            ShadePixel(p, x + w - 1 - i, k, -light);
        }
    }
}

void Plate(TABitmap& p, int x, int y, int w, int h, Rgb c) {
    Box(p, x, y, w, h, Shade(c, -46));
    Box(p, x + 1, y + 1, w - 2, h - 2, c);
    Grain(p, x + 1, y + 1, w - 2, h - 2, 5);
    Bevel(p, x + 1, y + 1, w - 2, h - 2, 2, true);
    // On a small plate the inset line would crowd the middle, so it is left out at 16 pixels or
    // less either way.
    if (w > 16 && h > 16)
        CanvasFrameRect(p, x + 4, y + 4, x + w - 4, y + h - 4, Color(ink::BrassDark));
}

void Well(TABitmap& p, int x, int y, int w, int h, Rgb c) {
    Box(p, x, y, w, h, c);
    Grain(p, x, y, w, h, 3);
    Bevel(p, x, y, w, h, 1, false);
}

void Rule(TABitmap& p, int x, int y, int w, Rgb c) {
    Box(p, x, y, w, 1, Shade(c, -50));
    Box(p, x, y + 1, w, 1, Shade(c, 40));
}

void Text(TABitmap& p, int x, int y, int height, Rgb c, const std::string& sjis) {
    DrawTextHard(p, x, y, FontOf(height, c, false), sjis);
}

void CentredText(TABitmap& p, int x, int y, int w, int h, int height, Rgb c,
                 const std::string& sjis) {
    // Measured with the same plain font that Text draws with. Text larger than the box gets a
    // negative offset and spills over both sides.
    const TTextSize size = TextExtent(FontOf(height, c, false), sjis);
    Text(p, x + (w - size.cx) / 2, y + (h - size.cy) / 2, height, c, sjis);
}

void Outlined(TABitmap& p, int x, int y, int height, Rgb fill, Rgb edge, const std::string& sjis,
              bool bold) {
    const TFont edgeFont = FontOf(height, edge, bold);
    // Eight copies in the edge colour, one for each neighbouring pixel, then the fill over them;
    // drawn earlier, the fill would be covered. The outline reaches one pixel beyond the measured
    // text.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) DrawTextAA(p, x + dx, y + dy, edgeFont, sjis);
    DrawTextAA(p, x, y, FontOf(height, fill, bold), sjis);
}

void CentredOutlined(TABitmap& p, int x, int y, int w, int h, int height, Rgb fill, Rgb edge,
                     const std::string& sjis, bool bold) {
    const TTextSize size = TextExtent(FontOf(height, fill, bold), sjis);
    Outlined(p, x + (w - size.cx) / 2, y + (h - size.cy) / 2, height, fill, edge, sjis, bold);
}

int TextWidthOf(int height, const std::string& sjis, bool bold) {
    return TextWidth(FontOf(height, ink::Black, bold), sjis);
}

TABitmap Blank(int w, int h, Rgb c) {
    TABitmap p;
    p.SetSize(w, h);
    Box(p, 0, 0, w, h, c);
    return p;
}

Rgb Look(Rgb base, int look) {
    switch (look) {
    case 1:
        return Mix(Shade(base, 30), ink::BrassLight, 12);
    case 2:
        return Shade(base, -34);
    case 3: {
        // Disabled drops the hue, then leans to field grey: olive {92, 100, 60} averages 84 and
        // ends as {100, 103, 96}.
        const int grey = (base.r + base.g + base.b) / 3;
        return Mix({grey, grey, grey}, ink::FieldGrey, 60);
    }
    default:
        return base;
    }
}

void ButtonFace(TABitmap& p, int x, int y, int w, int h, Rgb base, int look) {
    const Rgb c = Look(base, look);
    Box(p, x, y, w, h, Shade(c, -60));
    Box(p, x + 1, y + 1, w - 2, h - 2, c);
    Grain(p, x + 1, y + 1, w - 2, h - 2, look == 3 ? 2 : 4);
    if (look == 3) return; // flat: it cannot be pressed
    // The pressed look turns the bevel inward, and a cell under 20 pixels high gets a single ring.
    Bevel(p, x + 1, y + 1, w - 2, h - 2, h >= 20 ? 2 : 1, look != 2);
    if (look == 1) CanvasFrameRect(p, x + 1, y + 1, x + w - 1, y + h - 1, Color(ink::BrassLight));
}

TABitmap ButtonCells(int w, int h, Rgb base, const FaceDraw& face) {
    TABitmap p = Blank(4 * w, h, base);
    for (int look = 0; look < 4; ++look) {
        ButtonFace(p, look * w, 0, w, h, base, look);
        // Called after the body is drawn. The face gets the cell's left edge and must add it to
        // its own positions, or it draws into the first cell.
        face(p, look * w, look);
    }
    return p;
}

void ButtonRow(TABitmap& p, int row, int w, int h, Rgb base, const std::string& label,
               int textHeight) {
    for (int look = 0; look < 4; ++look) {
        // The picture must already hold this row, since nothing is resized here. The pressed label
        // moves one pixel down and right with its sunken face.
        const int x = look * w, y = row * h, sink = look == 2 ? 1 : 0;
        ButtonFace(p, x, y, w, h, base, look);
        if (look == 3)
            CentredText(p, x, y, w, h, textHeight, {150, 150, 142}, label);
        else
            CentredOutlined(p, x + sink, y + sink, w, h, textHeight, ink::Cream, ink::Black, label);
    }
}

TABitmap ButtonStrip(int w, int h, Rgb base, const std::string& label, int textHeight) {
    TABitmap p = Blank(4 * w, h, base);
    ButtonRow(p, 0, w, h, base, label, textHeight);
    return p;
}

TABitmap ToggleStrip(int w, int h, Rgb base, const std::string& label, int textHeight) {
    TABitmap p = ButtonStrip(w, h, base, label, textHeight);
    // The third cell of the finished strip is painted over completely, so the pressed face and its
    // shifted label vanish under the lit one.
    const int x = 2 * w;
    const Rgb lit = Mix(Shade(base, 24), ink::BrassLight, 35);
    Box(p, x, 0, w, h, Shade(lit, -70));
    Box(p, x + 1, 1, w - 2, h - 2, lit);
    Grain(p, x + 1, 1, w - 2, h - 2, 3);
    Bevel(p, x + 1, 1, w - 2, h - 2, 1, false);
    CanvasFrameRect(p, x + 2, 2, x + w - 2, h - 2, Color(ink::BrassLight));
    CanvasFrameRect(p, x + 3, 3, x + w - 3, h - 3, Color(ink::BrassLight));
    CentredOutlined(p, x, 0, w, h, textHeight, {255, 250, 226}, ink::Black, label, true);
    return p;
}

Rgb HexColour(const std::string& rrggbb) {
    // "5C643C" gives {92, 100, 60}. Text that does not start with a hexadecimal number makes stoi
    // throw.
    const int rgb = std::stoi(rrggbb, nullptr, 16);
    return {(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255};
}

void FlagField(TABitmap& p, int x, int y, int w, int h, Rgb colour, int pattern, int look) {
    // Both colours pass through Look, so the whole flag lights up or greys with its button.
    const Rgb a = Look(colour, look), b = Look(Mix(colour, ink::Cream, 75), look);
    Box(p, x, y, w, h, a);
    // Indexes beyond 4 start over: pattern 7 draws the cross.
    switch (pattern % 5) {
    case 0:
        Box(p, x, y + h / 3, w, h / 3, b);
        break; // band
    case 1:
        Box(p, x + w / 3, y, w / 3, h, b);
        break; // pale
    case 2:
        Box(p, x + w / 3 - 2, y, 5, h, b), Box(p, x, y + h / 2 - 2, w, 5, b);
        break; // cross
    case 3:
        Box(p, x, y, w / 2, h / 2, b);
        break; // canton
    default:
        // The lower half takes the odd row: a height of 21 splits into 10 and 11.
        Box(p, x, y + h / 2, w, h - h / 2, b);
        break; // two halves
    }
    CanvasFrameRect(p, x, y, x + w, y + h, Color(Shade(a, -60)));
}

TABitmap KeyMask(const TABitmap& p, Rgb key) {
    TABitmap m = Blank(p.Width(), p.Height(), {0, 0, 0});
    const TColor k = Color(key);
    // Only an exact match counts as the key, so a smoothed edge blended with the key colour stays
    // opaque.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.GetColor(x, y) == k) m.SetPixel(x, y, RGBColor(255, 255, 255));
    return m;
}

void Put(platform::Picture& p, int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= p.Width || y >= p.Height) return;
    // Four bytes a pixel in the order blue, green, red; the fourth is left as it was.
    uint8_t* px = p.Row(y) + 4 * x;
    px[0] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    px[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    px[2] = static_cast<uint8_t>(std::clamp(r, 0, 255));
}

void FillRect(platform::Picture& p, int x0, int y0, int w, int h, int r, int g, int b) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            Put(p, x, y, r, g, b);
}

} // namespace makedata
