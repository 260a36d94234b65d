/*
 * Checks the rules of areas, installations, units and factions on a five-area world that is built
 * anew for each test. SetUp loads the tables, builds the world and places the units, in that
 * order, and empties the log last, so a test compares only the lines it caused itself. The tests
 * then change records directly, call one method and look at its result along with the neighbouring
 * objects it must keep in step: slots shared by two areas, carriers and their cargo, and the rows
 * behind the objects.
 */
#include "platform/log.h"
#include "support/table_lines_world.h"
#include "world/slg_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::operator""_sj;

// These names are used as plain indexes into the world's areas, factions and unit types. Their
// order has to match the rows of the fixture's tables.
enum { SeaA, SeaB, Land, Isle, Inland };
enum { Minor, Unaffiliated, Third, Red, Blue, Green, Neutral };
enum { Inf, Ship, Boat, Plane, Trans };

class WorldObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this object, so TearDown has to put the old one back before the
        // fixture is destroyed. Otherwise a later log line would be written into a dead vector.
        oldSink_ = platform::SetLogSink([this](const std::string& line) { log_.push_back(line); });
        int32_t serial = 0;
        ASSERT_FALSE(world_.LoadTables(fixture::Sources(), serial));
        world_.BuildWorld();
        world_.PlaceButai(true);
        log_.clear();
    }
    void TearDown() override { platform::SetLogSink(oldSink_); }

    TArea* A(int i) { return world_.Areas[i]; }
    TCamp* C(int i) { return world_.Camps[i]; }
    // Makes a unit at full strength, 10 of 10 with morale 100 and no target, so that a test has to
    // change only the value it is about. Faction and place are set after creation.
    TButai* Unit(int arms, int camp, int area, int slot = 0) {
        TButaiRec rec{};
        rec.ArmsIndex = arms;
        rec.Count = rec.FullCount = 10;
        rec.Morale = 100;
        rec.Target = -1;
        TButai* u = world_.NewButaiFromRecord(rec);
        u->SetCamp(C(camp));
        u->SetInst(A(area)->Slots[slot]);
        return u;
    }

    TSLGWorld world_;
    std::vector<std::string> log_;
    platform::LogSink oldSink_;
};

