// Battles between units whose every value sits at an edge of what the tables, a save or the
// story may give it: attack, defence, evasion, speed, breakdown, bonus, morale, counts, the
// fought area's defence and the installation's hit points. Quick and animated (every hit applied
// as the dialog plays it, with the hard difficulty's breakdown), no rule may overflow or divide
// by zero; the losses stay within the units.
#include "combat_fixture.h"
#include "world/value_bounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace combat_fixture;
namespace B = value_bounds;

template <class T> T Pick(std::mt19937& r, const std::vector<T>& from) {
    return from[r() % from.size()];
}

// The values at the edges, and some in between where a rule changes its branch.
const std::vector<int32_t> kCombat = {B::kCombatValue.Lo, -1, 0, 1, 10, 46341, B::kCombatValue.Hi};
const std::vector<int32_t> kAmount = {-B::kAmount, -1, 0, 1, 50, B::kAmount};
const std::vector<int32_t> kMorale = {-B::kAmount, -2, -1, 0, 1, 29, 100, B::kAmount};
const std::vector<int32_t> kCount = {0, 1, 500, B::kStrength};
const std::vector<int32_t> kFull = {1, 2, B::kStrength};

CombatArms DrawArms(std::mt19937& r) {
    CombatArms a = Arms(static_cast<int32_t>(r() % 5), static_cast<int32_t>(r() % 21));
    a.Indirect = static_cast<int32_t>(r() % 2);
    for (int32_t& v : a.Atk)
        v = Pick(r, kCombat);
    a.Defence = Pick(r, kCombat);
    a.Evasion = Pick(r, kCombat);
    a.Speed = Pick(r, kAmount);
    a.Breakdown = Pick(r, kAmount);
    return a;
}

void Fight(uint32_t seed, bool quick) {
    std::mt19937 r(seed);
    Battle b;
    b.info.Formation[0] = static_cast<int32_t>(r() % 4);
    b.info.Formation[1] = static_cast<int32_t>(r() % 3);
    b.area.Defence = Pick(r, std::vector<int32_t>{-2 * B::kAmount, -1, 0, 50, 2 * B::kAmount});
    b.area.Index = r() % 2 ? 200 : 0;
    b.area.Land = r() % 2 != 0;
    b.inst.MaxHP = Pick(r, std::vector<int32_t>{0, 1, B::kAmount});
    b.inst.HP = Pick(r, kCombat);
    b.inst.SlotIndex = static_cast<int32_t>(r() % 5);
    std::vector<CombatUnit*> placed;
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 6; ++slot) {
            if (r() % 4 == 0) continue;
            CombatUnit& u = b.Place(side, slot, DrawArms(r), Pick(r, kCount), side + 1);
            u.FullCount = Pick(r, kFull);
            u.Bonus = Pick(r, kAmount);
            u.Morale = Pick(r, kMorale);
            u.Fatigue = static_cast<int32_t>(r() % 4);
            u.EnforcedArea = r() % 3 == 0 ? b.area.Index : -1;
            placed.push_back(&u);
        }
    platform::SetRandSeed(seed);
    CombatResolver& resolver = b.Start(quick);
    if (!quick) resolver.BreakdownLosses();
    for (int guard = 0; guard < 1000 && !resolver.Finished(); ++guard) {
        resolver.ResolveAction();
        for (; !b.effects.Empty(); b.effects.Pop())
            if (b.effects.Front().Kind == EffectHit) ApplyHit(b.effects.Front());
    }
    EXPECT_TRUE(resolver.Finished()) << "seed " << seed;
    for (const CombatUnit* u : placed) {
        EXPECT_GE(u->Count, 0) << "seed " << seed;
        EXPECT_LE(u->Count, B::kStrength) << "seed " << seed;
    }
}

TEST(CombatBounds, QuickBattlesAtTheEdges) {
    for (uint32_t seed = 1; seed <= 10000; ++seed)
        Fight(seed, true);
}

TEST(CombatBounds, AnimatedBattlesAtTheEdges) {
    for (uint32_t seed = 1; seed <= 10000; ++seed)
        Fight(seed, false);
}

} // namespace
