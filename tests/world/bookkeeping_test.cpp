/*
 * Checks how a TSLGWorld finds rows by name, counts installations and links, and creates,
 * restores, deletes and sorts its units. Build supplies a small world whose tables a callback can
 * edit first, Put or NewButai adds units to it, and the global GameState.ButaiSerial hands out
 * serials. A unit is reachable from the world's list, its installation's list and its carrier's
 * slots, so a deletion has to keep these in step. A deleted unit stays readable until
 * CollectFreedButai, so the tests that make that call make it last.
 */
#include "platform/quicksort.h"
#include "support/small_world.h"
#include "world/sort_orders.h"

#include <gtest/gtest.h>

using namespace small_world;

namespace {

TEST(LookUps, ExactCaseSensitiveFirstRow) {
    // With the boat row renamed, two rows match "Tank", and the result shows at which of them the
    // search stops.
    auto w = Build([](WorldTables& t) {
        t.ArmsRows[Boat].Name.Set("Tank"); // a second row of the same name
    });
    EXPECT_EQ(w->ArmsIndexByName("Tank"), Tank);
    EXPECT_EQ(w->ArmsIndexByName("tank"), -1);
    EXPECT_EQ(w->AreaIndexByName("L2"), L2);
    EXPECT_EQ(w->AreaIndexByName("l2"), -1);
    EXPECT_EQ(w->CampIndexByName("無所属"_sj), Unaffiliated);
    EXPECT_EQ(w->InstTypeIndexByName("港"_sj), Port);
    EXPECT_EQ(w->InstTypeIndexByName(""), -1);
}

TEST(Counts, InstallationsAndBorderLinks) {
    auto w = Build();
    w->AreaAt(L0)->FindPortInst()->Data.HP = 0; // destroyed still counts
    EXPECT_EQ(w->CountInstOfCamp("A", "港"_sj), 1);
    EXPECT_EQ(w->CountInstOfCamp("A", "都市"_sj), 2);
    EXPECT_EQ(w->CountInstOfCamp("B", "都市"_sj), 0);
    // An unknown faction name counts as zero installations instead of failing.
    EXPECT_EQ(w->CountInstOfCamp("nobody", "都市"_sj), 0);
    // C's L2 names A's L1 once; A's areas name C's L2 once (from L1).
    EXPECT_EQ(w->CountBorderLinks("A", "C"), 1);
    EXPECT_EQ(w->CountBorderLinks("C", "A"), 1);
    EXPECT_EQ(w->CountBorderLinks("D", "A"), 0);
}

TEST(NewButai, TakesTheSerialAndTheAreasOwner) {
    auto w = Build();
    // The counter is read first and advanced afterwards: this unit gets 41 and the counter then
    // stands at 42.
    GameState.ButaiSerial = 41;
    TButai* u = w->NewButai(w->AreaAt(L2)->Slots[0], Tank);
    EXPECT_EQ(u->Rec.Serial, 41);
    EXPECT_EQ(GameState.ButaiSerial, 42);
    // No faction is passed in. The unit takes the owner of L2, and its Camp pointer and recorded
    // name have to agree.
    EXPECT_EQ(u->Camp, w->CampAt(C));
    EXPECT_EQ(u->Rec.CampName.View(), "C");
    EXPECT_EQ(u->Rec.AreaName.View(), "L2");
    EXPECT_EQ(u->Rec.Count, 10);
    EXPECT_EQ(u->Rec.Morale, 100);
    EXPECT_EQ(u->Rec.Target, -1);
    EXPECT_EQ(u->Rec.CarrierSerial, -1);
    EXPECT_EQ(u->ListIndex, w->ButaiList.Count() - 1);
    EXPECT_EQ(w->AreaAt(L2)->Slots[0]->Butais.IndexOf(u), 0);
    // An arms index equal to the number of kinds, or a null installation, gives null and no unit.
    EXPECT_EQ(w->NewButai(w->AreaAt(L2)->Slots[0], ArmsTotal), nullptr);
    EXPECT_EQ(w->NewButai(nullptr, Tank), nullptr);
}

TEST(RestoreButai, KeepsSerialsAndRelinksCarriers) {
    auto w = Build();
    TButai* ship = Put(*w, S0, 0, Carrier);
    TButai* plane = Put(*w, L0, 2, Fighter);
    // A serial far from the counter shows that the link is found by number and not by list
    // position.
    ship->Rec.Serial = 500;
    plane->Rec.CarrierSerial = 500;
    plane->Rec.State = 5;
    plane->Rec.AreaName.Set("nowhere"); // a carried unit stands where its carrier does
    // The orphan names carrier 999, which no record has, and slot 9, which its area lacks. It
    // should end up unattached in slot 0 of L1.
    TButaiRec orphan = plane->Rec;
    orphan.CarrierSerial = 999;
    orphan.AreaName.Set("L1");
    orphan.SlotIndex = 9;
    TButaiRec broken = plane->Rec;
    broken.ArmsIndex = ArmsTotal;
    // Plain record copies are all that passes from the first world to the second, so each pointer
    // there has to be rebuilt from names and numbers.
    const TButaiRec shipRec = ship->Rec, planeRec = plane->Rec;
    const TButaiRec lost = [&] {
        TButaiRec r = shipRec;
        r.AreaName.Set("A_EXIT");
        r.CampName.Set("?");
        r.Route[0] = 200;
        return r;
    }();

    auto v = Build();
    GameState.ButaiSerial = 0;
    // The ship goes in before the plane, so serial 500 is already present when the plane looks for
    // its carrier.
    TButai* s = v->RestoreButai(shipRec);
    TButai* p = v->RestoreButai(planeRec);
    TButai* o = v->RestoreButai(orphan);
    TButai* x = v->RestoreButai(lost);
    EXPECT_EQ(v->RestoreButai(broken), nullptr);
    // Four records were restored and the broken one refused, so the counter moves from 0 to 4
    // although the units keep their recorded serials.
    EXPECT_EQ(GameState.ButaiSerial, 4);
    EXPECT_EQ(s->Rec.Serial, 500);
    EXPECT_EQ(p->Carrier, s);
    EXPECT_EQ(p->Area, v->AreaAt(S0));
    EXPECT_EQ(p->Inst, v->AreaAt(S0)->Slots[0]);
    // No such carrier: the unit stands on its own in its recorded area.
    EXPECT_EQ(o->Carrier, nullptr);
    EXPECT_EQ(o->Rec.State, 0);
    EXPECT_EQ(o->Area, v->AreaAt(L1));
    EXPECT_EQ(o->Inst, v->AreaAt(L1)->Slots[0]);
    // The area name matches no row, so the pointer is null while the recorded name survives. The
    // unknown faction falls back to the unaffiliated one, and route entry 200, which is no area,
    // becomes -1.
    EXPECT_EQ(x->Area, nullptr);
    EXPECT_EQ(x->Rec.AreaName.View(), "A_EXIT");
    EXPECT_EQ(x->Camp, v->CampAt(Unaffiliated));
    EXPECT_EQ(x->Rec.Route[0], -1);
}

TEST(Deletion, WorldDeleteReleasesCargoUnitDeleteTakesIt) {
    auto w = Build();
    // Links are set in both directions by hand, because deletion follows them from the cargo to
    // the ship and from the ship to the cargo.
    const auto load = [&](TButai* ship) {
        TButai* a = Put(*w, S0, 0, Fighter);
        TButai* b = Put(*w, S0, 0, Fighter);
        ship->Carried[0] = a;
        ship->Carried[1] = b;
        a->Carrier = b->Carrier = ship;
        return std::pair{a, b};
    };
    TButai* ship = Put(*w, S0, 0, Carrier);
    auto [a, b] = load(ship);
    w->DeleteButai(a); // leaves a hole
    EXPECT_EQ(ship->Carried[0], nullptr);
    EXPECT_EQ(ship->Carried[1], b);
    // Deleting the ship through the world clears b's carrier pointer but leaves b in the world,
    // with no link to a deleted ship.
    w->DeleteButai(ship);
    EXPECT_EQ(b->Carrier, nullptr);
    EXPECT_GE(w->ButaiList.IndexOf(b), 0);
    EXPECT_EQ(w->AreaAt(S0)->Slots[0]->Butais.IndexOf(ship), -1);

    TButai* ship2 = Put(*w, S0, 0, Carrier);
    auto [c, d] = load(ship2);
    c->Delete(); // closes up the carrier's slots
    EXPECT_EQ(ship2->Carried[0], d);
    EXPECT_EQ(ship2->Carried[1], nullptr);
    const int32_t before = w->ButaiList.Count();
    ship2->Delete();
    // Two units go at once: the ship and d, the one still aboard. Reading d below works because
    // freed units have not yet been collected.
    EXPECT_EQ(w->ButaiList.Count(), before - 2);
    EXPECT_TRUE(d->IsFreed());
    EXPECT_EQ(d->Rec.Name.View(), "");
    w->CollectFreedButai();
}

TEST(Deletion, WhileTheUnitListAndABattleListAreWalked) {
    auto w = Build();
    for (int i = 0; i < 12; ++i)
        Put(*w, L0, 0, i % 3 ? Tank : Infantry);
    std::vector<TButai*> battle = w->ButaiList.Items();
    std::vector<int32_t> visited;
    // Each walk step deletes its own unit and, every third step, one further down the list.
    const std::vector<TButai*> all = w->ButaiList.Items();
    // Position of the visited unit in the fixed copy. It only moves forward, so a visit to the
    // unit added during the walk would run past the end of the copy.
    std::size_t i = 0;
    w->ForEachButai([&](TButai* u) {
        while (all[i] != u)
            ++i;
        visited.push_back(u->Rec.Serial);
        // Steps 0, 3, 6 and 9 delete units 2, 5, 8 and 11 before the walk reaches them.
        if (i % 3 == 0 && i + 2 < all.size()) w->DeleteButai(all[i + 2]);
        // Of the visited steps, 0, 4, 6 and 10 are even and delete themselves, which leaves units
        // 1, 3, 7 and 9.
        if (i % 2 == 0) w->DeleteButai(u);
        if (i == 0) Put(*w, L0, 0, Tank); // a unit added during the walk is not visited
    });
    // 0, 1, 3, 4, 6, 7, 9, 10: 2, 5, 8 and 11 were deleted ahead of their turn.
    EXPECT_EQ(visited.size(), 8u);
    // The battle list is a separate copy that deletions do not touch, so freed units must be
    // dropped from it before it is used again.
    TSLGWorld::DropFreed(battle);
    std::vector<TButai*> survivors = w->ButaiList.Items();
    survivors.pop_back();         // the one added during the walk
    EXPECT_EQ(battle, survivors); // same survivors, same order
    for (const TButai* u : battle)
        EXPECT_GE(w->AreaAt(L0)->Slots[0]->Butais.IndexOf(u), 0);
    // Four survivors and the added unit make five in both lists.
    EXPECT_EQ(w->AreaAt(L0)->Slots[0]->Butais.Count(), w->ButaiList.Count());
    w->CollectFreedButai();
}

TEST(DeleteButai, MismatchedInstallationNumberIsLoggedAndHarmless) {
    auto w = Build();
    TButai* u = Put(*w, L0, 0, Tank);
    // The record now points to an installation in L1 while the unit is listed in L0. Deletion must
    // still take it out of the list that really holds it.
    u->Rec.InstIndex = w->AreaAt(L1)->Slots[0]->ListIndex;
    w->DeleteButai(u);
    EXPECT_EQ(w->AreaAt(L0)->Slots[0]->Butais.Count(), 0);
    w->DeleteButai(u); // a second time: no longer in the world, nothing happens
    w->CollectFreedButai();
}

TEST(SortOrders, ListQuickSortWithTheGamesOrders) {
    auto w = Build();
    std::vector<TButai*> units;
    for (int32_t n : {3, 10, 7}) {
        units.push_back(Put(*w, L0, 0, Tank));
        units.back()->Rec.Count = n;
    }
    // The same list is sorted by two opposite orders: first 10, 7, 3, then with 3 in front.
    platform::ListQuickSort(units, CompareCountDesc);
    EXPECT_EQ(units[0]->Rec.Count, 10);
    EXPECT_EQ(units[1]->Rec.Count, 7);
    EXPECT_EQ(units[2]->Rec.Count, 3);
    platform::ListQuickSort(units, CompareButaiCount);
    EXPECT_EQ(units[0]->Rec.Count, 3);

    EXPECT_LT(CompareBytes("AB", "ABC"), 0);
    // Byte 0x88 is 136 unsigned and sorts after "A" (65). As a signed char it would be -120 and
    // sort before it.
    EXPECT_GT(CompareBytes("\x88\xa0", "A"), 0); // bytes compare unsigned
    std::vector<int32_t> arms{Tank, Destroyer, Fighter};
    // This order needs the arms tables to turn the indexes into attack sums, so it is an object
    // holding them and not a plain function.
    platform::ListQuickSort(arms, CompareAtkSum{&w->Tables()});
    EXPECT_EQ(arms, (std::vector<int32_t>{Destroyer, Tank, Fighter})); // 160, 80, 70
    std::vector<TArmsRec*> rows{&w->Tables().ArmsRows[Destroyer], &w->Tables().ArmsRows[Tank]};
    platform::ListQuickSort(rows, CompareArmsSize); // a ship counts as 1
    EXPECT_EQ(rows[0]->Index, Tank);
}

} // namespace