// The result is a set of bits: 1 allied, 2 non-aggression, 4 neutral, and 0 means hostile. Third
// and Red give 5 = 1 + 4, so both IsAllied and IsNeutralPair hold for them. Each pair is asked in
// both directions because the relation must be symmetric.
TEST_F(WorldObjects, RelationTable) {
    const struct {
        int a, b, relation;
    } cases[] = {{Red, Red, 1},       {Neutral, Neutral, 1}, {Neutral, Red, 2},
                 {Neutral, Minor, 2}, {Minor, Third, 4},     {Third, Red, 5},
                 {Blue, Green, 2},    {Red, Blue, 0},        {Unaffiliated, Red, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(world_.GetRelation(C(c.a), C(c.b)), c.relation) << c.a << "," << c.b;
        EXPECT_EQ(world_.GetRelation(C(c.b), C(c.a)), c.relation) << c.b << "," << c.a;
    }
    EXPECT_TRUE(C(Third)->IsAllied(C(Red)));
    EXPECT_TRUE(C(Third)->IsNeutralPair(C(Red)));
    EXPECT_TRUE(C(Blue)->IsNonAggression(C(Green)));
    EXPECT_TRUE(C(Red)->IsHostile(C(Blue)));
    // A missing faction gives 0, the same value as a hostile pair.
    EXPECT_EQ(world_.GetRelation(C(Red), nullptr), 0);
}

// Land and the sea beside it point to one and the same port object, and SharedSlot marks the sea's
// side of it. Damage or a change of flags made through one area is therefore seen from the other.
TEST_F(WorldObjects, WorldBuildSharesPortsAndMarksCapitals) {
    EXPECT_EQ(A(SeaA)->Slots[1], A(Land)->Slots[1]);
    EXPECT_EQ(A(SeaA)->SharedSlot[1], 1);
    EXPECT_TRUE(A(SeaA)->Slots[2]->IsNone());
    // Being a capital changes the installation itself: income 30 against the 20 of Inland's slot
    // 0, a capacity, a flag, and the site name Town, while the row's SlotSpec keeps the type name
    // City.
    const TInstRec& capital = A(Land)->Slots[0]->Data;
    EXPECT_EQ(capital.IndusIncome, 30);
    EXPECT_EQ(capital.Capacity, 2);
    EXPECT_EQ(capital.Flags, 1);
    EXPECT_TRUE(capital.SiteName == "Town");
    EXPECT_TRUE(A(Land)->Row->SlotSpec[0] == "City");
    EXPECT_EQ(A(Inland)->Slots[0]->Data.IndusIncome, 20); // no capital
    EXPECT_EQ(GameProgress.AreaOwner(Land), Red);
    EXPECT_EQ(A(Land)->Row->Reserved1372, -1);
    // The unit listed at sea went aboard a transport ship.
    TButai* aboard = world_.ButaiList.Get(2);
    // The unit becomes one transport ship: Count drops to 1, while OwnArms and SavedCount keep the
    // infantry type and its 10 men for the landing.
    EXPECT_EQ(aboard->Arms->Index, Trans);
    EXPECT_EQ(aboard->Rec.OwnArms, Inf);
    EXPECT_EQ(aboard->Rec.SavedCount, 10);
    EXPECT_EQ(aboard->Rec.Count, 1);
    EXPECT_EQ(aboard->Camp, C(Unaffiliated));
}

// Recount derives the stored capacities and the defence from the slots and the owner. Index 0 is
// land, 1 ships and 2 aircraft. Of the defence of 35, 5 comes from the row's bonus.
TEST_F(WorldObjects, RecountAndCapacities) {
    TArea* land = A(Land);
    land->Row->DefenceBonus = 5;
    land->Recount();
    EXPECT_EQ(land->Capacity[0], 9999);
    EXPECT_EQ(land->Capacity[1], 2);
    EXPECT_EQ(land->Capacity[2], 1);
    EXPECT_EQ(land->Defence, 35);
    EXPECT_EQ(land->ButaiCount[0], 1);
    // A destroyed port still holds ships for a minor owner only; an airfield needs hit points.
    land->Slots[1]->Data.HP = 0;
    land->Slots[2]->Data.HP = 0;
    land->Recount();
    EXPECT_EQ(land->Capacity[1], 0);
    EXPECT_EQ(land->Capacity[2], 0);
    land->SetOwnerCamp(C(Minor));
    land->Recount();
    EXPECT_EQ(land->Capacity[1], 2);
    // The highest bit decides; mask 0 says no.
    EXPECT_TRUE(land->HasCapacity(1));
    EXPECT_TRUE(land->HasCapacity(3));
    EXPECT_FALSE(land->HasCapacity(5));
    EXPECT_FALSE(land->HasCapacity(0));
    land->SetOwnerCamp(C(Red));
    // Back with Red the destroyed port counts for nothing again, so the mask that passed under the
    // minor owner now fails.
    EXPECT_FALSE(land->HasCapacity(3));
    EXPECT_FALSE(land->HasRoomForMask(0));
    EXPECT_TRUE(land->HasRoomForMask(8));
}

// The rate is the slots' hit points as a percentage of their full 1800, cut to a whole number. 1
// of 1800 would be cut to 0 but is lifted to 1, so 0 means that nothing is left. There is no upper
// limit: 5000 of 1800 gives 277.
TEST_F(WorldObjects, ControlRate) {
    TArea* land = A(Land);
    EXPECT_EQ(land->ControlRate(), 100);
    for (int k = 0; k < 3; ++k)
        land->Slots[k]->Data.HP = 0;
    EXPECT_EQ(land->ControlRate(), 0);
    land->Slots[0]->Data.HP = 1; // 1 of 1800
    EXPECT_EQ(land->ControlRate(), 1);
    land->Slots[0]->Data.HP = 5000; // raised by the script
    EXPECT_EQ(land->ControlRate(), 277);
    TArea* inland = A(Inland);
    // With no installation there are no full hit points to divide by, and the answer must be 0
    // instead of a division by zero.
    inland->Slots[0]->Data = world_.Tables().InstTypeRows[0]; // vacant land and empty slots only
    EXPECT_EQ(inland->ControlRate(), 0);
}

// The port holds two and gets three ships, so one has to leave. The airfield holds one: Blue's
// aircraft is deleted as a stranger, and Red's own then fits.
TEST_F(WorldObjects, EnforceCapacitySendsSurplusShipsToSeaAndDropsAircraft) {
    TButai* first = Unit(Ship, Red, Land);
    TButai* second = Unit(Ship, Red, Land);
    TButai* boat = Unit(Boat, Red, Land);
    TButai* cargo = Unit(Inf, Red, Land);
    // Cargo is linked from both sides, the carrier's slot and the cargo's Carrier pointer, and
    // both have to be set for the pair to move together.
    first->Carried[0] = cargo;
    cargo->Carrier = first;
    cargo->Rec.State = 5;
    Unit(Plane, Blue, Land); // not allied with the owner
    TButai* ownPlane = Unit(Plane, Red, Land);
    const int before = world_.ButaiList.Count();
    A(Land)->EnforceCapacity();
    // One unit fewer in all: the aircraft is gone, while the surplus ship stays in the list and
    // only changes its place.
    EXPECT_EQ(world_.ButaiList.Count(), before - 1);
    EXPECT_EQ(boat->Area, A(Land));
    EXPECT_EQ(second->Area, A(Land));
    EXPECT_EQ(ownPlane->Area, A(Land));
    EXPECT_EQ(first->Area, A(SeaA));
    EXPECT_EQ(first->Inst, A(SeaA)->Slots[0]);
    // The ship's target is set to its new place too, so no older order would pull it back into the
    // full port.
    EXPECT_EQ(first->Rec.Target, SeaA);
    EXPECT_EQ(first->Rec.TargetSlot, 0);
    EXPECT_EQ(cargo->Inst, A(SeaA)->Slots[0]); // what a ship carries leaves with it
    const std::vector<std::string> expected = {"空港定員オーバーで削除＠Land"_sj,
                                               "港定員オーバーで海に出す＠Land"_sj};
    EXPECT_EQ(log_, expected);
}

// A sea route needs water on at least one side and a way onto it: Land reaches SeaA through the
// shared port, but Land to Inland is a road and Land to SeaB is no link at all.
TEST_F(WorldObjects, SeaRoutes) {
    const struct {
        int from, to;
        bool naval;
    } cases[] = {{Land, SeaA, true},    {SeaA, Land, true},   {Land, SeaB, false},
                 {Land, Inland, false}, {Land, Isle, false},  {SeaA, Isle, true},
                 {SeaB, Isle, true},    {SeaA, SeaB, true},   {Isle, SeaB, true},
                 {Isle, Land, false},   {Inland, SeaA, false}};
    for (const auto& c : cases)
        EXPECT_EQ(A(c.from)->IsSeaRoute(A(c.to)), c.naval) << c.from << "->" << c.to;
    // A port lost (no port bit anywhere) ends the land's naval link.
    A(Land)->Slots[1]->Data.Flags = 0;
    EXPECT_FALSE(A(Land)->IsSeaRoute(A(SeaA)));
}

TEST_F(WorldObjects, QueriesOnNeighboursAndPorts) {
    TArea* land = A(Land);
    // LinkValue gives -1 for areas that are not joined. The searches for a port or an airfield
    // also answer -1 when the asking faction may not use one, as Blue may not in Red's Land.
    EXPECT_EQ(land->LinkValue(Inland), 1);
    EXPECT_EQ(land->LinkValue(SeaB), -1);
    EXPECT_EQ(land->ConnIndexOf("SeaA"), 1);
    EXPECT_TRUE(land->HasConnection("Inland"));
    EXPECT_EQ(land->FindPortSlot(C(Red)), 1);
    EXPECT_EQ(land->FindPortSlot(C(Blue)), -1);
    EXPECT_EQ(land->FindAirBaseSlot(C(Third)), 2);
    EXPECT_EQ(land->LastAirfieldSlot(), 2);
    EXPECT_EQ(A(Inland)->StrongestCamp(), 0);
    EXPECT_EQ(land->StrongestCamp(), Red);
    EXPECT_TRUE(A(SeaA)->HasPortOrSea());
    EXPECT_FALSE(A(Inland)->HasPortOrSea());
    EXPECT_TRUE(A(Isle)->IsLand());
    // Red's one infantry unit, worth 2, is counted from two sides: as help for Third, which is
    // allied with Red, and as a threat to Blue.
    EXPECT_EQ(land->LandPowerFor(C(Third)), 2);
    EXPECT_EQ(land->HostileLandPower(C(Blue)), 2);
    EXPECT_TRUE(land->HasHostileButai(C(Blue)));
    EXPECT_FALSE(land->HasHostileButai(C(Third)));
    EXPECT_TRUE(land->HasNonAggressionParty(C(Red)) == false);
}

// Building runs in two stages: StartBuild charges the cost and sets the countdown, then
// CompleteBuild is called turn by turn and returns true only in the call that finishes the work.
TEST_F(WorldObjects, BuildsUpgradesAndDismantles) {
    TInst* site = A(Land)->Slots[4];
    ASSERT_TRUE(site->IsVacant());
    C(Red)->Row->Money = 100;
    int shown = 0;
    // Counts only refreshes of the selected slot. From the order to the finished factory there
    // must be exactly one.
    world_.ShowSelection = [&](int32_t area, int32_t slot, int32_t) {
        shown += area == Land && slot == 4;
    };
    world_.SelectedArea = A(Land);
    world_.SelectedInst = site;
    site->StartBuild(7);
    // The cost of 600 is taken from 100 without a check, so the money can go below zero.
    EXPECT_EQ(C(Red)->Row->Money, -500); // the caller checks the means
    EXPECT_EQ(C(Red)->Row->Indus, 400);
    EXPECT_EQ(site->Data.Countdown, 2);
    // The countdown of 2 goes to 1 here and finishes on the next call. The third call finds
    // nothing under construction and returns false, so a site is not completed twice.
    EXPECT_FALSE(site->CompleteBuild());
    EXPECT_TRUE(site->CompleteBuild());
    EXPECT_FALSE(site->CompleteBuild());
    EXPECT_TRUE(site->Data.Name == "Factory");
    EXPECT_TRUE(site->Data.SiteName == "Factory");
    EXPECT_TRUE(site->Data.OwnerName == "Red");
    EXPECT_EQ(site->Data.HP, 600);
    EXPECT_EQ(site->Data.AreaIndex, Land);
    EXPECT_EQ(site->Data.SlotIndex, 4);
    EXPECT_TRUE(A(Land)->Row->SlotSpec[4] == "Factory");
    EXPECT_EQ(world_.BuildCounter[Red], 1);
    EXPECT_EQ(shown, 1);
    // Type 1 is the vacant site: it takes effect at once, with no countdown. The slot's record is
    // replaced, yet its area and slot indexes have to survive, since they tell where the object
    // belongs.
    site->StartBuild(1);
    EXPECT_TRUE(site->IsVacant());
    EXPECT_EQ(site->Data.AreaIndex, Land);
    EXPECT_EQ(site->Data.SlotIndex, 4);
    // Completing on slot 0 of a capital keeps the capital's mark.
    TInst* main = A(Land)->Slots[0];
    main->StartBuild(7);
    main->CompleteBuild();
    main->CompleteBuild();
    EXPECT_EQ(main->Data.Capacity, 2);
    EXPECT_EQ(main->Data.Category, 1);
    EXPECT_EQ(main->Data.Flags, 1);
    EXPECT_TRUE(main->Data.SiteName == "Factory");
}

// A unit may stand in an installation's list once. Adding it again leaves the list as it is and
// logs a line. The first removal below works, and the second, with the unit already gone, only
// logs.
TEST_F(WorldObjects, UnitListsAndDeletion) {
    TButai* u = world_.ButaiList.Get(0);
    TInst* inst = u->Inst;
    inst->AddButai(u);
    EXPECT_EQ(inst->Butais.Count(), 1);
    inst->RemoveButai(u);
    inst->RemoveButai(u);
    const std::vector<std::string> expected = {"Err:２重登録:U-Inf"_sj, "Err:存在しない:U-Inf"_sj};
    EXPECT_EQ(log_, expected);
    EXPECT_THROW(world_.ButaiList.Get(99), std::out_of_range);

    TButai* carrier = Unit(Ship, Red, Land);
    TButai* a = Unit(Plane, Red, Land);
    TButai* b = Unit(Plane, Red, Land);
    carrier->Carried[0] = a;
    carrier->Carried[1] = b;
    // Both directions are set by hand: deletion follows a->Carrier to find the slot to free, and
    // carrier->Carried to find what goes down with the ship.
    a->Carrier = b->Carrier = carrier;
    a->Delete(); // the carrier's slots close up
    EXPECT_EQ(carrier->Carried[0], b);
    EXPECT_EQ(carrier->Carried[1], nullptr);
    const int count = world_.ButaiList.Count();
    carrier->Delete(); // takes what it carries along
    // Two are gone with one call: the carrier and b. The unit a was deleted before the count was
    // taken.
    EXPECT_EQ(world_.ButaiList.Count(), count - 2);
    TButaiList list;
    TButai* c2 = Unit(Ship, Red, Land);
    list.Add(c2);
    EXPECT_EQ(list.TotalStrength(0), 2);
    EXPECT_EQ(list.TotalStrength(10), 5);
    EXPECT_EQ(list.TotalStrength(7), 0);
}

} // namespace

