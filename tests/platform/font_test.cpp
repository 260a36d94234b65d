/*
 * Measures and draws text with the gothic face and checks advances, cell heights and ink. Gothic
 * builds a description that tests vary, and Render measures a text, then draws it into a map sized
 * from the result, which InkCount or a pixel scan inspects. The expected widths rest on one rule:
 * a half-width character advances half the height rounded up, and a full-width one twice that.
 */
#include "platform/font.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::FontDesc;
using platform::InkMap;
using platform::InkMode;
using platform::U8;

FontDesc Gothic(int32_t height) {
    FontDesc f;
    f.family = U8(u8"ＭＳ ゴシック");
    f.height = height;
    return f;
}

int InkCount(const InkMap& ink) {
    int n = 0;
    for (int32_t y = 0; y < ink.Height(); ++y)
        for (int32_t x = 0; x < ink.Width(); ++x)
            n += ink.At(x, y) > 0;
    return n;
}

InkMap Render(const FontDesc& f, const std::string& text, InkMode mode) {
    const auto extent = platform::MeasureText(f, text);
    // The spare column and row keep the map at least one pixel wide when the text is empty.
    InkMap ink(extent.width + 1, extent.height + 1);
    platform::RenderText(f, text, 0, 0, mode, ink);
    return ink;
}

TEST(Font, GameFaceNamesAndUnknownFacesMapToTheGothic) {
    for (const std::string& name :
         {U8(u8"ＭＳ ゴシック"), U8(u8"MS ゴシック"), std::string(),
          std::string("No Such Face 12345"), std::string("DejaVu Sans")}) {
        FontDesc f;
        f.family = name;
        const std::string file = platform::FontFileFor(f);
        ASSERT_FALSE(file.empty()) << name;
        // Debian installs the face under a second, linked name as well.
        EXPECT_EQ(std::filesystem::canonical(file).filename(), "ipag.ttf")
            << name << " -> " << file;
    }
}

TEST(Font, HalfWidthIsExactlyHalfAFullWidthCell) {
    struct Case {
        int32_t height;
        // Half the cell rounded up: 11 gives 6 and 13 gives 7.
        int32_t half;
        int32_t cell;
    };
    // Positive heights are the cell, negative ones the em; the gothic's cell is its em.
    for (const Case c :
         {Case{20, 10, 20}, Case{14, 7, 14}, Case{-11, 6, 11}, Case{13, 7, 13}, Case{-16, 8, 16}}) {
        const FontDesc f = Gothic(c.height);
        SCOPED_TRACE(c.height);
        const auto half = platform::MeasureText(f, "A1 ");
        const auto halfKana = platform::MeasureText(f, "\xEF\xBD\xB1"); // half-width katakana A
        const auto full = platform::MeasureText(f, U8(u8"資金あＭ"));
        EXPECT_EQ(half.width, 3 * c.half);
        EXPECT_EQ(halfKana.width, c.half);
        // Four full-width characters of two halves each: at height 11 that is 4 * 12 = 48, not 44.
        EXPECT_EQ(full.width, 4 * 2 * c.half);
        EXPECT_EQ(full.height, c.cell);
        EXPECT_EQ(platform::MeasureText(f, "").width, 0);
        EXPECT_EQ(platform::MeasureText(f, "").height, c.cell);
    }
}

TEST(Font, JapaneseGlyphsHaveInkAndAreNotTheMissingBox) {
    const FontDesc f = Gothic(20);
    // The face is expected to have no glyph at U+E000, so this map holds the missing-glyph box to
    // compare with.
    const InkMap missing = Render(f, "\xEE\x80\x80", InkMode::Mono); // a private-use code point
    for (const std::string& text : {U8(u8"資"), U8(u8"あ"), U8(u8"ゴ"), U8(u8"Ａ")}) {
        for (InkMode mode : {InkMode::Mono, InkMode::Smooth}) {
            const InkMap ink = Render(f, text, mode);
            EXPECT_GT(InkCount(ink), 20) << text;
            // missing was drawn in Mono, so only the Mono map can be compared with it pixel by
            // pixel.
            if (mode != InkMode::Mono) continue;
            bool differs = false;
            for (int32_t y = 0; y < 20 && !differs; ++y)
                for (int32_t x = 0; x < 20 && !differs; ++x)
                    differs = (ink.At(x, y) > 0) != (missing.At(x, y) > 0);
            EXPECT_TRUE(differs) << text << " draws as the missing-glyph box";
        }
    }
}

