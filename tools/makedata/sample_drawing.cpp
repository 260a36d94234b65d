#include "sample_drawing.h"

#include "engine/canvas.h"
#include "engine/text_draw.h"

#include <algorithm>
#include <array>

namespace makedata {

TColor Color(Rgb c) {
    return RGBColor(c.r, c.g, c.b);
}

Rgb Shade(Rgb c, int d) {
    auto f = [d](int v) { return v + d < 0 ? 0 : (v + d > 255 ? 255 : v + d); };
    return {f(c.r), f(c.g), f(c.b)};
}

void Box(TABitmap& p, int x, int y, int w, int h, Rgb c) {
    CanvasFillRect(p, x, y, x + w, y + h, Color(c));
}

void Panel(TABitmap& p, int x, int y, int w, int h, Rgb c) {
    Box(p, x, y, w, h, Shade(c, 50));
    Box(p, x + 2, y + 2, w - 4, h - 4, c);
}

void Text(TABitmap& p, int x, int y, int height, Rgb c, const std::string& sjis) {
    TFont font;
    font.Height = height;
    font.Color = Color(c);
    DrawTextHard(p, x, y, font, sjis);
}

void CentredText(TABitmap& p, int x, int y, int w, int h, int height, Rgb c,
                 const std::string& sjis) {
    TFont font;
    font.Height = height;
    const TTextSize size = TextExtent(font, sjis);
    Text(p, x + (w - size.cx) / 2, y + (h - size.cy) / 2, height, c, sjis);
}

TABitmap Blank(int w, int h, Rgb c) {
    TABitmap p;
    p.SetSize(w, h);
    Box(p, 0, 0, w, h, c);
    return p;
}

Rgb Look(Rgb base, int look) {
    constexpr std::array<int, 4> kLookShade = {0, 40, -40, 0};
    if (look == 3) return {110, 110, 110};
    return Shade(base, kLookShade[static_cast<size_t>(look)]);
}

void ButtonRow(TABitmap& p, int row, int w, int h, Rgb base, const std::string& label,
               int textHeight) {
    for (int look = 0; look < 4; ++look) {
        Panel(p, look * w, row * h, w, h, Look(base, look));
        CentredText(p, look * w, row * h, w, h, textHeight,
                    look == 3 ? Rgb{170, 170, 170} : Rgb{250, 250, 245}, label);
    }
}

TABitmap ButtonStrip(int w, int h, Rgb base, const std::string& label, int textHeight) {
    TABitmap p = Blank(4 * w, h, base);
    ButtonRow(p, 0, w, h, base, label, textHeight);
    return p;
}

void Put(platform::Picture& p, int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= p.Width || y >= p.Height) return;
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
