#include "engine/app_state.h"
#include "engine/message_text.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The adventure mode over a plain parent, on a headless form with a stepped clock.
class AdvModeTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        platform::InstallClock(&clock);
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        parent = new TMode(form.RootMode.get());
        parent->ModeName = "Parent";
    }
    void TearDown() override {
        platform::InstallClock(nullptr);
        TempGameFolder::TearDown();
    }

    void Script(const std::string& name, const std::string& text) { Write("text/" + name, text); }
    TAdvMode* Start() {
        adv = new TAdvMode(parent);
        return adv;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            form.DoFrame(nullptr, 0);
    }
    // Runs frames until the condition holds; false when it never did within the frames.
    template <typename Condition> bool RunUntil(Condition done, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            form.DoFrame(nullptr, 0);
        return done();
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : SystemMessages.Strings)
            all += (all.empty() ? "" : ",") + m;
        return all;
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    TModeForm form{window};
    TMode* parent = nullptr;
    TAdvMode* adv = nullptr;
};

// A save is made while the strategy mode has the game: the IF blocks it keeps are the story's
// as it handed back, so that a restore branches as the game did.
TEST_F(AdvModeTest, HandingBackKeepsTheIfBlocksForTheNextSave) {
    Script("mainscr.txt", "SYSTEMMESSAGE a\r\nIF (#1=1)\r\nTHEN\r\nSYSTEMMESSAGE yes\r\n"
                          "ELSE\r\nSYSTEMMESSAGE no\r\nENDIF\r\nRETURN2TITLE\r\n");
    SavedIfResults = {};
    SavedIfLinks = {};
    GameProgress = {};
    ASSERT_TRUE(GameProgress.Set(1, 1));
    Start();
    ASSERT_TRUE(RunUntil([&] { return adv->State == TAdvMode::kHandBack; }));
    Frames(1);
    EXPECT_EQ(Messages(), "a,yes");
    EXPECT_EQ(SavedIfResults[1], 1);
    EXPECT_EQ(SavedIfLinks[2], 1); // THEN and ELSE belong to the IF
    EXPECT_EQ(SavedIfLinks[4], 1);
    GameProgress = {};
    SavedIfResults = {};
    SavedIfLinks = {};
}

TEST_F(AdvModeTest, RunsTheScriptAndHandsBackToTheParent) {
    Script("mainscr.txt", "SYSTEMMESSAGE one\r\nRETURN2TITLE\r\nSYSTEMMESSAGE never\r\n");
    Start();
    EXPECT_EQ(form.CurrentMode, adv);
    EXPECT_EQ(adv->Script.RunMode, 0);
    ASSERT_TRUE(RunUntil([&] { return adv->State == TAdvMode::kHandBack; }));
    EXPECT_EQ(Messages(), "one");
    Frames(1);
    EXPECT_EQ(parent->Result, ResultAdvReturn);
    EXPECT_EQ(form.CurrentMode, parent);
    EXPECT_EQ(adv->State, TAdvMode::kReactivated);
    EXPECT_NE(log_.find("ADV Stay"), std::string::npos);

    // The next activation runs the script from the top again.
    SystemMessages.Clear();
    adv->Activate();
    EXPECT_NE(log_.find("gmADVRestart"), std::string::npos);
    EXPECT_EQ(form.CurrentMode, adv);
    EXPECT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "one");
}

TEST_F(AdvModeTest, ARestoreRebuildsTheSavedStoryAndOnlyItsHandBackRunsOnce) {
    Script("mainscr.txt", "SYSTEMMESSAGE main\r\nRETURN2TITLE\r\n");
    Script("event.txt", "SYSTEMMESSAGE event\r\nRETURN2TITLE\r\nSYSTEMMESSAGE after\r\n");
    Write("text/other.txt", "7\tstd\tvoice\tx\tline\r\n");
    // Made before the save is read, from whatever the records held then.
    GameState = {};
    IsRestoring = 1;
    Start();
    adv->Deactivate();
    // The save read: an added file, another dialogue list, the hand-back in the added file.
    GameState.AddedScripts[0].Set("event.txt");
    GameState.SerifFile.Set("other.txt");
    GameState.ScriptPC = 3;
    adv->RebuildForRestore();
    EXPECT_EQ(adv->ScriptLines.Count(), 5);
    EXPECT_EQ(adv->SerifLines.Count(), 1);
    EXPECT_EQ(adv->SerifIds[0], 7);
    EXPECT_EQ(IsRestoring, 1);

    // The next activation runs the saved hand-back alone and ends the restore.
    adv->Activate();
    ASSERT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(IsRestoring, 0);
    EXPECT_EQ(parent->Result, ResultAdvReturn);
    // And the one after starts normally.
    adv->Activate();
    ASSERT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "main");
}

