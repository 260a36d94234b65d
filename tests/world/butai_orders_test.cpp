/*
 * Checks the parts of an order one by one: editing the route, accepting or refusing a move, taking
 * cargo along, landing from a transport and the player's reach test. MoveReserve and OrderMove
 * write Target, State and the route, and each MoveTo then uses up the front entry. A route is a
 * fixed array in which -1 marks the end, so many checks read it through the Route helper.
 * DebugMode, the log sink and the cold wave are global, and the tests that change them put them
 * back.
 */
#include "engine/debug_log.h"
#include "platform/log.h"
#include "support/small_world.h"

#include <gtest/gtest.h>

using namespace small_world;

namespace {

// Stops at the first -1, so values left behind the end do not show. Checks of the last entry
// therefore read the array directly.
std::vector<int32_t> Route(const TButai* u) {
    std::vector<int32_t> r;
    for (int32_t a : u->Rec.Route) {
        if (a == -1) break;
        r.push_back(a);
    }
    return r;
}

// Collects the debug lines while alive.
struct LogCapture {
    std::vector<std::string> lines;
    platform::LogSink previous;
    uint8_t mode;
    // The old mode is saved before logging is forced on. The sink holds a pointer to this object,
    // so a capture must stay where it was built and not be copied.
    LogCapture() : mode(DebugMode) {
        DebugMode = 1;
        previous = platform::SetLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    // The sink is put back first, while lines still exists, so no message can reach a destroyed
    // list.
    ~LogCapture() {
        platform::SetLogSink(previous);
        DebugMode = mode;
    }
};

TEST(Route, DeleteLastAndAppend) {
    auto w = Build();
    TButai* u = Put(*w, L0, 0, Tank);
    EXPECT_EQ(u->RouteLast(), L0); // empty route: the current area
    u->AppendRoute(L0);
    EXPECT_EQ(Route(u), (std::vector<int32_t>{L0}));
    // The path starts from the last entry, L0, and adds what follows it: L1 and then L2, without
    // repeating L0.
    u->AppendRoute(L2);
    EXPECT_EQ(Route(u), (std::vector<int32_t>{L0, L1, L2}));
    // The argument is a position in the route and not an area.
    u->RouteDelete(1);
    EXPECT_EQ(Route(u), (std::vector<int32_t>{L0, L2}));
    EXPECT_EQ(u->RouteLast(), L2);
    // A full route takes nothing more and keeps entry 99 when it deletes from it.
    for (int i = 0; i < RouteLength; ++i)
        u->Rec.Route[i] = i % 2 ? L1 : L0;
    u->AppendRoute(L2);
    EXPECT_EQ(u->Rec.Route[RouteLength - 1], L1);
    // The entries move up by one, so the former entry 1 (L1) becomes the first, and the freed last
    // entry must become -1 to end the route.
    u->RouteDelete(0);
    EXPECT_EQ(u->Rec.Route[RouteLength - 1], -1);
    EXPECT_EQ(u->Rec.Route[0], L1);
}

TEST(Route, AppendStopsAtOneHundredEntries) {
    auto w = Build();
    TButai* u = Put(*w, L0, 0, Tank);
    // Fills entries 0 to 98 and leaves exactly one free.
    for (int i = 0; i < RouteLength - 1; ++i)
        u->Rec.Route[i] = L0;
    u->AppendRoute(L2); // L1, L2 of which only L1 fits
    EXPECT_EQ(u->Rec.Route[RouteLength - 1], L1);
}

TEST(Route, FarthestPointIgnoresTheCurrentArea) {
    auto w = Build();
    TButai* u = Put(*w, L1, 0, Tank);
    u->FindFarthestRoutePoint();
    EXPECT_EQ(u->FarthestArea, -1);
    // The unit already stands in L1, so this entry is no distance away and gives no farthest
    // point.
    u->Rec.Route[0] = L1;
    u->FindFarthestRoutePoint();
    EXPECT_EQ(u->FarthestArea, -1);
    u->Rec.Route[1] = L0;
    u->Rec.Route[2] = L2; // as far as L0: the first stays
    u->Rec.Route[3] = L3;
    u->FindFarthestRoutePoint();
    EXPECT_EQ(u->FarthestArea, L3);
}

TEST(MoveReserve, RefusalsKeepOrDropTheRoute) {
    auto w = Build();
    TButai* producing = Put(*w, L0, 0, Tank);
    // A unit in production refuses the order and loses its old route, while its state stays 3.
    producing->Rec.State = 3;
    producing->Rec.Route[0] = L1;
    producing->OrderMove(L1, 0);
    EXPECT_EQ(Route(producing), std::vector<int32_t>{});
    EXPECT_EQ(producing->Rec.State, 3);

    TButai* cold = Put(*w, L0, 0, Tank);
    cold->Rec.Route[0] = L1;
    cold->Rec.Target = L1;
    GameState.ColdWave = 1;
    w->Tables().AreaRows[L0].ColdWave = 1; // the current area alone is enough
    {
        // The inner scope limits the capture to this one order, so the comparison sees its message
        // and no later ones.
        LogCapture log;
        cold->OrderMove(L1, 0);
        EXPECT_EQ(log.lines, std::vector<std::string>{"MvRsrv 寒波により移動不可"_sj});
    }
    // The cold wave refusal treats the two differently from the production case: the target is
    // dropped, but the old route stays.
    EXPECT_EQ(cold->Rec.Target, -1);
    EXPECT_EQ(Route(cold), std::vector<int32_t>{L1});
    GameState.ColdWave = 0;

    // Out-of-range bytes name no area or slot.
    TButai* u = Put(*w, L0, 0, Tank);
    // Area 200 and slot 7 do not exist here. Both orders must return before they write a target or
    // a state.
    u->MoveReserve(200, 0, 3);
    u->MoveReserve(L1, 7, 3);
    EXPECT_EQ(u->Rec.Target, -1);
    EXPECT_EQ(u->Rec.State, 0);
}

TEST(MoveReserve, OrderLineAndMissileRoute) {
    auto w = Build();
    TButai* m = Put(*w, L0, 0, Rocket);
    // Planted behind an empty first entry. A missile's order writes entry 0 alone, so this L1
    // shows up again after L2.
    m->Rec.Route[1] = L1;
    {
        LogCapture log;
        m->MoveReserve(L2, 3, 3);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "MvRsrv AMsl:L0>L2:3");
    }
    EXPECT_EQ(Route(m), (std::vector<int32_t>{L2, L1}));
    EXPECT_EQ(m->Rec.Target, L2);
    EXPECT_EQ(m->Rec.TargetSlot, 3);
    EXPECT_EQ(m->Rec.State, 4);
}

TEST(MoveReserve, AirReturnFlag) {
    auto w = Build();
    TButai* f = Put(*w, L0, 2, Fighter);
    f->MoveReserve(L1, 0, 1); // out only
    EXPECT_EQ(Route(f), (std::vector<int32_t>{L1}));
    EXPECT_EQ(f->Rec.Target, L1);
    // The second order replaces the first instead of adding to it. With the way back planned, the
    // target is the last stop, L0, and its slot is 0 although the fighter started from slot 2.
    f->MoveReserve(L1, 0, 2); // the way back is added
    EXPECT_EQ(Route(f), (std::vector<int32_t>{L1, L0}));
    EXPECT_EQ(f->Rec.Target, L0);
    EXPECT_EQ(f->Rec.TargetSlot, 0);
}

TEST(Carriers, LandUnitTakesItsCargoAlong) {
    auto w = Build();
    TButai* tank = Put(*w, L0, 0, Tank);
    TButai* inf = Put(*w, L0, 0, Infantry);
    // A carried unit is tied in four places: the carrier's slot, the pointer back, the carrier's
    // serial in the record, and state 5.
    tank->Carried[0] = inf;
    inf->Carrier = tank;
    inf->Rec.CarrierSerial = tank->Rec.Serial;
    inf->Rec.State = 5;
    EXPECT_TRUE(tank->CarriesInfantry());

    inf->OrderMove(L1, 0); // a carried land unit is not ordered on its own
    EXPECT_EQ(inf->Rec.Target, -1);
    EXPECT_EQ(inf->Rec.State, 7);
    // The refused order left state 7, so the carried state is put back by hand before the tank
    // moves.
    inf->Rec.State = 5;

    // The cargo receives the same target and route as the tank but keeps state 5, so it remains
    // cargo on the way.
    tank->OrderMove(L2, 0);
    EXPECT_EQ(inf->Rec.Target, L2);
    EXPECT_EQ(Route(inf), (std::vector<int32_t>{L1, L2}));
    EXPECT_EQ(inf->Rec.State, 5);
    // Only the tank is stepped. The cargo's area and installation must follow from that.
    while (tank->Rec.Route[0] != -1)
        tank->MoveTo();
    EXPECT_EQ(tank->Area, w->AreaAt(L2));
    EXPECT_EQ(inf->Area, w->AreaAt(L2));
    EXPECT_EQ(inf->Inst, tank->Inst);
}

TEST(Carriers, ShipCarriesAircraftAndUnloads) {
    auto w = Build();
    TButai* cv = Put(*w, S0, 0, Carrier);
    TButai* f = Put(*w, S0, 0, Fighter);
    cv->Carried[1] = f; // slots need not be packed
    f->Carrier = cv;
    f->Rec.State = 5;
    EXPECT_EQ(cv->CarriedCount(), 1);
    EXPECT_TRUE(cv->HasCarried());

    f->MoveReserve(L1, 0, 3); // carried aircraft always plan the way back
    EXPECT_EQ(f->Rec.Target, S0);
    EXPECT_EQ(f->Rec.State, 7);
    // Takes back the planned flight, so the fighter is plain cargo again when the ship sails.
    f->ClearOrders();

    cv->OrderMove(S1, 0);
    while (cv->Rec.Route[0] != -1)
        cv->MoveTo();
    EXPECT_EQ(f->Area, w->AreaAt(S1));

    // The 1 is the position in Carried, matching the slot used above. Both sides of the link are
    // cleared, and the fighter stands in the ship's own installation.
    cv->Unload(1, 0);
    EXPECT_EQ(cv->Carried[1], nullptr);
    EXPECT_EQ(f->Carrier, nullptr);
    EXPECT_EQ(f->Rec.CarrierSerial, -1);
    EXPECT_EQ(f->Rec.State, 0);
    EXPECT_EQ(f->Inst, cv->Inst);
}

TEST(Carriers, TransportLandsItsTransportCargoToo) {
    auto w = Build();
    TButai* ship = Put(*w, S0, 0, Tank);
    ship->EmbarkOnTransport(true);
    TButai* cargo = Put(*w, S0, 0, Infantry);
    // The infantry is a transport too, so landing has to turn back both the carrier and its cargo,
    // each to its own kind and strength.
    cargo->EmbarkOnTransport(true);
    ship->Carried[0] = cargo;
    cargo->Carrier = ship;
    ship->OrderMove(L0, 1);
    ship->MoveTo();
    EXPECT_EQ(ship->Arms->Index, Tank);
    EXPECT_EQ(cargo->Arms->Index, Infantry);
    EXPECT_EQ(cargo->Rec.Count, 10);
    EXPECT_EQ(cargo->Area, w->AreaAt(L0));
}

TEST(Landing, StrengthFollowsTheTransportsShare) {
    struct Case {
        int32_t count;
        // The saved 10 is scaled by the transport's count over its full count: 1 of 1 gives back
        // 10, and 0 of 1 gives 0.
        int32_t expected;
    } cases[] = {{1, 10}, {0, 0}};
    for (const Case& c : cases) {
        auto w = Build();
        TButai* u = Put(*w, S0, 0, Tank);
        u->EmbarkOnTransport(true);
        // The record keeps the tank's kind during the voyage, which is how the landing knows what
        // to turn back into.
        EXPECT_EQ(u->Rec.ArmsIndex, Tank);
        EXPECT_EQ(u->Rec.SavedCount, 10);
        EXPECT_EQ(u->Rec.FullCount, 1);
        u->Rec.Count = c.count;
        u->OrderMove(L0, 0);
        u->MoveTo();
        EXPECT_EQ(u->Rec.Count, c.expected);
        EXPECT_EQ(u->Rec.FullCount, 10);
    }
    // A ship built as a transport does not "land" into nothing.
    auto w = Build();
    TButai* real = Put(*w, S0, 0, Transport);
    real->OrderMove(L0, 1);
    real->MoveTo();
    EXPECT_EQ(real->Area, w->AreaAt(L0));
    EXPECT_EQ(real->Arms->Index, Transport);
    EXPECT_EQ(real->Rec.Count, 1);
}

TEST(MoveTo, IntermediateStepsAndCrowdedTarget) {
    auto w = Build();
    TButai* u = Put(*w, L0, 0, Tank);
    // Both values are set so that the first step can be seen to clear them.
    u->Rec.AIGoal = L2;
    u->Rec.EnforcedArea = L0;
    u->OrderMove(L2, 0);
    u->MoveTo();
    EXPECT_EQ(u->Area, w->AreaAt(L0)); // it stays until its last entry
    EXPECT_EQ(u->CombatPending, 1);
    EXPECT_EQ(u->Rec.AIGoal, -1);
    EXPECT_EQ(u->Rec.EnforcedArea, -1);
    EXPECT_EQ(Route(u), std::vector<int32_t>{L2});

    // Crowds the destination between the two steps. The order was accepted while there was room,
    // so the last step must check again, keep the unit in L0 and drop its target.
    for (int i = 0; i < 1000; ++i)
        w->NewButai(w->AreaAt(L2)->Slots[0], Infantry);
    u->MoveTo();
    EXPECT_EQ(u->Area, w->AreaAt(L0));
    EXPECT_EQ(u->Rec.Target, -1);
}

TEST(CanMoveTo, PlayerMoveTest) {
    // The mask adds up kinds of movement: 1 land, 2 sea, 4 air, 8 strike, 16 boat, so 5 is land
    // and air together. Points of -1 mean no movement, while 0 still allows a strike next door. An
    // aircraft without a base at its goal needs the way back as well: L0 to L1 takes 1 + 1 = 2
    // points, but L0 to L2 takes 2 + 2 = 4 and fails with 3.
    struct Case {
        const char* name;
        int32_t from, to, link, points, mask, origin;
        bool expected;
        int32_t coldWave = 0;
    } cases[] = {
        {"no points", L0, L1, 0, -1, 1, L0, false},
        {"land neighbour", L0, L1, 0, 3, 1, L0, true},
        {"land two away", L0, L2, 0, 3, 1, L0, false},
        {"land onto its coast sea", L0, S0, 0, 3, 1, L0, true},
        {"land onto a sea not its own", L0, S1, 0, 3, 1, L0, false},
        {"sea link", S0, S1, 0, 3, 2, S0, true},
        {"sea to a port", S0, L0, 0, 3, 2, S0, true},
        {"sea no link", S0, L1, 0, 3, 2, S0, false},
        {"sea: distance 0 is always allowed", S0, S0, 0, 3, 2, S0, true},
        {"air to an allied airfield within range", L1, L0, 0, 1, 4, L1, true},
        {"air beyond range", L1, L3, 0, 1, 4, L1, false},
        {"air no base: needs the way back", L0, L1, 0, 2, 4, L0, true},
        {"air no base: too far to come back", L0, L2, 0, 3, 4, L0, false},
        {"strike on a hostile land area", L0, L2, 0, 2, 8, L0, true},
        {"strike on an allied area", L0, I0, 0, 5, 8, L0, false},
        {"strike next door is always allowed", L0, L1, 0, 0, 8, L0, true},
        {"strike on a sea far away", L1, S1, 0, 5, 8, L1, false},
        {"boat to an allied port", S0, L0, 0, 1, 16, S0, true},
        {"mixed land and air into hostility", L1, L2, 0, 3, 5, L1, true},
        {"cold wave", L0, L1, 0, 3, 1, L0, false, 1},
        {"cold wave spares aircraft", L0, L1, 0, 3, 4, L0, true, 1},
        {"non-aggression area", L2, L3, 0, 3, 1, L2, false},
        {"link value counts when planning", L0, L1, 1, 3, 4, L0, false},
    };
    for (const Case& c : cases) {
        auto w = Build([&](WorldTables& t) {
            // L1 is marked for every case, but this matters only where the case also switches on
            // the global cold wave.
            t.AreaRows[L1].ColdWave = 1;
            // With link values on, this step costs 4, more than the 3 points of the last case. The
            // same flight with link 0 passes.
            t.AreaRows[L0].LinkValue[0] = 4; // L0 -> L1
        });
        GameState.ColdWave = c.coldWave;
        EXPECT_EQ(w->CanMoveTo(c.from, c.to, c.link, c.points, c.mask, c.origin), c.expected)
            << c.name;
    }
    GameState.ColdWave = 0;
}

} // namespace
