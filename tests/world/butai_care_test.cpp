/*
 * Checks the upkeep of single units: their fighting power, replenishing, refitting, the level-up
 * draw and the tests of their kind. Each case places units with Put, sets strength, morale, state
 * or faction funds directly, and then reads back the record and the faction row that the call has
 * changed. Costs are paid from the CampRows entry of the unit's faction, so a test sets the means
 * there before it calls Supply or StartRefit.
 */
#include "platform/random.h"
#include "support/small_world.h"

#include <gtest/gtest.h>

using namespace small_world;

namespace {

TEST(Power, ByDomainStateAndMorale) {
    auto w = Build();
    TButai* inf = Put(*w, L0, 0, Infantry);
    // In numbers: 10 + 0.5 + 10 is 20.5, half of it is 10.25, and truncation gives 10.
    inf->Rec.Count = 5; // Trunc((1 x 40 x 0.25 + 0.5 + 10) x 0.5)
    EXPECT_EQ(inf->Power(), 10);
    inf->Rec.Bonus = 4;
    // Morale 0 brings the power to nothing even with a bonus of 4.
    inf->Rec.Morale = 0;
    EXPECT_EQ(inf->Power(), 0);
    inf->Rec.Morale = 50;
    // These five states have to give the same value, with morale at 50 and the bonus still at 4.
    for (int32_t state : {1, 3, 5, 6, 7}) {
        inf->Rec.State = state;
        EXPECT_EQ(inf->Power(), 2) << state;
    }
    TButai* dd = Put(*w, S0, 0, Destroyer); // 50, 0, 30, 80, 0: ATK2 does not count
    EXPECT_EQ(dd->Power(), 13);
    EXPECT_EQ(Put(*w, L0, 0, Rocket)->Power(), 0);
}

TEST(Supply, CostsAndWhoIsServed) {
    auto w = Build();
    TCampRec& a = w->Tables().CampRows[A];
    TButai* tank = Put(*w, L0, 0, Tank);
    tank->Rec.Count = 5; // half missing: 50 funds, 25 industry
    a.Money = 50;
    tank->Supply();
    EXPECT_EQ(tank->Rec.Count, 5); // costs must stay strictly below the means
    // One more than the price of 50 is enough, and 1 remains after paying.
    a.Money = 51;
    tank->Supply();
    EXPECT_EQ(tank->Rec.Count, 10);
    EXPECT_EQ(a.Money, 1);

    // Sea units of computer factions are not replenished above 2000.
    w->Tables().ArmsRows[Destroyer].ProdFunds = 2001;
    // Both ships get the same price and the same empty strength, so the result can differ only
    // through their factions.
    w->Tables().ArmsRows[Destroyer].FullCount = 2;
    TButai* ours = Put(*w, S0, 0, Destroyer);
    TButai* theirs = Put(*w, S1, 0, Destroyer, C);
    ours->Rec.FullCount = theirs->Rec.FullCount = 2;
    ours->Rec.Count = theirs->Rec.Count = 0;
    a.Money = 5000;
    ours->Supply();
    theirs->Supply();
    EXPECT_EQ(ours->Rec.Count, 2);
    EXPECT_EQ(theirs->Rec.Count, 0);

    TButai* broken = Put(*w, L0, 0, Tank);
    // The price is a share of the full strength, so a full strength of 0 must be caught before the
    // division.
    broken->Rec.FullCount = 0; // nothing to divide by: nothing to pay
    EXPECT_EQ(broken->SupplyCostFunds(), 0);
}

TEST(Refit, PaysTheDifferenceOrDisbands) {
    auto w = Build([](WorldTables& t) {
        // The refit choice is stored as a name. StartRefit(0) takes the first of them and finds
        // the infantry row by it.
        t.ArmsRows[Tank].RefitName[0].Set("Inf");
        t.ArmsRows[Tank].ProdFunds = 100;
        t.ArmsRows[Infantry].ProdFunds = 40;
        t.ArmsRows[Tank].ProdIndus = 10;
        t.ArmsRows[Infantry].ProdIndus = 45;
    });
    TCampRec& a = w->Tables().CampRows[A];
    a.Money = a.Indus = 1000;
    TButai* tank = Put(*w, L0, 0, Tank);
    tank->StartRefit(0);
    EXPECT_EQ(tank->Rec.State, 1);
    EXPECT_EQ(tank->Rec.RefitTarget, Infantry);
    EXPECT_EQ(tank->Rec.TurnsLeft, 1);
    EXPECT_EQ(a.Money, 1000); // max(0, (40 - 50) div 2)
    // Half of the old kind's price is credited: 10 div 2 is 5, (45 - 5) div 2 is 20, and 1000
    // falls to 980. For funds the difference is negative, and nothing is paid back.
    EXPECT_EQ(a.Indus, 980);  // (45 - 5) div 2

    const int32_t before = w->ButaiList.Count();
    // Index -1 disbands. The count was taken before this unit was added, so an equal count
    // afterwards means that it is gone again.
    Put(*w, L0, 0, Tank)->StartRefit(-1);
    EXPECT_EQ(w->ButaiList.Count(), before);
}

TEST(LevelUp, DrawsOnceAndChangesNothing) {
    auto w = Build();
    TButai* u = Put(*w, L0, 0, Tank);
    const TButaiRec before = u->Rec;
    platform::SetRandSeed(7);
    u->LevelUp();
    const uint32_t after = platform::RandSeed();
    platform::SetRandSeed(7);
    // One draw from the same seed must end at the seed LevelUp left behind. An extra draw there
    // would shift the random numbers that follow it.
    platform::Random(10);
    EXPECT_EQ(platform::RandSeed(), after);
    EXPECT_EQ(std::memcmp(&before, &u->Rec, sizeof before), 0);
}

TEST(Kinds, Predicates) {
    auto w = Build();
    EXPECT_TRUE(Put(*w, L0, 0, Infantry)->IsInfantry());
    EXPECT_FALSE(Put(*w, L0, 0, Tank)->IsInfantry());
    TButai* f = Put(*w, L0, 2, Fighter);
    EXPECT_TRUE(f->IsFighter());
    EXPECT_FALSE(f->IsGroundAttacker());
    EXPECT_TRUE(Put(*w, L0, 1, Boat)->IsGroundAttacker());
}

} // namespace