// A save whose dialogue file is gone restores an empty dialogue list, not the main one, both
// when the mode is made from the records and when it is rebuilt after the save is read.
TEST_F(AdvModeTest, ARestoreWhoseDialogueFileIsMissingHasNoDialogue) {
    Script("mainscr.txt", "RETURN2TITLE\r\n");
    Write("text/mainsrf.txt", "7\tstd\tvoice\tx\tline\r\n8\tstd\tvoice\tx\tnext\r\n");
    for (const bool rebuilt : {false, true}) {
        GameState = {};
        if (!rebuilt) GameState.SerifFile.Set("absent.txt");
        IsRestoring = 1;
        TAdvMode* made = Start();
        if (rebuilt) {
            EXPECT_EQ(made->SerifLines.Count(), 2);
            GameState.SerifFile.Set("absent.txt");
            made->RebuildForRestore();
        }
        EXPECT_EQ(made->SerifLines.Count(), 0) << rebuilt;
        EXPECT_EQ(made->SerifIds[0], 0) << rebuilt;
        EXPECT_EQ(made->SerifIds[1], 0) << rebuilt;
        made->Free();
        Frames(1);
    }
    IsRestoring = 0;
}

TEST_F(AdvModeTest, AScriptRunsOnPastItsEndUntilAWholePassFromTheTopDoesNothing) {
    // END twice on purpose: each pass leaves a mark that the next one branches on.
    Script("mainscr.txt", "IF (#20=0)\r\nTHEN\r\nSET #20 = 1\r\nSYSTEMMESSAGE first\r\nEND\r\n"
                          "ENDIF\r\nIF (#20=1)\r\nTHEN\r\nSET #20 = 2\r\nEND\r\nENDIF\r\n"
                          "SYSTEMMESSAGE third\r\nRETURN2TITLE\r\n");
    GameProgress[20] = 0;
    Start();
    ASSERT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "first,third");
    EXPECT_EQ(log_.find("never hands back"), std::string::npos);
    EXPECT_EQ(GameState.ScriptPC, 13); // after the hand-back

    // A script whose every command runs again on each pass runs on as long as it is left.
    Script("mainscr.txt", "SYSTEMMESSAGE a\r\nWAIT -1\r\n");
    SystemMessages.Clear();
    Start();
    Frames(30);
    EXPECT_EQ(form.CurrentMode, adv);
    EXPECT_GT(SystemMessages.Count(), 3);

    // One that can never hand back: its hand-back stands behind a test that never holds, so a
    // whole pass runs no command; the story hands back at the top of the script.
    Script("mainscr.txt", "IF (#21=1)\r\nTHEN\r\nRETURN2TITLE\r\nENDIF\r\n");
    GameProgress[21] = 0;
    Start();
    ASSERT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_NE(log_.find("never hands back"), std::string::npos);
    EXPECT_EQ(GameState.ScriptPC, 0);
    EXPECT_EQ(parent->Result, ResultAdvReturn);
}

TEST_F(AdvModeTest, WaitEndsOnlyAfterMoreThanItsMilliseconds) {
    Script("mainscr.txt", "WAIT 500\r\nSYSTEMMESSAGE done\r\nEXITADV\r\n");
    Start();
    Frames(3); // the wait starts
    clock.Advance(500);
    Frames(3);
    EXPECT_EQ(Messages(), "");
    clock.Advance(1);
    EXPECT_TRUE(RunUntil([&] { return Messages() == "done"; }, 3));
}

