/*
 * Encodes and decodes BMP, PNG and JPEG pictures and compares the pixels that come back. Sources
 * are made by Gradient, byte by byte in a test, by the bmp_bytes helpers or, for CMYK, with
 * libjpeg directly. A decoder takes bytes, a Picture to fill and a string for the reason of a
 * failure, so one table can run several formats through one loop. Pixels are four bytes, blue,
 * green, red and a fourth that is expected to survive only from 32-bit bitmaps. A failed decode
 * must return false, set the reason and leave the picture empty, whatever it held before.
 */
#include "platform/picture.h"
#include "support/bmp_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

using platform::Picture;

namespace {

// The three colours follow different rules, so swapped channels, rows or columns show up. Values
// wrap at 256: x = 39 gives 273, stored as 17.
Picture Gradient(int w, int h, uint8_t alpha = 0) {
    Picture p;
    p.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = p.Row(y) + 4 * x;
            px[0] = static_cast<uint8_t>(x * 7), px[1] = static_cast<uint8_t>(y * 5);
            px[2] = static_cast<uint8_t>(x + y), px[3] = alpha;
        }
    return p;
}

using Decoder = bool (*)(std::span<const uint8_t>, Picture&, std::string&);

TEST(Picture, LosslessFormatsRoundTripExactly) {
    const Picture src = Gradient(13, 7); // odd width: BMP rows are padded
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Decoder decode;
    } cases[] = {{"png", platform::EncodePng(src), platform::DecodePng},
                 {"bmp24", platform::EncodeBmp(src, 24), platform::DecodeBmp},
                 {"bmp32", platform::EncodeBmp(src, 32), platform::DecodeBmp}};
    for (const auto& c : cases) {
        Picture out;
        std::string error;
        ASSERT_TRUE(c.decode(c.bytes, out, error)) << c.what << ": " << error;
        EXPECT_EQ(out.Width, 13) << c.what;
        EXPECT_EQ(out.Height, 7) << c.what;
        // alpha was left at 0, the value that formats without a fourth byte decode to, so whole
        // buffers can be compared.
        EXPECT_EQ(out.Pixels, src.Pixels) << c.what;
    }
}

TEST(Picture, FourthByteOnlyFromThirtyTwoBitBitmaps) {
    const Picture src = Gradient(4, 3, 200);
    Picture out;
    std::string error;
    ASSERT_TRUE(platform::DecodeBmp(platform::EncodeBmp(src, 32), out, error));
    EXPECT_EQ(out.Row(1)[3], 200);
    ASSERT_TRUE(platform::DecodeBmp(platform::EncodeBmp(src, 24), out, error));
    // out is reused: a 200 left over from the decode before would fail here.
    EXPECT_EQ(out.Row(1)[3], 0);
    ASSERT_TRUE(platform::DecodePng(platform::EncodePng(src), out, error));
    EXPECT_EQ(out.Row(1)[3], 0);
}

TEST(Picture, ReadsPalettedAndTopDownBitmaps) {
    // 3x2, 8 bits, top-down (negative height), two palette entries.
    std::vector<uint8_t> f(14 + 40 + 8 + 2 * 4, 0);
    // Writes v lowest byte first, the order BMP fields use.
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    // Pixel data starts at 62, after the 14-byte file header, the 40-byte info header and two
    // 4-byte palette entries.
    put32(10, 14 + 40 + 8);
    put32(14, 40);
    put32(18, 3);
    // -2 is stored as 0xFFFFFFFE; the minus sign marks the top row as first in the file.
    put32(22, static_cast<uint32_t>(-2));
    f[26] = 1, f[28] = 8;
    put32(46, 2);
    put32(54, 0x00302010); // B 10, G 20, R 30
    put32(58, 0x00FFFFFF);
    // Each row of three index bytes is padded to four, so the second starts at 66.
    f[62] = 1, f[63] = 0, f[64] = 1; // row 0 (top): 1 0 1, padding
    f[66] = 0, f[67] = 1, f[68] = 0;
    Picture out;
    std::string error;
    ASSERT_TRUE(platform::DecodeBmp(f, out, error)) << error;
    ASSERT_EQ(out.Width, 3);
    ASSERT_EQ(out.Height, 2);
    // Index 1 is the white entry, index 0 the one with three different bytes, which shows that
    // blue comes first.
    EXPECT_EQ(out.Row(0)[0], 0xFF);
    EXPECT_EQ(out.Row(0)[4], 0x10);
    EXPECT_EQ(out.Row(0)[5], 0x20);
    EXPECT_EQ(out.Row(0)[6], 0x30);
    EXPECT_EQ(out.Row(1)[0], 0x10);
}

