// Seeded wars of computer players on the sample world: no faction gives up in the first turn,
// and every war moves, across the straits too, so that some faction falls within 80 turns. The
// full length of the calendar is tools/war's computer_wars.
#include "computer_war.h"

#include "engine/records.h"
#include "support/sample_game_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputerWars, NoFactionSurrendersInTheFirstTurnAndEveryWarTakesAreasAndAFaction) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        ComputerWar war(SampleGameData(), seed);
        const std::vector<int32_t> start = AreaOwners(war.World());
        ASSERT_TRUE(war.PlayTurn()) << "seed " << seed;
        EXPECT_EQ(SurrenderedFactions(), std::vector<int32_t>()) << "seed " << seed;
        int32_t changes = 0;
        std::vector<int32_t> owners = start;
        while (war.Turn() < 80 && war.PlayTurn()) {
            const std::vector<int32_t> now = AreaOwners(war.World());
            for (std::size_t a = 0; a < now.size(); ++a)
                changes += now[a] != owners[a];
            owners = now;
        }
        EXPECT_EQ(war.Turn(), 80) << "seed " << seed << ": the war stopped";
        EXPECT_GT(war.Battles(), 0) << "seed " << seed;
        EXPECT_GT(changes, 0) << "seed " << seed;
        EXPECT_NE(SurrenderedFactions(), std::vector<int32_t>()) << "seed " << seed;
    }
}

} // namespace
