/*
 * Draws copies, rectangles, lines, flood fills and scaled pictures straight into 32-bit pictures.
 * Each routine first turns away pictures that are not usable and limits its work to the
 * destination, so callers may pass coordinates outside it. Copies are clipped by ClipCopyRect and
 * then handed row by row to the pixel kernels, while outlines and straight lines all end in
 * CanvasFillRect. Rectangles and lines leave out their right, bottom or end point. Solid colours
 * are stored with alpha 0, which makes the pixels they cover opaque.
 */
#include "engine/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/pixel_kernels.h"

namespace {

// The row arithmetic here assumes four bytes per pixel, so other formats are ignored rather than
// converted.
bool Usable(const TABitmap& b) {
    return b.HasPixels() && b.PixelFormat() == TPixelFormat::pf32bit;
}

// Packs blue into the lowest byte and leaves the top byte, the alpha, at 0: clRed, 0x0000FF as a
// TColor, becomes 0x00FF0000.
uint32_t OpaquePixel(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return uint32_t(ColorBlue(rgb)) | (uint32_t(ColorGreen(rgb)) << 8) |
           (uint32_t(ColorRed(rgb)) << 16);
}

// Copying the bytes avoids the alignment and aliasing rules that a cast to a uint32_t pointer
// would have to meet.
void StorePixel(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
uint32_t LoadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

TCopyClip ClipCopyRect(const TABitmap& Dest, int DestX, int DestY, int Width, int Height,
                       const TABitmap& Src, int SrcX, int SrcY) {
    if (!Usable(Dest) || !Usable(Src)) return {};
    // In 64 bits neither the negations nor the sums below can overflow, whatever int values come
    // in.
    int64_t sx = SrcX, sy = SrcY, dx = DestX, dy = DestY, w = Width, h = Height;
    // Clip the source and destination rectangles together on each side.
    const int64_t left = std::max<int64_t>({0, -sx, -dx});
    const int64_t top = std::max<int64_t>({0, -sy, -dy});
    // The same cut moves both origins, which keeps source and destination pixels paired. With SrcX
    // 2, DestX -5 and Width 20, left is 5, giving source 7, destination 0 and width 15.
    sx += left, dx += left, w -= left;
    sy += top, dy += top, h -= top;
    // Right and bottom are limited by whichever picture ends first; a negative size argument or a
    // complete miss ends at 0 or below.
    w = std::min<int64_t>({w, Src.Width() - sx, Dest.Width() - dx});
    h = std::min<int64_t>({h, Src.Height() - sy, Dest.Height() - dy});
    if (w <= 0 || h <= 0) return {};
    return {sx, sy, dx, dy, w, h};
}

void CanvasCopyRect(TABitmap& Dest, int DestX, int DestY, int Width, int Height,
                    const TABitmap& Src, int SrcX, int SrcY, TCopyMode Mode) {
    const TCopyClip clip = ClipCopyRect(Dest, DestX, DestY, Width, Height, Src, SrcX, SrcY);
    if (clip.Empty()) return;
    const int64_t sx = clip.SrcX, sy = clip.SrcY, dx = clip.DestX, dy = clip.DestY;
    const int64_t w = clip.Width, h = clip.Height;
    // A picture copied onto itself is read whole before any of it is written over.
    if (&Src == &Dest) {
        // The part is a separate picture, so neither nested call comes back to this branch. The
        // clipped size fits Dest, and Mode is applied just once, in the second call.
        TABitmap part;
        part.SetSize(static_cast<int>(w), static_cast<int>(h));
        CanvasCopyRect(part, 0, 0, part.Width(), part.Height(), Src, static_cast<int>(sx),
                       static_cast<int>(sy));
        CanvasCopyRect(Dest, static_cast<int>(dx), static_cast<int>(dy), part.Width(),
                       part.Height(), part, 0, 0, Mode);
        return;
    }
    for (int64_t i = 0; i < h; ++i) {
        // If Dest is a copy that still shares Src's pixels, the first writable row gives Dest its
        // own buffer, while s goes on pointing into Src's.
        const uint8_t* s = Src.ScanLine(static_cast<int>(sy + i)) + sx * 4;
        uint8_t* d = Dest.ScanLine(static_cast<int>(dy + i)) + dx * 4;
        switch (Mode) {
        case TCopyMode::SrcCopy:
            pixel_kernels::CopyRow(s, d, static_cast<int>(w));
            break;
        case TCopyMode::SrcPaint:
            pixel_kernels::OrRow(s, d, static_cast<int>(w));
            break;
        case TCopyMode::SrcAnd:
            pixel_kernels::AndRow(s, d, static_cast<int>(w));
            break;
        }
    }
}

void CanvasDraw(TABitmap& Dest, int X, int Y, const TABitmap& Src, TCopyMode Mode) {
    CanvasCopyRect(Dest, X, Y, Src.Width(), Src.Height(), Src, 0, 0, Mode);
}

void CanvasFillRect(TABitmap& Dest, int Left, int Top, int Right, int Bottom, TColor Color) {
    if (!Usable(Dest)) return;
    // Right and Bottom are exclusive: Left -3 and Right 4 fill columns 0 to 3. Reversed or empty
    // rectangles fail the test below and draw nothing.
    const int l = std::max(Left, 0), t = std::max(Top, 0);
    const int r = std::min(Right, Dest.Width()), b = std::min(Bottom, Dest.Height());
    if (l >= r || t >= b) return;
    const uint32_t v = OpaquePixel(Color);
    for (int y = t; y < b; ++y)
        pixel_kernels::FillRow(Dest.ScanLine(y) + static_cast<size_t>(l) * 4, r - l, v);
}

void CanvasFrameRect(TABitmap& Dest, int Left, int Top, int Right, int Bottom, TColor Color) {
    // The four strips lie inside the rectangle: for 0, 0, 10, 5 they are rows 0 and 4 and columns
    // 0 and 9. Corners are written twice with the same value.
    if (Right <= Left || Bottom <= Top) return;
    CanvasFillRect(Dest, Left, Top, Right, Top + 1, Color);
    CanvasFillRect(Dest, Left, Bottom - 1, Right, Bottom, Color);
    CanvasFillRect(Dest, Left, Top, Left + 1, Bottom, Color);
    CanvasFillRect(Dest, Right - 1, Top, Right, Bottom, Color);
}

void CanvasRectangle(TABitmap& Dest, int Left, int Top, int Right, int Bottom, TColor Pen,
                     bool Filled, TColor Brush) {
    // Corners may come in either order here, whereas the fill and frame routines would draw
    // nothing for reversed ones.
    if (Right < Left) std::swap(Left, Right);
    if (Bottom < Top) std::swap(Top, Bottom);
    // The inside leaves out the one-pixel frame; a rectangle up to two pixels wide or high has
    // none, and the fill returns at once.
    if (Filled) CanvasFillRect(Dest, Left + 1, Top + 1, Right - 1, Bottom - 1, Brush);
    CanvasFrameRect(Dest, Left, Top, Right, Bottom, Pen);
}

void CanvasLine(TABitmap& Dest, int X0, int Y0, int X1, int Y1, TColor Pen) {
    if (!Usable(Dest)) return;
    // Nothing to do when the line's box misses the picture.
    if (std::max(X0, X1) < 0 || std::max(Y0, Y1) < 0 || std::min(X0, X1) >= Dest.Width() ||
        std::min(Y0, Y1) >= Dest.Height())
        return;
    // Level and upright lines, the outlines' case, are cut to the picture first.
    if (Y0 == Y1 || X0 == X1) {
        const bool level = Y0 == Y1;
        const int from = level ? X0 : Y0, to = level ? X1 : Y1;
        // Pixels from..to without to, in either direction.
        const int64_t lo = from <= to ? from : int64_t{to} + 1;
        // The start is drawn and the end is not: 3 to 7 covers 3..6, and 7 to 3 covers 4..7. Equal
        // ends give hi below lo, so nothing is drawn.
        const int64_t hi = from <= to ? int64_t{to} - 1 : from;
        const int64_t limit = (level ? Dest.Width() : Dest.Height()) - 1;
        const int a = static_cast<int>(std::max<int64_t>(lo, 0));
        const int b = static_cast<int>(std::min<int64_t>(hi, limit));
        if (a > b) return;
        if (level)
            CanvasFillRect(Dest, a, Y0, b + 1, Y0 + 1, Pen);
        else
            CanvasFillRect(Dest, X0, a, X0 + 1, b + 1, Pen);
        return;
    }
    const uint32_t v = OpaquePixel(Pen);
    // Bresenham; a line's end point belongs to the next line of a path.
    int64_t x = X0, y = Y0;
    // dy is held negative, so err balances both axes in one sum.
    const int64_t dx = std::llabs(int64_t{X1} - X0), dy = -std::llabs(int64_t{Y1} - Y0);
    const int sx = X0 < X1 ? 1 : -1, sy = Y0 < Y1 ? 1 : -1;
    int64_t err = dx + dy;
    // Counting steps along the longer axis leaves out the end point: (0,0) to (4,2) draws (0,0),
    // (1,1), (2,1) and (3,2).
    const int64_t steps = std::max(dx, -dy);
    for (int64_t i = 0; i < steps; ++i) {
        // Points outside are skipped but still stepped through, so the visible part keeps the
        // slope of the whole line.
        if (x >= 0 && y >= 0 && x < Dest.Width() && y < Dest.Height())
            StorePixel(Dest.ScanLine(static_cast<int>(y)) + x * 4, v);
        // Taken once, before either adjustment, so both tests judge the same error and one step
        // may move on both axes.
        const int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

void CanvasFloodFill(TABitmap& Dest, int X, int Y, TColor Target, TColor Brush) {
    if (!Usable(Dest) || !Dest.Contains(X, Y)) return;
    const uint32_t target = OpaquePixel(Target);
    const uint32_t brush = OpaquePixel(Brush);
    const int w = Dest.Width(), h = Dest.Height();
    // The seen map guarantees an end: if Brush equals Target, painted pixels still match by colour
    // and would be queued again forever. Alpha is masked out of the comparison.
    auto matches = [&](int x, int y, const std::vector<uint8_t>& seen) {
        return !seen[static_cast<size_t>(y) * w + x] &&
               (LoadPixel(Dest.ScanLine(y) + static_cast<size_t>(x) * 4) & 0xFFFFFFu) == target;
    };
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    if (!matches(X, Y, seen)) return;
    // Span fill: each popped seed fills its whole run, then queues the runs above and below.
    std::vector<std::pair<int, int>> stack{{X, Y}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        // A run queued from one neighbour may have been filled from another before its turn comes.
        if (!matches(x, y, seen)) continue;
        int left = x, right = x;
        while (left > 0 && matches(left - 1, y, seen))
            --left;
        while (right + 1 < w && matches(right + 1, y, seen))
            ++right;
        uint8_t* row = Dest.ScanLine(y);
        for (int i = left; i <= right; ++i) {
            seen[static_cast<size_t>(y) * w + i] = 1;
            StorePixel(row + static_cast<size_t>(i) * 4, brush);
        }
        // Only pixels directly above and below the run are looked at, so the fill does not pass
        // through diagonal gaps. Parts of a neighbouring run beyond left..right are found when its
        // seed is popped.
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h) continue;
            for (int i = left; i <= right; ++i) {
                if (!matches(i, ny, seen)) continue;
                stack.push_back({i, ny});
                // Skips to the end of the matching stretch, so each stretch queues one seed
                // instead of one per pixel.
                while (i + 1 <= right && matches(i + 1, ny, seen))
                    ++i;
            }
        }
    }
}

void CanvasStretchDraw(TABitmap& Dest, int X, int Y, int Width, int Height, const TABitmap& Src,
                       TStretchMode Mode) {
    if (!Usable(Dest) || !Usable(Src) || Width <= 0 || Height <= 0) return;
    const int64_t sw = Src.Width(), sh = Src.Height();
    // Source span [first, last) of destination index i on an axis of n pixels.
    auto span = [](int64_t i, int64_t n, int64_t s) {
        // Shrinking 10 pixels to 4 gives the spans 0..2, 2..5, 5..7 and 7..10, ends excluded,
        // without gaps. When enlarging, (i + 1) * s / n can equal first, and the max keeps one
        // pixel in the span.
        const int64_t first = i * s / n;
        return std::pair{first, std::max(first + 1, (i + 1) * s / n)};
    };
    for (int j = 0; j < Height; ++j) {
        // Clipping skips destination pixels but leaves the index alone, so a partly hidden picture
        // keeps its scale.
        const int64_t dy = int64_t{Y} + j;
        if (dy < 0 || dy >= Dest.Height()) continue;
        const auto [sy0, sy1] = span(j, Height, sh);
        uint8_t* drow = Dest.ScanLine(static_cast<int>(dy));
        for (int i = 0; i < Width; ++i) {
            const int64_t dx = int64_t{X} + i;
            if (dx < 0 || dx >= Dest.Width()) continue;
            const auto [sx0, sx1] = span(i, Width, sw);
            // Takes the first pixel of the span in both directions and drops the others.
            if (Mode == TStretchMode::DeleteScans) {
                StorePixel(drow + dx * 4, LoadPixel(Src.ScanLine(static_cast<int>(sy0)) + sx0 * 4));
                continue;
            }
            if (Mode == TStretchMode::Average) {
                // 64 bits, because a large span can exceed 32: 16384 * 16384 * 255 is above 2^32.
                uint64_t sum[4] = {0, 0, 0, 0};
                for (int64_t sy = sy0; sy < sy1; ++sy) {
                    const uint8_t* p = Src.ScanLine(static_cast<int>(sy)) + sx0 * 4;
                    for (int64_t sx = sx0; sx < sx1; ++sx, p += 4)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                }
                const auto n = static_cast<uint64_t>((sy1 - sy0) * (sx1 - sx0));
                // Adding n / 2 rounds to nearest: bytes 1 and 2 sum to 3, and (3 + 1) / 2 gives 2.
                // Alpha is averaged like the colours.
                for (int c = 0; c < 4; ++c)
                    drow[dx * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
                continue;
            }
            // The remaining mode ANDs the whole span, starting from all ones, so a black pixel
            // among white ones turns the result black.
            uint32_t v = 0xFFFFFFFFu;
            for (int64_t sy = sy0; sy < sy1; ++sy) {
                const uint8_t* srow = Src.ScanLine(static_cast<int>(sy));
                for (int64_t sx = sx0; sx < sx1; ++sx)
                    v &= LoadPixel(srow + sx * 4);
            }
            StorePixel(drow + dx * 4, v);
        }
    }
}
