/*
 * Places the game's frame in an output area in two ways. CoveredArea and CopyCovered shift it
 * unscaled and clip it, while Letterbox fits it to a window with its proportions kept and
 * DrawLetterboxed paints it there. The point conversions take the box from Letterbox and share
 * their arithmetic with the drawing, so a window point maps to the frame pixel shown under it.
 */
#include "platform/sdl/frame_placement.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr int32_t kPixelBytes = 4;

// C++ division rounds toward zero; this rounds down, so -1 / 4 gives -1. Without it, points just
// left of or above the box would land on frame pixel 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// Along one axis: the frame pixel whose span holds the window pixel's centre.
int32_t FrameAlong(int32_t window, int32_t boxStart, int32_t boxSize, int32_t frameSize) {
    if (boxSize <= 0) return window;
    const int64_t offset = int64_t(window) - boxStart;
    // The centre lies at offset + 1/2; doubling numerator and denominator keeps that in whole
    // numbers. With a box of 8 over a frame of 4, offset 3 gives 28 / 16, so frame pixel 1.
    return static_cast<int32_t>(FloorDiv((2 * offset + 1) * frameSize, 2 * int64_t(boxSize)));
}

// The reverse of FrameAlong: the first window pixel whose centre is at or past the frame pixel's
// start. With a box of 8 over a frame of 4, frame pixel 1 gives 12 / 8, rounded up to 2. In a box
// smaller than the frame, the result may map back to a later frame pixel.
int32_t WindowAlong(int32_t frame, int32_t boxStart, int32_t boxSize, int32_t frameSize) {
    if (boxSize <= 0) return frame;
    return static_cast<int32_t>(
        boxStart + CeilDiv(2 * int64_t(boxSize) * frame - frameSize, 2 * int64_t(frameSize)));
}

} // namespace

PixelRect CoveredArea(int32_t outX, int32_t outY) {
    PixelRect to;
    // Both edges are clamped before the size is taken. A shift of 10 gives x = 10 and one of -10
    // gives x = 0, each with width kFrameWidth - 10; a shift of a whole frame or more gives width
    // 0.
    to.x = std::clamp(outX, 0, kFrameWidth);
    to.y = std::clamp(outY, 0, kFrameHeight);
    to.w = std::clamp(kFrameWidth + outX, 0, kFrameWidth) - to.x;
    to.h = std::clamp(kFrameHeight + outY, 0, kFrameHeight) - to.y;
    return to;
}

void CopyCovered(const uint8_t* frame, int32_t outX, int32_t outY, uint8_t* area, int32_t pitch) {
    const PixelRect to = CoveredArea(outX, outY);
    if (to.Empty()) return;
    const size_t rowBytes = static_cast<size_t>(to.w) * kPixelBytes;
    for (int32_t y = to.y; y < to.y + to.h; ++y) {
        // Taking the shift off again finds the source pixel. The clipping in CoveredArea keeps it
        // inside the frame.
        const uint8_t* from =
            frame + (static_cast<size_t>(y - outY) * kFrameWidth + (to.x - outX)) * kPixelBytes;
        std::memcpy(area + static_cast<size_t>(y) * pitch + size_t(to.x) * kPixelBytes, from,
                    rowBytes);
    }
}

PixelRect Letterbox(int32_t windowWidth, int32_t windowHeight) {
    PixelRect box;
    if (windowWidth <= 0 || windowHeight <= 0) return box;
    // Compares the two aspect ratios by cross-multiplying, in 64 bits so large windows don't
    // overflow. A window as high as the frame and twice as wide takes the else branch: the box is
    // kFrameWidth wide, with a bar of half that on each side.
    if (int64_t(windowWidth) * kFrameHeight <= int64_t(windowHeight) * kFrameWidth) {
        box.w = windowWidth;
        box.h = static_cast<int32_t>(int64_t(windowWidth) * kFrameHeight / kFrameWidth);
    } else {
        box.h = windowHeight;
        box.w = static_cast<int32_t>(int64_t(windowHeight) * kFrameWidth / kFrameHeight);
    }
    // An odd pixel left over goes to the right or bottom bar.
    box.x = (windowWidth - box.w) / 2;
    box.y = (windowHeight - box.h) / 2;
    return box;
}

// Nothing is clamped: a point in a bar gives a coordinate below 0 or past the frame's last pixel.
WindowPoint FrameFromWindow(WindowPoint window, const PixelRect& box) {
    return {FrameAlong(window.x, box.x, box.w, kFrameWidth),
            FrameAlong(window.y, box.y, box.h, kFrameHeight)};
}

WindowPoint WindowFromFrame(WindowPoint frame, const PixelRect& box) {
    return {WindowAlong(frame.x, box.x, box.w, kFrameWidth),
            WindowAlong(frame.y, box.y, box.h, kFrameHeight)};
}

void DrawLetterboxed(const uint8_t* frame, uint8_t* window, int32_t width, int32_t height,
                     int32_t pitch) {
    const PixelRect box = Letterbox(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = window + static_cast<size_t>(y) * pitch;
        // This pass clears only the bars; pixels inside the box are left for the loop below, which
        // writes each of them once.
        if (box.Empty() || y < box.y || y >= box.y + box.h) {
            std::memset(row, 0, size_t(width) * kPixelBytes);
            continue;
        }
        std::memset(row, 0, size_t(box.x) * kPixelBytes);
        std::memset(row + size_t(box.x + box.w) * kPixelBytes, 0,
                    size_t(width - box.x - box.w) * kPixelBytes);
    }
    if (box.Empty()) return;
    // The source column of each window column in the box, worked out once.
    std::vector<int32_t> column(static_cast<size_t>(box.w));
    for (int32_t x = 0; x < box.w; ++x)
        column[size_t(x)] =
            std::clamp(FrameAlong(box.x + x, box.x, box.w, kFrameWidth), 0, kFrameWidth - 1);
    for (int32_t y = 0; y < box.h; ++y) {
        // Each window pixel copies the one frame pixel under its centre, so scaling repeats or
        // skips pixels and never blends them.
        const int32_t frameY =
            std::clamp(FrameAlong(box.y + y, box.y, box.h, kFrameHeight), 0, kFrameHeight - 1);
        const uint8_t* from = frame + static_cast<size_t>(frameY) * kFrameWidth * kPixelBytes;
        uint8_t* to = window + static_cast<size_t>(box.y + y) * pitch + size_t(box.x) * kPixelBytes;
        for (int32_t x = 0; x < box.w; ++x)
            std::memcpy(to + size_t(x) * kPixelBytes,
                        from + size_t(column[size_t(x)]) * kPixelBytes, kPixelBytes);
    }
}

} // namespace platform
