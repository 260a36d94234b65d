/*
 * Drives a world through a seeded stream of operations and inspects all of it after each one. Run
 * picks a unit from the list and a number from 0 to 99 that selects the operation; CheckInvariants
 * then compares the links between units, carriers and installations from both ends. LastOp carries
 * the operation into a failure message, and Moved counts area changes so that a caller can tell
 * whether the run did anything. Run stops at the first fatal failure, because later steps would
 * work on a broken world.
 */
#pragma once
// Random orders, moves, loads, unloads and deletions on a world, checking after every step
// that no unit is lost, dangling or placed against the rules. The seed is fixed, so a failure
// repeats.
#include "engine/records.h"
#include "world/domain_tables.h"
#include "world/slg_world.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace move_fuzz {

inline int LastOp = 0;
inline void CheckInvariants(TSLGWorld& w, int step) {
    const int32_t areas = w.Tables().AreaCount;
    // The set serves the lookups below and also exposes duplicates: a unit listed twice makes it
    // smaller than the list.
    std::set<const TButai*> live(w.ButaiList.Items().begin(), w.ButaiList.Items().end());
    ASSERT_EQ(live.size(), w.ButaiList.Items().size()) << "step " << step;
    for (TButai* u : w.ButaiList.Items()) {
        ASSERT_FALSE(u->IsFreed()) << "step " << step;
        ASSERT_NE(u->Arms, nullptr);
        if (!u->Area) {
            ASSERT_EQ(u->Rec.AreaName.View(), "A_EXIT") << "step " << step;
        } else {
            ASSERT_NE(u->Inst, nullptr) << "step " << step;
            ASSERT_EQ(u->Inst->Area, u->Area) << "step " << step;
            ASSERT_EQ(u->Inst->Butais.IndexOf(u) >= 0, true) << "step " << step;
        }
        if (u->Carrier) {
            ASSERT_TRUE(live.count(u->Carrier)) << "step " << step;
            bool held = false;
            for (const TButai* c : u->Carrier->Carried)
                held = held || c == u;
            ASSERT_TRUE(held) << "step " << step;
            // Cargo has to follow its carrier, so after each move both must stand at the same
            // installation.
            ASSERT_EQ(u->Inst, u->Carrier->Inst)
                << "step " << step << " op " << LastOp << " unit " << u->Arms->Index << " state "
                << u->Rec.State << " carrier " << u->Carrier->Arms->Index;
        }
        for (const TButai* c : u->Carried) {
            if (!c) continue;
            ASSERT_TRUE(live.count(c) && c->Carrier == u) << "step " << step;
        }
        // A route is a run of area indices followed by nothing but -1. For example 5, 9, -1, -1
        // passes, while 5, -1, 9 fails at the 9.
        bool ended = false;
        for (int32_t r : u->Rec.Route) {
            ASSERT_TRUE(r >= -1 && r < areas) << "step " << step;
            if (r == -1) ended = true;
            ASSERT_TRUE(!ended || r == -1) << "step " << step;
        }
        ASSERT_TRUE(u->Rec.Target >= -1 && u->Rec.Target < areas);
    }
    // This is the opposite direction: an installation must not still list a unit that was deleted
    // or has moved elsewhere.
    for (const TInst* inst : w.InstList.Items())
        for (const TButai* u : inst->Butais.Items()) {
            ASSERT_TRUE(live.count(u)) << "step " << step;
            ASSERT_EQ(u->Inst, inst) << "step " << step;
        }
}

// Aircraft and warships fill an area only where it had room for them.
inline int32_t Crowding(TArea* a, int32_t group) {
    // The counts are refreshed first, since they may be older than the last move. A result above 0
    // means the area is overfull.
    a->Recount();
    return a->ButaiCount[group] - a->Capacity[group];
}

// Run never resets this, so it adds up over all runs in the process.
inline int Moved = 0;

