// The computer players on the generated sample world: many seeded turns of both steps keep
// the world whole, and the same seed gives the same orders.
#include "engine/records.h"
#include "move_fuzz.h"
#include "platform/random.h"
#include "support/sample_world.h"
#include "world/ai_economy.h"
#include "world/ai_military.h"
#include "world/slg_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<TSLGWorld> LoadSample() {
    auto w = LoadSampleWorld();
    w->PlayerCamp = w->CampAt(3);
    return w;
}

// One computer turn: both steps, then the orders carried out and the factions paid.
std::vector<int32_t> Turn(TSLGWorld& w) {
    EconomyAI(w);
    MilitaryAI(w);
    std::vector<int32_t> targets;
    w.ForEachButai([&](TButai* u) {
        targets.push_back(u->Rec.Target);
        if (u->Rec.Target != -1 && (u->Rec.State == 0 || u->Rec.State == 4)) u->MoveTo();
        if (u->Rec.State == 3 && --u->Rec.TurnsLeft <= 0) u->Rec.State = 0;
    });
    for (int32_t c = 3; c < w.Tables().CampCount; ++c) {
        TCampRec& r = *w.CampAt(c)->Row;
        r.Money += 500;
        r.Indus += 300;
        r.Devel += 100;
    }
    w.CollectFreedButai();
    return targets;
}

TEST(SampleComputerTurns, ManyTurnsKeepTheWorldWholeAndRepeatForASeed) {
    auto a = LoadSample();
    auto b = LoadSample();
    if (HasFatalFailure()) return;
    int32_t orders = 0;
    platform::SetRandSeed(424242);
    std::vector<std::vector<int32_t>> first;
    for (int turn = 0; turn < 60; ++turn) {
        first.push_back(Turn(*a));
        move_fuzz::CheckInvariants(*a, turn);
        if (HasFatalFailure()) return;
        for (int32_t t : first.back())
            orders += t != -1;
    }
    EXPECT_GT(orders, 0);
    platform::SetRandSeed(424242);
    for (int turn = 0; turn < 60; ++turn)
        ASSERT_EQ(Turn(*b), first[static_cast<std::size_t>(turn)]) << "turn " << turn;
}

} // namespace
