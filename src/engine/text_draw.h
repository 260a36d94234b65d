#pragma once
// Text drawn onto pictures. The system's own text output would not keep the transparency byte,
// so each routine renders the line black on white into a scratch area and moves it over pixel by
// pixel. Texts are CP932 bytes, one line each.
#include "engine/bitmap.h"
#include "engine/font.h"

#include <cstdint>
#include <string>

struct TTextSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// The width (sum of advances) and cell height of a text in a font.
TTextSize TextExtent(const TFont& Font, const std::string& Text);
int32_t TextWidth(const TFont& Font, const std::string& Text);
int32_t TextHeight(const TFont& Font, const std::string& Text);

// Antialiased (2x2 supersampled) text blended into the colour bytes; alpha bytes are kept.
void DrawTextAA(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font, const std::string& Text);
// Antialiased text written as the font colour plus a transparency; blank pixels are untouched.
void DrawTextAAAlpha(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font,
                     const std::string& Text);
// Hard-edged text: every ink pixel becomes the font colour, opaque.
void DrawTextHard(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font, const std::string& Text);

enum TTextStyle : int32_t { tsPlain = 0, tsOutline = 1, tsShadow = 2 };
// Plain, outlined (the eight neighbours in EdgeColor) or shadowed hard-edged text.
void DrawTextStyled(int32_t Style, int32_t X, int32_t Y, const std::string& Text, const TFont& Font,
                    TColor EdgeColor, TABitmap& Dest);
// The same with the arguments in the order the general routines use.
void DrawStyledText(int32_t Style, TColor EdgeColor, TABitmap& Dest, int32_t X, int32_t Y,
                    const TFont& Font, const std::string& Text);

// The canvas's own text output with a transparent background, in the picture's canvas font:
// smooth glyphs blended into the colour bytes, every touched pixel made opaque (the system's
// text output writes alpha byte 0).
void CanvasTextOut(TABitmap& Dest, int32_t X, int32_t Y, const std::string& Text);
