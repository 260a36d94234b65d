#include "engine/app_state.h"
#include "fake_screens.h"
#include "game_harness.h"
#include "title_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Strings = std::vector<std::string>;

struct RootFlow : ::testing::Test {
    FakeRootScreens fakes; // outlives the game, whose screens log into it
    GameHarness game{{}, fakes.Screens()};
    TMode& root = game.Root();
};

TEST_F(RootFlow, EveryStateAndResultOfTheTable) {
    struct Case {
        int32_t state, result, camp;
        int32_t next;
        const char* opened; // the screen the step creates, if any
    } cases[] = {
        {-1, ResultNewGame, -1, 4, nullptr},
        {-1, ResultLoadGame, -1, 5, nullptr},
        {-1, ResultQuit, -1, 8, nullptr},
        {-1, ResultGameEnded, -1, 3, nullptr},
        {-1, ResultClosed, -1, 3, nullptr},
        {-1, 7, -1, -1, nullptr},
        {-1, -1, -1, -1, nullptr},
        {1, -1, -1, 3, nullptr},
        {3, 5, -1, -1, "TitleMode"},
        {4, -1, -1, 9, "SelHeadTutor"},
        {5, -1, -1, -1, "SlgMode"},
        {9, -1, -1, 3, nullptr},
        {9, -1, 2, -1, "SlgMode"},
        {0, -1, -1, 0, nullptr},
        {2, -1, -1, 2, nullptr},
        {99, -1, -1, 99, nullptr},
        {12345, -1, -1, 12345, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " result " << c.result);
        game.form->FreeModeStack();
        fakes.log.clear();
        ScriptFileName.clear();
        root.State = c.state;
        root.Result = c.result;
        game.form->SelectedCamp = c.camp;
        game.form->RootFlowStep();
        EXPECT_EQ(root.State, c.next);
        if (c.opened) {
            ASSERT_EQ(fakes.log, Strings{std::string(c.opened) + " open"});
            EXPECT_EQ(root.Result, -1);
            EXPECT_EQ(root.SavedState, c.state == 4 ? 4 : 99);
        } else {
            EXPECT_TRUE(fakes.log.empty());
        }
        if (c.opened && std::string(c.opened) == "SlgMode") {
            EXPECT_EQ(ScriptFileName, "mainscr.txt");
            EXPECT_EQ(SerifFileName, "mainsrf.txt");
            EXPECT_EQ(game.form->SLGMode, fakes.strategy);
        }
    }
    EXPECT_FALSE(game.form->Loop().QuitRequested());
    root.State = 8;
    game.form->RootFlowStep();
    EXPECT_TRUE(game.form->Loop().QuitRequested());
}

TEST_F(RootFlow, StartsWithTheTitleOnTheSecondFrame) {
    EXPECT_EQ(root.State, 1);
    game.Frame();
    EXPECT_EQ(root.State, 3);
    EXPECT_EQ(game.Stack(), Strings{"Root"});
    game.Frame();
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));
    EXPECT_EQ(root.State, -1);
}

TEST_F(RootFlow, ARoundFromTitleThroughSelectionAndAGameBackToQuitting) {
    game.Frames(2);
    fakes.title->Close(ResultNewGame);
    game.Frames(2); // the title hands over 0 and frees itself; the root reads it in that frame
    EXPECT_EQ(root.State, 4);
    game.Frame();
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SelHeadTutor"}));

    game.form->SelectedCamp = -1; // cancelled: the title comes back
    fakes.selection->Close(0);
    game.Frames(3);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));

    fakes.title->Close(ResultNewGame);
    game.Frames(3);
    game.form->SelectedCamp = 2;
    fakes.selection->Close(0);
    game.Frames(2);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode"}));
    EXPECT_EQ(game.form->SLGMode, fakes.strategy);
    EXPECT_EQ(ScriptFileName, "mainscr.txt");

    fakes.strategy->Close(ResultGameEnded);
    game.Frames(3);
    EXPECT_EQ(game.form->SLGMode, nullptr);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));

    fakes.title->Close(ResultQuit);
    game.Frames(2);
    EXPECT_EQ(root.State, 8);
    game.Frame();
    EXPECT_TRUE(game.form->Loop().QuitRequested());
}