TEST_F(AdvModeTest, EscCutsAPendingCommandShortOnlyWhileTheWindowShows) {
    Script("mainscr.txt", "WAIT 100000\r\nSYSTEMMESSAGE done\r\nEXITADV\r\n");
    Start();
    Frames(3);
    uint16_t esc = 27;
    adv->KeyDown(nullptr, esc, 0); // the window is still hidden
    Frames(2);
    EXPECT_EQ(Messages(), "");
    adv->ShowMessageWindow(true);
    adv->KeyDown(nullptr, esc, 0);
    EXPECT_TRUE(RunUntil([&] { return Messages() == "done"; }, 3));
}

TEST_F(AdvModeTest, HidingTheWindowHoldsTheScriptUntilAClick) {
    Script("mainscr.txt", "WAIT -1\r\nSYSTEMMESSAGE done\r\nEXITADV\r\n");
    Start();
    Frames(3);
    adv->HideButtonClick();
    EXPECT_EQ(adv->State, TAdvMode::kWindowHidden);
    EXPECT_FALSE(adv->SceneSprite(TAdvMode::kWindow)->Visible);
    Frames(5);
    EXPECT_EQ(Messages(), "");

    uint16_t space = 32;
    adv->KeyDown(nullptr, space, 0); // shows the window but keeps the script held
    EXPECT_EQ(adv->State, TAdvMode::kWindowHidden);
    EXPECT_EQ(ClickCount, 0);
    adv->BackgroundClick();
    EXPECT_EQ(adv->State, TAdvMode::kRunning);
    EXPECT_TRUE(RunUntil([&] { return Messages() == "done"; }, 3));
}

TEST_F(AdvModeTest, ClicksAndCtrlDriveTheSkipAndClickCount) {
    Script("mainscr.txt", "WAIT 100000\r\n");
    Start();
    Frames(3);
    uint16_t ctrl = 17, space = 32;
    adv->KeyDown(nullptr, ctrl, platform::kShiftCtrl);
    EXPECT_EQ(CtrlSkip, 1);
    adv->KeyUp(nullptr, ctrl, 0);
    EXPECT_EQ(CtrlSkip, 0);
    adv->SkipButtonClick();
    EXPECT_EQ(CtrlSkip, 1);
    adv->KeyDown(nullptr, space, 0);
    EXPECT_EQ(CtrlSkip, 0);
    EXPECT_EQ(ClickCount, 1);
    adv->Click(nullptr); // no sprite that advances messages
    EXPECT_EQ(ClickCount, 1);
}

// Skip mode belongs to the story it was set in: the next one, in a new adventure mode or the
// resident one activated again, waits for the player's clicks.
TEST_F(AdvModeTest, EveryStoryStartsWithSkipModeOff) {
    Write("text/mainsrf.txt", "1\t\t\t\tpage\r\n");
    const std::string story = "EV:\r\nDISPLAYMSGG 1\r\nSYSTEMMESSAGE read\r\n";
    Script("opening.txt", story + "EXITADV\r\n");
    Script("replay.txt", story + "GALLERYEND EV\r\n");
    Script("mainscr.txt", story + "RETURN2TITLE\r\n");
    StartLabel = "EV";
    struct Case {
        const char* name;
        const char* first;
        const char* next;
        bool activatedAgain;
    };
    const Case cases[] = {
        {"a new game after the opening", "opening.txt", "mainscr.txt", false},
        {"a replay after another", "replay.txt", "replay.txt", false},
        {"the war's next event", "mainscr.txt", "mainscr.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.FreeModeStack();
        parent = new TMode(form.RootMode.get());
        SystemMessages.Clear();
        CtrlSkip = 0;
        ScriptFileName = c.first;
        Start();
        Frames(3);
        adv->SkipButtonClick();
        ASSERT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }, 50));
        EXPECT_EQ(Messages(), "read"); // skipped through without a click

        SystemMessages.Clear();
        if (c.activatedAgain) {
            adv->Activate();
        } else {
            ScriptFileName = c.next;
            Start();
        }
        Frames(30);
        EXPECT_EQ(Messages(), "") << "the page went by unread";
        EXPECT_EQ(CtrlSkip, 0);
        for (int i = 0; i < 10 && Messages().empty(); ++i) {
            adv->BackgroundClick();
            Frames(1);
        }
        EXPECT_EQ(Messages(), "read");
    }
}

