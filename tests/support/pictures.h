#pragma once
// Small pictures for the drawing tests: solid, noise, and reading or writing one pixel.
#include <array>
#include <cstdint>

#include "engine/bitmap.h"

using Pixel = std::array<uint8_t, 4>; // blue, green, red, alpha

inline TABitmap Solid(int w, int h, Pixel p) {
    TABitmap b;
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                b.ScanLine(y)[4 * x + c] = p[c];
    return b;
}

inline Pixel At(const TABitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

inline void Put(TABitmap& b, int x, int y, Pixel p) {
    for (int c = 0; c < 4; ++c)
        b.ScanLine(y)[4 * x + c] = p[c];
}

// A picture whose every byte differs, from a fixed seed.
inline TABitmap Noise(int w, int h, uint32_t seed) {
    TABitmap b;
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (size_t i = 0; i < b.RowBytes(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            b.ScanLine(y)[i] = static_cast<uint8_t>(seed >> 24);
        }
    return b;
}
