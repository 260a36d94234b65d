#include "engine/bitmap.h"
#include "engine/draw_helpers.h"
#include "strategy_ui/widgets/dialog_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A strip whose 16 cells of 10 x 14 each have their own grey, so a drawn cell tells its sign.
TABitmap Strip() {
    TABitmap strip;
    strip.SetSize(160, 14);
    for (int cell = 0; cell < 16; ++cell)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 10; ++x)
                strip.SetPixel(10 * cell + x, y, static_cast<TColor>(0x010101 * (10 * cell + 5)));
    return strip;
}

// The signs drawn from the strip at x, three cells from there.
std::string CellsAt(const TABitmap& dest, int x) {
    std::string out;
    for (int k = 0; k < 3; ++k) {
        // The alpha blend may take one off a channel.
        const int grey = static_cast<int>(dest.GetColor(x + 10 * k + 5, 7) & 0xFF);
        const int g = grey % 10 == 4 ? grey + 1 : grey;
        out += g % 10 == 5 ? kDigitStripChars[g / 10] : '?';
    }
    return out;
}

TEST(ValueChange, OldNewAndTheDifferenceWithItsMinusButNoPlus) {
    const TABitmap strip = Strip();
    struct Case {
        int old_, new_;
        const char *oldText, *newText, *diffText;
    } cases[] = {{120, 95, "120", " 95", "-25"},
                 {95, 120, " 95", "120", " 25"},
                 {7, 7, "  7", "  7", "  0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_);
        TABitmap dest;
        dest.SetSize(200, 16);
        DrawValueChange(dest, 0, 0, strip, c.old_, c.new_);
        EXPECT_EQ(CellsAt(dest, 0), c.oldText);
        EXPECT_EQ(CellsAt(dest, 48), c.newText);
        EXPECT_EQ(CellsAt(dest, 92), c.diffText);
    }
}

} // namespace
