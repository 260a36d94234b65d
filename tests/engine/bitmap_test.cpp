/*
 * Pins down the bitmap's byte layout, its bounds, its format changes and the way copies part on a
 * write. The tests write through SetPixel, Fill or a row pointer and often read back by another
 * route, so the two must agree on where a byte lies. In 32-bit pictures the fourth byte holds
 * transparency, 0 for opaque and 255 for clear, the reverse of the opacity that Fill takes.
 */
#include "engine/bitmap.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(BitmapTest, SetSizeKeepsContentAndZeroesNewPixels) {
    TABitmap bmp;
    EXPECT_FALSE(bmp.NotEmpty());
    bmp.SetSize(2, 2);
    bmp.SetPixel(1, 1, RGBColor(10, 20, 30), 40);
    bmp.SetSize(3, 3);
    ASSERT_EQ(bmp.RowBytes(), 12u);
    // Pixel x starts at byte 4 * x, so (1, 1) lies at bytes 4 to 7 of row 1.
    const uint8_t* row = bmp.ScanLine(1);
    EXPECT_EQ(row[4], 30); // blue first
    EXPECT_EQ(row[5], 20);
    EXPECT_EQ(row[6], 10);
    EXPECT_EQ(row[7], 40);
    EXPECT_EQ(bmp.GetColor(2, 2), 0u);
    EXPECT_EQ(bmp.GetAlpha(1, 1), 40);
    uint8_t r, g, b;
    bmp.GetRGB(1, 1, r, g, b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
}

TEST(BitmapTest, SizeEdges) {
    TABitmap bmp;
    bmp.SetSize(0, 5);
    EXPECT_FALSE(bmp.NotEmpty()); // only the width counts
    // A negative width counts as 0 and does not throw, while a width one above kMaxSide does.
    bmp.SetSize(-3, -1);
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_THROW(bmp.SetSize(TABitmap::kMaxSide + 1, 1), std::length_error);
}

TEST(BitmapTest, ReadsOutsideThePictureGiveZero) {
    TABitmap bmp;
    bmp.SetSize(2, 2);
    // White at opacity 0 stores 255 in all four bytes, so a zero read below cannot come from a
    // pixel of the picture.
    bmp.Fill(255, 255, 255, 0);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        EXPECT_EQ(bmp.GetColor(x, y), 0u);
        EXPECT_EQ(bmp.GetAlpha(x, y), 0);
    }
}

TEST(BitmapTest, FillConvertsOpacityToTransparency) {
    TABitmap bmp;
    bmp.SetSize(3, 2);
    bmp.Fill(1, 2, 3, 255);
    EXPECT_EQ(bmp.GetColor(2, 1), RGBColor(1, 2, 3));
    EXPECT_EQ(bmp.GetAlpha(2, 1), 0);
    bmp.Fill(1, 2, 3, 0);
    EXPECT_EQ(bmp.GetAlpha(0, 0), 255);
}

TEST(BitmapTest, PixelFormatConversions) {
    TABitmap bmp;
    bmp.SetSize(1, 1);
    bmp.SetPixel(0, 0, RGBColor(7, 8, 9), 200);
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(bmp.RowBytes(), 3u);
    bmp.Force32();
    EXPECT_EQ(bmp.GetColor(0, 0), RGBColor(7, 8, 9));
    EXPECT_EQ(bmp.GetAlpha(0, 0), 0); // the fourth byte was dropped, so opaque
    bmp.SetPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(bmp.ScanLine(0)[0], 9); // the blue byte
    TABitmap copy;
    // Assign turns the 8-bit source into 32 bits and repeats its byte in each colour.
    copy.Assign(bmp);
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(copy.GetColor(0, 0), RGBColor(9, 9, 9)); // a rule byte reads as grey
}

TEST(BitmapTest, SystemColours) {
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(0x01123456), 0x123456u);
}

// Copies share their pixels until one writes; whichever side writes, through a row, a pixel, a
// fill, a new size or a new format, the other keeps what it had.
TEST(BitmapTest, ACopyKeepsItsPixelsWhicheverSideWrites) {
    const std::pair<const char*, void (*)(TABitmap&)> writes[] = {
        {"row", [](TABitmap& b) { b.ScanLine(1)[0] = 99; }},
        {"pixel", [](TABitmap& b) { b.SetPixel(0, 1, RGBColor(1, 1, 1)); }},
        {"fill", [](TABitmap& b) { b.Fill(5, 5, 5, 255); }},
        {"size", [](TABitmap& b) { b.SetSize(1, 2); }},
        {"format", [](TABitmap& b) { b.SetPixelFormat(TPixelFormat::pf24bit); }},
    };
    for (const auto& [name, write] : writes)
        for (const bool writeOriginal : {false, true}) {
            SCOPED_TRACE(std::string(name) + (writeOriginal ? " to the original" : " to the copy"));
            TABitmap original;
            original.SetSize(2, 2);
            original.Fill(10, 20, 30, 255);
            TABitmap copy = original;
            write(writeOriginal ? original : copy);
            const TABitmap& kept = writeOriginal ? copy : original;
            // The row, pixel and fill writes all touch (0, 1), so a leak from them shows here. A
            // leaked size would show in the width, and a leaked format in the row bytes, 2 * 3 = 6
            // instead of 2 * 4 = 8.
            EXPECT_EQ(kept.GetColor(0, 1), RGBColor(10, 20, 30));
            EXPECT_EQ(kept.Width(), 2);
            EXPECT_EQ(kept.RowBytes(), 8u);
            const TABitmap& written = writeOriginal ? original : copy;
            EXPECT_NE(written.Stamp(), kept.Stamp());
        }
}