// Every kind of bitmap file, against the pixels it must give (read as A R G B, top row first).
TEST(Picture, ReadsEveryKindOfBitmap) {
    using namespace bmp_bytes;
    const uint32_t P0 = 0x0A0B0C, P1 = 0xF0E0D0, P2 = 0x102030, P3 = 0x445566;
    const std::vector<uint32_t> palette{P0, P1, P2, P3};
    // Channels narrower than 8 bits are scaled to 0..255 and rounded: 1 of 31 gives 8, 1 of 63
    // gives 4. In the 10-10-10-2 case 0xBFF80001 splits into 2 of 3 for the fourth channel, then
    // 1023, 512 and 1 of 1023, which become AA, FF, 80 and 00.
    struct Case {
        const char* what;
        // Rows stand in file order, bottom row first unless the height is negative. In the RLE8
        // stream with every escape, 2,1 and 0,3,2,3,2,0 make the bottom row 1 1 2 3 2; after 0,0
        // the run 1,3 sets one pixel, and the delta 0,2,2,1 moves from x = 1 to x = 3 one row up,
        // where 1,1 draws.
        Bmp file;
        // Top row first, so the first row of an RLE stream is expected last. In the RLE4 case
        // 5,0x12 gives that row as 1 2 1 2 1, high half of the byte first; the absolute run 0,5
        // then takes three bytes for its five indexes and one pad byte to reach an even count.
        std::vector<uint32_t> expect;
    } cases[] = {
        {"1 bit, a row across a byte",
         {.width = 9,
          .height = 2,
          .bits = 1,
          .palette = {P0, P1},
          .pixels = Rows(1, {{1, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 0, 0, 1, 0}})},
         {P0, P1, P0, P0, P0, P0, P0, P1, P0, P1, P0, P0, P0, P0, P0, P0, P0, P1}},
        {"4 bit",
         {.width = 3, .bits = 4, .palette = palette, .pixels = Rows(4, {{2, 0, 3}})},
         {P2, P0, P3}},
        {"4 bit, an index past the palette reads black",
         {.width = 2, .bits = 4, .palette = {P1, P2}, .pixels = Rows(4, {{1, 15}})},
         {P2, 0}},
        {"8 bit, an index past the palette reads black",
         {.width = 2, .bits = 8, .palette = {P1}, .pixels = Rows(8, {{0, 200}})},
         {P1, 0}},
        {"16 bit 5-5-5, the top bit unused",
         {.width = 3, .bits = 16, .pixels = Rows(16, {{0x7C00, 0x0421, 0x801F}})},
         {0xFF0000, 0x080808, 0x0000FF}},
        {"16 bit 5-6-5 bit fields",
         {.width = 3,
          .bits = 16,
          .compression = kBitfields,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = Rows(16, {{0xF800, 0x07E0, 0x0821}})},
         {0xFF0000, 0x00FF00, 0x080408}},
        {"24 bit", {.width = 2, .pixels = Rows(24, {{0x123456, 0xABCDEF}})}, {0x123456, 0xABCDEF}},
        {"32 bit keeps its fourth byte",
         {.width = 1, .bits = 32, .pixels = Rows(32, {{0x80123456}})},
         {0x80123456}},
        {"32 bit usual bit fields keep the fourth byte",
         {.width = 1,
          .bits = 32,
          .compression = kBitfields,
          .masks = {0xFF0000, 0xFF00, 0xFF},
          .pixels = Rows(32, {{0x80123456}})},
         {0x80123456}},
        {"32 bit R G B A bit fields, no fourth channel",
         {.width = 1,
          .bits = 32,
          .compression = kBitfields,
          .masks = {0xFF000000, 0xFF0000, 0xFF00},
          .pixels = Rows(32, {{0x12345678}})},
         {0x123456}},
        {"32 bit 10-10-10-2 masks of a V4 header",
         {.width = 1,
          .bits = 32,
          .compression = kBitfields,
          .header = 108,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
          .pixels = Rows(32, {{0xBFF80001}})},
         {0xAAFF8000}},
        {"16 bit bit fields of a V5 header, no fourth channel",
         {.width = 1,
          .bits = 16,
          .compression = kBitfields,
          .header = 124,
          .masks = {0x7C00, 0x03E0, 0x001F, 0x8000},
          .pixels = Rows(16, {{0x8000 | 0x7C00}})},
         {0xFF0000}},
        {"top-down 24 bit", {.width = 1, .height = -2, .pixels = Rows(24, {{P1}, {P2}})}, {P1, P2}},
        {"top-down 1 bit",
         {.width = 2,
          .height = -2,
          .bits = 1,
          .palette = {P0, P1},
          .pixels = Rows(1, {{1, 0}, {0, 1}})},
         {P1, P0, P0, P1}},
        {"core header, three-byte palette",
         {.width = 2,
          .height = 2,
          .bits = 1,
          .header = 12,
          .palette = {P2, P3},
          .pixels = Rows(1, {{1, 0}, {0, 1}})},
         {P2, P3, P3, P2}},
        {"core header, 24 bit", {.width = 1, .header = 12, .pixels = Rows(24, {{P3}})}, {P3}},
        // Runs, an odd absolute run and its pad, end of line, a delta, end of bitmap; the
        // pixels the delta skips keep entry 0.
        {"RLE8 with every escape",
         {.width = 5,
          .height = 3,
          .bits = 8,
          .compression = kRle8,
          .palette = palette,
          .pixels = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 1, 3, 0, 2, 2, 1, 1, 1, 0, 1}},
         {P0, P0, P0, P1, P0, P3, P0, P0, P0, P0, P1, P1, P2, P3, P2}},
        {"RLE8 runs past the row and a delta past the picture are cut off",
         {.width = 2,
          .height = 2,
          .bits = 8,
          .compression = kRle8,
          .palette = palette,
          .pixels = {0, 3, 1, 2, 1, 0, 0, 0, 5, 3, 0, 2, 1, 5, 2, 1, 0, 1}},
         {P3, P3, P1, P2}},
        {"RLE8 that ends without its end mark",
         {.width = 2,
          .height = 2,
          .bits = 8,
          .compression = kRle8,
          .palette = palette,
          .pixels = {2, 2}},
         {P0, P0, P2, P2}},
        {"RLE4 runs of two alternating indexes and an odd absolute run",
         {.width = 5,
          .height = 2,
          .bits = 4,
          .compression = kRle4,
          .palette = palette,
          .pixels = {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 1}},
         {P3, P1, P2, P3, P1, P1, P2, P1, P2, P1}},
    };
    for (const auto& c : cases) {
        Picture out;
        std::string error;
        ASSERT_TRUE(platform::DecodeBmp(BmpBytes(c.file), out, error)) << c.what << ": " << error;
        ASSERT_EQ(out.Width, c.file.width) << c.what;
        ASSERT_EQ(out.Height, std::abs(c.file.height)) << c.what;
        std::vector<uint32_t> got;
        // Packs blue, green, red and the fourth byte into 0xAARRGGBB, the form of expect. The
        // fourth is cast first because a byte of 128 or more shifted by 24 does not fit an int.
        for (std::size_t i = 0; i < out.Pixels.size(); i += 4)
            got.push_back(out.Pixels[i] | out.Pixels[i + 1] << 8 | out.Pixels[i + 2] << 16 |
                          static_cast<uint32_t>(out.Pixels[i + 3]) << 24);
        EXPECT_EQ(got, c.expect) << c.what;
    }
}

