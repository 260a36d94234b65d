/*
 * Dialogue pages are typed, clicked through, skipped and read back from the backlog, with scripts
 * and dialogue lists written to a temporary game folder. A test hands both texts to the fixture's
 * start method, which builds an adventure mode over a parent mode, and then steps the form frame
 * by frame. The manual clock is never advanced here, so typing speed and waits are measured in
 * frames. Clicks and the skip flag are set between frames and are judged by what the following
 * frames do.
 */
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
#include "scenario/message_commands.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class MessageCommandTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        platform::InstallClock(&clock);
        Settings.TextAnimation() = 1;
        Settings.TextSpeed() = 2;
        // These names must match the two files that Start writes under text/.
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        parent = new TMode(form.RootMode.get());
    }
    void TearDown() override {
        // The installed clock is a member of this fixture, so it is taken out before the fixture
        // goes away.
        platform::InstallClock(nullptr);
        TempGameFolder::TearDown();
    }
    void Start(const std::string& script, const std::string& serif) {
        // Both files have to exist before the frames below load them.
        Write("text/mainscr.txt", script);
        Write("text/mainsrf.txt", serif);
        adv = new TAdvMode(parent);
        Frames(2); // scene and script load
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            form.DoFrame(nullptr, 0);
    }
    // Scripts place SYSTEMMESSAGE behind the message under test, so a first system message means
    // that the script got past it. Leftover messages would make this true too early.
    bool Finished() const { return SystemMessages.Count() > 0; }

    platform::ManualClock clock;
    // Declared before the form, whose initializer takes the window.
    platform::HeadlessWindow window;
    TModeForm form{window};
    TMode* parent = nullptr;
    TAdvMode* adv = nullptr;
};

TEST(SerifLine, SplitsFiveFieldsAndKeepsTabsOfTheText) {
    // The first four tabs separate the fields; the fifth belongs to the text and stays in Rest.
    const SerifLineFields f = SplitSerifLine("12\t*1:1003\tv01\t@SS_ev01\tHello\tthere");
    EXPECT_EQ(f.Id, 12);
    EXPECT_EQ(f.Picture, "*1:1003");
    EXPECT_EQ(f.Voice, "v01");
    EXPECT_EQ(f.Extra, "@SS_ev01");
    EXPECT_EQ(f.Rest, "Hello\tthere");
    // An id that is not a number reads as 0, and fields the line does not have come out empty.
    const SerifLineFields shortLine = SplitSerifLine("x\tonly");
    EXPECT_EQ(shortLine.Id, 0);
    EXPECT_EQ(shortLine.Picture, "only");
    EXPECT_EQ(shortLine.Rest, "");
}

TEST_F(MessageCommandTest, SamePageIdsShowOnePageAfterAnotherEachWaitingForAClick) {
    Start("DISPLAYMSGG 5\r\nSYSTEMMESSAGE done\r\nWAIT 100000\r\n",
          "4\t\t\t\tother\r\n5\t\t\t\tone\r\n5\t\t\t\ttwo\r\n5\t\t\t\tthree\r\n6\t\t\t\tnext\r\n");
    for (int page = 0; page < 3; ++page) {
        Frames(4);
        EXPECT_FALSE(Finished()) << "page " << page;
        // Id 5 stands on rows 1 to 3 of the list, counted from 0, so the row goes 1, 2, 3 while
        // the command stays the same.
        EXPECT_EQ(GameState.SerifLine, 1 + page);
        EXPECT_EQ(adv->BacklogTexts.size(), static_cast<std::size_t>(page + 1));
        adv->BackgroundClick();
    }
    Frames(3);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(adv->BacklogTexts.back(), "5\t\t\t\tthree");
    // The position equals the number of entries, one past the newest page, when no earlier page is
    // being viewed.
    EXPECT_EQ(adv->BacklogPos, 3);
}

