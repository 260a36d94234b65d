#pragma once
// Simple drawing for the generated screens: filled boxes, bevelled and textured panels, text in
// the game's own font (plain or outlined) and strips of four button looks (normal, hover, pressed
// or on, disabled), all in one palette.
#include "engine/bitmap.h"
#include "platform/picture.h"

#include <functional>
#include <string>

namespace makedata {

struct Rgb {
    int r, g, b;
};

// The war's palette: olive, field grey, steel blue and brass on a 1942 map.
namespace ink {
inline constexpr Rgb Olive{92, 100, 60}, OliveDark{54, 60, 36}, OliveLight{138, 146, 96};
inline constexpr Rgb FieldGrey{112, 116, 104}, FieldGreyDark{66, 70, 62};
inline constexpr Rgb Steel{72, 94, 122}, SteelDark{38, 52, 72};
inline constexpr Rgb Brass{186, 152, 84}, BrassLight{228, 198, 124}, BrassDark{118, 92, 44};
inline constexpr Rgb Paper{228, 216, 184}, PaperDark{196, 182, 146};
inline constexpr Rgb Black{26, 24, 20}, Cream{246, 238, 210}, Crimson{152, 46, 36};
} // namespace ink

TColor Color(Rgb c);
Rgb Shade(Rgb c, int d);
Rgb Mix(Rgb a, Rgb b, int percentOfB);
void Box(TABitmap& p, int x, int y, int w, int h, Rgb c);
// A filled box with a lighter rim.
void Panel(TABitmap& p, int x, int y, int w, int h, Rgb c);
// Adds a fine, fixed grain (plus or minus `amount`) to a box, so large fills do not look flat.
void Grain(TABitmap& p, int x, int y, int w, int h, int amount);
// Light upper-left and dark lower-right edges `depth` pixels deep; inverted when sunk.
void Bevel(TABitmap& p, int x, int y, int w, int h, int depth, bool raised);
// The game's panel: grained fill, raised bevel and a thin brass line inside it.
void Plate(TABitmap& p, int x, int y, int w, int h, Rgb c);
// A sunken field for values and lists.
void Well(TABitmap& p, int x, int y, int w, int h, Rgb c);
// A horizontal rule of a darker and a lighter line.
void Rule(TABitmap& p, int x, int y, int w, Rgb c);
// CP932 text, hard-edged, with its top left at (x, y).
void Text(TABitmap& p, int x, int y, int height, Rgb c, const std::string& sjis);
void CentredText(TABitmap& p, int x, int y, int w, int h, int height, Rgb c,
                 const std::string& sjis);
// Smooth text with a one-pixel outline, for labels that sit on pictures.
void Outlined(TABitmap& p, int x, int y, int height, Rgb fill, Rgb edge, const std::string& sjis,
              bool bold = false);
void CentredOutlined(TABitmap& p, int x, int y, int w, int h, int height, Rgb fill, Rgb edge,
                     const std::string& sjis, bool bold = false);
int TextWidthOf(int height, const std::string& sjis, bool bold = false);
TABitmap Blank(int w, int h, Rgb c);
// The colour of a button cell in one of its four looks.
Rgb Look(Rgb base, int look);
// Draws one look (0 normal, 1 hover, 2 pressed, 3 disabled) of a button's body in a cell.
void ButtonFace(TABitmap& p, int x, int y, int w, int h, Rgb base, int look);
// One row of four labelled button cells of w x h.
void ButtonRow(TABitmap& p, int row, int w, int h, Rgb base, const std::string& label,
               int textHeight);
// A strip of the four looks of one labelled button.
TABitmap ButtonStrip(int w, int h, Rgb base, const std::string& label, int textHeight);
// A toggle's four looks: the third is "chosen", lit in brass rather than pressed darker.
TABitmap ToggleStrip(int w, int h, Rgb base, const std::string& label, int textHeight);
// A strip of four button bodies whose faces `face` draws (cell's x, look).
using FaceDraw = std::function<void(TABitmap&, int x, int look)>;
TABitmap ButtonCells(int w, int h, Rgb base, const FaceDraw& face);
// A colour written as RRGGBB in hexadecimal.
Rgb HexColour(const std::string& rrggbb);
// A faction's flag: its colour in one of five patterns (by faction index) with a light second
// colour, in one of the four button looks.
void FlagField(TABitmap& p, int x, int y, int w, int h, Rgb colour, int pattern, int look);
// The mask of a picture drawn on a key colour: white (transparent) on the key, black elsewhere.
TABitmap KeyMask(const TABitmap& p, Rgb key);

// The same on a plain picture, clipped to it; channels are clamped to 0..255.
void Put(platform::Picture& p, int x, int y, int r, int g, int b);
void FillRect(platform::Picture& p, int x0, int y0, int w, int h, int r, int g, int b);

} // namespace makedata
