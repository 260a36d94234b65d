#pragma once
// Small drawing routines shared by the screens: digit strips, whole-picture blends, tiling
// and rectangle outlines.
#include <string>

#include "engine/bitmap.h"

// The cells of a digit strip, left to right; the strip is 16 cells of equal width.
inline constexpr char kDigitStripChars[] = " 0123456789+-x/:";

// Draws Text with the cells of Strip by their alpha bytes, one cell width per byte; a byte
// the strip has no cell for leaves its place empty.
void DrawDigits(TABitmap& Dest, int X, int Y, const TABitmap& Strip, const std::string& Text);
// The whole Bitmap blended by its alpha bytes with its top-left corner at (X, Y).
void DrawBitmapAt(TABitmap& Dest, int X, int Y, const TABitmap& Bitmap);
// Covers Dest with plain copies of Tile from the top-left corner on.
void TileBitmap(TABitmap& Dest, const TABitmap& Tile);
// The closed outline through (Left, Top), (Right, Top), (Right, Bottom), (Left, Bottom),
// Right and Bottom included.
void DrawRectOutline(TABitmap& Canvas, int Left, int Top, int Right, int Bottom, TColor Color);