inline void Run(TSLGWorld& w, uint32_t seed, int steps) {
    std::mt19937 rng(seed);
    // Needs n of at least 1. Each call advances the generator, so adding or reordering picks
    // changes the whole sequence for a given seed.
    const auto pick = [&](int32_t n) {
        return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, n - 1)(rng));
    };
    const int32_t areas = w.Tables().AreaCount;
    for (int step = 0; step < steps; ++step) {
        const auto& units = w.ButaiList.Items();
        if (units.empty()) break;
        TButai* u = units[static_cast<std::size_t>(pick(static_cast<int32_t>(units.size())))];
        const int32_t op = pick(100);
        LastOp = op;
        if (op < 35) {
            // One order in ten takes a raw value from 0 to 255, which can lie beyond the existing
            // areas or slots. MoveReserve thus gets invalid destinations as well.
            const int32_t a = pick(10) == 0 ? pick(256) : pick(areas);
            const int32_t s = pick(10) == 0 ? pick(256) : pick(SlotCount);
            u->MoveReserve(static_cast<uint8_t>(a), static_cast<uint8_t>(s), 1 + pick(3));
            // Half of the orders are carried out at once, as the move phase would.
            for (int i = 0; pick(2) == 0 && i < RouteLength && u->Rec.Target != -1; ++i) {
                // Read before MoveTo, which may change the route. The loop head tosses its coin
                // again for each step, so three steps in a row happen only one time in eight.
                const bool last = u->Rec.Route[1] == -1;
                TArea* before = u->Area;
                u->MoveTo();
                if (u->Area != before) ++Moved;
                if (last) break;
            }
        } else if (op < 70) {
            // One move step, watching the air and harbour room of the area it enters.
            TArea* before = u->Area;
            // Only aircraft have their room checked; -1 switches the check off for other units.
            const int32_t group = u->Domain() == DomainAir ? 2 : -1;
            u->MoveTo();
            if (u->Area != before) ++Moved;
            if (group >= 0 && u->Area && u->Area != before && !u->Carrier) {
                ASSERT_LE(Crowding(u->Area, group), 0) << "step " << step;
            }
        } else if (op < 77) {
            // Load onto a carrier standing at the same installation.
            // Load as the game does: cargo of the carrier's kind that may be loaded.
            for (TButai* c : units) {
                // Neither side may already be part of a transport, so carriers are never nested.
                if (c == u || !c->Arms || c->Arms->CarryCapacity <= 0 || c->Inst != u->Inst ||
                    u->Carrier || u->CarriedCount() > 0 || c->Carrier ||
                    u->Arms->Kind != c->Arms->CargoKind || u->Arms->Loadable != 1)
                    continue;
                for (int k = 0; k < c->Arms->CarryCapacity && k < 4; ++k)
                    if (!c->Carried[k]) {
                        // Both pointers and the serial are set together, because CheckInvariants
                        // demands that carrier and cargo name each other.
                        c->Carried[k] = u;
                        u->Carrier = c;
                        u->Rec.CarrierSerial = c->Rec.Serial;
                        u->Rec.State = 5;
                        break;
                    }
                // The search ends at the first suitable carrier, even when it had no free place.
                break;
            }
        } else if (op < 80) {
            u->Unload(pick(4), 0);
        } else if (op < 82) {
            // The unit may be gone after this, so nothing later in the step uses `u`.
            w.DeleteButai(u);
        } else if (op < 83) {
            u->Delete();
        } else if (op < 93) {
            TInst* inst = w.InstList.Get(pick(w.InstList.Count()));
            // The limit of 300 keeps the world from growing without end.
            if (inst->Area && units.size() < 300) w.NewButai(inst, pick(w.Tables().ArmsCount));
        } else if (op < 97) {
            GameState.ColdWave = pick(2);
        } else if (op < 98) {
            w.ComputeRouteDistances(u->Camp, w.AreaAt(pick(areas)));
            w.NextStepToward(u->Camp, u->Area, 3, u->Domain(), w.AreaAt(pick(areas)));
        } else {
            // Clearing the cache flags makes later moves work out their paths afresh.
            for (TArea* a : w.Areas)
                if (a) a->PathCached = a->RouteCached = 0;
            w.CollectFreedButai();
        }
        CheckInvariants(w, step);
        // A failed ASSERT leaves only CheckInvariants, so Run has to ask for the failure itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // ColdWave is global and would otherwise carry over into tests that follow.
    GameState.ColdWave = 0;
    w.CollectFreedButai();
}

} // namespace move_fuzz
