#pragma once
// Small pictures for the drawing tests: solid, noise, photo-like, reading or writing one pixel,
// and a box-filtered reference for shrinking.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// Photo-like: smooth gradients that differ per channel, a faint grain, and a few hard edges (a
// dark block, a diagonal, a bright disc), as a screenshot of a scene has.
inline TABitmap Photo(int w, int h) {
    TABitmap b;
    b.SetSize(w, h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 29) - 4;
            int red = 40 + 180 * x / w + grain, green = 30 + 160 * y / h + grain,
                blue = 200 - 150 * (x + y) / (w + h) + grain;
            if (x > w / 8 && x < w / 3 && y > h / 5 && y < h / 2) red = green = blue = 20;
            if (x * h > 2 * y * w - w * h / 2) green = green / 2 + 100;
            const int dx = x - 3 * w / 4, dy = y - h / 3;
            if (dx * dx + dy * dy < w * w / 100) red = green = blue = 245;
            Put(b, x, y,
                {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red),
                 0});
        }
    return b;
}

// Each Factor x Factor block's mean, byte by byte, rounded to nearest.
inline TABitmap BoxShrunk(const TABitmap& src, int factor) {
    TABitmap b;
    b.SetSize(src.Width() / factor, src.Height() / factor);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            Pixel mean{};
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int sy = 0; sy < factor; ++sy)
                    for (int sx = 0; sx < factor; ++sx)
                        sum += At(src, x * factor + sx, y * factor + sy)[c];
                mean[c] = static_cast<uint8_t>(std::lround(sum / (factor * factor)));
            }
            Put(b, x, y, mean);
        }
    return b;
}

// The largest difference of any byte between b and the part of a at (ax, ay) of b's size.
inline int LargestDifference(const TABitmap& a, const TABitmap& b, int ax = 0, int ay = 0) {
    int largest = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(At(a, ax + x, ay + y)[c] - At(b, x, y)[c]));
    return largest;
}
