/*
 * Runs short scripts of background commands through the adventure mode and checks what sprite 0
 * shows, which background number is recorded, and when. Pictures are flat colours, so one pixel
 * tells which of them is on screen. A command records its number as it starts, so many tests run
 * until that number appears, inspect the opening frame, step the clock to a midpoint and then let
 * the script finish. The later cases cover saved screenshots, the phase order of the crossfade,
 * the captured copy and scenes already read.
 */
#include "engine/bitmap.h"
#include "platform/memory_stream.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kRed = RGBColor(220, 30, 30), kBlue = RGBColor(30, 30, 220),
                 kGreen = RGBColor(30, 200, 30);

class BackgroundCommands : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The number in a command picks the file by five padded digits: DRAWFADEBG 1 shows
        // pic00001.jpg.
        Picture("pic00001.jpg", 800, 600, kRed);
        Picture("pic00002.jpg", 800, 600, kBlue);
        Picture("pic00003.jpg", 800, 600, kGreen);
    }
    // Looked up afresh on each call, because a transition may leave a different bitmap on the
    // sprite than the one it started with.
    const TABitmap& Shown() const { return *adv->SceneSprite(0)->Image; }
    // A left-to-right ramp, smaller than the screen: it is stretched, never read outside.
    void Ramp(const std::string& name) {
        TABitmap rule;
        rule.SetSize(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                rule.SetPixel(x, y, RGBColor(0, 0, static_cast<uint8_t>(x * 3)));
        // The blue values run from 0 to 79 * 3 = 237, so the cast to a byte never wraps and the
        // ramp has no jump back to dark.
        const auto bmp = EncodeBitmapBmp(rule);
        Write("graph/" + name, std::string(bmp.begin(), bmp.end()));
    }
};

TEST_F(BackgroundCommands, RecordingTheBackgroundAndItsSeenMarks) {
    CGCount = 2;
    // Cells match by number, not by text: "00012" and "12" both answer to 12. A cell's flag is at
    // row * 10 + column, so [1][5] is flag 15.
    CGTable[0][0] = "00012";
    CGTable[0][3] = "12";
    CGTable[1][5] = "00040";
    int writes = 0;
    auto old = SetConfigWriter([&](const std::filesystem::path&, std::span<const uint8_t>) {
        ++writes;
        return true;
    });
    struct Case {
        const char* argument;
        int32_t background, current, writes;
    };
    const Case cases[] = {
        {"12", 12, 12, 2}, // both matching cells marked, the settings written for each
        {"40", 40, 7, 1},  // recorded, but outside the backgrounds the progress keeps
        {"x", 99, 7, 0},   // not a background: nothing changes
        {"-1", 99, 7, 0},  {"#5", 0, 7, 0}, // "#" is taken, as number 0
    };
    for (const auto& c : cases) {
        Start(std::string("DRAWBG ") + c.argument + "\r\n");
        // 99 and 7 are markers that no case asks for, so a value left alone can be told from one
        // written. They and the write count are set after Start, so that only the command's own
        // effects are measured.
        AdvScreenState.Background = 99;
        GameProgress.CurrentBackground() = 7;
        writes = 0;
        Frames(2);
        EXPECT_TRUE(Finished()) << c.argument;
        EXPECT_EQ(AdvScreenState.Background, c.background) << c.argument;
        EXPECT_EQ(GameProgress.CurrentBackground(), c.current) << c.argument;
        EXPECT_EQ(writes, c.writes) << c.argument;
        EXPECT_FALSE(Sprite(0).Visible) << "nothing is drawn";
        adv->Free();
        SystemMessages.Clear();
    }
    EXPECT_EQ(CGSeenFlags[0], 12u);
    EXPECT_EQ(CGSeenFlags[3], 12u);
    EXPECT_EQ(CGSeenFlags[15], 40u);
    // The installed writer holds a reference to the local count, so it must be taken out before
    // this test returns.
    SetConfigWriter(old);
}

TEST_F(BackgroundCommands, SeenMarksStayInsideTheFlags) {
    CGCount = kCGRows;
    // Column 12 of the last row would give flag (kCGRows - 1) * 10 + 12, which is kCGRows * 10 +
    // 2. The number must still be recorded although the mark is dropped.
    CGTable[kCGRows - 1][12] = "5"; // its flag would lie past the array
    Start("DRAWBG 5\r\n");
    Frames(2);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(AdvScreenState.Background, 5);
}

