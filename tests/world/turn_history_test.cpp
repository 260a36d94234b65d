// The turn history record's bytes and where it is written.
#include "engine/records.h"
#include "world/turn_history.h"
#include "world/world_records.h"

#include <gtest/gtest.h>

namespace {

// A record is 123 bytes. Byte 0 is the turn's low byte, so 257 (0x101) gives 1. Money, Devel and
// Indus follow as little-endian 32-bit numbers at 1, 5 and 9, and the area owners start at 13, one
// byte each, which puts area 109 at 13 + 109 = 122.
TEST(TurnHistory, RecordLayout) {
    GameProgressRecord gp{};
    gp.AreaOwner(0) = 3;
    gp.AreaOwner(109) = 0x1FF; // the low byte only
    TCampRec player{};
    player.Money = 0x01020304;
    player.Devel = -2;
    player.Indus = 7;
    const TTurnRecord r = BuildTurnRecord(257, &player, gp);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ((std::vector<uint8_t>(r.begin() + 1, r.begin() + 13)),
              (std::vector<uint8_t>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
    EXPECT_EQ(r[13], 3);
    EXPECT_EQ(r[14], 0);
    EXPECT_EQ(r[122], 0xFF);
}

// Turn n starts at (n - 1) * 123. With 246 bytes present, turn 3 could be appended, but turn 4
// would start at 369.
TEST(TurnHistory, AppendsOverwritesOrSkipsByOffset) {
    platform::MemoryStream s;
    TTurnRecord a{}, b{};
    a.fill(0xAA);
    b.fill(0xBB);
    EXPECT_TRUE(WriteTurnRecord(s, 1, a));
    EXPECT_TRUE(WriteTurnRecord(s, 2, a));
    EXPECT_EQ(s.Size(), 246);
    EXPECT_TRUE(WriteTurnRecord(s, 1, b)); // below the size: overwrites
    EXPECT_EQ(s.Size(), 246);
    EXPECT_EQ(s.Bytes()[0], 0xBB);
    EXPECT_EQ(s.Bytes()[123], 0xAA);
    EXPECT_FALSE(WriteTurnRecord(s, 4, b)); // a gap: nothing
    EXPECT_FALSE(WriteTurnRecord(s, 0, b)); // before the stream
    EXPECT_FALSE(WriteTurnRecord(s, -5, b));
    EXPECT_FALSE(WriteTurnRecord(s, 2147483647, b));
    EXPECT_EQ(s.Size(), 246);
}

} // namespace
