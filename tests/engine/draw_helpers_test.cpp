/*
 * Checks the helpers that draw digits, blended pictures, tiles and outlines, on small pictures
 * whose bytes show which source pixel landed where. The fourth byte is transparency, 0 for opaque.
 * Blending an opaque pixel over 0 still loses a little, 255 giving 253, while tiles are copied
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw_helpers.h"
#include "support/pictures.h"

TEST(DrawHelpersTest, DigitsDrawTheirCellsSideBySide) {
    // A strip of 16 cells 2 pixels wide; cell p is opaque with blue byte p.
    TABitmap strip = Solid(32, 1, {0, 0, 0, 0});
    for (int x = 0; x < 32; ++x)
        Put(strip, x, 0, {uint8_t(x / 2 * 10), 0, 0, 0});
    TABitmap dst = Solid(14, 1, {0, 0, 0, 255});
    // Digit d uses cell d + 1 and the colon uses cell 15, so the "1" paints columns 1 and 2 from
    // cell 2, as 20 * 127 / 128 = 19.
    DrawDigits(dst, 1, 0, strip, "12:3?0");
    // Opaque over 0 gives 127/128 of the cell's value; "?" leaves its cell untouched.
    const std::vector<int> cells = {-1, 2, 2, 3, 3, 15, 15, 4, 4, -1, -1, 1, 1, -1};
    for (int x = 0; x < 14; ++x) {
        const int want = cells[x] < 0 ? 0 : cells[x] * 10 * 127 / 128;
        EXPECT_EQ(At(dst, x, 0)[0], want) << x;
    }
}

TEST(DrawHelpersTest, DrawBitmapAtBlendsByAlpha) {
    TABitmap pic = Solid(2, 2, {255, 255, 255, 0});
    Put(pic, 1, 1, {255, 255, 255, 255});
    TABitmap dst = Solid(3, 3, {0, 0, 0, 0});
    DrawBitmapAt(dst, 1, 1, pic);
    EXPECT_EQ(At(dst, 1, 1)[0], 253);
    EXPECT_EQ(At(dst, 2, 2)[0], 0);
    EXPECT_EQ(At(dst, 0, 0)[0], 0);
}

TEST(DrawHelpersTest, TileCoversWithPartialTilesAtTheEdges) {
    TABitmap tile = Solid(2, 3, {0, 0, 0, 0});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            Put(tile, x, y, {uint8_t(x + 2 * y), 0, 0, 9});
    TABitmap dst = Solid(5, 4, {99, 0, 0, 0});
    TileBitmap(dst, tile);
    // The 5 by 4 picture is no multiple of the 2 by 3 tile, so column 4 and row 3 each begin a
    // tile that is cut off.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(dst, x, y), (Pixel{uint8_t(x % 2 + 2 * (y % 3)), 0, 0, 9}));
    TABitmap empty;
    TileBitmap(dst, empty); // a missing tile returns at once
    TABitmap flat;
    flat.SetSize(4, 0);
    TileBitmap(dst, flat);
}

TEST(DrawHelpersTest, RectOutlineCoversTheWholePerimeter) {
    TABitmap dst = Solid(5, 4, {0, 0, 0, 255});
    // The far edges are inked too: columns 0 to 3 and rows 0 to 2, four by three pixels.
    DrawRectOutline(dst, 0, 0, 3, 2, clWhite);
    const std::vector<std::string> want = {"####.", "#..#.", "####.", "....."};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool ink = want[y][x] == '#';
            EXPECT_EQ(At(dst, x, y), (ink ? Pixel{255, 255, 255, 0} : Pixel{0, 0, 0, 255}))
                << x << "," << y;
        }
    DrawRectOutline(dst, -2, -2, 10, 10, clWhite); // off the picture: nothing, no fault
}
