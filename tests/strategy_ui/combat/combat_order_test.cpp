/*
 * Checks what preparing a battle does before the first shot: how many entries each unit gets in
 * the action queue, in which pass they stand, and which fields of the units and the game progress
 * are rewritten. Most cases place a unit or two, start the resolver and read the queue back. Where
 * random draws matter, the seed is fixed or searched for, so the number and order of draws are
 * part of what is tested.
 */
#include "combat_fixture.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace combat_fixture;
using platform::operator""_sj;

// One attacker against one defender: f0 and f1 are the formations of the two sides, and the last
// four fields are the expected results.
struct OrderCase {
    const char* name;
    int32_t f0, f1;
    int32_t speedA, kindA, indirectA, speedD;
    int entriesA, entriesD;
    uint8_t indirectPassA, indirectPassD;
};

class ActionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ActionOrder, EntriesPerUnitAndTargetingRules) {
    const OrderCase& c = GetParam();
    Battle b;
    b.info.Formation[0] = c.f0;
    b.info.Formation[1] = c.f1;
    CombatArms a = Arms(0, c.kindA, c.speedA);
    a.Indirect = c.indirectA;
    CombatUnit& ua = b.Place(0, 0, a, 5, 1);
    CombatUnit& ud = b.Place(1, 0, Arms(0, 8, c.speedD), 5, 2);
    platform::SetRandSeed(77);
    CombatResolver& r = b.Start(false);
    const auto& q = r.ActionQueue();
    EXPECT_EQ(std::count(q.begin(), q.end(), &ua), c.entriesA);
    EXPECT_EQ(std::count(q.begin(), q.end(), &ud), c.entriesD);
    EXPECT_EQ(r.ActionCount(), c.entriesA + c.entriesD);
    // One draw per entry, nothing else.
    EXPECT_EQ(StepsBetween(77, platform::RandSeed()), c.entriesA + c.entriesD);
    EXPECT_EQ(ua.IndirectPass, c.indirectPassA);
    EXPECT_EQ(ud.IndirectPass, c.indirectPassD);
    // Charged once per battle and not per entry: it is 1 for the unit with four entries as for the
    // one with a single entry.
    EXPECT_EQ(ua.Fatigue, 1);
}

// Speeds sit on the band edges: 19 gives one entry, 39 two, 40 three and 60 four. Formation 2
// against 0 shifts this in favour of the side that has it, so equal speeds of 45 give four entries
// against two, and a defender's 60 gives only two. Kinds 9 and 1 stay at one entry even at speed
// 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionOrder,
    ::testing::Values(OrderCase{"BySpeed", 0, 0, 60, 8, 0, 19, 4, 1, 0, 0},
                      OrderCase{"SpeedBands", 0, 0, 40, 8, 0, 39, 3, 2, 0, 0},
                      OrderCase{"AirOnLandSpeedsUpAttackers", 2, 0, 45, 8, 0, 45, 4, 2, 1, 1},
                      OrderCase{"AirDefenceSpeedsUpDefenders", 0, 2, 45, 8, 0, 45, 2, 4, 1, 1},
                      OrderCase{"KindNineOnlyOnce", 0, 0, 90, 9, 0, 60, 1, 4, 0, 0},
                      OrderCase{"KindOneOnlyOnce", 2, 0, 90, 1, 0, 60, 1, 2, 1, 1},
                      OrderCase{"IndirectFiresIndirect", 0, 0, 0, 11, 1, 0, 1, 1, 1, 0},
                      OrderCase{"IndirectInAirBattleIsDirect", 2, 2, 0, 11, 1, 0, 1, 1, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ActionOrder, PassesRunInOrderAndGroupByDomain) {
    Battle b;
    CombatUnit& land = b.Place(0, 0, Arms(0, 8, 20), 5, 1);
    CombatUnit& ship = b.Place(0, 1, Arms(1, 16, 0), 5, 1);
    CombatUnit& plane = b.Place(1, 0, Arms(2, 0, 0), 5, 2);
    platform::SetRandSeed(5);
    const auto& q = b.Start(false).ActionQueue();
    ASSERT_EQ(q.size(), 4u);
    // Pass 0 holds every unit, pass 1 only the faster land unit.
    EXPECT_EQ(q[3], &land);
    // The order inside pass 0 is left open here, so the first three entries are checked by
    // membership only.
    std::deque<CombatUnit*> first(q.begin(), q.begin() + 3);
    EXPECT_EQ(std::count(first.begin(), first.end(), &land), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), &ship), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), &plane), 1);
    // Placement slots and sides are rewritten for the battle.
    EXPECT_EQ(ship.FrontSlot, 1);
    EXPECT_EQ(plane.Side, 1);
}

