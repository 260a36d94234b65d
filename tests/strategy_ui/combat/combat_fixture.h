#pragma once
// A small battle: hand-made weapon types and units, one area, and seeds found for the draws a
// case needs.
#include "engine/records.h"
#include "platform/random.h"
#include "strategy_ui/combat/combat_resolution.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace combat_fixture {

inline CombatArms Arms(int32_t domain, int32_t kind, int32_t speed = 0) {
    CombatArms a;
    a.Domain = domain;
    a.Kind = kind;
    a.Speed = speed;
    a.Name = "arms" + std::to_string(kind);
    a.ShortName = "s" + std::to_string(kind);
    return a;
}

// Number of generator steps from one seed to another; -1 past a bound.
inline int32_t StepsBetween(uint32_t from, uint32_t to) {
    for (int32_t n = 0; n < 10000; ++n) {
        if (from == to) return n;
        from = from * 134775813u + 1u;
    }
    return -1;
}

// The first seed from which the draws made by Pred satisfy it.
inline uint32_t FindSeed(const std::function<bool()>& pred) {
    for (uint32_t s = 1; s < 2000000; ++s) {
        platform::SetRandSeed(s);
        if (pred()) return s;
    }
    return 0;
}

inline void Draws(int n, int32_t range) {
    for (int i = 0; i < n; ++i)
        platform::Random(range);
}

struct Battle {
    std::deque<CombatArms> arms;
    std::deque<CombatUnit> units;
    CombatArea area;
    CombatInst inst;
    CombatBattle info;
    CombatWorld world;
    TEffectQueue effects;
    std::unique_ptr<CombatResolver> resolver;

    Battle() {
        area.Index = 200; // no nation's home ground
        area.Owner = 2;
        inst.Name = "inst";
        inst.HP = inst.MaxHP = 100;
        info.AttackerCamp = 1;
        info.DefenderCamp = 2;
        info.TargetArea = &area;
        info.TargetInst = &inst;
        world.Allied = [](int32_t a, int32_t b) { return a == b; };
        world.PlayerCamp = 1;
        GameProgress.ClearForNewGame();
    }
    CombatArms& AddArms(const CombatArms& a) {
        arms.push_back(a);
        return arms.back();
    }
    CombatUnit& Place(int side, int slot, const CombatArms& a, int32_t count, int32_t camp) {
        CombatUnit u;
        u.Arms = &AddArms(a);
        u.Count = u.FullCount = count;
        u.Morale = 100;
        u.Camp = camp;
        u.CampName = "c" + std::to_string(camp);
        units.push_back(u);
        info.Front[side][slot] = &units.back();
        return units.back();
    }
    CombatResolver& Start(bool quick) {
        resolver = std::make_unique<CombatResolver>(info, world, quick, effects);
        resolver->PrepareActions();
        return *resolver;
    }
};

} // namespace combat_fixture
