#include "engine/mode_results.h"
#include "front_end_fixture.h"
#include "frontend/game_menu_mode.h"

namespace {

struct GameMenu : FrontEndTest {
    TGameMenuMode* Open() {
        auto* menu = new TGameMenuMode(&Root());
        Frame(); // builds
        return menu;
    }
};

TEST_F(GameMenu, EachItemClosesWithItsCodeAndTheClickSound) {
    const int32_t codes[] = {ResultMenuSave, ResultMenuLoad, ResultMenuConfig, ResultMenuResume,
                             ResultMenuLeave};
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        form->Sound->PlaySE(0, false);
        TGameMenuMode* menu = Open();
        TButtonSprite* item = menu->ItemButtons[static_cast<size_t>(i)];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->X, 312);
        EXPECT_EQ(item->Y, 60 + 32 * i);
        item->Click();
        EXPECT_EQ(Root().Result, codes[i]);
        EXPECT_EQ(LastSE(), 102);
        EXPECT_EQ(menu->State, 99);
        Frame();
        EXPECT_EQ(form->CurrentMode, &Root());
    }
}

TEST_F(GameMenu, ARightClickResumesWithoutASound) {
    TGameMenuMode* menu = Open();
    menu->RightClick(nullptr);
    EXPECT_EQ(Root().Result, ResultMenuResume);
    EXPECT_EQ(LastSE(), 0);
    Frame();
    EXPECT_EQ(form->CurrentMode, &Root());
}

TEST_F(GameMenu, ThePointerGoesToTheMenuACaptionAboveItsPlaceInAWindowAndInFullScreen) {
    // The place is measured from a captioned window's corner: the frame point is the same
    // whether or not the desktop draws a caption, in a window and in full screen (a damaged
    // settings value included).
    for (int32_t fullScreen : {0, 1, 200000000, -1, 2}) {
        form->FreeModeStack();
        Settings.FullScreen() = fullScreen;
        window.cursorPos = {-1, -1};
        Open();
        EXPECT_EQ(window.cursorPos.x, 424) << fullScreen;
        EXPECT_EQ(window.cursorPos.y, 216 - window.CaptionHeight()) << fullScreen;
    }
}

} // namespace
