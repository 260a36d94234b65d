/*
 * Checks the text drawing routines against a plain reference and against numbers worked by hand.
 * For the reference, a line is rendered whole into a scratch ink map and composed pixel by pixel;
 * the routine and the reference each draw on their own copy of one patterned bitmap, and the bytes
 * are compared. The remaining tests take up the blend kernel alone, extreme positions, the alpha
 * byte, outline and shadow, point sizes and the widths of CP932 text.
 */
#include "engine/text_draw.h"

#include "engine/text_kernels.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

using platform::operator""_sj;

// A positive height is that of the whole cell and a negative one that of the character, as in
// Windows fonts; the tests use both signs.
TFont Gothic(int32_t height, TColor color = RGBColor(200, 40, 10)) {
    TFont f;
    f.Name = "ＭＳ ゴシック"_sj;
    f.Height = height;
    f.Color = color;
    return f;
}

// A destination with a different value in every byte, so that any stray write shows.
TABitmap Patterned(int w, int h) {
    TABitmap b;
    b.SetSize(w, h);
    // Neighbouring bytes differ by 7 along a row and by 13 down a column, modulo 256, so a copy
    // that is off by one byte or one row shows as well.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x)
            b.ScanLine(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
    return b;
}

// Both bitmaps must have the same size, since only the first one bounds the loops. Whole rows are
// compared, so the alpha bytes count too.
bool SameBytes(const TABitmap& a, const TABitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (size_t x = 0; x < a.RowBytes(); ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) return false;
    return true;
}

// The routines as text_draw.h tells them, the plain way: the line rendered black on white into
// a whole scratch picture at (0, 0) and moved over pixel by pixel. The clipped implementation
// must match this reference byte for byte.
struct Scratch {
    platform::InkMap ink;
    // Size of the text in destination pixels. For the antialiased routines the ink map is about
    // twice as large each way.
    int32_t w = 0, h = 0;
    // Turns ink into black on white: no ink gives 255 and full ink gives 0.
    int Blue(int32_t x, int32_t y) const { return 255 - ink.At(x, y); }
};

// Renders at the given size, one ink pixel per destination pixel for hard text. For smooth text
// the caller passes a doubled size, and two by two ink pixels make one destination pixel.
Scratch MakeScratch(const TFont& font, int32_t points, const std::string& text, bool hard,
                    int32_t extra) {
    TFont f = font;
    f.SetSize(points);
    const platform::FontDesc desc = ToFontDesc(f);
    const std::string utf8 = platform::SjisToUtf8(text);
    const auto e = platform::MeasureText(desc, utf8);
    Scratch s;
    // The halving truncates: a measured width of 41 gives 20 destination pixels, and ink column 40
    // is never averaged.
    s.w = hard ? e.width : e.width / 2;
    s.h = hard ? e.height : e.height / 2;
    const int32_t sw = hard ? s.w + 1 : 2 * s.w + extra;
    // The averaging starts one row down, so its last row reads ink row 2 * (h - 1) + 2 = 2 * h,
    // which needs at least 2 * h + 1 rows.
    const int32_t sh = hard ? s.h + 1 : 2 * s.h + extra;
    s.ink = platform::InkMap(sw, sh);
    platform::RenderText(desc, utf8, 0, 0,
                         hard ? platform::InkMode::Mono : platform::InkMode::Smooth, s.ink);
    return s;
}

void ReferenceAA(TABitmap& d, int32_t X, int32_t Y, const TFont& font, const std::string& text,
                 bool alpha) {
    // Doubling keeps the sign of the size: a height of 20 has size -15, and -30 sets a height of
    // 40.
    const Scratch s = MakeScratch(font, font.Size() * 2, text, false, alpha ? 2 : 1);
    const TColor c = ColorToRGB(font.Color);
    const int col[3] = {ColorBlue(c), ColorGreen(c), ColorRed(c)};
    // The right and bottom edges are clipped by shrinking the extent. Wholly outside it turns
    // negative, as 40 - 200 = -160 at X = 200, and the loops do not run.
    int32_t w = s.w, h = s.h;
    if (X + w > d.Width()) w = d.Width() - X;
    if (Y + h > d.Height()) h = d.Height() - Y;
    for (int32_t i = 0; i < h; ++i)
        for (int32_t j = 0; j < w; ++j) {
            // The left and top edges are clipped by skipping, so that the ink columns and rows
            // still line up with the text's origin.
            if (X + j < 0 || Y + i < 0) continue;
            // Each pixel sums two ink columns and two rows, the rows shifted down by one. The sum
            // runs from 0 for solid ink to 4 * 255 = 1020 for blank paper.
            const int sum = s.Blue(2 * j, 2 * i + 1) + s.Blue(2 * j + 1, 2 * i + 1) +
                            s.Blue(2 * j, 2 * i + 2) + s.Blue(2 * j + 1, 2 * i + 2);
            uint8_t* p = d.ScanLine(Y + i) + 4 * (X + j);
            if (alpha) {
                // Blank paper must be skipped here, or the text colour would overwrite the
                // picture's colour bytes.
                if (sum == 1020) continue;
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>(col[k]);
                // The alpha byte is 0 for solid ink and grows towards transparent. The lightest
                // ink, sum 1019, gives 254, so 255 never comes from a written pixel.
                p[3] = static_cast<uint8_t>(sum / 4);
            } else {
                // The weight of the background runs from 1 to 256. With background 100, colour 200
                // and sum 510 it is 128, and the result is (100 * 128 + 200 * 128) / 256 = 150. At
                // 256 the background stays exactly as it was.
                const int a = sum / 4 + 1;
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>((p[k] * a + col[k] * (256 - a)) / 256);
            }
        }
}

// The loops run over the whole text and leave the clipping to SetPixel, which is also handed
// points outside the bitmap. Inked pixels get alpha byte 0, the others keep all their bytes.
void ReferenceHard(TABitmap& d, int32_t X, int32_t Y, const TFont& font, const std::string& text) {
    const Scratch s = MakeScratch(font, font.Size(), text, true, 0);
    for (int32_t i = 0; i < s.h; ++i)
        for (int32_t j = 0; j < s.w; ++j)
            if (s.Blue(j, i) < 255) d.SetPixel(X + j, Y + i, font.Color, 0);
}

TEST(TextDraw, MatchesTheScratchAlgorithmAtEveryClippedPosition) {
    using Draw = std::function<void(TABitmap&, int32_t, int32_t, const TFont&, const std::string&)>;
    const struct {
        const char* name;
        Draw draw, reference;
    } routines[] = {
        {"AA", DrawTextAA,
         [](TABitmap& d, int32_t x, int32_t y, const TFont& f, const std::string& t) {
             ReferenceAA(d, x, y, f, t, false);
         }},
        {"AAAlpha", DrawTextAAAlpha,
         [](TABitmap& d, int32_t x, int32_t y, const TFont& f, const std::string& t) {
             ReferenceAA(d, x, y, f, t, true);
         }},
        {"Hard", DrawTextHard, ReferenceHard},
    };
    // Mixes full-width and single-byte characters, so both advances are covered.
    const std::string text = "資金P 上旬「あ」"_sj;
    // Inside, past each edge, and wholly outside.
    const int32_t positions[][2] = {{3, 2},  {-7, 4},   {37, 1},  {60, -9}, {-20, 15},
                                    {5, 30}, {-300, 0}, {200, 0}, {0, -40}};
    for (const auto& r : routines)
        for (int32_t height : {20, 14, -11})
            for (const auto& pos : positions) {
                SCOPED_TRACE(std::string(r.name) + " height " + std::to_string(height) + " at " +
                             std::to_string(pos[0]) + "," + std::to_string(pos[1]));
                // Both start from the same pattern, so a byte that just one of the two routes
                // writes is very likely to differ.
                TABitmap got = Patterned(40, 36), want = Patterned(40, 36);
                r.draw(got, pos[0], pos[1], Gothic(height), text);
                r.reference(want, pos[0], pos[1], Gothic(height), text);
                EXPECT_TRUE(SameBytes(got, want));
            }
}

TEST(TextDraw, BlendKernelFollowsTheFormulaForEverySum) {
    // Half ink (s = 510) gives a = 128, the truncated average; blank paper (1020) no change.
    const uint8_t colours[][3] = {{0, 0, 0}, {255, 255, 255}, {200, 40, 10}, {1, 128, 254}};
    // One pixel for each possible sum, 0 to 1020, so a single call covers the whole range of the
    // formula.
    std::vector<uint16_t> sums(1021);
    for (int s = 0; s <= 1020; ++s)
        sums[s] = static_cast<uint16_t>(s);
    // The colour goes in as bytes 0, 1 and 2 of the pixel, the order in which the expected values
    // use it.
    for (const auto& c : colours)
        for (int base = 0; base < 256; base += 51) {
            std::vector<uint8_t> row(4 * sums.size());
            for (size_t k = 0; k < row.size(); ++k)
                row[k] = static_cast<uint8_t>(base + k * 13);
            // The kernel blends in place, so the expected values need the bytes from before the
            // call.
            const std::vector<uint8_t> before = row;
            text_kernels::BlendTextRow(row.data(), sums.data(), static_cast<int32_t>(sums.size()),
                                       c[0], c[1], c[2]);
            for (size_t j = 0; j < sums.size(); ++j) {
                const int a = sums[j] / 4 + 1;
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(row[4 * j + k], (before[4 * j + k] * a + c[k] * (256 - a)) / 256)
                        << "s " << sums[j] << " byte " << k;
                // The fourth byte is not part of the blend and must survive.
                ASSERT_EQ(row[4 * j + 3], before[4 * j + 3]);
            }
        }
}

TEST(TextDraw, BlankTextChangesNothing) {
    const TABitmap before = Patterned(30, 30);
    // An empty string has no extent, while spaces have a width but no ink; neither may write a
    // byte.
    for (const std::string& text : {std::string(), std::string("   ")}) {
        TABitmap d = before;
        DrawTextAA(d, 2, 2, Gothic(20), text);
        DrawTextAAAlpha(d, 2, 2, Gothic(20), text);
        DrawTextHard(d, 2, 2, Gothic(20), text);
        DrawTextStyled(tsOutline, 2, 2, text, Gothic(20), clBlack, d);
        EXPECT_TRUE(SameBytes(d, before));
    }
    EXPECT_EQ(TextExtent(Gothic(20), "").cx, 0);
    // Empty text has no width but keeps the height of a line.
    EXPECT_EQ(TextExtent(Gothic(20), "").cy, 20);
}

TEST(TextDraw, PositionsFarOutsideDrawNothing) {
    const TABitmap before = Patterned(30, 30);
    TABitmap d = before;
    // CanvasTextOut takes no font argument, so the bitmap's own font is set.
    d.Font = Gothic(20);
    // Close to the ends of int32 a plain x + width, or x - 1 for an outline, would overflow, so
    // the routines must clip without forming such sums.
    for (int32_t x : {INT32_MIN, INT32_MIN + 5, -100000, 100000, INT32_MAX - 5, INT32_MAX})
        for (int32_t y : {INT32_MIN, 0, INT32_MAX}) {
            if (x > -1000 && x < 1000 && y == 0) continue;
            DrawTextAA(d, x, y, d.Font, "資金"_sj);
            DrawTextAAAlpha(d, x, y, d.Font, "資金"_sj);
            DrawTextStyled(tsOutline, x, y, "資金"_sj, d.Font, clBlack, d);
            CanvasTextOut(d, x, y, "資金"_sj);
        }
    EXPECT_TRUE(SameBytes(d, before));
}

TEST(TextDraw, InkAndTransparencyBytes) {
    TABitmap d;
    d.SetSize(60, 30);
    d.Fill(9, 9, 9, 0); // alpha byte 255 everywhere
    DrawTextHard(d, 0, 0, Gothic(20, RGBColor(1, 2, 3)), "資"_sj);
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint8_t a = d.GetAlpha(x, y);
            ASSERT_TRUE(a == 0 || a == 255);
            if (a == 0) {
                ++ink;
                EXPECT_EQ(d.GetColor(x, y), RGBColor(1, 2, 3));
                // One full-width character at height 20 stays within a 20 by 20 cell at the
                // origin.
                EXPECT_LT(x, 20);
                EXPECT_LT(y, 20);
            } else {
                EXPECT_EQ(d.GetColor(x, y), RGBColor(9, 9, 9));
            }
        }
    EXPECT_GT(ink, 40);

    // Antialiased with transparency: ink written as colour plus alpha, blank paper untouched.
    TABitmap t;
    t.SetSize(60, 30);
    t.Fill(9, 9, 9, 0);
    DrawTextAAAlpha(t, 0, 0, Gothic(20, RGBColor(1, 2, 3)), "資"_sj);
    int solid = 0, partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint8_t a = t.GetAlpha(x, y);
            if (a == 255) {
                EXPECT_EQ(t.GetColor(x, y), RGBColor(9, 9, 9));
                continue;
            }
            // Even a partly covered pixel holds the pure text colour; the coverage is found in the
            // alpha byte alone.
            EXPECT_EQ(t.GetColor(x, y), RGBColor(1, 2, 3));
            solid += a == 0;
            partial += a > 0;
        }
    EXPECT_GT(solid, 10);
    EXPECT_GT(partial, 10);
}

