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

TEST_F(GameMenu, ThePointerGoesToTheMenuRaisedByTheCaptionInFullScreen) {
    Open();
    EXPECT_EQ(window.cursorPos.x, window.position.x + 424);
    EXPECT_EQ(window.cursorPos.y, window.position.y + 216);
    form->FreeModeStack();
    Settings.FullScreen() = 1;
    Open();
    EXPECT_EQ(window.cursorPos.y, window.position.y + 216 - window.CaptionHeight());
    // A damaged settings file's value is a window, not a caption height times the value.
    for (int32_t damaged : {200000000, -1, 2}) {
        form->FreeModeStack();
        Settings.FullScreen() = damaged;
        Open();
        EXPECT_EQ(window.cursorPos.y, window.position.y + 216) << damaged;
    }
}

} // namespace