TEST(Font, InkStaysInsideTheCellAndMonoIsHard) {
    const FontDesc f = Gothic(20);
    InkMap ink(60, 40);
    platform::RenderText(f, U8(u8"資金"), 10, 10, InkMode::Mono, ink);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const uint8_t v = ink.At(x, y);
            EXPECT_TRUE(v == 0 || v == 255);
            // Two 20-pixel cells drawn from (10, 10) reach x 10 to 49 and y 10 to 29.
            if (v) {
                EXPECT_GE(x, 10);
                EXPECT_LT(x, 50);
                EXPECT_GE(y, 10);
                EXPECT_LT(y, 30);
            }
        }
    // Clipped at every side without touching memory outside the map.
    InkMap small(5, 5);
    // From -8 the 40 by 20 text overhangs all four sides of the 5 by 5 map; from 3 it leaves by
    // the right and bottom.
    platform::RenderText(f, U8(u8"資金"), -8, -8, InkMode::Smooth, small);
    platform::RenderText(f, U8(u8"資金"), 3, 3, InkMode::Smooth, small);
    EXPECT_GT(InkCount(small), 0);
}

TEST(Font, StylesChangeTheInkButNotTheAdvance) {
    FontDesc plain = Gothic(20);
    const int plainInk = InkCount(Render(plain, U8(u8"資金P"), InkMode::Mono));
    for (int style = 0; style < 4; ++style) {
        FontDesc f = plain;
        f.bold = style == 0;
        f.italic = style == 1;
        f.underline = style == 2;
        f.strikeOut = style == 3;
        // 20 + 20 for the two full-width characters and 10 for the P, whatever the style.
        EXPECT_EQ(platform::MeasureText(f, U8(u8"資金P")).width, 50);
        const int ink = InkCount(Render(f, U8(u8"資金P"), InkMode::Mono));
        // Slanting moves ink rather than adding it, so the count may fall; the other styles must
        // add some.
        if (style == 1)
            EXPECT_NE(ink, 0);
        else
            EXPECT_GT(ink, plainInk) << style;
    }
}

TEST(Font, MalformedTextIsDrawnWithoutFailing) {
    const FontDesc f = Gothic(12);
    // A stray continuation byte and a cut sequence each count as one replacement glyph.
    EXPECT_GT(platform::MeasureText(f, "a\x80"
                                       "b\xE3\x81")
                  .width,
              0);
    InkMap ink(100, 20);
    platform::RenderText(f,
                         "a\x80"
                         "b\xE3\x81",
                         0, 0, InkMode::Smooth, ink);
}

TEST(Font, HugeHeightsAreBounded) {
    // INT32_MIN has no positive int32_t counterpart, so an em height cannot simply be negated; 0
    // and -1 must still give a line with some height.
    for (int32_t h : {INT32_MAX, INT32_MIN, 0, -1}) {
        const auto extent = platform::MeasureText(Gothic(h), "A");
        EXPECT_GT(extent.height, 0);
        EXPECT_LE(extent.height, 2048);
    }
}

TEST(Font, MulDivRoundsHalvesAwayFromZero) {
    // 10 * 72 / 96 is 7.5 and gives 8, -7.5 gives -8, and -8 * 96 / 72 = -10.67 gives -11; a zero
    // divisor gives -1.
    struct Case {
        int32_t n, num, den, out;
    } cases[] = {{10, 72, 96, 8},   {-10, 72, 96, -8}, {-8, 96, 72, -11}, {20, 72, 96, 15},
                 {-11, 72, 96, -8}, {16, 96, 72, 21},  {1, 1, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::MulDiv(c.n, c.num, c.den), c.out)
            << c.n << "*" << c.num << "/" << c.den;
}

// Writes a sample line as a PGM for a person to look at, when asked to.
TEST(Font, SampleLineForTheEye) {
    const char* path = std::getenv("TOLVEK_FONT_SAMPLE");
    if (!path) GTEST_SKIP() << "set TOLVEK_FONT_SAMPLE to a file name to write the sample";
    const std::string text = U8(u8"ＭＳ ゴシック 資金P 上旬「こんにちは」、ｱｲｳ ABC xyz 123");
    const InkMap ink = Render(Gothic(20), text, InkMode::Smooth);
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << ink.Width() << " " << ink.Height() << "\n255\n";
    // 255 - ink turns no ink into white, since 255 is the brightest grey in this PGM.
    for (int32_t y = 0; y < ink.Height(); ++y)
        for (int32_t x = 0; x < ink.Width(); ++x)
            out.put(static_cast<char>(255 - ink.At(x, y)));
}

} // namespace
