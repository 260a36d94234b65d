#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "support/pictures.h"

namespace {

// The picture as text, one char per pixel: '#' where the blue byte is 255, '.' elsewhere.
std::vector<std::string> Ink(const TABitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x)
            row += At(b, x, y)[0] == 255 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

const TColor kBlue = RGBColor(0, 0, 255);

} // namespace

TEST(CanvasTest, RasterCopiesWorkOnAllFourBytes) {
    const TABitmap src = Solid(2, 2, {0x0F, 0xF0, 0x3C, 0x81});
    struct Case {
        TCopyMode mode;
        Pixel out;
    };
    for (auto [mode, out] : {Case{TCopyMode::SrcCopy, {0x0F, 0xF0, 0x3C, 0x81}},
                             Case{TCopyMode::SrcPaint, {0xFF, 0xF5, 0x3C, 0x83}},
                             Case{TCopyMode::SrcAnd, {0x00, 0x50, 0x00, 0x01}}}) {
        TABitmap dst = Solid(3, 3, {0xF0, 0x55, 0x00, 0x03});
        CanvasDraw(dst, 2, -1, src, mode); // clipped on two sides
        EXPECT_EQ(At(dst, 2, 0), out);
        EXPECT_EQ(At(dst, 1, 0), (Pixel{0xF0, 0x55, 0x00, 0x03}));
        EXPECT_EQ(At(dst, 2, 1), (Pixel{0xF0, 0x55, 0x00, 0x03}));
    }
}

TEST(CanvasTest, CopyOntoItselfOverlapping) {
    TABitmap b = Solid(1, 4, {0, 0, 0, 0});
    for (int y = 0; y < 4; ++y)
        Put(b, 0, y, {uint8_t(y), 0, 0, 0});
    CanvasCopyRect(b, 0, 1, 1, 3, b, 0, 0);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(At(b, 0, y)[0], y == 0 ? 0 : y - 1);
    // OR-ing a row onto itself one pixel to the right reads the original pixels.
    TABitmap r = Solid(3, 1, {0, 0, 0, 0});
    Put(r, 0, 0, {1, 0, 0, 0});
    Put(r, 1, 0, {2, 0, 0, 0});
    CanvasCopyRect(r, 1, 0, 2, 1, r, 0, 0, TCopyMode::SrcPaint);
    EXPECT_EQ(At(r, 1, 0)[0], 3);
    EXPECT_EQ(At(r, 2, 0)[0], 2);
}

TEST(CanvasTest, RectanglesExcludeRightAndBottom) {
    TABitmap b = Solid(6, 5, {0, 0, 0, 255});
    CanvasRectangle(b, 1, 1, 5, 3, kBlue); // two rows high: all frame
    EXPECT_EQ(Ink(b), (std::vector<std::string>{"......", ".####.", ".####.", "......", "......"}));
    EXPECT_EQ(At(b, 1, 1)[3], 0); // painted pixels are opaque
    EXPECT_EQ(At(b, 0, 0)[3], 255);

    TABitmap f = Solid(5, 5, {0, 0, 0, 0});
    CanvasRectangle(f, 0, 0, 5, 4, kBlue, true, RGBColor(0, 0, 7));
    EXPECT_EQ(At(f, 2, 2)[0], 7);
    EXPECT_EQ(Ink(f), (std::vector<std::string>{"#####", "#...#", "#...#", "#####", "....."}));

    TABitmap g = Solid(4, 3, {0, 0, 0, 0});
    CanvasFillRect(g, -5, 1, 2, 99, kBlue);
    CanvasFrameRect(g, 3, 0, 4, 1, kBlue);
    EXPECT_EQ(Ink(g), (std::vector<std::string>{"...#", "##..", "##.."}));
}

TEST(CanvasTest, FloodFillReplacesTheConnectedTargetColour) {
    // '1' target pixels, 'x' walls; the diagonal pocket at the bottom right is not reached.
    const std::vector<std::string> map = {
        "11x11", "1xx11", "111x1", "xx1x.", "11x1.",
    };
    TABitmap b = Solid(5, 5, {0, 0, 0, 0});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (map[y][x] == '1')
                Put(b, x, y, {1, 1, 1, 200});
            else if (map[y][x] == 'x')
                Put(b, x, y, {9, 9, 9, 0});
    TABitmap c = b;
    CanvasFloodFill(b, 0, 0, RGBColor(1, 1, 1), kBlue);
    EXPECT_EQ(Ink(b), (std::vector<std::string>{"##...", "#....", "###..", "..#..", "....."}));
    EXPECT_EQ(At(b, 0, 0)[3], 0);
    EXPECT_EQ(At(b, 3, 0), (Pixel{1, 1, 1, 200}));

    // No fill: seed outside, seed not of the target colour; brush equal to target ends.
    for (auto [x, y] : {std::pair{-1, 0}, {5, 0}, {0, 5}, {2, 0}}) {
        TABitmap d = c;
        CanvasFloodFill(d, x, y, RGBColor(1, 1, 1), kBlue);
        EXPECT_EQ(Ink(d), Ink(c)) << x << "," << y;
    }
    CanvasFloodFill(c, 0, 0, RGBColor(1, 1, 1), RGBColor(1, 1, 1));
    EXPECT_EQ(At(c, 0, 0), (Pixel{1, 1, 1, 0}));
}