TEST_F(BackgroundCommands, FadeShowsThePictureAndBlendMovesToIt) {
    Start("DRAWFADEBG 1 0 255 0\r\nDRAWFADEBG 2 0 255\r\n");
    Frames(1);
    EXPECT_TRUE(Sprite(0).Visible);
    EXPECT_EQ(Sprite(0).Alpha, 0);
    Frames(1, 250);
    // Half of 255 after 250 ms means a linear fade of about 500 ms; the margin of 2 allows for
    // rounding.
    EXPECT_NEAR(Sprite(0).Alpha, 127, 2);
    ASSERT_TRUE(Until([] { return AdvScreenState.Background == 2; }));
    EXPECT_TRUE(Near(Shown(), 400, 300, kRed)) << "the blend starts from the picture on screen";
    Frames(1, 250);
    // Partway the pixel is a mixture, at the midpoint about (125, 30, 125), which is near neither
    // red nor blue.
    EXPECT_FALSE(Near(Shown(), 400, 300, kRed));
    EXPECT_FALSE(Near(Shown(), 400, 300, kBlue));
    EXPECT_TRUE(RunToEnd());
    EXPECT_TRUE(Near(Shown(), 400, 300, kBlue));
    EXPECT_NE(&Shown(), adv->SpareImage.get()) << "the spare picture is never the one shown";
}

TEST_F(BackgroundCommands, ASecondBlendStillStartsFromThePictureOnScreen) {
    Start("DRAWFADEBG 1 0 255 0\r\nDRAWFADEBG 2 0 255\r\nDRAWFADEBG 3 0 255\r\n");
    ASSERT_TRUE(Until([] { return AdvScreenState.Background == 3; }));
    EXPECT_TRUE(Near(Shown(), 400, 300, kBlue)) << "the new picture must not appear at once";
    EXPECT_TRUE(RunToEnd());
    EXPECT_TRUE(Near(Shown(), 400, 300, kGreen));
}

// Nothing has shown the background before this blend, so the number is recorded while the sprite
// stays invisible.
TEST_F(BackgroundCommands, BlendKeepsAHiddenBackgroundHidden) {
    Start("DRAWFADEBG 2 0 255\r\n");
    EXPECT_TRUE(RunToEnd());
    EXPECT_FALSE(Sprite(0).Visible);
    EXPECT_EQ(AdvScreenState.Background, 2);
}