TEST_F(AdvModeTest, OpeningDisablesBacklogAndSettingsAndARightClickOnTheHiddenWindowLeaves) {
    ScriptFileName = "opening.txt";
    Script("opening.txt", "WAIT 100000\r\n");
    Start();
    EXPECT_EQ(adv->Script.RunMode, 3);
    Frames(3);
    EXPECT_FALSE(static_cast<TButtonSprite*>(adv->SceneSprite(TAdvMode::kBacklogButton))->Enabled);
    EXPECT_FALSE(static_cast<TButtonSprite*>(adv->SceneSprite(TAdvMode::kConfigButton))->Enabled);
    EXPECT_TRUE(static_cast<TButtonSprite*>(adv->SceneSprite(TAdvMode::kSkipButton))->Enabled);
    adv->HideButtonClick();
    adv->BackgroundAction();
    EXPECT_EQ(adv->State, TAdvMode::kClosing);
    Frames(1);
    EXPECT_EQ(form.CurrentMode, parent);
}

TEST_F(AdvModeTest, MissingFilesAndUnknownCommandsDoNotStopTheGame) {
    Script("mainscr.txt", "NOSUCHCOMMAND 1\r\nPLAYSE x\r\nSYSTEMMESSAGE done\r\nRETURN2TITLE\r\n");
    SerifFileName = "absent.txt";
    Start();
    EXPECT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "done");

    // A script that is missing or holds nothing to run ends the story instead of spinning; a
    // replay's script (any other name) without its label closes at once.
    struct Case {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {{"mainscr.txt", nullptr, "never hands back"},
                 {"mainscr.txt", "\x81\x9F\x01 \r\n\r\n:\r\n", "never hands back"},
                 {"absent.txt", nullptr, "no label"}};
    for (const Case& c : cases) {
        ScriptFileName = c.name;
        if (c.text)
            Script(c.name, c.text);
        else
            std::filesystem::remove(root_ / "text" / c.name);
        log_.clear();
        new TAdvMode(parent);
        EXPECT_TRUE(RunUntil([&] { return form.CurrentMode == parent; })) << c.name;
        EXPECT_NE(log_.find(c.says), std::string::npos) << c.name;
    }
}

TEST_F(AdvModeTest, ReplayStartsAtTheLabelAndGalleryEndCloses) {
    ScriptFileName = "replay.txt";
    StartLabel = "EVENT01";
    Script("replay.txt",
           "SYSTEMMESSAGE before\r\nEVENT01:\r\nSYSTEMMESSAGE after\r\nGALLERYEND EV01\r\n");
    Start();
    EXPECT_EQ(adv->Script.RunMode, 1);
    EXPECT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "after");
}

// An earlier game left the script further on; a replay whose label is gone runs none of it.
TEST_F(AdvModeTest, AReplayWithoutItsLabelClosesBeforeRunningAStatement) {
    ScriptFileName = "replay.txt";
    StartLabel = "EVENT09";
    Script("replay.txt", "EVENT01:\r\nSYSTEMMESSAGE first\r\nSYSTEMMESSAGE second\r\n"
                         "SETCAMPPARA x MONEY 1\r\nGALLERYEND EV01\r\n");
    GameState.ScriptPC = 2;
    Start();
    EXPECT_EQ(GameState.ScriptPC, 0);
    EXPECT_TRUE(RunUntil([&] { return form.CurrentMode == parent; }));
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(parent->Result, ResultAdvReturn);
    EXPECT_NE(log_.find("ADV: no label EVENT09"), std::string::npos);
}

// The settings button opens the screen the shell installs, and only while the script runs; with
// none installed it shows disabled rather than doing nothing.
TEST_F(AdvModeTest, TheSettingsButtonOpensTheInstalledScreen) {
    Script("mainscr.txt", "WAIT 100000\r\n");
    struct Case {
        bool installed;
        int32_t state;
        bool opens;
    };
    for (const Case& c :
         {Case{true, TAdvMode::kRunning, true}, Case{true, TAdvMode::kWindowHidden, false},
          Case{false, TAdvMode::kRunning, false}}) {
        int opened = 0;
        TAdvMode::CreateConfigMode = nullptr;
        if (c.installed)
            TAdvMode::CreateConfigMode = [&opened](TMode* owner) {
                ++opened;
                owner->Result = 21; // the settings screen closed
            };
        Start();
        Frames(3);
        auto* button = static_cast<TButtonSprite*>(adv->SceneSprite(TAdvMode::kConfigButton));
        EXPECT_EQ(bool(button->Enabled), c.installed);
        adv->State = c.state;
        adv->ConfigButtonClick();
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(adv->State, -1);
            Frames(1);
            EXPECT_EQ(adv->State, TAdvMode::kRunning) << "the script goes on after the screen";
        }
        adv->Free();
    }
    TAdvMode::CreateConfigMode = nullptr;
}

} // namespace

