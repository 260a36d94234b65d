// The strategy mode's resident adventure mode: created once, handed each event over the captured
// strategy screen, and never kept after it has closed itself.
#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/mode_form.h"
#include "engine/mode_results.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_services.h"
#include "scenario/adventure_values.h"
#include "support/temp_game_folder.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

namespace {

class AdventureServicesTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        platform::InstallClock(&clock);
        GameProgress = {};
        GameState = {};
        Settings = {};
        IsRestoring = 0;
        CtrlSkip = 0;
        SystemMessages.Clear();
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        StartLabel.clear();
        slg = new TSLGMode(form.RootMode.get());
        InstallAdventureServices(*slg);
        services = static_cast<TAdventureServices*>(&slg->Services());
    }
    void TearDown() override {
        platform::InstallClock(nullptr);
        TempGameFolder::TearDown();
    }
    void Script(const std::string& text) { Write("text/mainscr.txt", text); }
    // Runs the adventure until the strategy mode is current again (its own Tick is not run).
    bool RunToHandBack() {
        for (int i = 0; i < 200; ++i) {
            if (form.CurrentMode == slg) return true;
            clock.Advance(20);
            form.DoFrame(nullptr, 0);
        }
        return false;
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    TModeForm form{window};
    TSLGMode* slg = nullptr;
    TAdventureServices* services = nullptr;
};

TEST_F(AdventureServicesTest, EachEventStartsOverTheStrategyScreenAndHandsBack) {
    Script("SYSTEMMESSAGE event\r\nRETURN2TITLE\r\n");
    services->CreateAdventure();
    TAdvMode* adv = services->Adventure();
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(form.CurrentMode, adv);
    EXPECT_EQ(adv->Parent, slg);
    ASSERT_TRUE(RunToHandBack());
    EXPECT_EQ(slg->Result, ResultAdvReturn);
    EXPECT_EQ(SystemMessages.Count(), 1);

    // The strategy mode's own picture, drawn when the event starts, is what the story shows.
    TABitmap red;
    red.SetSize(800, 600);
    red.Fill(200, 10, 10, 255);
    slg->NewSprite(&red, 0, 0, 0, 255, false, true);
    form.Compositor->BackBuffer.Fill(0, 0, 0, 255);
    services->CreateAdventure(); // once only
    services->ActivateAdventure();
    EXPECT_EQ(services->Adventure(), adv);
    EXPECT_EQ(form.CurrentMode, adv);
    EXPECT_EQ(slg->Result, -1);
    ASSERT_NE(adv->CaptureSprite, nullptr);
    EXPECT_EQ(adv->CaptureSprite->Image->GetColor(400, 300), red.GetColor(400, 300));
    EXPECT_EQ(adv->CaptureSprite->Image->GetColor(799, 599), red.GetColor(799, 599));
    ASSERT_TRUE(RunToHandBack());
    EXPECT_EQ(slg->Result, ResultAdvReturn);
    EXPECT_EQ(SystemMessages.Count(), 2); // the script ran again from its first statement
    slg->Sprites.clear();
}

TEST_F(AdventureServicesTest, AModeThatClosesItselfIsForgottenAndMadeAgainWhenNeeded) {
    for (const char* closing : {"EXITADV", "ENDING"}) {
        SCOPED_TRACE(closing);
        Script(std::string(closing) + "\r\n");
        services->CreateAdventure();
        ASSERT_TRUE(RunToHandBack());
        EXPECT_EQ(services->Adventure(), nullptr);
        EXPECT_EQ(slg->Result, ResultAdvReturn);
        EXPECT_TRUE(slg->OwnedModes().empty());
    }
    EXPECT_EQ(slg->GameEnded, 1);

    // A later event makes a fresh one; leaving the game then frees it once.
    Script("RETURN2TITLE\r\n");
    services->ActivateAdventure();
    ASSERT_NE(services->Adventure(), nullptr);
    EXPECT_EQ(form.CurrentMode, services->Adventure());
    ASSERT_TRUE(RunToHandBack());
    EXPECT_EQ(slg->OwnedModes().size(), 1u);
    slg->Free();
    EXPECT_EQ(form.CurrentMode, form.RootMode.get());
}

TEST_F(AdventureServicesTest, ALoadedGameReloadsTheScriptOrMakesTheModeAgain) {
    Script("SYSTEMMESSAGE old\r\nRETURN2TITLE\r\n");
    // The restore path: created and deactivated at once, the strategy mode current again.
    services->CreateAdventure();
    services->DeactivateAdventure();
    EXPECT_EQ(form.CurrentMode, slg);
    TAdvMode* adv = services->Adventure();
    ASSERT_NE(adv, nullptr);

    Script("  SYSTEMMESSAGE new\r\nRETURN2TITLE\r\n");
    services->ReloadScript();
    EXPECT_EQ(services->Adventure(), adv);
    ASSERT_EQ(adv->ScriptLines.Count(), 2);
    EXPECT_EQ(adv->ScriptLines[0], "SYSTEMMESSAGE new");
    EXPECT_EQ(form.CurrentMode, slg);

    // Without a mode (it closed itself) the load makes one and leaves the strategy mode current.
    Script("EXITADV\r\n");
    services->ActivateAdventure();
    ASSERT_TRUE(RunToHandBack());
    ASSERT_EQ(services->Adventure(), nullptr);
    services->ReloadScript();
    ASSERT_NE(services->Adventure(), nullptr);
    EXPECT_EQ(form.CurrentMode, slg);
}

} // namespace
