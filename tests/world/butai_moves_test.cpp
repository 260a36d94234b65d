/*
 * Runs one table of orders through planning and movement and checks where each unit ends up. For
 * every case the test builds a fresh world, applies the case's setup, places the unit, orders it
 * with MoveReserve and steps it with MoveTo until its route is used up. Refused orders take the
 * same path, so they also show that stepping a unit without an order leaves it in place. GameState
 * is global and outlives the world, so the cold wave is switched off after each case.
 */
#include "support/small_world.h"

#include <gtest/gtest.h>

#include <functional>

using namespace small_world;

namespace {

// The move phase's part: steps until the route is used up.
void RunMove(TButai* u) {
    // One step more than the hundred entries a route can hold, so a route that never empties
    // cannot hang the test.
    for (int i = 0; i < 101; ++i) {
        // Read before the step, because MoveTo uses up the front entry. With L1, L2 the first pass
        // sees L2 behind L1 and goes on, and the second sees -1 and stops after its step. An empty
        // route still gets one step.
        const bool last = u->Rec.Route[1] == -1;
        u->MoveTo();
        if (last) break;
    }
}

// The observable result of a move. The kind is part of it because a land unit at sea appears as a
// transport.
struct Where {
    int32_t area, slot, arms, count;
};

// Reads the live pointers and not the recorded names or numbers. A unit without an area or
// installation gives -1, which matches no expected place.
Where Of(const TButai* u) {
    return {u->Area ? u->Area->Index : -1, u->Inst ? u->Inst->Data.SlotIndex : -1, u->Arms->Index,
            u->Rec.Count};
}

// One row of the table: what to change in the world, which unit starts where, its order, and where
// it must stand afterwards. A refused order is written as an expected place equal to the start.
struct MoveCase {
    const char* name;
    std::function<void(TSLGWorld&)> setup;
    Area from;
    int32_t fromSlot;
    Arms arms;
    Area to;
    int32_t toSlot;
    Where expected;
    bool embarked = false; // starts as a tank already on a transport ship
    // Passed on to MoveReserve. Bit 1 plans the way out and bit 2 the way back for aircraft; the
    // default 3 sets both.
    int32_t flags = 3;
};

// GoogleTest finds this by argument lookup and prints the case name on a failure, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

void Embark(TButai* u) {
    u->EmbarkOnTransport(true);
}

// The installation stays in its slot with no hit points, which differs from the island cases,
// where the port is taken away by its name.
void DestroyPort(TSLGWorld& w, Area a) {
    w.AreaAt(a)->FindPortInst()->Data.HP = 0;
}

// A local static is built on the first call, so it is ready when the suite is instantiated during
// start-up, whatever the order of initialisation.
const std::vector<MoveCase>& Cases() {
    const auto none = [](TSLGWorld&) {};
    static const std::vector<MoveCase> cases = {
        {"land: along a land link", none, L0, 0, Tank, L1, 0, {L1, 0, Tank, 10}},
        {"land: into a hostile area's port goes to its main slot",
         none,
         L1,
         0,
         Tank,
         L2,
         1,
         {L2, 0, Tank, 10}},
        {"land: a non-aggression owner refuses the order",
         none,
         L2,
         0,
         Tank,
         L3,
         0,
         {L2, 0, Tank, 10}},
        {"land: a non-aggression unit in the way refuses it",
         [](TSLGWorld& w) { Put(w, L1, 0, Tank, D); },
         L0,
         0,
         Tank,
         L1,
         0,
         {L0, 0, Tank, 10}},
        {"land: cold wave keeps it home",
         [](TSLGWorld& w) {
             // Both switches are needed: the global cold wave and the flag of the area. Here the
             // destination alone is marked, and that is enough to hold the tank.
             GameState.ColdWave = 1;
             w.Tables().AreaRows[L1].ColdWave = 1;
         },
         L0,
         0,
         Tank,
         L1,
         0,
         {L0, 0, Tank, 10}},
        {"land: onto the sea embarks on a transport",
         none,
         L0,
         0,
         Tank,
         S0,
         0,
         {S0, 0, Transport, 1}},
        {"transport: lands in its own port with the saved strength",
         none,
         S0,
         0,
         Tank,
         L0,
         1,
         {L0, 1, Tank, 10},
         true},
        {"transport: lands on a hostile coast", none, S1, 0, Tank, L2, 1, {L2, 0, Tank, 10}, true},
        {"transport: lands through a destroyed port",
         [](TSLGWorld& w) { DestroyPort(w, L0); },
         S0,
         0,
         Tank,
         L0,
         1,
         {L0, 0, Tank, 10},
         true},
        {"transport: lands through a full port",
         [](TSLGWorld& w) {
             // Two destroyers fill the port. The landing tank does not need a berth, since it goes
             // ashore to slot 0.
             Put(w, L0, 1, Destroyer);
             Put(w, L0, 1, Destroyer);
         },
         S0,
         0,
         Tank,
         L0,
         1,
         {L0, 0, Tank, 10},
         true},
        {"transport: lands on an island without a port",
         [](TSLGWorld& w) { w.AreaAt(I0)->Slots[1]->Data.Name.Set("-1"); },
         S1,
         0,
         Tank,
         I0,
         1,
         {I0, 0, Tank, 10},
         true},
        {"transport: enters a minor faction's destroyed port",
         [](TSLGWorld& w) {
             // The area changes hands first, so the transport meets the minor faction's port in
             // ruins and the tank still lands in slot 0.
             w.AreaAt(L2)->SetOwnerCamp(w.CampAt(Minor2));
             DestroyPort(w, L2);
         },
         S1,
         0,
         Tank,
         L2,
         1,
         {L2, 0, Tank, 10},
         true},
        {"sea: along a sea link", none, S0, 0, Destroyer, S1, 0, {S1, 0, Destroyer, 1}},
        {"sea: no naval link, no order", none, S0, 0, Destroyer, L2, 1, {S0, 0, Destroyer, 1}},
        {"sea: into an allied port", none, S0, 0, Destroyer, L0, 1, {L0, 1, Destroyer, 1}},
        {"sea: into an allied island port", none, S1, 0, Destroyer, I0, 1, {I0, 1, Destroyer, 1}},
        {"sea: an island without a port has no room",
         [](TSLGWorld& w) { w.AreaAt(I0)->Slots[1]->Data.Name.Set("-1"); },
         S1,
         0,
         Destroyer,
         I0,
         1,
         {S1, 0, Destroyer, 1}},
        {"sea: a hostile coast refuses a warship",
         none,
         S1,
         0,
         Destroyer,
         L2,
         1,
         {S1, 0, Destroyer, 1}},
        {"sea: a destroyed port refuses a warship",
         [](TSLGWorld& w) { DestroyPort(w, L0); },
         S0,
         0,
         Destroyer,
         L0,
         1,
         {S0, 0, Destroyer, 1}},
        {"sea: a minor faction's destroyed port refuses a warship",
         [](TSLGWorld& w) {
             // The same situation as for the transport above, but a warship needs a working port
             // and stays at sea.
             w.AreaAt(L2)->SetOwnerCamp(w.CampAt(Minor2));
             DestroyPort(w, L2);
         },
         S1,
         0,
         Destroyer,
         L2,
         1,
         {S1, 0, Destroyer, 1}},
        {"sea: a full port refuses a warship",
         [](TSLGWorld& w) {
             // The same full port that a landing tank passes through has no berth left for a third
             // warship.
             Put(w, L0, 1, Destroyer);
             Put(w, L0, 1, Destroyer);
         },
         S0,
         0,
         Destroyer,
         L0,
         1,
         {S0, 0, Destroyer, 1}},
        {"sea: cold wave",
         [](TSLGWorld& w) {
             // Marks the destination sea, so ships are held by the same rule as land units.
             GameState.ColdWave = 1;
             w.Tables().AreaRows[S1].ColdWave = 1;
         },
         S0,
         0,
         Destroyer,
         S1,
         0,
         {S0, 0, Destroyer, 1}},
        {"air: to an allied airfield and stays", none, L1, 0, Fighter, L0, 2, {L0, 2, Fighter, 10}},
        {"air: no allied airfield, flies back", none, L0, 2, Fighter, L1, 0, {L0, 0, Fighter, 10}},
        {"air: strike on a hostile area, flies back",
         none,
         L0,
         2,
         Fighter,
         L2,
         2,
         {L0, 0, Fighter, 10}},
        {"air: cold wave does not ground it",
         [](TSLGWorld& w) {
             // Start and destination are both marked, so the flight shows that aircraft are exempt
             // at either end.
             GameState.ColdWave = 1;
             w.Tables().AreaRows[L0].ColdWave = w.Tables().AreaRows[L1].ColdWave = 1;
         },
         L1,
         0,
         Fighter,
         L0,
         2,
         {L0, 2, Fighter, 10}},
        {"air: a non-aggression area refuses it",
         none,
         L2,
         0,
         Fighter,
         L3,
         0,
         {L2, 0, Fighter, 10}},
        {"missile: flies straight to its target", none, L0, 0, Rocket, L2, 0, {L2, 0, Rocket, 1}},
        {"boat: to the sea and back to its port", none, L0, 1, Boat, S0, 0, {L0, 0, Boat, 3}},
        {"boat: to an allied port and stays", none, S0, 1, Boat, I0, 1, {I0, 1, Boat, 3}},
        {"boat: a port shown at sea belongs to its coast",
         none,
         S0,
         0,
         Boat,
         S0,
         1,
         {L0, 1, Boat, 3},
         false,
         1},
    };
    return cases;
}

class Movement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Movement, EndsWhereTheRulesPutIt) {
    const MoveCase& c = GetParam();
    auto w = Build();
    c.setup(*w);
    // Placed after the setup, so the unit meets ports, owners and other units as the case wants
    // them.
    TButai* u = Put(*w, c.from, c.fromSlot, c.arms);
    // The unit is placed as a tank and changed afterwards, so that its strength of 10 is saved for
    // the landing.
    if (c.embarked) Embark(u);
    // The order takes area and slot as bytes, hence the casts from the enum and the int.
    u->MoveReserve(static_cast<uint8_t>(c.to), static_cast<uint8_t>(c.toSlot), c.flags);
    RunMove(u);
    const Where at = Of(u);
    EXPECT_EQ(at.area, c.expected.area);
    EXPECT_EQ(at.slot, c.expected.slot);
    EXPECT_EQ(at.arms, c.expected.arms);
    EXPECT_EQ(at.count, c.expected.count);
    // The checks above do not end the test on a failure, so this reset is reached and the next
    // case starts without a cold wave.
    GameState.ColdWave = 0;
}

// GoogleTest accepts only letters, digits and underscores in these names, so everything else
// becomes an underscore. The cast keeps isalnum defined for negative char values.
std::string CaseName(const ::testing::TestParamInfo<MoveCase>& info) {
    std::string s;
    for (const char* p = info.param.name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    // The index keeps names unique even if two cases read the same. The fifth case becomes
    // land__cold_wave_keeps_it_home_4.
    return s + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Domains, Movement, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
