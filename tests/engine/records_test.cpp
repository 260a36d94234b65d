/*
 * Checks the fixed-size records on two levels: the values that their accessors give back, and the
 * place where each value lands in the number array or the raw bytes. Each test builds its own
 * records, so the tests share no state and can run in any order.
 */
#include "engine/records.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ShortString, CutsByBytesAndReadsAnOverlongLengthAsCapacity) {
    ShortString<16> s;
    s.Set("abcdefghijklmnopqrstu");
    EXPECT_EQ(s.length, 16);
    EXPECT_EQ(s.Get(), "abcdefghijklmnop");
    s.length = 200; // as a damaged save could hold
    EXPECT_EQ(s.Get().size(), 16u);
    s.Set("ab");
    EXPECT_EQ(s.Get(), "ab");
    // The first Set left 'c' here, so the zero shows that a shorter text does not leave the old
    // one's next byte behind.
    EXPECT_EQ(s.bytes[2], 0);
}

TEST(GameProgress, NewGameClearKeepsTheLastTwentyElements) {
    GameProgressRecord p;
    p.Values.fill(7);
    p.ClearForNewGame();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1279], 0);
    EXPECT_EQ(p[1280], 7);
    EXPECT_EQ(p[1299], 7);
}

TEST(GameProgress, NamedElementsSitAtTheirIndexes) {
    GameProgressRecord p;
    p.EventCode() = event_code::kBeforeBattle;
    p.StartDate() = GameProgressRecord::kStartDateValue;
    p.FrameRandom() = 200;
    p.AreaOwner(109) = 3;
    p.AreaBlocs(0) = 9;
    p.OfferWait(30) = 24;
    EXPECT_EQ(p.Values[1002], 14);
    EXPECT_EQ(p.Values[1004], 194203);
    EXPECT_EQ(p.Values[1010], 200);
    EXPECT_EQ(p.Values[109], 3);
    EXPECT_EQ(p.Values[1150], 9);
    EXPECT_EQ(p.Values[1130], 24);
}

// Get and Set answer a bad index with 0 or false, while the operator and the named accessors
// throw. Area 110 is refused although element 110 exists, because a block has its own bound.
TEST(GameProgress, IndexesOutsideTheArrayOrBlockAreRefused) {
    GameProgressRecord p;
    EXPECT_FALSE(p.Set(1300, 1));
    EXPECT_FALSE(p.Set(-1, 1));
    EXPECT_EQ(p.Get(1300), 0);
    EXPECT_EQ(p.Get(-5), 0);
    EXPECT_TRUE(p.Set(1299, 4));
    EXPECT_EQ(p.Get(1299), 4);
    EXPECT_THROW(p[1300], std::out_of_range);
    EXPECT_THROW(p[-1], std::out_of_range);
    EXPECT_THROW(p.AreaOwner(110), std::out_of_range);
    EXPECT_THROW(p.CampBlocs(-1), std::out_of_range);
}

TEST(Settings, VolumesAreUsableOnlyWithinTheAudibleRange) {
    EXPECT_EQ(SettingsRecord::UsableVolume(65535), 32767);
    EXPECT_EQ(SettingsRecord::UsableVolume(-4), 0);
    EXPECT_EQ(SettingsRecord::UsableVolume(20000), 20000);
    SettingsRecord s;
    s.SysFlag(11) = 1;
    EXPECT_EQ(s.Values[31], 1);
    EXPECT_THROW(s.SysFlag(12), std::out_of_range);
}

TEST(ScenarioRecords, RawBytesFollowTheStoredLayout) {
    GameStateRecord g;
    g.ScriptPC = 0x01020304;
    g.AddedScripts[1].Set("b.txt");
    g.SerifFile.Set("srf.txt");
    g.ButaiSerial = 5;
    const auto b = RecordBytes(g);
    EXPECT_EQ(b[0], 0x04);
    // Slots are 17 bytes apart from byte 72, so slot 1 begins at 89 with its length, and the text
    // follows.
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[72 + 17], 5); // length byte of slot 1
    EXPECT_EQ(b[72 + 17 + 1], 'b');
    EXPECT_EQ(b[208], 7);
    EXPECT_EQ(b[252], 5);

    AdvScreenStateRecord a;
    // -10 becomes 65536 - 10 = 65526, or 0xFFF6, stored low byte first as F6 FF.
    a.StandingPos[1].x = static_cast<uint16_t>(-10); // a negative x comes back large
    a.Bgm = 0x0102;
    const auto s = RecordBytes(a);
    EXPECT_EQ(s[28], 0xF6);
    EXPECT_EQ(s[29], 0xFF);
    EXPECT_EQ(s[44], 0x02);
    EXPECT_EQ(a.StandingPos[1].x, 65526);
}

} // namespace
