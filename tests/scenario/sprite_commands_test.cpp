/*
 * Runs script commands that place, move, erase, fade and write on scene sprites, and compares the
 * sprite on screen with the record kept in AdvScreenState. The table test first draws a background
 * and two standing pictures, so the records hold known values before the tested command runs. The
 * timed tests step the clock in milliseconds to look at a fade or slide midway. The last test
 * executes an operation directly, without a script.
 */
#include "scenario/scene_command_support.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kNone = AdvScreenStateRecord::kNoPicture;

class SpriteCommands : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        Picture("std00012.jpg", 200, 400, RGBColor(200, 100, 50));
        Picture("pic00001.jpg", 800, 600, RGBColor(40, 40, 40));
    }
    // Two standing pictures and a background on screen, recorded.
    void StartWithScene(const std::string& then) {
        // Equal start and end alphas make the standing pictures appear without a fade, so the
        // command in then finds both opaque.
        Start("DRAWFADEBG 1 255 255 0\r\nDRAWFADESTD 1 12 10 20 255 255\r\n"
              "DRAWFADESTD 2 12 30 40 255 255\r\n" +
              then);
    }
};

TEST_F(SpriteCommands, StatementsAndWhatTheyChange) {
    struct Case {
        const char* statement;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"SETSPRITEXY 2 5 6",
         [this] {
             EXPECT_EQ(Sprite(2).X, 5);
             EXPECT_EQ(Sprite(2).Y, 6);
             EXPECT_EQ(AdvScreenState.StandingPos[1].x, 30) << "the record stays";
         }},
        {"MOVESPR 1 -200 10",
         [this] {
             EXPECT_EQ(Sprite(1).X, -200);
             // The record is unsigned 16-bit, so -200 is kept as 65536 - 200 = 65336 while the
             // sprite keeps the signed value.
             EXPECT_EQ(AdvScreenState.StandingPos[0].x, 65336);
             EXPECT_EQ(AdvScreenState.StandingPos[0].y, 10);
         }},
        {"MOVESPR 19 0 400 50", [this] { EXPECT_EQ(Sprite(TAdvMode::kWindow).Y, 400); }},
        {"ERASESPR 0",
         [this] {
             EXPECT_FALSE(Sprite(0).Visible);
             // An erased background is recorded as 0, an erased standing picture as kNone.
             EXPECT_EQ(AdvScreenState.Background, 0);
             EXPECT_EQ(AdvScreenState.Standing[0], 12);
         }},
        {"ERASESPR 2",
         [] {
             EXPECT_EQ(AdvScreenState.Standing[1], kNone);
             EXPECT_EQ(AdvScreenState.Background, 1);
         }},
        {"FADE 1 255 0 2 255 0",
         [this] {
             EXPECT_EQ(Sprite(1).Alpha, 0);
             EXPECT_EQ(AdvScreenState.Standing[0], kNone);
             EXPECT_EQ(AdvScreenState.Standing[1], kNone);
         }},
        {"ERASESPR 30", // no such sprite: only the tidy
         [this] {
             EXPECT_TRUE(Sprite(1).Visible);
             EXPECT_NE(log_.find("ERASESPR: no scene sprite 30"), std::string::npos);
         }},
        {"DRAWTEXT 1 0 0 XXXX",
         [this] {
             bool inked = false;
             for (int x = 0; x < 40 && !inked; ++x)
                 for (int y = 0; y < 20 && !inked; ++y)
                     inked = !Near(*Sprite(1).Image, x, y, RGBColor(200, 100, 50), 60);
             EXPECT_TRUE(inked) << "the text is written into the sprite's picture";
         }},
    };
    for (const auto& c : cases) {
        StartWithScene(std::string(c.statement) + "\r\n");
        EXPECT_TRUE(RunToEnd()) << c.statement;
        c.check();
        // Each case starts its own scene. The log is emptied too, so a case that searches it
        // cannot match a message left by an earlier one.
        adv->Free();
        SystemMessages.Clear();
        log_.clear();
    }
}

TEST_F(SpriteCommands, FadeWaitsForBothSprites) {
    StartWithScene("FADE 1 255 0 2 255 0\r\n");
    ASSERT_TRUE(Until([this] { return Op("FADE").Phase == 1; }));
    Frames(1, 310);
    Frames(2);
    EXPECT_EQ(Sprite(2).Alpha, 0) << "the second sprite fades over 300 ms";
    EXPECT_TRUE(Op("FADE").IsPending());
    // 310 + 2600 = 2910 ms, plus two default frames, is still short of 3000; the 200 ms after it
    // go past the end.
    Frames(1, 2600);
    EXPECT_TRUE(Op("FADE").IsPending()) << "the first over 3000 ms";
    Frames(1, 200);
    EXPECT_TRUE(RunToEnd(0));
}

TEST_F(SpriteCommands, SlideTakesItsTime) {
    StartWithScene("MOVESPR 2 130 40 1000\r\n");
    ASSERT_TRUE(Until([this] { return Op("MOVESPR").Phase == 1; }));
    // Half of the 1000 ms slide from 30 to 130 gives 30 + 100 / 2 = 80.
    Frames(1, 500);
    EXPECT_NEAR(Sprite(2).X, 80, 2);
    EXPECT_TRUE(RunToEnd());
    EXPECT_EQ(Sprite(2).X, 130);
}

TEST_F(SpriteCommands, AFailingHandlerLogsAndEnds) {
    TXcriptOperation op([](TXcriptOperation&, const XcriptFields&) {});
    // The body throws and never calls Done, so the finished state checked below has to come from
    // the Guarded wrapper.
    op.Handler = scene::Guarded("BROKEN", [](TXcriptOperation&, const XcriptFields&) {
        throw std::runtime_error("cannot go on");
    });
    op.Execute(XcriptFields{});
    EXPECT_FALSE(op.IsPending());
    EXPECT_NE(log_.find("BROKEN: cannot go on"), std::string::npos);
}

} // namespace
