#pragma once
// Simple drawing for the generated screens: filled boxes, rimmed panels, text in the game's own
// font and strips of four button looks (normal, hover, pressed or on, disabled).
#include "engine/bitmap.h"
#include "platform/picture.h"

#include <string>

namespace makedata {

struct Rgb {
    int r, g, b;
};

TColor Color(Rgb c);
Rgb Shade(Rgb c, int d);
void Box(TABitmap& p, int x, int y, int w, int h, Rgb c);
// A filled box with a lighter rim.
void Panel(TABitmap& p, int x, int y, int w, int h, Rgb c);
// CP932 text, hard-edged, with its top left at (x, y).
void Text(TABitmap& p, int x, int y, int height, Rgb c, const std::string& sjis);
void CentredText(TABitmap& p, int x, int y, int w, int h, int height, Rgb c,
                 const std::string& sjis);
TABitmap Blank(int w, int h, Rgb c);
// The colour of a button cell in one of its four looks.
Rgb Look(Rgb base, int look);
// One row of four labelled button cells of w x h.
void ButtonRow(TABitmap& p, int row, int w, int h, Rgb base, const std::string& label,
               int textHeight);
// A strip of the four looks of one labelled button.
TABitmap ButtonStrip(int w, int h, Rgb base, const std::string& label, int textHeight);

// The same on a plain picture, clipped to it; channels are clamped to 0..255.
void Put(platform::Picture& p, int x, int y, int r, int g, int b);
void FillRect(platform::Picture& p, int x0, int y0, int w, int h, int r, int g, int b);

} // namespace makedata