TEST_F(BackgroundCommands, RuleTransitionFromTheFrameOnScreen) {
    Ramp("ruleWipe.bmp");
    Start("DRAWFADEBG 1 255 255 0\r\nDRAWTRANSBG 3 ruleWipe 1000\r\n");
    ASSERT_TRUE(Until([] { return AdvScreenState.Background == 3; }));
    EXPECT_TRUE(Near(Shown(), 400, 300, kRed)) << "it starts from the frame on screen";
    EXPECT_EQ(adv->DrawParent, 0);
    Frames(1, 500);
    // Halfway through the 1000 ms, the rule stretched ten times is about 6 at x = 20 and 234 at x
    // = 780, so the left side has changed and the right has not.
    EXPECT_TRUE(Near(Shown(), 20, 300, kGreen)) << "the dark end of the rule goes first";
    EXPECT_TRUE(Near(Shown(), 780, 300, kRed));
    EXPECT_EQ(adv->RuleBitmap->Width(), 800);
    EXPECT_EQ(adv->RuleBitmap->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_TRUE(RunToEnd());
    EXPECT_TRUE(Near(Shown(), 780, 300, kGreen));
}

TEST_F(BackgroundCommands, RuleTransitionWithoutItsRuleCutsAtTheEnd) {
    Start("DRAWFADEBG 1 255 255 0\r\nDRAWTRANSBG 3 missing 400\r\nDRAWTRANSBG 2 ..\\x\r\n");
    ASSERT_TRUE(Until([] { return AdvScreenState.Background == 3; }));
    Frames(1, 200);
    // Halfway through the 400 ms nothing has moved. The next command then finds green on screen,
    // which shows that picture 3 arrived in one cut at the end.
    EXPECT_TRUE(Near(Shown(), 400, 300, kRed));
    EXPECT_NE(log_.find("no rule picture missing.bmp"), std::string::npos);
    ASSERT_TRUE(Until([] { return AdvScreenState.Background == 2; }));
    EXPECT_TRUE(Near(Shown(), 400, 300, kGreen));
    EXPECT_NE(log_.find("refused the file name ..\\x"), std::string::npos);
    EXPECT_TRUE(RunToEnd());
    EXPECT_TRUE(Near(Shown(), 400, 300, kBlue));
}

TEST_F(BackgroundCommands, SavedScreenshotsComeBackAsTheBackground) {
    struct Case {
        const char* name;
        int32_t background;
        bool shown;
    };
    const Case cases[] = {
        {"7", 7, true},     // saved just before
        {"8", 8, false},    // no such file: recorded, nothing shown
        {"../7", 0, false}, // a name that would leave the folder: as a missing file
        {"7.", 0, false},   // "SSS7..jpg", another file; no number
    };
    for (const auto& c : cases) {
        // Red is saved and then covered with green, so red at the end can only come from the
        // screenshot file. The cover also records 3, so an expected 0 proves that the bad name
        // overwrote it.
        Start(std::string("DRAWFADEBG 1 0 255 0\r\nSAVESCREENSHOT 7\r\nDRAWFADEBG 3 0 255 0\r\n") +
              "DRAWFADESS " + c.name + " 0 255\r\n");
        ASSERT_TRUE(RunToEnd()) << c.name;
        EXPECT_EQ(AdvScreenState.Background, c.background) << c.name;
        EXPECT_EQ(Near(Shown(), 400, 300, kRed), c.shown) << c.name;
        adv->Free();
        SystemMessages.Clear();
    }
}

TEST_F(BackgroundCommands, CrossfadeRunsItsPhasesInOrderAndHolds) {
    Picture("rule001.jpg", 800, 600, kGreen);
    Start("DRAWFADEBG 1 0 255 0\r\nCROSSFADEBG\r\n");
    const TXcriptOperation& op = Op("CROSSFADEBG");
    ASSERT_TRUE(Until([&] { return op.Phase == 4; }));
    std::vector<int32_t> phases;
    uint32_t holdStart = 0, holdEnd = 0;
    // The phase is sampled before each 100 ms frame and noted only when it changes. The limit of
    // 200 frames turns a stuck crossfade into a failed comparison instead of an endless loop.
    for (int i = 0; i < 200 && !Finished(); ++i) {
        if (op.Phase == 1 && !holdStart) holdStart = clock.Now();
        if (op.Phase == 2 && !holdEnd) holdEnd = clock.Now();
        if (phases.empty() || phases.back() != op.Phase) phases.push_back(op.Phase);
        Frames(1, 100);
    }
    const std::vector<int32_t> order = {4, 5, 1, 2, -1};
    EXPECT_EQ(phases, order);
    // Phase 1 is the hold: its first sample and the first sample of phase 2 must lie more than a
    // second apart.
    EXPECT_GT(holdEnd - holdStart, 1000u);
    EXPECT_FALSE(Sprite(0).Visible);
    EXPECT_NE(&Shown(), adv->SpareImage.get());
}

TEST_F(BackgroundCommands, CaptureTakesACopyOfTheBackground) {
    Start("DRAWFADEBG 2 255 255 0\r\nTRANS2OFF\r\n");
    EXPECT_TRUE(RunToEnd());
    EXPECT_TRUE(Near(*adv->CaptureSprite->Image, 10, 10, kBlue));
    // A separate bitmap is required, so that later drawing on the background cannot alter the
    // capture.
    EXPECT_NE(adv->CaptureSprite->Image, &Shown());
}

TEST_F(BackgroundCommands, ReadScenesSkipTheTimedBackgrounds) {
    Start("DRAWTRANSBG 3 x\r\nDRAWFADEBG 2 0 255\r\nDRAWFADESS 7 0 255\r\nCROSSFADEBG\r\n");
    SceneAlreadyRead = 1;
    Frames(5);
    EXPECT_TRUE(Finished());
    // Not even the numbers 3, 2 and 7 are recorded, so the skipped commands leave the screen state
    // as it was.
    EXPECT_EQ(AdvScreenState.Background, 0);
}

} // namespace
