// The front-end screens driven through the whole game loop with the sample data: the title's
// buttons, the side selection, the settings screen and the in-game menu.
#include "engine/app_state.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "frontend/front_end_children.h"
#include "frontend/strategy_menu_dialogs.h"
#include "game_harness.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "title_menu.h"
#include "world/slg_dialogs.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Strings = std::vector<std::string>;
using platform::MouseButton;

// Centres of the title's buttons (160 x 40 at x 600, y 354 + 40 i).
constexpr int32_t kTitleButtonX = 680;
int32_t TitleButtonY(int tag) {
    return 374 + 40 * (tag - 1);
}

struct FrontEnd : ::testing::Test {
    GameHarness game;
    void SetUp() override {
        Settings.BgmVolume() = Settings.SeVolume() = Settings.LoopVolume() = 20000;
        ASSERT_TRUE(ReachTitleMenu(game));
    }
    int32_t LastSE() const { return game.form->Sound ? game.form->Sound->CurrentSE : -1; }
};

TEST_F(FrontEnd, NewGameLeadsToTheSelectionAndARightClickBackToTheMenu) {
    EXPECT_EQ(game.form->Sound->CurrentBGM, 1);
    ClickAt(game, kTitleButtonX, TitleButtonY(1));
    game.Frames(2);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SelHeadTutor"}));
    EXPECT_EQ(LastSE(), 102);

    ClickAt(game, 400, 300, MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.form->SelectedCamp, -1);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));
    // Shown again, the title goes straight to its menu.
    game.Frames(3);
    EXPECT_EQ(game.Current()->State, 3);
    EXPECT_TRUE(ReachTitleMenu(game, 200));
}

TEST_F(FrontEnd, HardAndTheSecondSideStartAGameForThatSide) {
    ClickAt(game, kTitleButtonX, TitleButtonY(1));
    game.Frames(2);
    ASSERT_EQ(game.Stack(), (Strings{"Root", "SelHeadTutor"}));
    ClickAt(game, 737 + 28, 543 + 28); // Hard
    ClickAt(game, 148 + 28, 543 + 28); // where the hidden third side would be: nothing
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SelHeadTutor"}));
    ClickAt(game, 91 + 28, 543 + 28); // the second side
    game.Frames(2);
    EXPECT_EQ(game.form->SelectedCamp, 6);
    EXPECT_EQ(game.form->SelectedDifficulty, 1);
    // The strategy game starts with its opening event in the story.
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode", "AdvMode"}));
    EXPECT_EQ(game.form->Sound->CurrentBGM, 2); // the strategy game's music follows the title's
}

TEST_F(FrontEnd, TheLoadScreenClosedWithoutAChoiceLeavesTheIdleMenu) {
    ClickAt(game, kTitleButtonX, TitleButtonY(2));
    ASSERT_EQ(game.Stack(), (Strings{"Root", "TitleMode", "SaveLoadMode"}));
    EXPECT_EQ(SaveScreenIsSave, 0);
    ClickAt(game, 400, 300, MouseButton::Right);
    game.Frames(2);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));
    EXPECT_EQ(game.Current()->State, 2);
    EXPECT_EQ(IsRestoring, 0);
}

TEST_F(FrontEnd, TheEndButtonQuitsWithoutAClick) {
    game.form->Sound->PlaySE(0, false);
    game.MoveMouse(kTitleButtonX, TitleButtonY(5));
    game.Frame();
    game.Click(kTitleButtonX, TitleButtonY(5));
    game.Wait(100); // no frame runs once the loop is asked to end
    EXPECT_EQ(LastSE(), 0);
    EXPECT_TRUE(game.form->Loop().QuitRequested());
}