namespace {

// A right click on the scene resumes only the hidden window and closes the backlog view while
// the script runs; in the hand-back and after an activation it must not start the script where
// the last event left it. The backlog button asks for the view only while the script runs.
TEST_F(AdvModeTest, ARightClickResumesOnlyTheHiddenWindow) {
    Script("mainscr.txt", "SYSTEMMESSAGE a\r\nWAIT 100000\r\nRETURN2TITLE\r\n"
                          "SYSTEMMESSAGE after\r\nRETURN2TITLE\r\n");
    struct Case {
        int32_t state;
        int32_t stateAfter;
        bool windowShown;
    };
    for (const Case& c : {Case{TAdvMode::kRunning, TAdvMode::kRunning, false},
                          Case{TAdvMode::kWindowHidden, TAdvMode::kRunning, true},
                          Case{TAdvMode::kHandBack, TAdvMode::kHandBack, false},
                          Case{TAdvMode::kReactivated, TAdvMode::kReactivated, false}}) {
        SCOPED_TRACE(c.state);
        SystemMessages.Clear();
        Start();
        Frames(4); // the wait runs
        TXcriptOperation* wait = adv->Script.Pending;
        ASSERT_TRUE(wait && wait->IsPending());
        ASSERT_EQ(wait->Fields[0], "WAIT");
        if (c.state == TAdvMode::kRunning) BacklogActive = true;
        if (c.state == TAdvMode::kWindowHidden) adv->HideButtonClick();
        if (c.state == TAdvMode::kHandBack || c.state == TAdvMode::kReactivated) {
            wait->Done();
            ASSERT_TRUE(RunUntil([&] { return adv->State == TAdvMode::kHandBack; }));
        }
        if (c.state == TAdvMode::kReactivated) {
            Frames(1);
            ASSERT_EQ(form.CurrentMode, parent);
            adv->Activate();
        }
        ASSERT_EQ(adv->State, c.state);
        adv->BacklogPos = 1; // an earlier page to go back to
        adv->BacklogButtonClick();
        EXPECT_EQ(adv->BacklogRequest, c.state == TAdvMode::kRunning ? 1 : 0);
        adv->BacklogRequest = 0;
        adv->BackgroundAction();
        EXPECT_EQ(adv->State, c.stateAfter);
        EXPECT_EQ(adv->SceneSprite(TAdvMode::kWindow)->Visible, c.windowShown);
        if (c.state == TAdvMode::kRunning) {
            EXPECT_FALSE(BacklogActive);
            EXPECT_EQ(wait->Phase, 999) << "the message under the backlog view finishes";
        }
        if (c.state == TAdvMode::kHandBack) {
            Frames(1);
            EXPECT_EQ(form.CurrentMode, parent) << "the hand-back goes on";
            EXPECT_EQ(parent->Result, ResultAdvReturn);
        }
        if (c.state == TAdvMode::kReactivated) {
            Frames(3);
            EXPECT_EQ(Messages(), "a,a") << "the next event runs from the top";
        }
        EXPECT_EQ(Messages().find("after"), std::string::npos);
        BacklogActive = false;
        adv->Free();
    }
}

} // namespace

namespace {

// A voice line switches the voice channel off and lets the story go on, the window hidden or not.
TEST_F(AdvModeTest, PlayVoiceFinishesInItsFirstCall) {
    Script("mainscr.txt", "PLAYVOICE v01 TRUE\r\nSYSTEMMESSAGE done\r\nEXITADV\r\n");
    Start();
    Frames(2); // scene and script load
    ASSERT_FALSE(adv->SceneSprite(TAdvMode::kWindow)->Visible);
    EXPECT_TRUE(RunUntil([&] { return Messages() == "done"; }, 3));
}

} // namespace