TEST(CanvasTest, StretchAndsPixelsThatFallTogether) {
    // 4x2 onto 2x1: each destination pixel ANDs a 2x2 block.
    TABitmap src = Solid(4, 2, {0xFF, 0xFF, 0xFF, 0});
    Put(src, 1, 1, {0x0F, 0xFF, 0xFF, 0});
    Put(src, 2, 0, {0xFF, 0x00, 0xFF, 0});
    TABitmap dst = Solid(2, 1, {1, 2, 3, 4});
    CanvasStretchDraw(dst, 0, 0, 2, 1, src);
    EXPECT_EQ(At(dst, 0, 0), (Pixel{0x0F, 0xFF, 0xFF, 0}));
    EXPECT_EQ(At(dst, 1, 0), (Pixel{0xFF, 0x00, 0xFF, 0}));
    // Enlarging repeats pixels.
    TABitmap big = Solid(4, 2, {0, 0, 0, 0});
    CanvasStretchDraw(big, 0, 0, 4, 2, dst);
    EXPECT_EQ(At(big, 1, 1), (Pixel{0x0F, 0xFF, 0xFF, 0}));
    EXPECT_EQ(At(big, 2, 0), (Pixel{0xFF, 0x00, 0xFF, 0}));
    // Dropping scans keeps each block's first pixel, so a stroke inside a block vanishes.
    CanvasStretchDraw(dst, 0, 0, 2, 1, src, TStretchMode::DeleteScans);
    EXPECT_EQ(At(dst, 0, 0), (Pixel{0xFF, 0xFF, 0xFF, 0}));
    EXPECT_EQ(At(dst, 1, 0), (Pixel{0xFF, 0x00, 0xFF, 0}));
}

// A screenshot shrunk into a thumbnail by averaging is the box-filtered picture, byte for byte;
// AND-ing a photo's pixels together would leave bands and noise.
TEST(CanvasTest, AveragingStretchShrinksAPhotoToItsBoxFilteredMean) {
    struct Case {
        int factor, x, y; // the thumbnail drawn at (x, y), partly off the picture
    } cases[] = {{4, 0, 0}, {4, 6, 6}, {2, 0, 0}, {3, -5, -2}};
    const TABitmap photo = Photo(240, 180);
    for (const Case& c : cases) {
        const TABitmap want = BoxShrunk(photo, c.factor);
        TABitmap dst = Solid(want.Width() + 12, want.Height() + 12, {9, 9, 9, 9});
        CanvasStretchDraw(dst, c.x, c.y, want.Width(), want.Height(), photo, TStretchMode::Average);
        const int ox = std::max(c.x, 0), oy = std::max(c.y, 0);
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x) {
                const int wx = x - c.x, wy = y - c.y;
                const bool inside = x >= ox && y >= oy && wx < want.Width() && wy < want.Height();
                ASSERT_EQ(At(dst, x, y), inside ? At(want, wx, wy) : (Pixel{9, 9, 9, 9}))
                    << c.factor << " at " << x << "," << y;
            }
    }
    // Enlarging repeats pixels, as the other modes do.
    TABitmap big = Solid(4, 2, {0, 0, 0, 0});
    CanvasStretchDraw(big, 0, 0, 4, 2, BoxShrunk(photo, 120), TStretchMode::Average);
    EXPECT_EQ(At(big, 1, 1), At(BoxShrunk(photo, 120), 0, 0));
    EXPECT_EQ(At(big, 3, 0), At(BoxShrunk(photo, 120), 1, 0));
}

TEST(CanvasTest, LinesLeaveOutTheirLastPoint) {
    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::string> ink;
    };
    const Case cases[] = {
        {0, 1, 3, 1, {"....", "###.", "....", "...."}},
        {3, 2, 0, 2, {"....", "....", ".###", "...."}},
        {1, 0, 1, 3, {".#..", ".#..", ".#..", "...."}},
        {0, 0, 3, 3, {"#...", ".#..", "..#.", "...."}},
        {-1000000000, 3, 1000000000, 3, {"....", "....", "....", "####"}},
        {2, 2, 2, 2, {"....", "....", "....", "...."}},
    };
    for (const auto& c : cases) {
        TABitmap b = Solid(4, 4, {0, 0, 0, 0});
        CanvasLine(b, c.x0, c.y0, c.x1, c.y1, kBlue);
        EXPECT_EQ(Ink(b), c.ink) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}
