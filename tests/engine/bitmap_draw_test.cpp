/*
 * Checks the bitmap drawing routines against exact byte values: single-pixel arithmetic, clipping,
 * empty pictures, rule transitions, mask combining and 8-bit conversion. The draws run on small
 * pictures whose source and destination colours differ, so a pixel that was wrongly touched or
 * wrongly skipped shows up. Pixels are four bytes, blue first and alpha last, and alpha runs
 * backwards: 0 is opaque and 255 leaves the destination as it was. Expected values include what
 * integer division loses, so a change in rounding fails here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "support/pictures.h"

namespace {

// One pixel of source drawn over one pixel of destination with a routine.
using Draw1 = std::function<void(const TABitmap& src, TABitmap& dst)>;

// The expected pixel covers all four bytes, because the routines differ in what they do to the
// destination's alpha as well as to its colour.
struct PixelCase {
    std::string name;
    Pixel src, dst;
    Draw1 draw;
    Pixel expected;
};

// The draw arguments are destination x and y, width and height, source x and y, then the target
// and the routine's own settings.
Draw1 Keyed(TColor key) {
    return [key](const TABitmap& s, TABitmap& d) { s.DrawKeyed(0, 0, 1, 1, 0, 0, d, key); };
}
Draw1 Blend(int a) {
    return [a](const TABitmap& s, TABitmap& d) { s.DrawBlend(0, 0, 1, 1, 0, 0, d, a); };
}
Draw1 BlendKeyed(TColor key, int a) {
    return
        [key, a](const TABitmap& s, TABitmap& d) { s.DrawBlendKeyed(0, 0, 1, 1, 0, 0, d, key, a); };
}
Draw1 Alpha() {
    return [](const TABitmap& s, TABitmap& d) { s.DrawAlpha(0, 0, 1, 1, 0, 0, d); };
}
Draw1 AlphaOpacity(int a) {
    return [a](const TABitmap& s, TABitmap& d) { s.DrawAlphaOpacity(0, 0, 1, 1, 0, 0, d, a); };
}

} // namespace

// Blend matches (s * a + d * (256 - a)) / 256 with a held to 0..256: at 255, 255 over 0 gives
// 65025 / 256 = 254, and only 256 replaces the destination fully. The keyed blend stops at 255
// instead, so opacity 999 still gives 254, and it leaves the destination's alpha alone.
TEST(BitmapDrawTest, PixelRules) {
    const TColor green = clLime;
    // Plain alpha loses a little twice: the weight is (255 - alpha) * 255 / 256, so alpha 0 gives
    // 254 and 255 over 0 ends as 253. With opacity the values fit (s * w + d * (255 - w)) / 256.
    // For opacity 127 and alpha 55, w is 100, and 0 over 255 gives 255 * 155 / 256 = 154. Even
    // opacity 0 therefore darkens 255 to 254, while source alpha 255 must skip the pixel, since w
    // = 0 would turn 10 into 9.
    const std::vector<PixelCase> cases = {
        {"keyed copies colour, alpha 0",
         {1, 2, 3, 200},
         {9, 9, 9, 255},
         Keyed(green),
         {1, 2, 3, 0}},
        {"keyed skips the key", {0, 255, 0, 0}, {9, 9, 9, 255}, Keyed(green), {9, 9, 9, 255}},
        {"keyed key alpha ignored", {0, 255, 0, 77}, {9, 9, 9, 255}, Keyed(green), {9, 9, 9, 255}},
        {"blend 128", {200, 200, 200, 200}, {100, 100, 100, 100}, Blend(128), {150, 150, 150, 150}},
        {"blend 255 leaves 1/256",
         {255, 0, 255, 0},
         {0, 255, 255, 255},
         Blend(255),
         {254, 0, 255, 0}},
        {"blend 256 covers", {255, 0, 7, 0}, {0, 255, 9, 255}, Blend(256), {255, 0, 7, 0}},
        {"blend 0 keeps", {255, 0, 7, 0}, {0, 255, 9, 255}, Blend(0), {0, 255, 9, 255}},
        {"blend over 256 clamped", {255, 0, 7, 0}, {0, 255, 9, 255}, Blend(300), {255, 0, 7, 0}},
        {"blend negative clamped", {255, 0, 7, 0}, {0, 255, 9, 255}, Blend(-50), {0, 255, 9, 255}},
        {"blend keyed keeps dst alpha",
         {200, 200, 200, 0},
         {100, 100, 100, 33},
         BlendKeyed(green, 128),
         {150, 150, 150, 33}},
        {"blend keyed skips key",
         {0, 255, 0, 0},
         {100, 100, 100, 33},
         BlendKeyed(green, 128),
         {100, 100, 100, 33}},
        {"blend keyed 255",
         {255, 255, 255, 0},
         {0, 0, 0, 9},
         BlendKeyed(green, 255),
         {254, 254, 254, 9}},
        {"blend keyed opacity clamped",
         {255, 255, 255, 0},
         {0, 0, 0, 9},
         BlendKeyed(green, 999),
         {254, 254, 254, 9}},
        {"alpha 0 over 0", {255, 255, 255, 0}, {0, 0, 0, 0}, Alpha(), {253, 253, 253, 0}},
        {"alpha 255 keeps", {255, 1, 2, 255}, {10, 20, 30, 40}, Alpha(), {10, 20, 30, 40}},
        {"alpha 128", {200, 0, 100, 128}, {100, 200, 100, 0}, Alpha(), {149, 101, 100, 63}},
        {"alpha-opacity 0 alpha 0",
         {0, 0, 0, 0},
         {255, 255, 255, 255},
         AlphaOpacity(0),
         {254, 254, 254, 254}},
        {"alpha-opacity 255 alpha 0",
         {255, 200, 0, 0},
         {0, 0, 0, 0},
         AlphaOpacity(255),
         {254, 199, 0, 0}},
        {"alpha-opacity alpha 255 keeps",
         {255, 1, 2, 255},
         {10, 20, 30, 40},
         AlphaOpacity(255),
         {10, 20, 30, 40}},
        {"alpha-opacity 127 alpha 55",
         {255, 0, 100, 55},
         {0, 255, 100, 10},
         AlphaOpacity(127),
         {99, 154, 99, 27}},
        {"alpha-opacity clamped",
         {255, 200, 0, 0},
         {0, 0, 0, 0},
         AlphaOpacity(5000),
         {254, 199, 0, 0}},
    };
    for (const auto& c : cases) {
        const TABitmap src = Solid(1, 1, c.src);
        TABitmap dst = Solid(1, 1, c.dst);
        c.draw(src, dst);
        EXPECT_EQ(At(dst, 0, 0), c.expected) << c.name;
    }
}

TEST(BitmapDrawTest, ClipDrawRectTable) {
    struct Case {
        int srcX, width, destX;
        bool visible;
        int wantSrcX, wantWidth, wantDestX;
    };
    // Clipping on the left moves the source start by the same amount: 3 at -10 becomes 13 at 0,
    // and the width of 1000 drops to 990 and then to the limit of 800. A rejected rectangle keeps
    // its values unchanged, as with width 10 at -10, which ends exactly at the edge.
    const Case cases[] = {
        {0, 30, -10, true, 10, 20, 0},   {0, 30, 800, false, 0, 30, 800},
        {0, 30, 795, true, 0, 5, 795},   {3, 1000, -10, true, 13, 800, 0},
        {0, 10, -10, false, 0, 10, -10}, {0, 11, -10, true, 10, 1, 0},
        {0, 0, 0, true, 0, 0, 0}, // width 0 passes the clip and draws nothing
    };
    for (const auto& c : cases) {
        // The same case on each axis: the other axis sits inside.
        for (bool vertical : {false, true}) {
            int sx = c.srcX, sy = 0, w = c.width, h = 1, dx = c.destX, dy = 0;
            // The commas keep all three swaps under the if. They move the table's values to the
            // vertical arguments, and the second set below moves the results back so that both
            // axes share the same expectations.
            if (vertical) std::swap(sx, sy), std::swap(w, h), std::swap(dx, dy);
            const bool visible = ClipDrawRect(sx, sy, w, h, dx, dy, 800, 800);
            if (vertical) std::swap(sx, sy), std::swap(w, h), std::swap(dx, dy);
            EXPECT_EQ(visible, c.visible) << c.destX << " " << vertical;
            EXPECT_EQ(sx, c.wantSrcX) << c.destX << " " << vertical;
            EXPECT_EQ(w, c.wantWidth) << c.destX << " " << vertical;
            EXPECT_EQ(dx, c.wantDestX) << c.destX << " " << vertical;
        }
    }
}

TEST(BitmapDrawTest, ClippedDrawsTouchOnlyTheVisiblePart) {
    // Source columns hold their own index; the draw lands at every side.
    TABitmap src = Solid(30, 30, {0, 0, 0, 0});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            Put(src, x, y, {uint8_t(x), uint8_t(y), 1, 0});
    struct Case {
        int destX, destY;
    };
    // The source is larger than the destination, so -10 still fills it, from source column or row
    // 10 on, while 15 leaves only a strip of five.
    for (auto [destX, destY] : {Case{-10, 0}, {0, -10}, {15, 0}, {0, 15}, {-10, -10}, {15, 15}}) {
        TABitmap dst = Solid(20, 20, {0, 0, 0, 255});
        src.DrawKeyed(destX, destY, 30, 30, 0, 0, dst, clLime);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // Maps the destination pixel back to its source pixel; a clip that forgot to shift
                // the source start would show the wrong index here.
                const int sx = x - destX, sy = y - destY;
                const bool inside = sx >= 0 && sx < 30 && sy >= 0 && sy < 30;
                const Pixel want =
                    inside ? Pixel{uint8_t(sx), uint8_t(sy), 1, 0} : Pixel{0, 0, 0, 255};
                ASSERT_EQ(At(dst, x, y), want) << destX << "," << destY << " at " << x << "," << y;
            }
    }
}

TEST(BitmapDrawTest, DrawsStayInsideASmallerSource) {
    // An 800x600 draw from a 4x3 picture covers only 4x3 of the destination.
    const TABitmap src = Solid(4, 3, {9, 9, 9, 0});
    const TABitmap rule = [] {
        TABitmap r = Solid(2, 2, {0, 0, 0, 0});
        r.SetPixelFormat(TPixelFormat::pf8bit);
        return r;
    }();
    using Op = std::function<void(TABitmap&)>;
    // Each request is far larger than the pictures, so the routine itself has to limit the area.
    // The blends use 256 because that copies the source unchanged.
    const std::vector<std::pair<std::string, Op>> ops = {
        {"keyed", [&](TABitmap& d) { src.DrawKeyed(0, 0, 800, 600, 0, 0, d, clLime); }},
        {"blend", [&](TABitmap& d) { src.DrawBlend(0, 0, 800, 600, 0, 0, d, 256); }},
        {"blend2", [&](TABitmap& d) { src.DrawBlend2(0, 0, 800, 600, 0, 0, d, 256); }},
        {"alpha-opacity", [&](TABitmap& d) { src.DrawAlphaOpacity(0, 0, 800, 600, 0, 0, d, 255); }},
        {"negative source", [&](TABitmap& d) { src.DrawBlend(0, 0, 800, 600, -1, -1, d, 256); }},
        {"rule",
         [&](TABitmap& d) { src.DrawRuleTransition(0, 0, 800, 600, 0, 0, rule, d, 255, 4); }},
    };
    for (const auto& [name, op] : ops) {
        TABitmap dst = Solid(6, 5, {1, 1, 1, 0});
        op(dst);
        // The 2x2 rule limits the transition further than the 4x3 source does.
        const int w = name == "rule" ? 2 : 4, h = name == "rule" ? 2 : 3;
        // Starting at source -1,-1 skips the missing first row and column, so source pixel 0,0
        // lands at 1,1 and the picture covers columns 1 to 4 and rows 1 to 3.
        const int shift = name == "negative source" ? 1 : 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool drawn = x >= shift && y >= shift && x < w + shift && y < h + shift;
                // Only a change from 1 is tested, not the value 9, because the opacity draw loses
                // a fraction even at 255.
                EXPECT_EQ(At(dst, x, y)[0] != 1, drawn) << name << " " << x << "," << y;
            }
    }
}

TEST(BitmapDrawTest, EmptyPicturesDrawNothing) {
    TABitmap empty;
    TABitmap tall;
    // Has rows but no columns, so a check of the height alone would not catch it.
    tall.SetSize(0, 10);
    TABitmap dst = Solid(2, 2, {5, 5, 5, 5});
    const TABitmap src = Solid(2, 2, {7, 7, 7, 0});
    empty.DrawBlend(0, 0, 2, 2, 0, 0, dst, 256);
    tall.DrawAlpha(0, 0, 2, 2, 0, 0, dst);
    src.DrawAlpha(0, 0, 2, 2, 0, 0, empty);
    src.DrawKeyed(0, 0, 0, 2, 0, 0, dst, clLime);
    // An empty rule leaves no area to draw in, although source and destination are both usable.
    src.DrawRuleTransition(0, 0, 2, 2, 0, 0, empty, dst, 255, 4);
    EXPECT_EQ(At(dst, 1, 1), (Pixel{5, 5, 5, 5}));
    EXPECT_EQ(empty.Width(), 0);
}

TEST(BitmapDrawTest, Blend2MatchesBlendForOddAndEvenWidths) {
    const TABitmap src = Noise(21, 7, 1);
    // Width 1 and 2 at -3 miss the destination altogether, 21 runs past its right edge, and the
    // height of 9 exceeds both pictures.
    for (int width : {1, 2, 7, 8, 21}) {
        for (int destX : {-3, 0, 5}) {
            // Both start from the same noise, and whole rows are compared below, so stray writes
            // outside the drawn area count too.
            TABitmap a = Noise(16, 6, 2), b = a;
            src.DrawBlend(destX, 1, width, 9, 0, 0, a, 77);
            src.DrawBlend2(destX, 1, width, 9, 0, 0, b, 77);
            for (int y = 0; y < a.Height(); ++y)
                ASSERT_EQ(0, std::memcmp(a.ScanLine(y), b.ScanLine(y), a.RowBytes()))
                    << width << " " << destX;
        }
    }
}

TEST(BitmapDrawTest, RuleTransitionSteps) {
    // Rule values 0, 1, 100, 254, 255 across one row; source 255s over destination 0s.
    const uint8_t values[] = {0, 1, 100, 254, 255};
    TABitmap rule;
    rule.SetSize(5, 1);
    // The format is set before the values are written, since only then does one byte stand for one
    // pixel.
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    for (int x = 0; x < 5; ++x)
        rule.ScanLine(0)[x] = values[x];
    const TABitmap src = Solid(5, 1, {255, 255, 255, 255});
    struct Case {
        int progress, shift;
        std::array<uint8_t, 5> expected; // blue byte per rule value
    };
    // With e = 1 << shift, P = progress + progress * e / 256, and d = P - rule value. A negative d
    // leaves the pixel, d up to e mixes in d / e of the source, and a larger d copies it whole.
    // Progress 100 at shift 4 gives P = 100 + 6 = 106, so rule 100 has d = 6 and 255 * 6 / 16 =
    // 95. Progress 70000 wraps to 4464, which is still far past every rule value.
    const Case cases[] = {
        {0, 4, {0, 0, 0, 0, 0}},               // P = 0: rule 0 reached but d = 0
        {1, 4, {15, 0, 0, 0, 0}},              // P = 1: rule 0 at 1/16
        {16, 4, {255, 255, 0, 0, 0}},          // P = 17: d 17 > 16 whole, d 16 gives 255
        {100, 4, {255, 255, 95, 0, 0}},        // P = 106: d = 6
        {255, 4, {255, 255, 255, 255, 239}},   // P = 270: rule 255 gives 15/16
        {255, 0, {255, 255, 255, 255, 0}},     // e = 1, P = 255: rule 255 has d = 0
        {255, 8, {255, 255, 255, 255, 254}},   // e = 256, P = 510
        {70000, 4, {255, 255, 255, 255, 255}}, // progress kept to 16 bits
    };
    for (const auto& c : cases) {
        TABitmap dst = Solid(5, 1, {0, 0, 0, 0});
        src.DrawRuleTransition(0, 0, 5, 1, 0, 0, rule, dst, c.progress, c.shift);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(dst, x, 0)[0], c.expected[x])
                << "progress " << c.progress << " shift " << c.shift << " rule " << int(values[x]);
    }
}

TEST(BitmapDrawTest, RuleIsReadAtTheDestinationPosition) {
    // Rule 0 only under destination column 3; the source comes from column 0.
    TABitmap rule = Solid(6, 2, {255, 255, 255, 0});
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    // If the rule were read from the draw's own corner, it would find 255 there and nothing would
    // be drawn.
    rule.ScanLine(1)[3] = 0;
    TABitmap src = Solid(3, 3, {0, 0, 0, 0});
    // The other source pixels are 0, so reading the source at the destination position would show
    // as 0 instead of 200.
    Put(src, 0, 0, {200, 200, 200, 0});
    TABitmap dst = Solid(6, 2, {1, 1, 1, 1});
    src.DrawRuleTransition(3, 1, 3, 3, 0, 0, rule, dst, 16, 4); // P = 17 > 16
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(dst, x, y)[0], (x == 3 && y == 1) ? 200 : 1) << x << "," << y;
}

TEST(BitmapDrawTest, CombineMaskTakesAlphaFromMaskBlue) {
    TABitmap colour = Solid(3, 2, {10, 20, 30, 99});
    // Only blue is set, so taking alpha from another channel or from an average would give a
    // different result.
    TABitmap mask = Solid(2, 2, {255, 0, 0, 0}); // smaller than the picture
    Put(mask, 1, 0, {128, 7, 7, 7});
    TABitmap dest;
    dest.Font.Height = 30;
    CombineMask(colour, mask, dest);
    EXPECT_EQ(dest.Font.Height, 30); // the canvas keeps its font
    // The mask argument is itself left as 24-bit, so a caller must not go on reading it at four
    // bytes per pixel.
    EXPECT_EQ(mask.PixelFormat(), TPixelFormat::pf24bit);
    // Stops the test here if the size is wrong, before column 2 is read.
    ASSERT_EQ(dest.Width(), 3);
    EXPECT_EQ(At(dest, 0, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(At(dest, 1, 0), (Pixel{10, 20, 30, 128}));
    EXPECT_EQ(At(dest, 2, 1), (Pixel{10, 20, 30, 0})); // outside the mask: opaque
    CombineMask(colour, mask, colour);                 // in place
    EXPECT_EQ(At(colour, 1, 0), (Pixel{10, 20, 30, 128}));
}

TEST(BitmapDrawTest, To8BitKeepsBlueBytes) {
    TABitmap src = Solid(2, 1, {11, 22, 33, 44});
    Put(src, 1, 0, {200, 0, 0, 0});
    TABitmap rule;
    To8Bit(src, rule);
    // The source is converted as well, not just the result.
    EXPECT_EQ(src.PixelFormat(), TPixelFormat::pf24bit);
    ASSERT_EQ(rule.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(rule.ScanLine(0)[0], 11);
    EXPECT_EQ(rule.ScanLine(0)[1], 200);
    // Source and result may be the same picture; this call also starts from the 24-bit format left
    // by the first one.
    To8Bit(src, src);
    EXPECT_EQ(src.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(src.ScanLine(0)[1], 200);
}