// Bitmap files that would read outside their data, or that no writer makes, fail cleanly.
TEST(Picture, DamagedBitmapsFailCleanly) {
    using namespace bmp_bytes;
    const std::vector<uint32_t> palette{0, 0xFFFFFF};
    // Everything but the stream is the same 4 by 2 file, so the stream alone can be the reason for
    // a failure.
    auto rle8 = [&](Bytes pixels) {
        return Bmp{.width = 4,
                   .height = 2,
                   .bits = 8,
                   .compression = kRle8,
                   .palette = palette,
                   .pixels = std::move(pixels)};
    };
    auto cut = [](Bytes v, std::size_t drop) {
        v.resize(v.size() - drop);
        return v;
    };
    auto minHeight = BmpBytes({.width = 1, .pixels = Rows(24, {{0}})});
    // Bytes 22 to 25 hold the height, low byte first: 0x80000000 is INT32_MIN, which has no
    // positive int32_t to flip it to.
    minHeight[22] = 0, minHeight[23] = 0, minHeight[24] = 0, minHeight[25] = 0x80;
    auto farPixels = BmpBytes({.width = 1, .pixels = Rows(24, {{0}})});
    // Top byte of the pixel offset at 10 to 13, so the pixels would start about 2 GB into a tiny
    // file.
    farPixels[13] = 0x7F;
    struct Case {
        const char* what;
        // The RLE streams stop inside an item: 2,1,3 has a count without its index, 0,4,1,1
        // promises four indexes and holds two, 0,2,1 lacks the delta's second step. The RLE4 one
        // needs three bytes for five indexes and has two.
        Bytes bytes;
    } cases[] = {
        {"RLE8 run cut after its count", BmpBytes(rle8({2, 1, 3}))},
        {"RLE8 absolute run past the end of the data", BmpBytes(rle8({0, 4, 1, 1}))},
        {"RLE8 delta cut", BmpBytes(rle8({0, 2, 1}))},
        {"RLE4 absolute run past the end of the data", BmpBytes({.width = 4,
                                                                 .bits = 4,
                                                                 .compression = kRle4,
                                                                 .palette = palette,
                                                                 .pixels = {0, 5, 0x11, 0x11}})},
        {"RLE8 top-down", BmpBytes({.width = 2,
                                    .height = -2,
                                    .bits = 8,
                                    .compression = kRle8,
                                    .palette = palette,
                                    .pixels = {0, 1}})},
        {"RLE8 at 4 bits",
         BmpBytes(
             {.width = 2, .bits = 4, .compression = kRle8, .palette = palette, .pixels = {0, 1}})},
        {"bit fields at 24 bits", BmpBytes({.width = 1,
                                            .compression = kBitfields,
                                            .masks = {0xFF0000, 0xFF00, 0xFF},
                                            .pixels = Rows(24, {{0}})})},
        {"2 bits", BmpBytes({.width = 4, .bits = 2, .palette = palette, .pixels = {0, 0, 0, 0}})},
        {"bit fields cut", BmpBytes({.width = 1, .bits = 16, .compression = kBitfields})},
        {"4-bit palette cut",
         BmpBytes({.width = 1, .bits = 4, .palette = palette, .colours = 16, .pixels = {}})},
        {"core palette cut",
         cut(BmpBytes({.width = 1, .bits = 1, .header = 12, .palette = palette}), 1)},
        {"1-bit rows cut", cut(BmpBytes({.width = 9,
                                         .height = 2,
                                         .bits = 1,
                                         .palette = palette,
                                         .pixels = Rows(1, {{0}, {0}})}),
                               1)},
        {"height INT32_MIN", minHeight},
        {"pixels past the end", farPixels},
    };
    for (const auto& c : cases) {
        Picture out;
        // Given a size first, so an empty picture afterwards shows that the failure cleared it.
        out.Resize(2, 2);
        std::string error;
        EXPECT_FALSE(platform::DecodeBmp(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(out.Empty() && out.Pixels.empty()) << c.what;
    }
}

TEST(Picture, JpegKeepsSizeAndApproximateColours) {
    Picture src;
    src.Resize(64, 32);
    // One flat colour, blue 40, green 120, red 200, leaves little for the compression to distort,
    // so a tolerance of 4 is enough.
    for (std::size_t i = 0; i < src.Pixels.size(); i += 4)
        src.Pixels[i] = 40, src.Pixels[i + 1] = 120, src.Pixels[i + 2] = 200;
    const auto low = platform::EncodeJpeg(Gradient(64, 32), 20);
    const auto high = platform::EncodeJpeg(Gradient(64, 32), 95);
    EXPECT_LT(low.size(), high.size());
    Picture out;
    std::string error;
    ASSERT_TRUE(platform::DecodeJpeg(platform::EncodeJpeg(src, 90), out, error)) << error;
    ASSERT_EQ(out.Width, 64);
    ASSERT_EQ(out.Height, 32);
    EXPECT_NEAR(out.Row(10)[40 * 4 + 0], 40, 4);
    EXPECT_NEAR(out.Row(10)[40 * 4 + 2], 200, 4);
    // JPEG has no fourth byte; it decodes as 0.
    EXPECT_EQ(out.Row(10)[40 * 4 + 3], 0);
}

// A 64 x 16 CMYK JPEG of four 16-pixel blocks of the given inks (0 none, 255 full), written by
// libjpeg: stored inverted under Adobe's marker, as Adobe's programs write it, or as the ink.
enum class CmykFile { Plain, AdobeInverted, AdobeYcck };
// Plain stores the inks as given and without Adobe's marker; the two Adobe kinds store 255 - ink
// with it, and AdobeYcck also has libjpeg convert the values to YCCK.
std::vector<uint8_t> CmykJpeg(const std::array<std::array<uint8_t, 4>, 4>& inks, CmykFile kind) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // info only points to err, so err must live until info is destroyed. The standard handler
    // exits the program on a fatal error instead of returning.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // buffer starts as null, so libjpeg allocates it and grows it as needed; the caller has to
    // free the result.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 64;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    if (kind == CmykFile::AdobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
    // Has to follow jpeg_set_defaults and jpeg_set_colorspace, which both set this flag themselves
    // for four-ink files.
    info.write_Adobe_marker = kind != CmykFile::Plain;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row across the four blocks, written again for each of the 16 scanlines.
    std::vector<uint8_t> row(64 * 4);
    for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 4; ++c) {
            const uint8_t ink = inks[static_cast<std::size_t>(x / 16)][static_cast<std::size_t>(c)];
            row[static_cast<std::size_t>(x * 4 + c)] =
                kind == CmykFile::Plain ? ink : static_cast<uint8_t>(255 - ink);
        }
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // Destroying info does not free this buffer. It came from malloc, and its bytes have been
    // copied by now.
    std::free(buffer);
    return bytes;
}