TEST(TextDraw, OutlineSurroundsEveryStrokeAndShadowFallsDownRight) {
    const TColor face = RGBColor(255, 255, 255), edge = RGBColor(0, 0, 255);
    for (int32_t style : {tsOutline, tsShadow}) {
        TABitmap d;
        d.SetSize(40, 30);
        d.Fill(100, 100, 100, 0);
        DrawTextStyled(style, 5, 5, "l|"_sj, Gothic(20, face), edge, d);
        // A second bitmap with just the centre text tells which pixels are strokes, whatever the
        // styled drawing puts around them.
        TABitmap centre;
        centre.SetSize(40, 30);
        DrawTextHard(centre, 5, 5, Gothic(20, face), "l|"_sj);
        int strokes = 0;
        // The outermost rows and columns are left out so that the neighbours at -1 and +1 stay
        // inside the bitmap.
        for (int y = 1; y < 29; ++y)
            for (int x = 1; x < 39; ++x) {
                const bool ink = centre.GetColor(x, y) == face;
                // The centre text is drawn last and stays whole.
                if (ink) {
                    EXPECT_EQ(d.GetColor(x, y), face);
                }
                if (!ink) continue;
                ++strokes;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // A shadow is checked only at the pixel one to the right and one down.
                        if (style == tsShadow && !(dx == 1 && dy == 1)) continue;
                        const TColor c = d.GetColor(x + dx, y + dy);
                        // The neighbour may be face instead of edge, because it can belong to the
                        // stroke itself.
                        EXPECT_TRUE(c == face || c == edge) << x + dx << "," << y + dy;
                    }
            }
        EXPECT_GT(strokes, 10);
        // A one-pixel stroke comes out three pixels wide: edge, face, edge.
        if (style == tsOutline) {
            // Row 14 is searched from the left for the first stroke pixel. The exact check is made
            // only when that stroke is one pixel wide.
            int y = 14, x = 0;
            while (x < 39 && centre.GetColor(x, y) != face)
                ++x;
            ASSERT_LT(x, 39);
            if (centre.GetColor(x + 1, y) != face) {
                EXPECT_EQ(d.GetColor(x - 1, y), edge);
                EXPECT_EQ(d.GetColor(x + 1, y), edge);
            }
        }
    }
}

