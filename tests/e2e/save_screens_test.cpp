// The title's load and gallery buttons open the real screens through the whole game loop, and
// the screens hand their results back to the title.
#include "engine/app_state.h"
#include "frontend/save_file.h"
#include "frontend/save_load_mode.h"
#include "frontend/title_mode.h"
#include "game_harness.h"
#include "title_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

TEST(SaveScreens, TheLoadScreenListsASaveTakesYAndNForItsDeleteQuestionAndARightClickGoesBack) {
    GameHarness game;
    game.MoveMouse(5, 5);
    // An old save: it is listed, and choosing it shows the notice.
    TSaveHeaderRec h;
    h.Title.Set("A,B,C,D");
    h.Version[0] = 2;
    std::filesystem::create_directories(game.gameFolder / "Save");
    // The file holds nothing but the raw header record, so the listing has to come from the header
    // alone. It is written before the load screen opens, which is expected to show exactly one
    // slot.
    std::ofstream(game.gameFolder / "Save/Tolvek000.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(&h), sizeof h);
    ASSERT_TRUE(ReachTitleMenu(game));
    auto* title = static_cast<TTitleMode*>(game.Current());
    TButtonSprite* load = title->Buttons[1];
    ClickAt(game, load->X + 5, load->Y + 5);
    game.Frames(2);
    ASSERT_EQ(game.Current()->ModeName, "SaveLoadMode");
    // The cast is unchecked; the mode name asserted just before is what makes it valid.
    auto* screen = static_cast<TSaveLoadMode*>(game.Current());
    ASSERT_EQ(screen->Slots.Count(), 1);
    TButtonSprite* panel = screen->Panels[0];
    // The first click on a panel only selects its slot, here slot 0; the second click on the same
    // panel chooses the save and brings up the notice.
    ClickAt(game, panel->X + 200, panel->Y + 60);
    EXPECT_EQ(screen->Selected, 0);
    ClickAt(game, panel->X + 200, panel->Y + 60);
    EXPECT_TRUE(screen->Notice->Visible);
    // A refused save must leave no restore pending.
    EXPECT_EQ(IsRestoring, 0);
    screen->CloseNotice();
    // The delete question takes N and Y as its buttons.
    TButtonSprite* del = screen->DeleteButton;
    ClickAt(game, del->X + 5, del->Y + 5);
    ASSERT_TRUE(screen->Question->Visible);
    game.Key('N');
    game.Frame();
    EXPECT_FALSE(screen->Question->Visible);
    EXPECT_EQ(screen->Slots.Count(), 1);
    // N closed the question and kept the slot, so it has to be asked again before Y can take the
    // count from 1 to 0.
    ClickAt(game, del->X + 5, del->Y + 5);
    game.Key('Y');
    game.Frame();
    EXPECT_FALSE(screen->Question->Visible);
    EXPECT_EQ(screen->Slots.Count(), 0);
    ClickAt(game, 400, 300, platform::MouseButton::Right);
    game.Frames(3);
    // Stops here on an empty mode stack, since the next line dereferences the current mode.
    ASSERT_NE(game.Current(), nullptr);
    EXPECT_EQ(game.Current()->ModeName, "TitleMode");
}

TEST(SaveScreens, TheGalleryOpensFromTheTitleAndClosesWithARightClick) {
    GameHarness game;
    game.MoveMouse(5, 5);
    ASSERT_TRUE(ReachTitleMenu(game));
    auto* title = static_cast<TTitleMode*>(game.Current());
    TButtonSprite* gallery = title->Buttons[2];
    ClickAt(game, gallery->X + 5, gallery->Y + 5);
    game.Frames(2);
    // The name is compared exactly, so the expected text keeps the mode's own odd capitals.
    ASSERT_EQ(game.Current()->ModeName, "gALLERYMode");
    ClickAt(game, 400, 300, platform::MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.Current()->ModeName, "TitleMode");
}

} // namespace