TEST_F(FrontEnd, TheSettingsScreenChangesTheSettingsAndAppliesThemOnOk) {
    Settings.BgmVolume() = 0;
    ClickAt(game, kTitleButtonX, TitleButtonY(4));
    ASSERT_EQ(game.Stack(), (Strings{"Root", "TitleMode", "ConfigMode"}));
    ClickAt(game, 531 + 8, 140 + 10); // the music's right arrow
    ClickAt(game, 531 + 8, 140 + 10);
    EXPECT_EQ(Settings.BgmVolume(), 2000);
    ClickAt(game, 411 + 8, 200 + 10);  // text speed down
    ClickAt(game, 471 + 30, 290 + 12); // full screen on
    EXPECT_EQ(Settings.FullScreen(), 1);
    EXPECT_FALSE(game.window.fullScreen); // only when the screen closes
    const int32_t speed = Settings.TextSpeed();
    ClickAt(game, 320 + 40, 356 + 14); // OK
    game.Frames(2);
    EXPECT_TRUE(game.window.fullScreen);
    EXPECT_EQ(BgmVolumeChanged, 1);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));
    EXPECT_EQ(game.Current()->State, 2);
    EXPECT_EQ(game.form->Sound->CurrentBGM, 1); // the title starts its music again
    EXPECT_TRUE(std::filesystem::exists(game.gameFolder / "Save" / "config.sav"));

    // Full screen off again restores the window; a right click keeps the changes.
    ClickAt(game, kTitleButtonX, TitleButtonY(4));
    ClickAt(game, 471 + 30, 290 + 12);
    ClickAt(game, 100, 100, MouseButton::Right);
    game.Frames(2);
    EXPECT_FALSE(game.window.fullScreen);
    EXPECT_EQ(Settings.TextSpeed(), speed);
    EXPECT_EQ(Settings.BgmVolume(), 2000);
}

// The real strategy mode and screen with the front end's screens over the null war dialogs and
// services, so that nothing but the menu acts on it.
TRootScreens WithMenuOnly() {
    TRootScreens screens = DefaultRootScreens();
    screens.Strategy = [](TMode* owner) -> TStrategyMode* {
        auto* mode = new TSLGMode(owner);
        mode->SetScreen(std::make_unique<TStrategyScreen>(*mode));
        mode->SetDialogs(std::make_unique<TStrategyMenuDialogs>(
            *mode, std::make_unique<TNullSLGDialogs>(*mode)));
        return mode;
    };
    return screens;
}

TEST(FrontEndMenu, TheStrategyModeActsOnTheInGameMenusItem) {
    Settings.BgmVolume() = Settings.SeVolume() = Settings.LoopVolume() = 20000;
    GameHarness game({}, WithMenuOnly());
    ASSERT_TRUE(ReachTitleMenu(game));
    ClickAt(game, kTitleButtonX, TitleButtonY(1));
    game.Frames(2);
    ClickAt(game, 34 + 28, 543 + 28);
    game.Frames(2);
    ASSERT_EQ(game.Stack(), (Strings{"Root", "SlgMode"}));
    auto* strategy = static_cast<TSLGMode*>(game.form->SLGMode);
    ASSERT_NE(strategy, nullptr);
    for (int i = 0; i < 600 && strategy->ModeState != mode_state::kRunning; ++i)
        game.Frame();
    ASSERT_EQ(strategy->ModeState, mode_state::kRunning);

    // The menu button opens it: the mode waits for the menu and acts on its item.
    const TButtonSprite* menu = static_cast<TStrategyScreen&>(strategy->Screen()).MenuButton;
    ASSERT_TRUE(menu && menu->Image);
    auto menuItem = [&](int item) {
        ASSERT_TRUE(menu->Enabled);
        ClickAt(game, menu->X + menu->Image->Width() / 2, menu->Y + menu->Image->Height() / 2);
        game.Frames(2);
        ASSERT_EQ(game.Stack(), (Strings{"Root", "SlgMode", "GameMenuMode"}));
        if (item)
            ClickAt(game, 312 + 88, 60 + 32 * (item - 1) + 15);
        else
            ClickAt(game, 700, 500, MouseButton::Right);
        game.Frames(2);
    };
    menuItem(3);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode", "ConfigMode"}));
    EXPECT_EQ(strategy->ModeState, mode_state::kWaitChild);
    ClickAt(game, 700, 500, MouseButton::Right);
    game.Frames(2);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode"}));
    EXPECT_EQ(strategy->ModeState, mode_state::kRunning);

    menuItem(0); // a right click resumes
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode"}));
    EXPECT_EQ(strategy->ModeState, mode_state::kRunning);

    menuItem(5);
    for (int i = 0; i < 300 && game.Current()->ModeName != "TitleMode"; ++i)
        game.Frame();
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));
    EXPECT_EQ(game.form->SLGMode, nullptr);
}

} // namespace
