/*
 * Drives a title mode frame by frame under the fixture's form and root mode, checking its State,
 * the result it leaves in the root, the mode on top and the last sounds. TitleMenuShown picks the
 * path: 0 plays the logos and the opening before the menu, 1 goes to the menu at once. Child
 * screens come from the shared FrontEndScreens table, whose entries tests replace with modes that
 * report a fixed result.
 */
#include "engine/compositor.h"
#include "engine/mode_results.h"
#include "front_end_fixture.h"
#include "frontend/front_end_children.h"
#include "frontend/title_mode.h"
#include "platform/cp932.h"
#include "support/reporting_mode.h"

#include <utility>
#include <vector>

namespace {

using platform::operator""_sj;

struct Title : FrontEndTest {
    TTitleMode* title = nullptr;
    TFrontEndScreens savedScreens;
    void SetUp() override {
        FrontEndTest::SetUp();
        savedScreens = FrontEndScreens();
        // The opening story is the adventure mode's to test: here it hands back at once.
        FrontEndScreens().Adventure = [](TMode* owner) -> TMode* {
            return new TReportingMode(owner, "AdvMode", ResultAdvReturn);
        };
        form->TitleMenuShown = 0;
    }
    void TearDown() override {
        FrontEndScreens() = savedScreens;
        FrontEndTest::TearDown();
    }
    void Open() { title = new TTitleMode(&Root()); }
    // Frames of 10 ms until the title stands in the state (or gives up after a while).
    bool RunUntilState(int32_t state, int limit = 2000) {
        // The state is tested before the frame runs, so one already reached costs no time. The
        // default limit allows 2000 frames of 10 ms, 20 seconds on the test's clock.
        for (int i = 0; i < limit; ++i) {
            if (title->State == state && form->CurrentMode == title) return true;
            Frame(10);
        }
        return false;
    }
    void OpenMenu() {
        form->TitleMenuShown = 1;
        Open();
        // A failed ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_TRUE(RunUntilState(2));
    }
};

TEST_F(Title, FirstShowingRunsTheLogosTheOpeningAndThenTheMenu) {
    Open();
    // (state, time it was entered), one entry per change seen at a frame's end.
    std::vector<std::pair<int32_t, uint32_t>> seen;
    bool adventureSeen = false;
    // Frames here are 1 ms, which lets the holds below be measured exactly. The cap turns a stuck
    // sequence into a failure instead of a hang.
    for (int i = 0; i < 20000 && !(title->State == 2 && form->CurrentMode == title); ++i) {
        Frame();
        if (form->CurrentMode && form->CurrentMode->ModeName == "AdvMode") {
            adventureSeen = true;
            EXPECT_EQ(ScriptFileName, "opening.txt");
            EXPECT_EQ(SerifFileName, "srfオープニング.txt"_sj);
        }
        // Only a change is recorded, so an entry's duration is the next entry's time less its own.
        if (seen.empty() || seen.back().first != title->State)
            seen.emplace_back(title->State, clock.Now());
    }
    EXPECT_TRUE(adventureSeen);
    std::vector<int32_t> states;
    for (const auto& s : seen)
        states.push_back(s.first);
    // 13, 3, 11, 12 runs once for each of the two logos; -1 is the wait while the adventure is
    // open, and 4, 3, 2 bring up the menu.
    EXPECT_EQ(states, (std::vector<int32_t>{13, 3, 11, 12, 13, 3, 11, 12, 20, -1, 4, 3, 2}));
    // Fatal, because the lambda below reads entry i + 1.
    ASSERT_EQ(seen.size(), 13u);
    auto lasted = [&](size_t i) { return seen[i + 1].second - seen[i].second; };
    EXPECT_GE(lasted(1), 1000u);     // the logo fades in
    // The first 1 ms frame past 500 ends the hold, hence 501.
    EXPECT_EQ(lasted(2), 501u);      // held for more than 500 ms
    EXPECT_EQ(lasted(3), 26u * 51u); // 26 blends (opacity 0, 4, ..., 100) of more than 50 ms
    EXPECT_EQ(lasted(6), 501u);
    EXPECT_EQ(lasted(7), 26u * 51u);
    EXPECT_EQ(form->TitleMenuShown, 1);
    EXPECT_EQ(LastBGM(), 1);
    for (int i = 0; i < 500; ++i)
        Frame(); // the buttons fade in over 500 ms
    for (TButtonSprite* b : title->Buttons) {
        EXPECT_TRUE(b->Visible);
        EXPECT_EQ(b->Alpha, 255);
    }
}

TEST_F(Title, SecondShowingGoesStraightToTheMenu) {
    form->TitleMenuShown = 1;
    Open();
    Frames(2);
    EXPECT_EQ(title->State, 4); // the menu at once
    ASSERT_TRUE(RunUntilState(2));
    EXPECT_EQ(title->SeqIndex, 0);
    // The title picture: its dark name plate stands where the logo has none.
    const TColor c = title->PictureSprite->Image->GetColor(130, 100);
    EXPECT_LT(ColorRed(c) + ColorGreen(c) + ColorBlue(c), 150);
}

// Both ways of skipping go through the same round: ignored in the crossfade (12), taken in the
// hold (11), ignored in the menu (2).
TEST_F(Title, EscapeAndRightClickSkipOnlyDuringTheHoldsAndTheFadeIn) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key);
        form->FreeModeStack();
        // The round before reached the menu and left this at 1, which would pass over the logos.
        form->TitleMenuShown = 0;
        auto skip = [&] {
            uint16_t esc = 27;
            if (key)
                title->KeyDown(nullptr, esc, 0);
            else
                title->RightClick(nullptr);
        };
        Open();
        ASSERT_TRUE(RunUntilState(12));
        skip();
        EXPECT_EQ(title->State, 12); // a crossfade goes on
        // The first logo's hold is already over, so this is the second logo's: 12 leads through 13
        // and 3 to 11.
        ASSERT_TRUE(RunUntilState(11));
        skip();
        EXPECT_EQ(title->State, 4);
        ASSERT_TRUE(RunUntilState(2));
        skip();
        EXPECT_EQ(title->State, 2); // nor in the menu
        EXPECT_EQ(form->TitleMenuShown, 1);
    }
    uint16_t other = 13;
    form->FreeModeStack();
    form->TitleMenuShown = 0;
    Open();
    // Two frames bring the title into the fade-in, where a key other than Escape changes nothing.
    Frames(2);
    title->KeyDown(nullptr, other, 0);
    EXPECT_EQ(title->State, 3);
}

