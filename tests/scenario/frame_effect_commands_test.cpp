/*
 * Short scene scripts drive the commands that show, hide, shake and flash the frame, and the tests
 * read the result from the sprites and the screen. A test starts a script, advances it by a number
 * of frames with a chosen time step, then looks at sprite state, drawing offset, freeze count or
 * back buffer pixels. Loops over several scripts free the mode and clear the system messages after
 * each round, so that nothing carries over into the next one.
 */
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class FrameEffectCommands : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A window picture 128 high that stands at Y 472 ends at 600, the height of the background
        // picture below; the expected window positions rest on this.
        Picture("MWFRM.jpg", 800, 128, RGBColor(20, 20, 60));
        // This grey is the colour the flash test looks for once the scene is visible again.
        Picture("pic00001.jpg", 800, 600, RGBColor(90, 90, 90));
    }
    std::pair<int32_t, int32_t> Offset() const { return {Screen().OutX, Screen().OutY}; }
};

TEST_F(FrameEffectCommands, TheMessageWindowsFrame) {
    struct Case {
        const char* statements;
        bool windowShown;
        int32_t windowX, windowY;
    };
    const Case cases[] = {
        {"SHOWFRAME\r\n", true, 0, 472},
        {"SHOWFRAME 2\r\n", false, 0, 472}, // mode 2 changes nothing
        {"SHOWFRAME\r\nERASEMSG\r\n", false, 0, 472},
        {"SHOWFRAME\r\nSETMESFRMXY 10 20\r\n", true, 10, 20},
        {"SHOWFRAME\r\nHIDEFRAME\r\n", false, 0, 472},
        {"SHOWFRAME\r\nHIDEFRAME\r\nSHOWFRAME\r\n", true, 0, 472},
    };
    for (const auto& c : cases) {
        Start(c.statements);
        EXPECT_TRUE(RunToEnd(100)) << c.statements;
        const TModeSprite& messageWindow = Sprite(TAdvMode::kWindow);
        EXPECT_EQ(bool(messageWindow.Visible), c.windowShown) << c.statements;
        EXPECT_EQ(bool(Sprite(TAdvMode::kSkipButton).Visible), c.windowShown) << c.statements;
        // Alpha is checked for a shown window alone; what a hidden one keeps is left open.
        if (c.windowShown) {
            EXPECT_EQ(messageWindow.Alpha, 255) << c.statements;
        }
        EXPECT_EQ(messageWindow.X, c.windowX) << c.statements;
        EXPECT_EQ(messageWindow.Y, c.windowY) << c.statements;
        // The button is expected at Y 514 even after SETMESFRMXY has moved the window to Y 20, so
        // the two positions are independent.
        EXPECT_EQ(Sprite(TAdvMode::kSkipButton).Y, 472 + 42) << "the buttons stay where they are";
        adv->Free();
        SystemMessages.Clear();
    }
}

TEST_F(FrameEffectCommands, HideFrameFadesOverASecond) {
    Start("SHOWFRAME\r\nHIDEFRAME\r\n");
    ASSERT_TRUE(Until([this] { return Sprite(TAdvMode::kWindow).Fading; }, 0, 20));
    // Half of the one-second fade leaves 255 * 500 / 1000 = 127.5, hence 127 with a tolerance of
    // 2.
    Frames(1, 500);
    EXPECT_NEAR(Sprite(TAdvMode::kWindow).Alpha, 127, 2);
    EXPECT_NEAR(Sprite(TAdvMode::kHideButton).Alpha, 127, 2);
    EXPECT_TRUE(RunToEnd());
}

TEST_F(FrameEffectCommands, HideFrameWhileTheWindowIsHiddenByThePlayerEndsAtOnce) {
    Start("WAIT 100000\r\nHIDEFRAME\r\n");
    adv->HideButtonClick();
    ASSERT_EQ(adv->State, TAdvMode::kWindowHidden);
    // The mode is put back to running for one frame so that the script can get past the ended
    // WAIT; the hidden state is restored afterwards for the call under test.
    adv->State = TAdvMode::kRunning;
    Op("WAIT").Done();
    Frames(1);
    adv->State = TAdvMode::kWindowHidden;
    TXcriptOperation& hide = Op("HIDEFRAME");
    // Calling the command directly leaves no frame between its start and the check, so a fade
    // begun here would still be pending.
    hide.Execute(hide.Fields);
    EXPECT_FALSE(hide.IsPending());
}