TEST(ActionOrder, PanelsFollowThePlayersSide) {
    for (uint8_t com : {uint8_t{0}, uint8_t{1}}) {
        Battle b;
        b.info.ComAttacker = com;
        CombatUnit& att = b.Place(0, 2, Arms(0, 8), 5, com ? 2 : 1);
        CombatUnit& def = b.Place(1, 4, Arms(0, 8), 5, com ? 1 : 2);
        CombatResolver& r = b.Start(false);
        // Panels follow the player and not the attacker: the player's unit shows at its slot
        // number and the enemy's at slot plus 7, so slot 2 becomes 2 or 9 and slot 4 becomes 4 or
        // 11.
        EXPECT_EQ(att.PanelIndex, com ? 9 : 2);
        EXPECT_EQ(def.PanelIndex, com ? 4 : 11);
        EXPECT_EQ(com ? r.PlayerSide[4] : r.PlayerSide[2], com ? &def : &att);
        // The defenders hold the area: the installation panel is on their side.
        EXPECT_EQ(r.PlayerHoldsInst(), com == 1);
        EXPECT_EQ(r.EnemyHoldsInst(), com == 0);
    }
}

TEST(ActionOrder, AttackedByBitOfTheAttackingCamp) {
    struct Case {
        int32_t camp;
        uint32_t bit;
    };
    // The bit is the camp number plus 29, wrapped at 32: camp 2 gives 31, camp 3 wraps to 0, and
    // camp 35 lands on 0 as well.
    for (Case c : {Case{0, 29}, Case{2, 31}, Case{3, 0}, Case{4, 1}, Case{35, 0}}) {
        Battle b;
        b.area.Owner = 6;
        b.info.AttackerCamp = c.camp;
        b.Place(0, 0, Arms(0, 8), 1, c.camp);
        b.Start(true);
        EXPECT_EQ(static_cast<uint32_t>(GameProgress.AttackedBy(6)), 1u << c.bit) << c.camp;
    }
}

TEST(ActionOrder, PlacedUnitsAndTheirRidersLeaveThePendingBattle) {
    Battle b;
    CombatUnit& truck = b.Place(0, 0, Arms(0, 8), 5, 1);
    CombatUnit rider;
    CombatArms inf = Arms(0, 14);
    rider.Arms = &inf;
    rider.Count = 3;
    rider.CombatPending = 1;
    // The rider has no slot in the front rows and is reached only through its carrier.
    truck.Rider = &rider;
    truck.CombatPending = 1;
    b.Start(true);
    EXPECT_EQ(truck.CombatPending, 0);
    EXPECT_EQ(rider.CombatPending, 0);
}

TEST(Breakdown, LossesOfNonShipsAndTheirNoticesForThePlayer) {
    Battle b;
    CombatArms tank = Arms(0, 8);
    tank.Breakdown = 10;
    CombatUnit& mine = b.Place(0, 0, tank, 100, 1);
    CombatUnit& ship = b.Place(0, 1, Arms(1, 16), 100, 1);
    CombatUnit& theirs = b.Place(1, 0, tank, 100, 2);
    // Order draws: three entries; then one breakdown draw per non-ship, attackers first.
    const uint32_t seed = FindSeed([] {
        // Repeats the draws that PrepareActions makes, one per entry at speed 0. If that number
        // changes, the search looks at the wrong draws and the losses below no longer match.
        Draws(3, 256);
        return platform::Random(55) == 7 && platform::Random(55) == 54;
    });
    ASSERT_NE(seed, 0u);
    // The search has moved the generator on, so the seed is set again before the real run.
    platform::SetRandSeed(seed);
    CombatResolver& r = b.Start(false);
    r.BreakdownLosses();
    EXPECT_EQ(mine.Count, 93);
    EXPECT_EQ(mine.BreakdownLoss, 7);
    EXPECT_EQ(ship.Count, 100);
    // 54 is the highest draw and leaves 46 of 100. A draw spent on the ship would have taken this
    // value away from the enemy tank.
    EXPECT_EQ(theirs.Count, 46);
    // The enemy lost units too, but only the player's loss leaves a record.
    ASSERT_EQ(b.effects.Count(), 1);
    EXPECT_EQ(b.effects.Front().Kind, EffectBreakdown);
    EXPECT_EQ(EffectLine(b.effects.FrontTexts()), "s8は、7機が故障により損耗"_sj);
}

} // namespace
