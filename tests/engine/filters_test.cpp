/*
 * Checks the in-place picture filters on tiny bitmaps whose results can be worked out by hand. A
 * table runs one filter per row on a 1x1 picture and compares the pixel; two further tests cover
 * how InvertRect clips its rectangle and which pixel format AdjustBrightness leaves behind. On
 * 32-bit pictures the fourth byte of a pixel must come out unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/filters.h"
#include "support/pictures.h"

namespace {

struct FilterCase {
    std::string name;
    Pixel in;
    // Holds plain functions such as GreyScale as well as lambdas with their extra arguments bound,
    // so the loop can call them alike.
    std::function<void(TABitmap&)> filter;
    Pixel out;
};

} // namespace

TEST(FiltersTest, FormulaTable) {
    // d is captured by value because the returned filter outlives this call. Results are clamped
    // to a byte: 200 + 100 gives 255 and 100 - 128 gives 0.
    auto bright = [](int16_t d) { return [d](TABitmap& b) { AdjustBrightness(b, d); }; };
    auto tone = [](uint8_t r, uint8_t g, uint8_t bl) {
        return [=](TABitmap& b) { ToneMap(b, r, g, bl); };
    };
    auto invert = [](TABitmap& b) { InvertRect(0, 0, 1, 1, b); };
    const std::vector<FilterCase> cases = {
        {"darken", {100, 200, 0, 7}, bright(-128), {0, 72, 0, 7}},
        {"brighten", {200, 100, 255, 7}, bright(100), {255, 200, 255, 7}},
        {"brightness -32768", {255, 255, 255, 9}, bright(-32768), {0, 0, 0, 9}},
        {"grey", {255, 0, 0, 200}, GreyScale, {85, 85, 85, 200}},
        {"grey truncates", {1, 1, 0, 3}, GreyScale, {0, 0, 0, 3}},
        {"invert", {0, 100, 255, 42}, invert, {255, 155, 0, 42}},
        {"tone black", {0, 0, 0, 5}, tone(128, 128, 128), {0, 0, 0, 5}},
        {"tone white", {255, 255, 255, 5}, tone(128, 128, 128), {253, 253, 253, 5}},
        // luminance (77 + 150 + 29) * 128 / 256 = 128
        {"tone middle", {128, 128, 128, 5}, tone(128, 128, 128), {127, 127, 127, 5}},
        // allied tint at white and at luminance 64: T[64] = c * 64 / 128
        {"tone allied white", {255, 255, 255, 0}, tone(64, 128, 64), {253, 253, 253, 0}},
        {"tone allied 64", {64, 64, 64, 0}, tone(64, 128, 64), {32, 64, 32, 0}},
        {"tone allied 127", {127, 127, 127, 0}, tone(64, 128, 64), {63, 127, 63, 0}},
    };
    for (const auto& c : cases) {
        TABitmap b = Solid(1, 1, c.in);
        c.filter(b);
        EXPECT_EQ(At(b, 0, 0), c.out) << c.name;
    }
}

TEST(FiltersTest, InvertRectClipsAtRightAndBottomAndUndoesItself) {
    const TABitmap original = Noise(5, 4, 3);
    TABitmap b = original;
    // Ten by ten from (3, 2) leaves 2x2 pixels inside the 5x4 picture.
    InvertRect(3, 2, 10, 10, b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            Pixel want = At(original, x, y);
            if (x >= 3 && y >= 2)
                for (int c = 0; c < 3; ++c)
                    want[c] = uint8_t(255 - want[c]);
            EXPECT_EQ(At(b, x, y), want) << x << "," << y;
        }
    InvertRect(3, 2, 10, 10, b);
    // 20 bytes are 5 pixels of 4, so the fourth bytes are compared too.
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(0, std::memcmp(b.ScanLine(y), original.ScanLine(y), 20));
    InvertRect(0, 0, 0, 4, b); // width 0
    InvertRect(7, 0, 2, 2, b); // beyond the right edge
    EXPECT_EQ(0, std::memcmp(b.ScanLine(0), original.ScanLine(0), 20));
}

TEST(FiltersTest, AdjustBrightnessConvertsTo32Bits) {
    TABitmap b = Solid(2, 1, {10, 10, 10, 50});
    // Going to 24 bits drops the fourth byte, so it comes back as 0 instead of 50.
    b.SetPixelFormat(TPixelFormat::pf24bit);
    AdjustBrightness(b, 5);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(At(b, 1, 0), (Pixel{15, 15, 15, 0}));
}
