#pragma once
// Where the 800x600 frame lands in the game's window: the part of the client area a shifted
// frame covers, and in full screen the centred rectangle the frame is scaled into, with the
// mapping between window pixels and frame pixels that both the picture and the mouse use.
#include "platform/window.h"

#include <cstdint>

namespace platform {

struct PixelRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// The part of the client area that a frame placed at (outX, outY) covers.
PixelRect CoveredArea(int32_t outX, int32_t outY);

// Copies that part of the frame into a picture of the client area (800x600 pixels of four
// bytes, rows `pitch` bytes apart); the rest of the picture is left as it was.
void CopyCovered(const uint8_t* frame, int32_t outX, int32_t outY, uint8_t* area, int32_t pitch);

// The frame scaled as large as it fits in a window of that size, kept at 4:3 and centred.
PixelRect Letterbox(int32_t windowWidth, int32_t windowHeight);

// The frame pixel shown at a window pixel: the nearest one to the window pixel's centre, and
// outside the frame's range over the bars.
WindowPoint FrameFromWindow(WindowPoint window, const PixelRect& box);

// The first window pixel that shows a frame pixel (each frame pixel, once the box is at least
// the frame's size).
WindowPoint WindowFromFrame(WindowPoint frame, const PixelRect& box);

// Fills a 32-bit picture of the window with the frame (800x600 pixels of four bytes, packed)
// scaled into the box, each pixel the frame pixel FrameFromWindow gives, and the bars black.
void DrawLetterboxed(const uint8_t* frame, uint8_t* window, int32_t width, int32_t height,
                     int32_t pitch);

} // namespace platform