namespace {

// Attack and defence are added up and then scaled by Count / FullCount and by morale out of 100.
// The result is cut to a whole number: 5 of 10 men, or morale 50, halve 14 to 7.
TEST_F(WorldObjects, CombatPowerByDomainStateAndMorale) {
    // The fixture's types: defence 9, attack 10/2/5/3/0, full strength 10.
    TButai* inf = Unit(Inf, Red, Inland);
    EXPECT_EQ(inf->Power(), 14); // (log10(10) * 2 * 0.25 + 0.5 + 10 + 3 + 0) exactly
    inf->Rec.Count = 5;
    EXPECT_EQ(inf->Power(), 7);
    inf->Rec.Count = 10;
    inf->Rec.Morale = 50;
    EXPECT_EQ(inf->Power(), 7);
    inf->Rec.Morale = 100;
    inf->Rec.State = 3; // in production: only the bonus counts
    inf->Rec.Bonus = 4;
    EXPECT_EQ(inf->Power(), 4);
    inf->Rec.State = 4;
    inf->Rec.Bonus = 0;
    inf->Arms->Defence = -5; // scores like no defence instead of the log of a negative
    // The logarithm's 0.5 drops out, which leaves 0.5 + 10 + 3 = 13.5, cut to 13.
    EXPECT_EQ(inf->Power(), 13);
    // (10 + 2 + 3 + 0) / 10 = 1.5, cut to 1. ATK2 is not part of the sum for ships.
    EXPECT_EQ(Unit(Ship, Red, Land)->Power(), 1); // sea: the tenths of ATK0, 1, 3 and 4
    // A full strength of 0 must give 0, as the strength ratio would divide by it.
    inf->Rec.FullCount = 0;
    EXPECT_EQ(inf->Power(), 0);
}

// Clears the pointers and the shared mark the way a restored world would lack them. LinkWorld has
// to find the existing installation objects again: new ones would lose their hit points and unit
// lists.
TEST_F(WorldObjects, RelinkingARestoredWorldFindsTheSameSlots) {
    TInst* port = A(Land)->Slots[1];
    for (int a = 0; a < 5; ++a)
        for (auto& slot : A(a)->Slots)
            slot = nullptr;
    A(SeaA)->SharedSlot[1] = 0;
    world_.LinkWorld();
    EXPECT_EQ(A(Land)->Slots[1], port);
    EXPECT_EQ(A(SeaA)->Slots[1], port);
    EXPECT_EQ(A(SeaA)->SharedSlot[1], 1);
    EXPECT_EQ(A(Isle)->Owner, C(Blue));
}

} // namespace
