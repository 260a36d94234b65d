// Picking an area from the pick picture's pixel values.
#include "strategy_ui/screen/strategy_screen.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(MapPick, OnlyNumbersOfAreasTheTablesHoldPickAnything) {
    TSLGMode mode(nullptr);
    mode.World().Tables().AreaCount = 3;
    TStrategyScreen screen(mode);
    const int32_t values[] = {15, 16, 16 * 3 + 15, 16 * 4, 16 * 106, 16 * 107};
    screen.PickImage.SetSize(6, 1);
    for (int32_t x = 0; x < 6; ++x)
        screen.PickImage.SetPixel(x, 0, static_cast<TColor>(values[x]));
    screen.MapX = -2;
    screen.MapY = 0;
    EXPECT_EQ(screen.PickAt(-2 + 0, 0), 0); // number 0: no area
    EXPECT_EQ(screen.PickAt(-2 + 1, 0), 1);
    EXPECT_EQ(screen.PickAt(-2 + 2, 0), 3);
    EXPECT_EQ(screen.PickAt(-2 + 3, 0), 0); // area 4 is not in the tables
    mode.World().Tables().AreaCount = 110;
    EXPECT_EQ(screen.PickAt(-2 + 3, 0), 4);
    EXPECT_EQ(screen.PickAt(-2 + 4, 0), 106);
    EXPECT_EQ(screen.PickAt(-2 + 5, 0), 0); // beyond the map's numbers
    EXPECT_EQ(screen.PickAt(100, 100), 0);  // outside the picture
}

} // namespace