TEST_F(MessageCommandTest, TypesOneTokenEverySixthFrameAtSpeedZeroAndAClickDrawsTheRest) {
    Settings.TextSpeed() = 0;
    Start("DISPLAYMSGG 1\r\nSYSTEMMESSAGE done\r\n", "1\t\t\t\tabcdef\r\n");
    Frames(1); // the page starts
    EXPECT_EQ(MessageCursor, 0);
    // The sixth frame after the page starts types the first token: five frames leave the cursor at
    // 0, one more moves it to 1, and another six to 2.
    Frames(5);
    EXPECT_EQ(MessageCursor, 0);
    Frames(1);
    EXPECT_EQ(MessageCursor, 1);
    Frames(6);
    EXPECT_EQ(MessageCursor, 2);
    adv->BackgroundClick();
    // At the normal pace six frames would add one token and reach 3; after the click they reach 6,
    // the full length of the text.
    Frames(6);
    EXPECT_EQ(MessageCursor, 6);
    EXPECT_EQ(adv->BacklogTexts.size(), 1u);
}

TEST_F(MessageCommandTest, ADamagedTextSpeedTypesAsTheNearestValidSpeed) {
    // Below 0 types as 0 (a token every sixth frame), above 10 as 10 (a token every frame).
    struct Case {
        int32_t stored;
        int frames;
        int32_t cursor;
    } cases[] = {{-1000000000, 7, 1}, {-2147483647 - 1, 13, 2}, {2147483647, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Freeing the stack takes the previous parent with it, so a new one is made before Start
        // uses it.
        form.FreeModeStack();
        parent = new TMode(form.RootMode.get());
        Settings.TextSpeed() = c.stored;
        Start("DISPLAYMSGG 1\r\nSYSTEMMESSAGE done\r\n", "1\t\t\t\tabcdef\r\n");
        Frames(c.frames);
        EXPECT_EQ(MessageCursor, c.cursor);
    }
}

TEST_F(MessageCommandTest, SkipRunsThroughPagesAndTheBacklogKeepsTheNewest251) {
    std::string serif;
    for (int i = 0; i < 300; ++i)
        serif += "7\t\t\t\tpage" + std::to_string(i) + "\r\n";
    Start("DISPLAYMSGG 7\r\nSYSTEMMESSAGE done\r\n", serif);
    CtrlSkip = 1;
    for (int i = 0; i < 2000 && !Finished(); ++i)
        Frames(1);
    ASSERT_TRUE(Finished());
    ASSERT_EQ(adv->BacklogTexts.size(), 251u);
    // Of 300 pages the oldest 300 - 251 = 49 are dropped, page0 to page48, which leaves page49 in
    // front.
    EXPECT_EQ(adv->BacklogTexts.front(), "7\t\t\t\tpage49");
    EXPECT_EQ(adv->BacklogTexts.back(), "7\t\t\t\tpage299");
    EXPECT_EQ(adv->BacklogPos, 251);
}

TEST_F(MessageCommandTest, BacklogViewShowsTheEarlierPageAndClickingThroughEndsTheMessage) {
    Start("DISPLAYMSGG 1\r\nDISPLAYMSGG 2\r\nSYSTEMMESSAGE done\r\n",
          "1\t\t\t\tfirst\r\n2\t\t\t\tsecond\r\n");
    Frames(4);
    adv->BackgroundClick();
    Frames(4); // the second page waits
    ASSERT_EQ(adv->BacklogTexts.size(), 2u);
    adv->BacklogButtonClick(); // back to the first page
    EXPECT_EQ(adv->BacklogPos, 0);
    Frames(2);
    EXPECT_TRUE(BacklogActive);
    adv->BackgroundClick(); // forward to the live page
    Frames(3);
    EXPECT_TRUE(BacklogActive);
    EXPECT_EQ(adv->BacklogPos, 1);
    adv->BackgroundClick(); // past the end of the backlog: the view closes
    Frames(3);
    EXPECT_FALSE(BacklogActive);
    // The click that closes the view also ends the waiting message; no further click is needed to
    // reach SYSTEMMESSAGE.
    EXPECT_TRUE(Finished());
}

TEST_F(MessageCommandTest, StandingPictureChangesByCharacter) {
    struct Case {
        int32_t before;
        const char* field;
        int32_t phase;
    };
    const Case cases[] = {
        {65535, "1:1001", 1002}, // an empty slot fades in
        {1001, "1:1001", 1},     // the same picture: nothing changes
        {1001, "*1:1003", 1006}, // the same character: replaced at once
        {1001, "1:2001", 1000},  // another character: fade out first
        {1001, "", 1},           // no picture field
    };
    for (const auto& c : cases) {
        Start("DISPLAYMSGG 1\r\n", std::string("1\t") + c.field + "\t\t\ttext\r\n");
        // The slot is set after loading and before the frame that runs the command, so the command
        // meets exactly this picture.
        AdvScreenState.Standing[0] = c.before;
        Frames(1);
        EXPECT_EQ(adv->Script.FindOperation("DISPLAYMSGG")->Phase, c.phase) << c.field;
        if (*c.field) {
            // The number follows an optional star and the two characters "1:", so "*1:1003" is
            // read from offset 3. The slot already holds the new number even while the old picture
            // has yet to fade out.
            EXPECT_EQ(AdvScreenState.Standing[0], std::atoi(c.field + (c.field[0] == '*') + 2));
        }
        adv->Free();
    }
}

TEST_F(MessageCommandTest, MissingEntriesAndScriptMessages) {
    Start("DISPLAYMSGG 42\r\nDISPLAYMSG hello\r\nSYSTEMMESSAGE done\r\n", "1\t\t\t\tonly\r\n");
    Frames(3);
    // Entry 42 is not in the list: the command is named in the log and the script moves on to the
    // next message.
    EXPECT_NE(log_.find("DISPLAYMSGG"), std::string::npos);
    EXPECT_FALSE(Finished()); // the script message waits for a click
    CtrlSkip = 1;
    Frames(3);
    EXPECT_FALSE(Finished()); // skip does not end it
    adv->BackgroundClick();
    Frames(3);
    EXPECT_TRUE(Finished());
}

TEST_F(MessageCommandTest, LoadSerifSwitchesTheListAndRecordsItsName) {
    Write("text/other.txt", "9\t\t\t\tfrom other\r\n");
    Start("LOADSERIF other.txt\r\nDISPLAYMSGG 9\r\nSYSTEMMESSAGE done\r\n", "1\t\t\t\tx\r\n");
    Frames(4);
    EXPECT_EQ(GameState.SerifFile.Get(), "other.txt");
    // The first id is 9 and not 1, so the new list replaces the old one instead of being added to
    // it.
    EXPECT_EQ(adv->SerifIds[0], 9);
    ASSERT_EQ(adv->BacklogTexts.size(), 1u);
    EXPECT_EQ(adv->BacklogTexts[0], "9\t\t\t\tfrom other");
}

} // namespace

namespace {

// Two clicks (or Space presses) before the next frame count past two; the page ends all the same.
TEST_F(MessageCommandTest, TwoQuickClicksOnAWaitingPageEndIt) {
    for (const char* script : {"DISPLAYMSGG 1\r\nSYSTEMMESSAGE done\r\nWAIT 100000\r\n",
                               "DISPLAYMSG hello\r\nSYSTEMMESSAGE done\r\nWAIT 100000\r\n"}) {
        SCOPED_TRACE(script);
        form.FreeModeStack();
        // A message left by the first script would make the second count as finished from the
        // start.
        SystemMessages.Clear();
        parent = new TMode(form.RootMode.get());
        Start(script, "1\t\t\t\thello\r\n");
        for (int i = 0; i < 40 && ClickCount != 1; ++i)
            Frames(1); // typed out, waiting for the reader
        // One more frame without a click shows that the page really waits and that the count stays
        // at 1.
        Frames(1);
        ASSERT_FALSE(Finished());
        ASSERT_EQ(ClickCount, 1);
        adv->BackgroundClick();
        adv->BackgroundClick();
        Frames(3);
        EXPECT_TRUE(Finished());
    }
}

} // namespace
