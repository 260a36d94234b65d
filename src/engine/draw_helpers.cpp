#include "engine/draw_helpers.h"

#include <cstring>

#include "engine/canvas.h"

void DrawDigits(TABitmap& Dest, int X, int Y, const TABitmap& Strip, const std::string& Text) {
    const int cell = Strip.Width() / 16;
    if (cell <= 0) return;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        const char* found = c == '\0' ? nullptr : std::strchr(kDigitStripChars, c);
        if (found == nullptr) continue;
        const int p = static_cast<int>(found - kDigitStripChars);
        const int64_t x = X + static_cast<int64_t>(i) * cell;
        if (x >= Dest.Width()) break;
        Strip.DrawAlpha(static_cast<int>(x), Y, cell, Strip.Height(), p * cell, 0, Dest);
    }
}

void DrawBitmapAt(TABitmap& Dest, int X, int Y, const TABitmap& Bitmap) {
    Bitmap.DrawAlpha(X, Y, Bitmap.Width(), Bitmap.Height(), 0, 0, Dest);
}

void TileBitmap(TABitmap& Dest, const TABitmap& Tile) {
    // A tile that failed to load has no size and would never advance.
    if (Tile.Width() <= 0 || Tile.Height() <= 0) return;
    for (int y = 0; y < Dest.Height(); y += Tile.Height())
        for (int x = 0; x < Dest.Width(); x += Tile.Width())
            CanvasDraw(Dest, x, y, Tile);
}

void DrawRectOutline(TABitmap& Canvas, int Left, int Top, int Right, int Bottom, TColor Color) {
    // Each line leaves out its last point, which the next one draws; the path closes itself.
    CanvasLine(Canvas, Left, Top, Right, Top, Color);
    CanvasLine(Canvas, Right, Top, Right, Bottom, Color);
    CanvasLine(Canvas, Right, Bottom, Left, Bottom, Color);
    CanvasLine(Canvas, Left, Bottom, Left, Top, Color);
}