TEST_F(FrameEffectCommands, ShakeMovesTheWholeFrameInTurnAndEndsInPlace) {
    Start("SCREENSHAKE 100\r\n");
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int i = 0; i < 6; ++i) {
        Frames(1, 10);
        seen.push_back(Offset());
    }
    // Six steps of 10 ms cover 60 of the 100 ms. The fifth offset is zero in the middle of the
    // shake, so a frame in place does not mean that the effect is over.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {-3, 1}, {1, -3},
                                                               {1, 1}, {0, 0},  {-1, -1}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(RunToEnd(20));
    EXPECT_EQ(Offset(), std::make_pair(0, 0));
}

TEST_F(FrameEffectCommands, ShakeTimes) {
    struct Case {
        const char* ms;
        int shakenFrames; // frames drawn displaced
    };
    for (const Case& c : {Case{"-5", 1}, Case{"0", 1}}) {
        Start(std::string("SCREENSHAKE ") + c.ms + "\r\n");
        int shaken = 0;
        for (int i = 0; i < 10 && !Finished(); ++i) {
            // Time moves by 1 ms on the second frame only, which is enough to end a shake of zero
            // or negative length after its single displaced frame.
            Frames(1, i == 1 ? 1 : 0);
            if (Offset() != std::make_pair(0, 0)) ++shaken;
        }
        EXPECT_EQ(shaken, c.shakenFrames) << c.ms;
        EXPECT_TRUE(Finished()) << c.ms;
        adv->Free();
        SystemMessages.Clear();
    }
}

TEST_F(FrameEffectCommands, FlashShowsOneFrameOfItsColour) {
    Start("DRAWFADEBG 1 255 255 0\r\nSCREENFLASH 16777215 500\r\n");
    ASSERT_TRUE(Until([this] { return Op("SCREENFLASH").Phase == 1; }, 10));
    EXPECT_TRUE(Near(Screen().BackBuffer, 400, 300, clWhite, 0)) << "the colour alone";
    Frames(1, 10);
    EXPECT_TRUE(Near(Screen().BackBuffer, 400, 300, RGBColor(90, 90, 90))) << "then the scene";
    // 10 + 400 = 410 ms is still short of the 500 ms asked for; the 101 ms that follow bring it to
    // 511.
    Frames(1, 400);
    EXPECT_TRUE(Op("SCREENFLASH").IsPending());
    Frames(1, 101);
    EXPECT_TRUE(RunToEnd(0));
    EXPECT_EQ(Screen().BackColor, clBlack);
    EXPECT_EQ(Screen().Frozen, 0);
}

TEST_F(FrameEffectCommands, EscCuttingAnEffectShortLeavesTheFrameInPlace) {
    for (const char* statement : {"SCREENSHAKE 100000", "SCREENFLASH 255 100000"}) {
        Start(std::string("SHOWFRAME\r\n") + statement + "\r\n");
        Frames(3, 10);
        uint16_t esc = 27;
        adv->KeyDown(nullptr, esc, {});
        // No frame runs between the key press and these checks, so the key handling itself has to
        // restore offset, freeze and back colour.
        EXPECT_EQ(Offset(), std::make_pair(0, 0)) << statement;
        EXPECT_EQ(Screen().Frozen, 0) << statement;
        EXPECT_EQ(Screen().BackColor, clBlack) << statement;
        EXPECT_TRUE(RunToEnd()) << statement;
        adv->Free();
        SystemMessages.Clear();
    }
}

TEST_F(FrameEffectCommands, ReadScenesSkipEffectsAndClearTheFreeze) {
    Start("SCREENSHAKE 1000\r\nSCREENFLASH 255 1000\r\nHIDEFRAME\r\nSHOWFRAME\r\n");
    SceneAlreadyRead = 1;
    // The freeze is set by hand, so finding it at zero later shows that the skipped commands
    // cleared it.
    Screen().Frozen = 1;
    EXPECT_TRUE(Until([this] { return Finished(); }, 0, 6));
    EXPECT_EQ(Screen().Frozen, 0);
    // SHOWFRAME is the last statement, yet the window stays hidden: in a read scene it is skipped
    // as well.
    EXPECT_FALSE(Sprite(TAdvMode::kWindow).Visible);
}

} // namespace
