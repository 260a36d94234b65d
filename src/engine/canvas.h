#pragma once
// The plain drawing a picture's canvas offers beside TABitmap's own routines: raster copies,
// rectangles, lines, surface flood fill and a shrinking copy. Like the platform's drawing on
// 32-bit pictures, every pixel they paint gets alpha byte 0 (opaque); the copies move all four
// bytes. Everything is clipped to the pictures involved.
#include "engine/bitmap.h"

enum class TCopyMode { SrcCopy, SrcPaint, SrcAnd }; // copy, OR, AND

// The part of a copy that lands: the rectangle clipped together against both pictures, in 64
// bits. Empty (Width or Height 0) when either picture is not a 32-bit one with pixels.
struct TCopyClip {
    int64_t SrcX = 0, SrcY = 0, DestX = 0, DestY = 0, Width = 0, Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};
TCopyClip ClipCopyRect(const TABitmap& Dest, int DestX, int DestY, int Width, int Height,
                       const TABitmap& Src, int SrcX, int SrcY);

// Copies Width x Height from Src at (SrcX, SrcY) to Dest at (DestX, DestY).
void CanvasCopyRect(TABitmap& Dest, int DestX, int DestY, int Width, int Height,
                    const TABitmap& Src, int SrcX, int SrcY, TCopyMode Mode = TCopyMode::SrcCopy);
// The whole of Src with its top-left corner at (X, Y).
void CanvasDraw(TABitmap& Dest, int X, int Y, const TABitmap& Src,
                TCopyMode Mode = TCopyMode::SrcCopy);

// Columns Left..Right-1 and rows Top..Bottom-1 become Color.
void CanvasFillRect(TABitmap& Dest, int Left, int Top, int Right, int Bottom, TColor Color);
// A one-pixel frame on the edge of that same rectangle.
void CanvasFrameRect(TABitmap& Dest, int Left, int Top, int Right, int Bottom, TColor Color);
// The canvas rectangle: its frame in the pen colour (right and bottom edges excluded, so a
// rectangle two pixels high is all frame) and, when Filled, its inside in the brush colour.
void CanvasRectangle(TABitmap& Dest, int Left, int Top, int Right, int Bottom, TColor Pen,
                     bool Filled = false, TColor Brush = clWhite);
// A line from (X0, Y0) to (X1, Y1) in the pen colour, its last point left out.
void CanvasLine(TABitmap& Dest, int X0, int Y0, int X1, int Y1, TColor Pen);

// Surface fill: from the seed, the 4-connected pixels whose colour is exactly Target become
// Brush. A seed outside the picture or not of the target colour fills nothing.
void CanvasFloodFill(TABitmap& Dest, int X, int Y, TColor Target, TColor Brush);

// How source pixels that fall together on one destination pixel combine: AND-ed (the
// platform's default, so thin dark lines survive), the first one kept, the others dropped, or
// averaged byte by byte, rounded to nearest (so a photo keeps its colours when shrunk).
enum class TStretchMode { AndScans, DeleteScans, Average };

// Src shrunk or stretched into Width x Height of Dest at (X, Y).
void CanvasStretchDraw(TABitmap& Dest, int X, int Y, int Width, int Height, const TABitmap& Src,
                       TStretchMode Mode = TStretchMode::AndScans);