TEST_F(RootFlow, ALoadChosenOnTheTitleStartsAGameDirectly) {
    game.Frames(2);
    fakes.title->Close(ResultLoadGame);
    game.Frames(3);
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode"}));
}

TEST_F(RootFlow, TheFlowWaitsWhileAScreenIsOpen) {
    game.Frames(2);
    root.State = 1; // would step at once if the root were current
    game.Frames(3);
    EXPECT_EQ(root.State, 1);
}

TEST(StartUpFrames, UpToTheTitlesFirstFrameTheyFollowAtOnceAndThenKeepThePace) {
    GameHarness game;
    platform::EventLoop& loop = game.form->Loop();
    const int before = game.window.presentCount;
    struct Step {
        const char* mode;
        int32_t state;
        int presents;
    };
    // The clock stands still: the root's two steps show the black root, the title's build shows
    // nothing while its pictures load, then comes the title's first frame.
    const Step steps[] = {
        {"Root", 3, 1}, {"TitleMode", 1, 2}, {"TitleMode", 13, 2}, {"TitleMode", 3, 3}};
    for (const Step& step : steps) {
        ASSERT_EQ(loop.Iterate(), platform::EventLoop::Ran::Frame) << step.mode << step.state;
        EXPECT_EQ(game.Current()->ModeName, step.mode);
        EXPECT_EQ(game.Current()->State, step.state);
        EXPECT_EQ(game.window.presentCount - before, step.presents) << step.mode << step.state;
    }
    EXPECT_EQ(loop.Iterate(), platform::EventLoop::Ran::Nothing);
    game.clock.Advance(16);
    EXPECT_EQ(loop.Iterate(), platform::EventLoop::Ran::Nothing);
    game.clock.Advance(1);
    EXPECT_EQ(loop.Iterate(), platform::EventLoop::Ran::Frame);
}

TEST(StartUpFrames, AStartThatNeverShowsAScreenGetsThePaceAfterAFewFrames) {
    FakeRootScreens fakes;
    GameHarness game{{}, fakes.Screens()};
    game.form->Compositor->Enabled = 0; // nothing is ever shown
    int atOnce = 0;
    while (atOnce < 100 && game.form->Loop().Iterate() == platform::EventLoop::Ran::Frame)
        ++atOnce;
    EXPECT_GE(atOnce, 3);
    EXPECT_LE(atOnce, 8);
}

TEST(RootFlowDefaults, TheGameRunsUpToTheTitlePicture) {
    GameHarness game;
    game.MoveMouse(5, 5); // away from the buttons
    ASSERT_TRUE(ReachTitleMenu(game));
    EXPECT_EQ(game.Stack(), (Strings{"Root", "TitleMode"}));
    // The title picture from the archive, with the first menu button over it; the button's
    // cut corner shows the picture through its mask.
    const TABitmap& frame = game.BackBuffer();
    EXPECT_EQ(frame.Width(), 800);
    EXPECT_EQ(frame.Height(), 600);
    // Drawn by alpha at full opacity, a colour may come out one step darker.
    auto near = [&](int x, int y, TColor c) {
        const TColor f = frame.GetColor(x, y);
        return std::abs(ColorRed(f) - ColorRed(c)) <= 1 &&
               std::abs(ColorGreen(f) - ColorGreen(c)) <= 1 &&
               std::abs(ColorBlue(f) - ColorBlue(c)) <= 1;
    };
    EXPECT_NE(frame.GetColor(0, 0), clBlack);
    // The button's flat face, and the light edge of its bevel beside the cut corner.
    EXPECT_TRUE(near(612, 374, RGBColor(92, 100, 60)));
    EXPECT_FALSE(near(600, 354, RGBColor(134, 142, 102)));
    EXPECT_TRUE(near(610, 356, RGBColor(134, 142, 102)));
    EXPECT_GT(game.window.presentCount, 0);
}

} // namespace