// A CMYK picture is a legal JPEG: it shows in the colours its inks make, however it is stored.
TEST(Picture, CmykJpegShowsInItsColours) {
    const std::array<std::array<uint8_t, 4>, 4> inks = {
        {{0, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 0, 128}, {51, 102, 153, 0}}};
    // Each value is (255 - ink) * (255 - black) / 255: ink 51 without black gives 204, and black
    // 128 alone gives 127 in all three.
    const int rgb[4][3] = {{255, 0, 0}, {0, 255, 255}, {127, 127, 127}, {204, 153, 102}};
    for (const CmykFile kind : {CmykFile::Plain, CmykFile::AdobeInverted, CmykFile::AdobeYcck}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Picture out;
        std::string error;
        ASSERT_TRUE(platform::DecodeJpeg(CmykJpeg(inks, kind), out, error)) << error;
        ASSERT_EQ(out.Width, 64);
        ASSERT_EQ(out.Height, 16);
        for (int b = 0; b < 4; ++b) {
            // Middle of block b, at x = 16b + 8: block 2 is read at 40, away from the edges where
            // JPEG can blur neighbours together.
            const uint8_t* px = out.Row(8) + 4 * (16 * b + 8);
            EXPECT_NEAR(px[2], rgb[b][0], 4) << b; // BGRX
            EXPECT_NEAR(px[1], rgb[b][1], 4) << b;
            EXPECT_NEAR(px[0], rgb[b][2], 4) << b;
            EXPECT_EQ(px[3], 0);
        }
    }
}

