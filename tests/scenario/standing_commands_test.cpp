/*
 * Runs the commands that show and hide the three standing pictures, checking both the sprites and
 * their entries in AdvScreenState. Sprites 1 to 3 belong to record entries 0 to 2, and kNone marks
 * an entry without a picture. Scripts are started as text and stepped by frames, with given
 * milliseconds where a fade is measured. Loops that start several scripts free the scene after
 * each one.
 */
#include "scene_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kNone = AdvScreenStateRecord::kNoPicture;

class StandingCommands : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        Picture("std00012.jpg", 200, 400, RGBColor(200, 100, 50));
    }
};

TEST_F(StandingCommands, PicturesFadeIntoTheirSlotsAndAreRecorded) {
    struct Case {
        const char* statement;
        int sprite;
        bool fades;    // a 300 ms fade runs before the command ends
        int32_t alpha; // at the end
        int32_t slot;  // the record changed, 0 for none
        uint16_t x, y; // the recorded place
    };
    // The last two arguments are the start and end alpha, and a fade runs only when their texts
    // differ. A negative place wraps in the unsigned record: -100 becomes 65536 - 100 = 65436.
    const Case cases[] = {
        {"DRAWFADESTD 1 12 100 50 0 0", 1, false, 0, 1, 100, 50},
        {"DRAWFADESTD 1 12 100 50 0 255", 1, true, 255, 1, 100, 50},
        {"DRAWFADESTD 3 12 -100 0 0 255", 3, true, 255, 3, 65436, 0}, // the third slot is [2]
        {"DRAWFADESTD 2 12 5 6 0 00", 2, true, 0, 2, 5, 6},        // "0" and "00" differ as texts
        {"DRAWFADESTD 01 12 5 6 255 255", 1, false, 255, 0, 0, 0}, // "01" is no slot
    };
    for (const auto& c : cases) {
        Start(std::string(c.statement) + "\r\n");
        // The entries are reset after Start and before the first frame, so a 12 found later was
        // written by this statement.
        AdvScreenState.Standing[0] = AdvScreenState.Standing[1] = AdvScreenState.Standing[2] =
            kNone;
        Frames(1);
        const TModeSprite& s = Sprite(c.sprite);
        EXPECT_EQ(s.Image->Width(), 200) << c.statement << ": std00012.jpg is shown";
        EXPECT_TRUE(s.Visible) << c.statement;
        EXPECT_EQ(Op("DRAWFADESTD").IsPending(), c.fades) << c.statement;
        if (c.fades) {
            // One millisecond short of the 300 ms fade, the command must still be pending.
            Frames(1, 299);
            EXPECT_TRUE(Op("DRAWFADESTD").IsPending()) << c.statement;
        }
        EXPECT_TRUE(RunToEnd()) << c.statement;
        EXPECT_EQ(s.Alpha, c.alpha) << c.statement;
        for (int32_t slot = 1; slot <= 3; ++slot) {
            const auto k = static_cast<std::size_t>(slot - 1);
            // Slot 0 in the table matches no pass of this loop, so all three entries must then
            // still be kNone.
            EXPECT_EQ(AdvScreenState.Standing[k], slot == c.slot ? 12 : kNone) << c.statement;
            if (slot == c.slot) {
                EXPECT_EQ(AdvScreenState.StandingPos[k].x, c.x) << c.statement;
                EXPECT_EQ(AdvScreenState.StandingPos[k].y, c.y) << c.statement;
            }
        }
        adv->Free();
        SystemMessages.Clear();
    }
}

TEST_F(StandingCommands, BadArgumentsEndTheCommandWithoutAChange) {
    const char* statements[] = {
        "DRAWFADESTD x 12 0 0 0 255",    // not a sprite number: nothing
        "DRAWFADESTD 7 12 0 0 0 255",    // a number without a sprite
        "DRAWFADESTD 1 12 left 0 0 255", // a required number missing
        "DRAWFADESTD 1 /../a 0 0 0 255", // a picture name leaving its folder
    };
    for (const char* statement : statements) {
        Start(std::string(statement) + "\r\n");
        Frames(1);
        EXPECT_FALSE(Op("DRAWFADESTD").IsPending()) << statement;
        EXPECT_EQ(AdvScreenState.Standing[0], kNone) << statement;
        // std00012.jpg is 200 wide, so any other width shows that it was not put into the sprite.
        EXPECT_NE(Sprite(1).Image->Width(), 200) << statement;
        adv->Free();
        SystemMessages.Clear();
    }
    // The log is not cleared between the statements, so messages from any of them can be looked up
    // after the loop.
    EXPECT_NE(log_.find("no scene sprite 7"), std::string::npos);
    // The picture argument is placed between "std" and ".jpg", so "/../a" becomes std/../a.jpg.
    EXPECT_NE(log_.find("refused the file name std/../a.jpg"), std::string::npos);
}

TEST_F(StandingCommands, HidingAllThreeClearsTheirRecords) {
    for (const char* statement : {"ERASESPRSTDALL", "FADEERASESTDALL"}) {
        Start("DRAWFADESTD 1 12 10 0 255 255\r\nDRAWFADESTD 2 12 20 0 255 255\r\n"
              "DRAWFADESTD 3 12 30 0 255 255\r\n" +
              std::string(statement) + "\r\n");
        EXPECT_TRUE(RunToEnd()) << statement;
        for (int slot = 1; slot <= 3; ++slot) {
            EXPECT_FALSE(Sprite(slot).Visible) << statement;
            EXPECT_EQ(AdvScreenState.Standing[slot - 1], kNone) << statement;
        }
        adv->Free();
        SystemMessages.Clear();
    }
}

TEST_F(StandingCommands, FadingOutAllThreeTakesItsTimeAndReturnsTheirPlaces) {
    Start("DRAWFADESTD 1 12 10 0 255 255\r\nDRAWFADESTD 3 12 30 0 255 255\r\nFADEERASESTDALL\r\n");
    ASSERT_TRUE(Until([this] { return Sprite(1).Fading; }, 0, 20));
    Frames(1, 150);
    EXPECT_TRUE(Sprite(1).Visible);
    // Halfway through the 300 ms fade, 255 has dropped to about 127.
    EXPECT_NEAR(Sprite(1).Alpha, 127, 3);
    EXPECT_TRUE(RunToEnd());
    // The places return to 0, -200 and 200 instead of staying at the drawn 10 and 30; sprite 2 is
    // checked as well, though this script never drew it.
    EXPECT_EQ(Sprite(1).X, 0);
    EXPECT_EQ(Sprite(2).X, -200);
    EXPECT_EQ(Sprite(3).X, 200);
}

TEST_F(StandingCommands, ReadScenesHideAtOnceAndRecordIt) {
    Start("DRAWFADESTD 1 12 10 0 255 255\r\nFADEERASESTDALL\r\n");
    Frames(2);
    // The fade is already under way after two frames. Whatever it did to the record, 12 is put
    // back, so the kNone below must come from the next frame, the first to see SceneAlreadyRead
    // set.
    AdvScreenState.Standing[0] = 12;
    SceneAlreadyRead = 1;
    Frames(1);
    EXPECT_FALSE(Sprite(1).Visible);
    EXPECT_EQ(AdvScreenState.Standing[0], kNone);
}

} // namespace
