// The computer players' preparation step on the small world, and many seeded turns of it on
// the sample world.
#include "engine/records.h"
#include "move_fuzz.h"
#include "platform/random.h"
#include "support/small_world.h"
#include "world/ai_assessment.h"
#include "world/ai_economy.h"
#include "world/order_states.h"

#include <gtest/gtest.h>

namespace {

using namespace small_world;

TButai* Put(TSLGWorld& w, Area area, Camp camp, int32_t arms) {
    TButai* u = w.NewButai(w.AreaAt(area)->Slots[0], arms);
    u->SetCamp(w.CampAt(camp));
    return u;
}

// Gives the faction exactly these products: the rest of its list becomes -1, so a second call
// replaces the first. DevState lies in the type's row, which all factions share. At most
// MaxProducts types may be passed.
void Develop(WorldTables& t, Camp camp, std::initializer_list<Arms> arms) {
    int k = 0;
    for (Arms a : arms) {
        t.CampRows[camp].Products[k++] = t.ArmsRows[a].Name;
        t.ArmsRows[a].DevState = 1;
    }
    for (; k < MaxProducts; ++k)
        t.CampRows[camp].Products[k].Set("-1");
}

int32_t Producing(const TSLGWorld& w, Area area, Camp camp, Arms arms) {
    int32_t n = 0;
    for (const TButai* u : w.AreaAt(area)->MainUnits())
        if (u->Camp == w.CampAt(camp) && u->Rec.ArmsIndex == arms && u->Rec.State == 3) ++n;
    return n;
}

TEST(EconomyAI, TheCapitalGetsOneGarrisonUnitPaidOnce) {
    auto w = Build([](WorldTables& t) {
        t.CampRows[C].Capital.Set("L2");
        Develop(t, C, {Infantry});
    });
    TCamp& c = *w->CampAt(C);
    const int32_t money = c.Row->Money, indus = c.Row->Indus;
    platform::SetRandSeed(7);
    EconomyAI(*w);
    EXPECT_EQ(Producing(*w, L2, C, Infantry), 1);
    // One order takes 100 and 50, so a second one in the same step would show as 200 and 100.
    EXPECT_EQ(c.Row->Money, money - 100);
    EXPECT_EQ(c.Row->Indus, indus - 50);
    EconomyAI(*w); // the unit in production holds off another
    EXPECT_EQ(Producing(*w, L2, C, Infantry), 1);
}

TEST(EconomyAI, ProductionInTheCapitalHoldsTheGarrisonBack) {
    auto w = Build([](WorldTables& t) {
        t.CampRows[C].Capital.Set("L2");
        Develop(t, C, {Infantry});
    });
    Put(*w, L2, C, Tank)->Rec.State = 3; // a tank already in production, no infantry
    EconomyAI(*w);
    EXPECT_EQ(Producing(*w, L2, C, Infantry), 0);
}

TEST(ReviewProduction, AMaskOfNothingGivesNoTypeAfterOneDraw) {
    auto w = Build([](WorldTables& t) { Develop(t, C, {Infantry, Tank, Fighter}); });
    platform::SetRandSeed(99);
    EXPECT_EQ(ReviewProduction(*w, *w->CampAt(C), 0), -1);
    // The draw is replayed from the same seed to show that a mask of 0 uses up exactly one number.
    // One more or one less would shift the later choices of a seeded game.
    const uint32_t after = platform::RandSeed();
    platform::SetRandSeed(99);
    platform::Random(1);
    EXPECT_EQ(platform::RandSeed(), after);
}

TEST(ReviewProduction, ARequestOfAKindInDeficitWins) {
    auto w = Build([](WorldTables& t) {
        Develop(t, C, {Infantry, Tank, Fighter});
        t.CampRows[C].RequestSlots[0] = {0, 0}; // fighters
    });
    // Several seeds, so that the request and not a lucky draw accounts for the result.
    for (uint32_t seed : {1u, 2u, 3u}) {
        platform::SetRandSeed(seed);
        EXPECT_EQ(ReviewProduction(*w, *w->CampAt(C), 1 | 4), Fighter) << seed;
    }
}

TEST(ChooseBestArms, MissilesAndBoatsScoreNothingButStillDrawTheirNumbers) {
    auto w = Build([](WorldTables& t) {
        Develop(t, C, {Rocket, Boat});
        // A strong attack, so that the rocket would win if it were scored by it.
        t.ArmsRows[Rocket].Atk[0] = 90;
    });
    TCamp& c = *w->CampAt(C);
    platform::SetRandSeed(42);
    EXPECT_EQ(ChooseBestArms(*w, c, 1 | 2 | 4), -1);
    const uint32_t after = platform::RandSeed();
    platform::SetRandSeed(42);
    // Six draws for two types that score nothing: dropping them before they draw would leave a
    // different seed here.
    for (int i = 0; i < 6; ++i)
        platform::Random(10);
    EXPECT_EQ(platform::RandSeed(), after);

    // The product list is replaced in the live tables. The same mask now gives a type, so the -1
    // above came from the types and not from the mask.
    Develop(w->Tables(), C, {Rocket, Boat, Destroyer});
    EXPECT_EQ(ChooseBestArms(*w, c, 1 | 2 | 4), Destroyer);
}

TEST(ChooseDevelopment, TakesTheCheapestOfTheLowestTier) {
    auto w = Build([](WorldTables& t) {
        Develop(t, C, {Infantry, Tank, Fighter, Boat});
        for (Arms a : {Tank, Fighter, Boat}) {
            TArmsRec& r = t.ArmsRows[a];
            // Develop has just set this to 1. Back at 0, with C as owner and no parent, the type
            // is open to development, while Infantry stays developed and is no candidate.
            r.DevState = 0;
            r.OwnerCamp = t.CampRows[C].Name;
            r.Parent.Set("-1");
            r.Tier = 2;
        }
        t.ArmsRows[Tank].DevCost = 300;
        t.ArmsRows[Fighter].DevCost = 200;
        t.ArmsRows[Boat].Tier = 1;
        t.ArmsRows[Boat].DevCost = 50000; // the lowest tier, but too dear
        t.CampRows[C].Devel = 1000;
    });
    TCamp& c = *w->CampAt(C);
    // The result counts the types within the budget of 1000 in the first tier that has any. Boat
    // at 50000 fails in tier 1; Tank at 300 and Fighter at 200 pass in tier 2, and the cheaper one
    // becomes the target.
    EXPECT_EQ(ChooseDevelopment(*w, c), 2); // tier 1 gave nothing, tier 2 both
    EXPECT_EQ(c.DevTarget, Fighter);
}

TEST(LoadButai, FillsTheFirstFreePlaceUntilFull) {
    auto w = Build();
    TButai* tank = Put(*w, L0, A, Tank); // carries one infantry
    TButai* a = Put(*w, L0, A, Infantry);
    TButai* b = Put(*w, L0, A, Infantry);
    EXPECT_TRUE(LoadButai(*tank, *a));
    EXPECT_EQ(a->Carrier, tank);
    EXPECT_EQ(a->Rec.State, 5);
    // The record keeps the carrier's serial beside the live pointer, and the two must name the
    // same unit.
    EXPECT_EQ(a->Rec.CarrierSerial, tank->Rec.Serial);
    EXPECT_FALSE(LoadButai(*tank, *b));
    EXPECT_EQ(b->Carrier, nullptr);
}

TEST(EconomyAI, ManySeededTurnsKeepTheWorldWhole) {
    auto w = Build([](WorldTables& t) {
        for (Camp c : {B, C, D}) {
            Develop(t, c, {Infantry, Tank, Destroyer, Fighter, Carrier});
            t.CampRows[c].Capital.Set(c == C ? "L2" : c == D ? "L3" : "I0");
        }
        t.InstTypeRows[City].Category = 1;
        t.InstTypeRows[Port].Category = 2;
        t.InstTypeRows[Airfield].Category = 4;
        for (Inst i : {City, Port, Airfield})
            t.InstTypeRows[i].Capacity = 6;
        // Each domain needs the category of one of the three factories above, so every type has a
        // place to be built: domain 2 needs 4, the airfield. The clamp keeps the index inside the
        // five entries.
        for (int a = 0; a < ArmsTotal; ++a)
            t.ArmsRows[a].FactoryNeed = std::array<int32_t, 5>{
                1, 2, 4, 1, 2}[static_cast<std::size_t>(std::clamp(t.ArmsRows[a].Domain, 0, 4))];
    });
    platform::SetRandSeed(20261219);
    for (int turn = 0; turn < 300; ++turn) {
        EconomyAI(*w);
        // The test plays the rest of the turn itself. The countdown touches only units in state 3,
        // as && stops before the decrement for the others.
        w->ForEachButai([](TButai* u) {
            if (u->Rec.State == 3 && --u->Rec.TurnsLeft <= 0) u->Rec.State = 0;
        });
        // The minor factions, 0 to 2, get no income.
        for (int c = 3; c < CampTotal; ++c) {
            w->CampAt(c)->Row->Money += 300;
            w->CampAt(c)->Row->Indus += 150;
            w->CampAt(c)->Row->Devel += 50;
        }
        w->CollectFreedButai();
        move_fuzz::CheckInvariants(*w, turn);
        // A failed ASSERT inside the helper leaves only the helper, so the loop has to stop by
        // itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(w->ButaiList.Count(), 5); // more than the three garrisons: the factions produced
}

// Only the emergency order asks for a factory that still stands; the normal round orders at a
// bombed dock as well, paying for it and clearing the alarm.
TEST(EconomyAI, TheNormalRoundProducesAtABombedFactory) {
    // A standing dock and a bombed one, with the same order, price and cleared alarm expected of
    // both.
    for (int32_t hp : {10, 0}) {
        auto w = Build([](WorldTables& t) {
            Develop(t, C, {Destroyer});
            t.ArmsRows[Destroyer].Kind = KindDestroyer;
            t.ArmsRows[Destroyer].FactoryNeed = 2;
            t.InstTypeRows[Port].Category = 2;
            t.InstTypeRows[Airfield].Flags |= 2; // berths that stay when the dock is bombed
            t.CampRows[C].Alarm = 1;
        });
        w->AreaAt(L2)->Slots[1]->Data.HP = hp;
        Put(*w, L1, A, Infantry); // a hostile neighbour, so the area needs units
        TCamp& c = *w->CampAt(C);
        const int32_t money = c.Row->Money;
        platform::SetRandSeed(3);
        EconomyAI(*w);
        const std::vector<TButai*> ordered = w->AreaAt(L2)->Slots[1]->Butais.Items();
        // An ASSERT, as the lines after it read ordered[0] and an empty list has none.
        ASSERT_EQ(ordered.size(), 1u) << "hp " << hp;
        EXPECT_EQ(ordered[0]->Rec.ArmsIndex, Destroyer);
        EXPECT_EQ(ordered[0]->Rec.State, order_state::kInProduction);
        EXPECT_EQ(c.Row->Money, money - 100) << "hp " << hp;
        EXPECT_EQ(c.Row->Alarm, 0) << "hp " << hp;
        EXPECT_EQ(w->AreaAt(L2)->Slots[1]->Data.HP, hp) << "nothing repaired the dock";
    }
}

} // namespace