// Cut, corrupt and oversized files fail with a reason and an empty picture.
TEST(Picture, DamagedFilesFailCleanly) {
    const Picture src = Gradient(40, 30);
    auto cut = [](std::vector<uint8_t> v, std::size_t n) {
        v.resize(n);
        return v;
    };
    auto bmp = platform::EncodeBmp(src, 24);
    auto hugeBmp = bmp;
    // The width at 18 to 21, low byte first, becomes 0x7FFFFFFF, over two billion pixels a row.
    hugeBmp[18] = 0xFF, hugeBmp[19] = 0xFF, hugeBmp[20] = 0xFF, hugeBmp[21] = 0x7F;
    auto rleBmp = bmp;
    // Compression field: 1 means RLE8, which is defined for 8-bit pixels only.
    rleBmp[30] = 1;
    auto png = platform::EncodePng(src);
    auto hugePng = png;
    // PNG numbers have the high byte first: 00 00 00 28 becomes 00 01 00 28, which is 65576.
    hugePng[16] = 0x00, hugePng[17] = 0x01; // width 65536+ in IHDR (the CRC fails too)
    auto jpeg = platform::EncodeJpeg(src, 75);
    auto badJpeg = jpeg;
    for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 40; ++i)
        badJpeg[i] = 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Decoder decode;
    } cases[] = {
        {"bmp cut", cut(bmp, bmp.size() - 10), platform::DecodeBmp},
        {"bmp header only", cut(bmp, 20), platform::DecodeBmp},
        {"bmp huge", hugeBmp, platform::DecodeBmp},
        {"bmp RLE8 at 24 bits", rleBmp, platform::DecodeBmp},
        {"png cut", cut(png, png.size() / 2), platform::DecodePng},
        {"png huge", hugePng, platform::DecodePng},
        {"png empty", {}, platform::DecodePng},
        {"jpeg cut", cut(jpeg, jpeg.size() / 2), platform::DecodeJpeg},
        {"jpeg not jpeg", bmp, platform::DecodeJpeg},
        {"jpeg empty", {}, platform::DecodeJpeg},
    };
    for (const auto& c : cases) {
        Picture out;
        out.Resize(2, 2);
        std::string error;
        EXPECT_FALSE(c.decode(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(out.Empty() && out.Pixels.empty()) << c.what;
    }
    Picture out;
    std::string error;
    // Overwritten scan data still decodes to a picture of the right size; it must not crash.
    if (platform::DecodeJpeg(badJpeg, out, error)) {
        // Either result is accepted; only a picture that does come back has its width checked.
        EXPECT_EQ(out.Width, 40);
    }
}

// The part after the last dot decides, so x.y.Png is a PNG; the four-letter jpeg is not among the
// known ones.
TEST(Picture, KindFromExtensionIgnoresCase) {
    EXPECT_EQ(platform::PictureKindOfName("a.bmp"), platform::PictureKind::Bmp);
    EXPECT_EQ(platform::PictureKindOfName("x.y.Png"), platform::PictureKind::Png);
    EXPECT_EQ(platform::PictureKindOfName("pic00000.JPG"), platform::PictureKind::Jpeg);
    EXPECT_EQ(platform::PictureKindOfName("a.jpeg"), platform::PictureKind::Unknown);
    EXPECT_EQ(platform::PictureKindOfName("noext"), platform::PictureKind::Unknown);
}

} // namespace
