// Threat figures, front lines, power sums, the shuffled order and the factory search on the
// small world.
#include "platform/random.h"
#include "support/small_world.h"
#include "world/ai_assessment.h"

#include <gtest/gtest.h>

namespace {

using namespace small_world;

// The unit goes to the area's first slot whoever owns the area, and its faction is set separately,
// so a test can place an intruder.
TButai* Put(TSLGWorld& w, Area area, Camp camp, int32_t arms) {
    TButai* u = w.NewButai(w.AreaAt(area)->Slots[0], arms);
    u->SetCamp(w.CampAt(camp));
    return u;
}

struct ThreatCase {
    const char* what;
    int32_t attitude; // A toward C (owner of L2)
    bool hostileUnit; // a C tank in L2
    int32_t maxThreat, maxArea, minThreat, minArea, weakLand;
};

// For C's land the threat is (100 - attitude) * (power + 1) / 100, cut to a whole number. Empty
// land at attitude 0 gives 100 * 1 / 100 = 1; at 60 it gives 40 / 100 = 0, which can be a minimum
// but not a maximum.
TEST(AssessThreat, WeighsAnUnfriendlyLandNeighbourByAttitude) {
    const ThreatCase cases[] = {
        {"empty land of attitude 0 weighs 1", 0, false, 1, L2, 1, L2, L2},
        {"attitude 60 truncates to 0: the minimum, never the weakest", 60, false, 0, -1, 0, L2, -1},
        {"attitude 66 keeps it out of the minimum", 66, false, 0, -1, NoThreat, -1, -1},
    };
    for (const ThreatCase& c : cases) {
        auto w = Build([&](WorldTables& t) { t.CampRows[A].Relation[C] = c.attitude; });
        TArea& l1 = *w->AreaAt(L1);
        AssessThreat(*w, l1);
        EXPECT_EQ(l1.MaxThreat, c.maxThreat) << c.what;
        EXPECT_EQ(l1.MaxThreatArea, c.maxArea) << c.what;
        EXPECT_EQ(l1.MinThreat, c.minThreat) << c.what;
        EXPECT_EQ(l1.MinThreatArea, c.minArea) << c.what;
        EXPECT_EQ(l1.WeakestLandNeighbour, c.weakLand) << c.what;
        // Set only when the weakest land neighbour is also the area of the greatest threat, as in
        // the first case; a weakest of -1 does not count.
        EXPECT_EQ(l1.WeakThreat, c.weakLand != -1 && c.weakLand == c.maxArea) << c.what;
    }
}

TEST(AssessThreat, HighAttitudeStillGivesTheGreatestThreat) {
    auto w = Build([](WorldTables& t) { t.CampRows[A].Relation[C] = 70; });
    const int32_t p = Put(*w, L2, C, Tank)->Power();
    // With p at least 11 the scaled value is 30 * 12 / 100 = 3 or more, so truncation cannot bring
    // it to 0 and hide the maximum.
    ASSERT_GT(p, 10);
    TArea& l1 = *w->AreaAt(L1);
    AssessThreat(*w, l1);
    EXPECT_EQ(l1.MaxThreat, 30 * (p + 1) / 100);
    EXPECT_EQ(l1.MaxThreatArea, L2);
    EXPECT_EQ(l1.MinThreat, NoThreat);
    EXPECT_EQ(l1.WeakestLandNeighbour, -1);
}

TEST(AssessThreat, QuietNeighboursGiveNoThreat) {
    auto w = Build();
    TArea& l0 = *w->AreaAt(L0); // own land and an empty sea
    AssessThreat(*w, l0);
    EXPECT_EQ(l0.MaxThreat, 0);
    EXPECT_EQ(l0.MinThreat, NoThreat);
    EXPECT_EQ(l0.MaxThreatArea, -1);
    EXPECT_EQ(l0.MinThreatArea, -1);
    EXPECT_EQ(l0.WeakestLandNeighbour, -1);
    EXPECT_EQ(l0.WeakestSeaNeighbour, -1);
}

TEST(AssessThreat, AnAllyHoldingAHostileUnitWeighsByTheAttitudeTowardTheAlly) {
    for (const int32_t attitude : {100, 0}) {
        auto w = Build([&](WorldTables& t) {
            t.CampRows[A].Relation[B] = attitude;
            t.AreaRows[L1].OwnerName = t.CampRows[B].Name; // L1 held by the ally B
        });
        const int32_t p = Put(*w, L1, C, Tank)->Power();
        TArea& l0 = *w->AreaAt(L0);
        AssessThreat(*w, l0);
        // At attitude 0 the unit's power counts in full, without the 1 that C's own land adds; at
        // 100 the factor 100 - 100 takes it away.
        EXPECT_EQ(l0.MaxThreat, attitude == 100 ? 0 : p) << attitude;
        EXPECT_EQ(l0.MaxThreatArea, attitude == 100 ? -1 : L1) << attitude;
    }
}

TEST(AssessThreat, ALandConnectionRaisesOnlyTheGreatestThreat) {
    // The link is written to LandConn and not to the neighbour names, which is why the minimum and
    // the weakest neighbour stay at -1 below.
    auto w = Build([](WorldTables& t) { t.AreaRows[L0].LandConn[0].Set("L3"); });
    const int32_t p = Put(*w, L3, C, Tank)->Power();
    TArea& l0 = *w->AreaAt(L0);
    AssessThreat(*w, l0);
    EXPECT_EQ(l0.MaxThreat, p); // attitude 0 toward D
    EXPECT_EQ(l0.MaxThreatArea, L3);
    EXPECT_EQ(l0.MinThreatArea, -1);
    EXPECT_EQ(l0.WeakestLandNeighbour, -1);
    EXPECT_EQ(l0.WeakThreat, 0);
}

TEST(CountFrontLines, CountsOneEntryBeyondTheNeighboursInUse) {
    // L1's entries: L0, L2 (SeaLink 2); entry 2 is read too.
    auto w = Build([](WorldTables& t) { t.AreaRows[L1].ConnName[2].Set("L2"); });
    CountFrontLines(*w);
    EXPECT_EQ(w->AreaAt(L1)->HostileNeighbours, 2); // L2 at entries 1 and 2
    EXPECT_EQ(w->AreaAt(L3)->HostileNeighbours, 1); // L2
    // A sum over entries, not over distinct areas: L2 named twice beside L1 gives 2.
    EXPECT_EQ(w->CampAt(A)->FrontLength, 2);
    EXPECT_EQ(w->CampAt(C)->FrontLength, 2); // L2 against L1 and L3; the sea is neutral
}

TEST(SumCampPower, AddsEveryUnitOfTheFactionWhereverItIs) {
    auto w = Build();
    const int32_t p = Put(*w, L2, C, Tank)->Power() + Put(*w, L0, C, Infantry)->Power();
    // A's tank on C's land must stay out of the sum, while C's infantry on A's land is in it: the
    // unit's faction decides, not the area's owner.
    Put(*w, L2, A, Tank);
    EXPECT_EQ(SumCampPower(*w, *w->CampAt(C)), p);
    EXPECT_EQ(w->CampAt(C)->TotalPower, p);
}

TEST(ShuffledAreaOrder, DrawsOncePerAreaAndIsAPermutation) {
    auto w = Build();
    platform::SetRandSeed(1234);
    const std::vector<int32_t> order = ShuffledAreaOrder(*w);
    const uint32_t after = platform::RandSeed();
    platform::SetRandSeed(1234);
    std::vector<int32_t> expected = {0, 1, 2, 3, 4, 5, 6};
    // Each place is swapped with one drawn from the whole range, not from the places left; drawing
    // otherwise would change the order for a given seed. The list above must have AreaTotal
    // entries, as the loop indexes it that far.
    for (int32_t i = 0; i < AreaTotal; ++i)
        std::swap(expected[static_cast<std::size_t>(i)],
                  expected[static_cast<std::size_t>(platform::Random(AreaTotal))]);
    EXPECT_EQ(order, expected);
    // Equal seeds show that the function drew as often as the loop, so later draws of a seeded
    // game stay in step.
    EXPECT_EQ(platform::RandSeed(), after);
}

TEST(FindFactorySlot, NeedsTheExactCategoryAndRoom) {
    auto w = Build([](WorldTables& t) {
        t.ArmsRows[Fighter].FactoryNeed = 4;
        t.InstTypeRows[Airfield].Category = 4 | 1;
        t.InstTypeRows[Port].Category = 4;
    });
    TArea& l0 = *w->AreaAt(L0); // city, port, airfield
    l0.Recount();
    EXPECT_EQ(FindFactorySlot(*w, l0, Fighter), 1); // the port; the airfield only shares a bit
    // Room is judged by the area's count and capacity under index 2, not by the slot, so the
    // matching port is refused once they are equal.
    l0.ButaiCount[2] = l0.Capacity[2];
    EXPECT_EQ(FindFactorySlot(*w, l0, Fighter), -1);
    EXPECT_EQ(FindFactorySlot(*w, l0, -1), -1);
}

} // namespace