// At 96 dots per inch a size is the height times 72 / 96 with the sign turned. Height 10 gives
// 7.5, rounded to 8, and 8 points are 10.67 pixels, rounded to 11, so a trip through the size need
// not return the same height.
TEST(TextDraw, HeightsGoThroughPointSizesAsTheSystemDoes) {
    // (height, size in points, height after setting that size back)
    const int32_t cases[][3] = {{20, -15, 20}, {10, -8, 11},   {14, -11, 15},
                                {-11, 8, -11}, {-16, 12, -16}, {40, -30, 40}};
    for (const auto& c : cases) {
        TFont f = Gothic(c[0]);
        EXPECT_EQ(f.Size(), c[1]) << c[0];
        f.SetSize(f.Size());
        EXPECT_EQ(f.Height, c[2]) << c[0];
    }
    // The ruby font: 8 points is a character height of 11 pixels.
    TFont ruby = Gothic(20);
    ruby.SetSize(8);
    EXPECT_EQ(ruby.Height, -11);
}

TEST(TextDraw, MeasuresCp932BytesAndToleratesACutCharacter) {
    // A byte is half the height wide, so two bytes at height 20 make 20 pixels.
    EXPECT_EQ(TextWidth(Gothic(20), "ab"_sj), 20);
    EXPECT_EQ(TextWidth(Gothic(20), "資金"_sj), 40);
    EXPECT_EQ(TextWidth(Gothic(20), "ｱｲ"_sj), 20); // half-width katakana are single bytes
    // 0x5C as a trail byte is part of the character, not a backslash.
    EXPECT_EQ(TextWidth(Gothic(20), "表ソ"_sj), 40);
    // Dropping the last byte leaves a lone lead byte, which adds no width: only the first
    // character's 20 pixels remain.
    std::string cut = "資金"_sj;
    cut.pop_back();
    EXPECT_EQ(TextWidth(Gothic(20), cut), 20);
    TABitmap d = Patterned(40, 30);
    // Nothing is compared here; the call only has to get through the cut character.
    DrawTextHard(d, 0, 0, Gothic(20), cut);
}

