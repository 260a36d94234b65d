// The computer players' command step on the small world: invaders, spare power, the attack
// rules by domain and the searches; and many seeded turns of both steps.
#include "move_fuzz.h"
#include "platform/random.h"
#include "support/small_world.h"
#include "world/ai_assessment.h"
#include "world/ai_economy.h"
#include "world/ai_military.h"

#include <gtest/gtest.h>

namespace {

using namespace small_world;

TButai* Put(TSLGWorld& w, Area area, Camp camp, int32_t arms, int32_t slot = 0) {
    TButai* u = w.NewButai(w.AreaAt(area)->Slots[slot], arms);
    u->SetCamp(w.CampAt(camp));
    u->Rec.Morale = 100;
    return u;
}

TEST(FindTargetSlot, PrefersAnAirFactoryAndGivesSlot0ToAnAlly) {
    auto w = Build([](WorldTables& t) { t.InstTypeRows[Airfield].Category = 4; });
    EXPECT_EQ(FindTargetSlot(*w, w->CampAt(A), *w->AreaAt(L2)), 2); // C's airfield
    EXPECT_EQ(FindTargetSlot(*w, w->CampAt(B), *w->AreaAt(L0)), 0); // A is B's ally
    EXPECT_EQ(FindTargetSlot(*w, w->CampAt(C), *w->AreaAt(S0)), 0); // a sea area
    w->AreaAt(L2)->Slots[2]->Data.HP = 0;
    EXPECT_EQ(FindTargetSlot(*w, w->CampAt(A), *w->AreaAt(L2)), 1); // the highest standing slot
}

TEST(InvadeOrder, AWarshipNeverEntersAnUnalliedLandAreaATransportMay) {
    struct Case {
        Arms arms;
        bool ordered;
    } cases[] = {{Destroyer, false}, {Transport, true}};
    for (const Case& c : cases) {
        auto w = Build();
        TButai* u = Put(*w, S1, C, c.arms);
        EXPECT_EQ(InvadeOrder(*w, *u, I0), c.ordered) << c.arms; // B's island
        EXPECT_EQ(u->Rec.Target, c.ordered ? I0 : -1) << c.arms;
    }
}

TEST(InvadeOrder, ANonAggressionPartyRefusesTheLandAttack) {
    auto w = Build();
    TButai* u = Put(*w, L1, A, Tank);
    EXPECT_FALSE(InvadeOrder(*w, *u, L3)); // D has a pact with A
    EXPECT_TRUE(InvadeOrder(*w, *u, L2));
    EXPECT_EQ(u->Rec.Target, L2);
}

TEST(Retreat, TheCapitalIsHeldAndNoRefugeGivesNoOrder) {
    auto w = Build([](WorldTables& t) { t.CampRows[C].Capital.Set("L2"); });
    TButai* atHome = Put(*w, L2, C, Tank);
    Retreat(*w, *atHome);
    EXPECT_EQ(atHome->Rec.Target, -1);
    TButai* minor = Put(*w, L1, Minor2, Tank); // a minor faction has no retreat area
    EXPECT_EQ(FindRetreatArea(*w, minor->Camp, *minor->Area), nullptr);
    Retreat(*w, *minor);
    EXPECT_EQ(minor->Rec.Target, -1);
}

TEST(MilitaryAI, AnInvaderWeakerThanTheGarrisonRetreatsAStrongerOneAttacks) {
    for (const int32_t garrison : {3, 0}) {
        auto w = Build([](WorldTables& t) {
            t.CampRows[C].Capital.Set("L2");
            t.InstTypeRows[City].HP = 10; // a standing city to attack
        });
        for (int i = 0; i < garrison; ++i)
            Put(*w, L1, A, Tank);
        TButai* invader = Put(*w, L1, C, Tank);
        w->PlayerCamp = w->CampAt(D); // A is a computer faction here
        platform::SetRandSeed(5);
        MilitaryAI(*w);
        if (garrison > 0)
            EXPECT_EQ(invader->Rec.Target, L2) << "retreats home"; // its only allied area
        else
            EXPECT_EQ(invader->Rec.Target, L1) << "keeps attacking";
    }
}

TEST(MilitaryAI, AMinorFactionsLandUnitStaysOnlyWithMoraleAbove50) {
    for (const int32_t morale : {51, 50}) {
        auto w = Build([](WorldTables& t) {
            t.AreaRows[L3].OwnerName = t.CampRows[Minor2].Name;
            t.CampRows[C].Relation[C] = 0;
        });
        TButai* u = Put(*w, L3, C, Tank);
        u->Rec.Morale = morale;
        w->AreaAt(L2)->MaxThreat = 0;
        platform::SetRandSeed(11);
        MilitaryAI(*w);
        // L2, C's own area, is threatened by A's empty land next to it.
        EXPECT_EQ(u->Rec.Target == -1, morale == 51) << morale;
    }
}

TEST(MilitaryAI, TheAntiAircraftReserveHoldsBackOnlyTheFactionsOwnGuns) {
    auto w = Build();
    w->PlayerCamp = w->CampAt(D);               // A is a computer faction here
    TButai* allied = Put(*w, L0, B, Destroyer); // kind 10, first in the list
    TButai* own = Put(*w, L0, A, Destroyer);
    w->CampAt(A)->TotalPower = 1000000; // the economy step's sum: room for a large reserve
    platform::SetRandSeed(3);
    MilitaryAI(*w);
    EXPECT_EQ(own->Rec.ScriptCreated, 1);
    EXPECT_EQ(allied->Rec.ScriptCreated, 0);
}

TEST(RouteAirDefence, SumsEveryHostileEntryOfTheRoute) {
    auto w = Build();
    TButai* ftr = Put(*w, L2, C, Fighter);
    const int32_t p = ftr->Power();
    TButai* u = Put(*w, L1, A, Fighter, 0);
    for (int32_t& r : u->Rec.Route)
        r = -1;
    u->Rec.Route[0] = L2;
    u->Rec.Route[5] = L2; // after a gap: still counted
    u->Rec.Route[6] = L0; // own area
    EXPECT_EQ(RouteAirDefence(*w, *u), 2 * w->AreaAt(L2)->AirPowerFor(w->CampAt(C)));
    EXPECT_GT(w->AreaAt(L2)->AirPowerFor(w->CampAt(C)), 0) << p;
}

// The counts of the player's routes through hostile areas live in the progress record, which
// saves and scripts may fill: at the top they wrap as the stored int32 does.
TEST(MilitaryAI, ThePlayersRouteCountsWrapAtTheTop) {
    auto w = Build();
    w->PlayerCamp = w->CampAt(A);
    for (const int32_t arms : {Fighter, Tank}) {
        TButai* u = Put(*w, L1, A, arms);
        for (int32_t& r : u->Rec.Route)
            r = -1;
        u->Rec.Route[0] = L2;
        u->Rec.Target = L2;
    }
    GameProgress.AirRouteCount(L2) = GameProgress.RouteCount(L2) = 2147483647;
    platform::SetRandSeed(1);
    MilitaryAI(*w);
    EXPECT_EQ(GameProgress.AirRouteCount(L2), -2147483647 - 1);
    EXPECT_EQ(GameProgress.RouteCount(L2), -2147483647 - 1);
    GameProgress = {};
}

TEST(ComputerTurns, ThousandsOfSeededTurnsKeepEveryInvariant) {
    auto w = Build([](WorldTables& t) {
        for (Camp c : {A, B, C, D}) {
            int k = 0;
            for (Arms a : {Infantry, Tank, Destroyer, Fighter, Carrier, Boat, Rocket})
                t.CampRows[c].Products[k++] = t.ArmsRows[a].Name;
            for (; k < MaxProducts; ++k)
                t.CampRows[c].Products[k].Set("-1");
            t.CampRows[c].ThreatReserve = 20;
            t.CampRows[c].InvadeMargin = 120;
            for (int o = 0; o < CampTotal; ++o)
                t.CampRows[c].Relation[o] = (c * 31 + o * 17) % 101;
        }
        t.CampRows[A].Capital.Set("L0");
        t.CampRows[C].Capital.Set("L2");
        t.CampRows[D].Capital.Set("L3");
        t.CampRows[B].Capital.Set("I0");
        for (int a = 0; a < ArmsTotal; ++a) {
            t.ArmsRows[a].DevState = 1;
            t.ArmsRows[a].FactoryNeed = std::array<int32_t, 5>{
                1, 2, 4, 4, 2}[static_cast<std::size_t>(std::clamp(t.ArmsRows[a].Domain, 0, 4))];
        }
        t.InstTypeRows[City].Category = 1;
        t.InstTypeRows[Port].Category = 2;
        t.InstTypeRows[Airfield].Category = 4;
        for (Inst i : {City, Port, Airfield})
            t.InstTypeRows[i].Capacity = 6;
    });
    w->PlayerCamp = w->CampAt(Minor0); // every bloc faction is a computer player
    platform::SetRandSeed(20261219);
    int32_t ordered = 0;
    for (int turn = 0; turn < 1500; ++turn) {
        EconomyAI(*w);
        MilitaryAI(*w);
        w->ForEachButai([&](TButai* u) {
            if (u->Rec.Target != -1) {
                ++ordered;
                if (u->Rec.State == 0 || u->Rec.State == 4) u->MoveTo();
            }
            if (u->Rec.State == 3 && --u->Rec.TurnsLeft <= 0) u->Rec.State = 0;
            u->Rec.Morale = 40 + platform::Random(61);
            if (platform::Random(50) == 0) u->Delete();
        });
        for (int c = 3; c < CampTotal; ++c) {
            w->CampAt(c)->Row->Money += 400;
            w->CampAt(c)->Row->Indus += 200;
            w->CampAt(c)->Row->Devel += 50;
        }
        w->CollectFreedButai();
        move_fuzz::CheckInvariants(*w, turn);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(ordered, 100); // the computer players did give orders
}

} // namespace
