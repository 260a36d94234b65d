/*
 * Changes a picture's pixels in place, row by row: each filter checks the picture, works out the
 * span or tables its row kernel needs and leaves the arithmetic to pixel_kernels. A picture
 * without pixels or not in 32 bits is left alone, except that AdjustBrightness converts it first.
 */
#include "engine/filters.h"

#include <algorithm>
#include <array>

#include "engine/pixel_kernels.h"

namespace {

bool Usable(const TABitmap& b) {
    return b.HasPixels() && b.PixelFormat() == TPixelFormat::pf32bit;
}

std::array<uint8_t, 256> ToneRamp(uint8_t c) {
    std::array<uint8_t, 256> t{};
    // Two straight halves that meet near c: for c = 200, t[64] is 100, t[127] and t[128] are both
    // 198, and t[255] is 253, just short of white.
    for (int i = 0; i < 128; ++i) {
        t[i] = static_cast<uint8_t>(c * i / 128);
        t[128 + i] = static_cast<uint8_t>(((127 - i) * c + i * 255) / 128);
    }
    return t;
}

} // namespace

void InvertRect(int X, int Y, int Width, int Height, TABitmap& Bitmap) {
    if (!Usable(Bitmap)) return;
    // Callers pass X, Y of 0 or more; a negative one is taken from the edge all the same.
    const int64_t x0 = std::max(X, 0), y0 = std::max(Y, 0);
    // Added in 64 bits so that a huge Width cannot overflow. X = -5 with Width = 20 ends at column
    // 14.
    const int64_t lastX = std::min<int64_t>(Bitmap.Width() - 1, int64_t{X} + Width - 1);
    const int64_t lastY = std::min<int64_t>(Bitmap.Height() - 1, int64_t{Y} + Height - 1);
    // An empty height ends the loop by itself, but an empty width would reach the kernel as a
    // count of 0 or less.
    if (lastX < x0) return;
    for (int64_t y = y0; y <= lastY; ++y)
        pixel_kernels::InvertRow(Bitmap.ScanLine(static_cast<int>(y)) + x0 * 4,
                                 static_cast<int>(lastX - x0 + 1));
}

void AdjustBrightness(TABitmap& Bitmap, int16_t Delta) {
    Bitmap.Force32();
    if (!Usable(Bitmap)) return;
    for (int y = 0; y < Bitmap.Height(); ++y)
        pixel_kernels::BrightnessRow(Bitmap.ScanLine(y), Bitmap.Width(), Delta);
}

void GreyScale(TABitmap& Bitmap) {
    if (!Usable(Bitmap)) return;
    for (int y = 0; y < Bitmap.Height(); ++y)
        pixel_kernels::GreyRow(Bitmap.ScanLine(y), Bitmap.Width());
}

void ToneMap(TABitmap& Bitmap, uint8_t Red, uint8_t Green, uint8_t Blue) {
    if (!Usable(Bitmap)) return;
    const auto red = ToneRamp(Red), green = ToneRamp(Green), blue = ToneRamp(Blue);
    for (int y = 0; y < Bitmap.Height(); ++y)
        pixel_kernels::ToneRow(Bitmap.ScanLine(y), Bitmap.Width(), blue.data(), green.data(),
                               red.data());
}