TEST(TextDraw, CanvasTextOutMakesTouchedPixelsOpaque) {
    TABitmap d;
    d.SetSize(50, 20);
    d.Fill(255, 255, 255, 0);
    d.Font = Gothic(10, clBlack);
    CanvasTextOut(d, 2, 2, "ver 1.05"_sj);
    int touched = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x) {
            // The fill left 255 in every alpha byte, so that value marks a pixel the text did not
            // touch, and it must still be white.
            if (d.GetAlpha(x, y) == 255) {
                EXPECT_EQ(d.GetColor(x, y), clWhite);
                continue;
            }
            ++touched;
            uint8_t r, g, b;
            d.GetRGB(x, y, r, g, b);
            // Black blended into white at whatever weight gives three equal channels.
            EXPECT_TRUE(r == g && g == b);
        }
    EXPECT_GT(touched, 20);
}

// Writes a sample line drawn onto a picture as a PPM for a person to look at, when asked to.
TEST(TextDraw, SampleForTheEye) {
    const char* path = std::getenv("TOLVEK_TEXT_SAMPLE");
    if (!path) GTEST_SKIP() << "set TOLVEK_TEXT_SAMPLE to a file name to write the sample";
    TABitmap d;
    d.SetSize(520, 100);
    d.Fill(60, 90, 140, 255);
    DrawTextStyled(tsOutline, 8, 6, "１９４２年　上旬　資金：1200　「進軍せよ！」"_sj,
                   Gothic(20, clWhite), clBlack, d);
    DrawTextAA(d, 8, 36, Gothic(16, RGBColor(255, 255, 0)), "antialiased 撃沈 大破 中破 ｱｲｳ"_sj);
    TFont bold = Gothic(20, RGBColor(255, 200, 200));
    bold.Style = fsBold | fsUnderline;
    DrawTextHard(d, 8, 64, bold, "太字と下線 Bold"_sj);
    std::ofstream out(path, std::ios::binary);
    // A binary PPM is a short text header, here with 255 as the largest value, followed by raw
    // red, green and blue bytes without alpha.
    out << "P6\n" << d.Width() << " " << d.Height() << "\n255\n";
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x) {
            uint8_t r, g, b;
            d.GetRGB(x, y, r, g, b);
            out.put(static_cast<char>(r)).put(static_cast<char>(g)).put(static_cast<char>(b));
        }
}

} // namespace