TEST_F(Title, TheButtonsEndTheTitleOrOpenItsChildren) {
    struct Case {
        int32_t tag;
        int32_t rootResult; // -1: none
        const char* child;
        bool sound;
    } cases[] = {
        {1, ResultNewGame, nullptr, true}, {5, ResultQuit, nullptr, false},
        {2, -1, "SaveLoadMode", true},     {3, -1, "gALLERYMode", true},
        {4, -1, "ConfigMode", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        form->FreeModeStack();
        OpenMenu();
        // Known values are planted before the click: sound 0 shows whether 102 was played, and the
        // nonzero flags show whether the click cleared them.
        form->Sound->PlaySE(0, false);
        IsRestoring = 3;
        SaveScreenIsSave = 1;
        Root().Result = -1;
        // Tags count from 1 and the array from 0, so tag 5 is Buttons[4].
        title->Buttons[static_cast<size_t>(c.tag - 1)]->Click();
        EXPECT_EQ(LastSE(), c.sound ? 102 : 0);
        if (c.child) {
            ASSERT_NE(form->CurrentMode, title);
            EXPECT_EQ(form->CurrentMode->ModeName, c.child);
            EXPECT_EQ(form->CurrentMode->DrawParent, 1);
            EXPECT_EQ(title->State, -1);
            if (c.tag == 2) {
                EXPECT_EQ(SaveScreenIsSave, 0);
            }
        } else {
            EXPECT_EQ(Root().Result, c.rootResult);
            EXPECT_EQ(IsRestoring, 0);
            EXPECT_EQ(title->State, 99);
            // The click only sets state 99; the title gives way to the root in the next frame.
            Frame();
            EXPECT_EQ(form->CurrentMode, &Root());
            EXPECT_EQ(LastBGM(), 0); // the title's music stops with it
        }
    }
}

// No child is opened: the waiting state -1 and a child's result are written straight into the
// title, and one frame takes them up. A chosen load closes the title only with a restore pending;
// a result of -1 keeps it waiting.
TEST_F(Title, AChildsResultLeadsBackToTheMenuOrIntoALoadedGame) {
    struct Case {
        int32_t result, restoring;
        int32_t next, rootResult;
    } cases[] = {
        {ResultAdvReturn, 0, 4, -1},
        {ResultAdvReturn + 0x12, 0, 4, -1},
        {ResultGameEnded, 0, 4, -1},
        {ResultLoadChosen, 0, 2, -1},
        {ResultLoadChosen, 2, 99, ResultLoadGame},
        {ResultClosed, 0, 2, -1},
        {-1, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        form->FreeModeStack();
        OpenMenu();
        // Music 0 first, so that the menu's music 1 after a closed child proves it was started
        // again.
        form->Sound->PlayBGM(0);
        Root().Result = -1;
        IsRestoring = c.restoring;
        title->State = -1;
        title->Result = c.result;
        Frame();
        EXPECT_EQ(title->State, c.next);
        EXPECT_EQ(Root().Result, c.rootResult);
        if (c.result == ResultClosed) {
            EXPECT_EQ(LastBGM(), 1);
        }
    }
}

TEST_F(Title, ALoadChosenWithARestorePendingClosesTheTitleWithALoadedGame) {
    FrontEndScreens().SaveLoad = [](TMode* owner) -> TMode* {
        // Set as the screen is made, so the restore is already pending when its result reaches the
        // title.
        IsRestoring = 1;
        return new TReportingMode(owner, "SaveLoadMode", ResultLoadChosen);
    };
    OpenMenu();
    title->Buttons[1]->Click();
    Frames(4);
    EXPECT_EQ(Root().Result, ResultLoadGame);
    EXPECT_EQ(form->CurrentMode, &Root());
}

TEST_F(Title, TheMenuWritesTheVersionAndPutsThePointerOnTheFirstButton) {
    OpenMenu();
    TButtonSprite& first = *title->Buttons[0];
    EXPECT_EQ(first.X, 600);
    EXPECT_EQ(first.Y, 354);
    EXPECT_EQ(window.cursorPos.x, 600 + first.Image->Width() / 2);
    EXPECT_EQ(window.cursorPos.y, 354 + first.Image->Height() - window.CaptionHeight());
    // ... which is on the first button, not below it on the second.
    EXPECT_LT(window.cursorPos.y, first.Y + first.Image->Height());
    // "ver 1.05" in black at (2, 588) over the title's green hills.
    const TABitmap& picture = *title->PictureSprite->Image;
    int dark = 0;
    for (int y = 588; y < 598; ++y)
        for (int x = 2; x < 40; ++x) {
            const TColor c = picture.GetColor(x, y);
            if (ColorRed(c) + ColorGreen(c) + ColorBlue(c) < 60) ++dark;
        }
    // The box holds 38 by 10 pixels, and more than 10 nearly black ones count as lettering.
    EXPECT_GT(dark, 10);
    EXPECT_EQ(title->Buttons[0]->DisabledImage, nullptr);
    EXPECT_NE(title->Buttons[1]->DisabledImage, nullptr);
    EXPECT_EQ(title->Buttons[4]->DisabledImage, nullptr);
}

} // namespace
