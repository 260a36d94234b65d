#include "platform/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::Picture;

namespace {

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
    EXPECT_EQ(out.Row(1)[3], 0);
    ASSERT_TRUE(platform::DecodePng(platform::EncodePng(src), out, error));
    EXPECT_EQ(out.Row(1)[3], 0);
}

TEST(Picture, ReadsPalettedAndTopDownBitmaps) {
    // 3x2, 8 bits, top-down (negative height), two palette entries.
    std::vector<uint8_t> f(14 + 40 + 8 + 2 * 4, 0);
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(10, 14 + 40 + 8);
    put32(14, 40);
    put32(18, 3);
    put32(22, static_cast<uint32_t>(-2));
    f[26] = 1, f[28] = 8;
    put32(46, 2);
    put32(54, 0x00302010); // B 10, G 20, R 30
    put32(58, 0x00FFFFFF);
    f[62] = 1, f[63] = 0, f[64] = 1; // row 0 (top): 1 0 1, padding
    f[66] = 0, f[67] = 1, f[68] = 0;
    Picture out;
    std::string error;
    ASSERT_TRUE(platform::DecodeBmp(f, out, error)) << error;
    ASSERT_EQ(out.Width, 3);
    ASSERT_EQ(out.Height, 2);
    EXPECT_EQ(out.Row(0)[0], 0xFF);
    EXPECT_EQ(out.Row(0)[4], 0x10);
    EXPECT_EQ(out.Row(0)[5], 0x20);
    EXPECT_EQ(out.Row(0)[6], 0x30);
    EXPECT_EQ(out.Row(1)[0], 0x10);
}

TEST(Picture, JpegKeepsSizeAndApproximateColours) {
    Picture src;
    src.Resize(64, 32);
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
    EXPECT_EQ(out.Row(10)[40 * 4 + 3], 0);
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
    hugeBmp[18] = 0xFF, hugeBmp[19] = 0xFF, hugeBmp[20] = 0xFF, hugeBmp[21] = 0x7F;
    auto rleBmp = bmp;
    rleBmp[30] = 1;
    auto png = platform::EncodePng(src);
    auto hugePng = png;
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
        {"bmp compressed", rleBmp, platform::DecodeBmp},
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
        EXPECT_EQ(out.Width, 40);
    }
}

TEST(Picture, KindFromExtensionIgnoresCase) {
    EXPECT_EQ(platform::PictureKindOfName("a.bmp"), platform::PictureKind::Bmp);
    EXPECT_EQ(platform::PictureKindOfName("x.y.Png"), platform::PictureKind::Png);
    EXPECT_EQ(platform::PictureKindOfName("pic00000.JPG"), platform::PictureKind::Jpeg);
    EXPECT_EQ(platform::PictureKindOfName("a.jpeg"), platform::PictureKind::Unknown);
    EXPECT_EQ(platform::PictureKindOfName("noext"), platform::PictureKind::Unknown);
}

} // namespace
