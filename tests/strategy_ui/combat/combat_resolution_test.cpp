#include "combat_fixture.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace combat_fixture;
using platform::operator""_sj;

// Draws made before the first action's target choice: one per order entry.
void OrderDraws(int entries) {
    Draws(entries, 256);
}

TEST(AirModel, WorkedCase) {
    Battle b;
    b.info.Formation[0] = b.info.Formation[1] = 2;
    CombatArms fighter = Arms(2, 0);
    fighter.Atk[0] = 40;
    fighter.Evasion = 30;
    CombatArms target = Arms(0, 5); // hit with the anti-air column, acts after the fighter
    target.Evasion = 20;
    CombatUnit& a = b.Place(0, 0, fighter, 10, 1);
    CombatUnit& t = b.Place(1, 0, target, 10, 2);
    // Strength roll 10 (no critical: 3 > 11 fails), evasion draw about 0.5 of -10.
    const uint32_t seed = FindSeed([] {
        OrderDraws(2);
        Draws(3, 3);
        if (platform::Random(50) != 10) return false;
        platform::Random(1);
        const double f = platform::RandSeed() / 4294967296.0;
        return f > 0.46 && f < 0.54;
    });
    ASSERT_NE(seed, 0u);
    platform::SetRandSeed(seed);
    CombatResolver& r = b.Start(true);
    ASSERT_EQ(r.ActionQueue().front(), &a);
    r.ResolveAction();
    // 24 * 105 / 133 / 2 = 9.47.
    EXPECT_EQ(t.Count, 1);
    EXPECT_EQ(a.Morale, 98);  // exhaustion: fatigue 1 + 1
    EXPECT_EQ(t.Morale, 100); // a quick battle leaves the target's morale
}

struct DrawCase {
    const char* name;
    int32_t f0;
    int32_t attackerDomain, attackerKind, attackerSlot, attackerCount;
    int32_t targetKind, targetSlot;
    int32_t draws; // during the first action
};

class DrawsPerAction : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawsPerAction, Count) {
    const DrawCase& c = GetParam();
    Battle b;
    b.info.Formation[0] = c.f0;
    CombatArms a = Arms(c.attackerDomain, c.attackerKind);
    for (int32_t& v : a.Atk)
        v = 50;
    CombatUnit& att = b.Place(0, c.attackerSlot, a, c.attackerCount, 1);
    b.Place(1, c.targetSlot, Arms(0, c.targetKind), 10, 2);
    platform::SetRandSeed(99);
    CombatResolver& r = b.Start(true);
    ASSERT_EQ(r.ActionQueue().front(), &att);
    const uint32_t before = platform::RandSeed();
    r.ResolveAction();
    EXPECT_EQ(StepsBetween(before, platform::RandSeed()), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawsPerAction,
    ::testing::Values(
        // Three front shuffles, then a strength roll and the evasion draw.
        DrawCase{"DirectAir", 0, 2, 0, 0, 1, 5, 0, 5},
        // Six shuffles of all slots when fighting with the indirect rules.
        DrawCase{"IndirectAir", 2, 2, 0, 0, 1, 5, 4, 8},
        // An empty front row shuffles the rear row too.
        DrawCase{"FrontRowEmpty", 0, 2, 0, 0, 1, 5, 3, 8},
        // A direct unit in the rear row does not fire.
        DrawCase{"RearRowDirect", 0, 2, 0, 3, 1, 5, 0, 0},
        // A bomber of the attackers goes for the installation: strength and morale rolls only.
        DrawCase{"BomberAtInstallation", 0, 2, 3, 0, 1, 5, 0, 2},
        // Sea: strength, hit roll, one splinter draw per attacking unit.
        DrawCase{"SeaSplinters", 0, 1, 16, 0, 4, 16, 0, 9},
        // A unit wiped out before its turn spends the shot.
        DrawCase{"DeadAttacker", 0, 2, 0, 0, 0, 5, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

struct TerrainCase {
    const char* name;
    int32_t areaIndex, owner, defence;
    bool airStrike;
    int32_t roll;
    bool stopped;
};

class LandTerrain : public ::testing::TestWithParam<TerrainCase> {};

TEST_P(LandTerrain, StopsShotsAtOrBelowTheTerrainValue) {
    const TerrainCase& c = GetParam();
    Battle b;
    b.area.Index = c.areaIndex;
    b.area.Owner = c.owner;
    b.area.Defence = c.defence;
    b.inst.HostileAirStrike = c.airStrike;
    b.info.DefenderCamp = 3;
    CombatArms gun = Arms(2, 8); // air weight acts first; the battle itself is on land
    gun.Atk[1] = 100;
    b.Place(0, 0, gun, 1, 1);
    b.Place(1, 0, Arms(0, 8), 5, 3);
    const uint32_t seed = FindSeed([&] {
        OrderDraws(2);
        Draws(3, 3);
        return platform::Random(100) == c.roll;
    });
    ASSERT_NE(seed, 0u);
    platform::SetRandSeed(seed);
    CombatResolver& r = b.Start(true);
    const uint32_t before = platform::RandSeed();
    r.ResolveAction();
    // Three front shuffles, then one draw for a stopped shot or four for one that is fired.
    EXPECT_EQ(StepsBetween(before, platform::RandSeed()), 3 + (c.stopped ? 1 : 4));
}

// Area 32 is nation 3's home ground, area 200 no nation's.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandTerrain,
    ::testing::Values(TerrainCase{"HomeCappedAtFifty", 32, 3, 80, false, 50, true},
                      TerrainCase{"HomeAboveCapFires", 32, 3, 80, false, 51, false},
                      TerrainCase{"ForeignTwoThirds", 200, 3, 50, false, 33, true},
                      TerrainCase{"ForeignAboveFires", 200, 3, 50, false, 34, false},
                      TerrainCase{"ZeroStillStopsOneInHundred", 32, 5, 80, false, 0, true},
                      TerrainCase{"NotOwnersFriend", 32, 5, 80, false, 1, false},
                      TerrainCase{"HostileAirStrikeTakesCover", 32, 3, 80, true, 1, false}),
    [](const auto& test) { return std::string(test.param.name); });

struct SeaCase {
    const char* name;
    int32_t hitRoll;      // Random(100): below 50 hits
    int32_t splinterHits; // of the three splinter draws, how many are 0
    int32_t damage;
};

class SeaModel : public ::testing::TestWithParam<SeaCase> {};

TEST_P(SeaModel, DamageAboveDefencePlusSplinters) {
    const SeaCase& c = GetParam();
    Battle b;
    CombatArms ship = Arms(1, 16);
    ship.Atk[3] = 200;
    CombatArms target = Arms(0, 16);
    target.Defence = 50;
    CombatUnit& a = b.Place(0, 0, ship, 3, 1);
    CombatUnit& t = b.Place(1, 0, target, 1000, 2);
    const uint32_t seed = FindSeed([&] {
        OrderDraws(2);
        Draws(3, 3);
        if (platform::Random(75) != 25 || platform::Random(100) != c.hitRoll) return false;
        int zeros = 0;
        for (int i = 0; i < 3; ++i)
            zeros += platform::Random(12) == 0;
        return zeros == c.splinterHits;
    });
    ASSERT_NE(seed, 0u);
    platform::SetRandSeed(seed);
    CombatResolver& r = b.Start(true);
    ASSERT_EQ(r.ActionQueue().front(), &a);
    r.ResolveAction();
    EXPECT_EQ(1000 - t.Count, c.damage);
}

// Strength roll 25: base 200, against defence 50.
INSTANTIATE_TEST_SUITE_P(Cases, SeaModel,
                         ::testing::Values(SeaCase{"Hit", 10, 0, 150},
                                           SeaCase{"HitWithSplinters", 49, 2, 152},
                                           SeaCase{"MissKeepsSplinters", 50, 1, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

struct InstCase {
    const char* name;
    int32_t domain, kind, atk2, slot, hp, maxHp;
    int32_t damage;
    int32_t countAfter;
    uint8_t captured;
};

class InstallationDamage : public ::testing::TestWithParam<InstCase> {};

TEST_P(InstallationDamage, Strike) {
    const InstCase& c = GetParam();
    Battle b;
    b.inst.SlotIndex = c.slot;
    b.inst.HP = c.hp;
    b.inst.MaxHP = c.maxHp;
    CombatArms a = Arms(c.domain, c.kind);
    a.Atk[2] = c.atk2;
    // Bombers and mortars of the attackers go for the installation while the area is held.
    CombatUnit& u = b.Place(0, 0, a, 4, 1);
    const bool terrainRoll = c.domain == 0;
    const uint32_t seed = FindSeed([&] {
        OrderDraws(1);
        if (c.domain == 3) Draws(6, 3); // a missile looks for units in both rows first
        if (terrainRoll && platform::Random(100) == 0) return false;
        return platform::Random(50) == 0 && platform::Random(50) == 0 &&
               (c.kind != 12 || platform::Random(6) != 0);
    });
    ASSERT_NE(seed, 0u);
    platform::SetRandSeed(seed);
    b.Start(true).ResolveAction();
    EXPECT_EQ(c.hp - b.inst.HP, c.damage);
    EXPECT_EQ(u.Count, c.countAfter);
    EXPECT_EQ(b.inst.Captured, c.captured);
}

// Strength 999 at roll 0 and morale roll 50: 999 * 0.5 * 100 / 133 / 10 / 1.3 * 0.5 = 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallationDamage,
    ::testing::Values(InstCase{"BomberOtherSlot", 2, 3, 999, 1, 100, 100, 14, 4, 0},
                      // Slot 0 against air: halved while it would fall under a tenth.
                      InstCase{"SlotZeroHalvings", 2, 3, 999, 0, 20, 100, 7, 4, 0},
                      // Under a fifth, divided by (20 - 15)^3 first.
                      InstCase{"SlotZeroBadlyHurt", 2, 3, 999, 0, 15, 100, 0, 4, 0},
                      // Never destroyed by such units.
                      InstCase{"SlotZeroNeverFalls", 2, 3, 999, 0, 7, 7, 3, 4, 0},
                      // Heavy weapons are not held back.
                      InstCase{"HeavyBomberUnprotected", 2, 3, 1998, 0, 20, 100, 20, 4, 0},
                      // Mortars fire as land units (factor 1): 999 * 0.5 * 100/133 / 10 * 0.5.
                      InstCase{"Mortar", 0, 12, 999, 1, 100, 100, 19, 4, 0},
                      // A missile is spent by the strike.
                      InstCase{"MissileSpent", 3, 20, 999, 1, 100, 100, 19, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(InstallationDamage, InfantryTakingTheLastHitPointsCaptures) {
    Battle b;
    b.inst.HP = 3;
    b.info.Formation[0] = 2; // indirect rules: any alive slot, else the installation
    CombatArms inf = Arms(0, 14);
    inf.Atk[2] = 999;
    b.Place(0, 0, inf, 4, 1);
    const uint32_t seed = FindSeed([] {
        OrderDraws(1);
        Draws(6, 6);
        return platform::Random(100) != 0 && platform::Random(50) == 0;
    });
    ASSERT_NE(seed, 0u);
    platform::SetRandSeed(seed);
    b.Start(true).ResolveAction();
    EXPECT_EQ(b.inst.HP, 0);
    EXPECT_EQ(b.inst.Captured, 1);
}

TEST(Rockets, FireAtFixedSlotsAndLoseShotsAtEmptyOnes) {
    struct Case {
        std::vector<int> filled;
        std::vector<int> hit;
    };
    for (const Case& c : {Case{{0, 3, 5}, {5, 3}}, Case{{0, 2}, {2, 0}}}) {
        Battle b;
        CombatArms rocket = Arms(2, 13); // air weight: it acts first
        rocket.Indirect = 1;
        rocket.Atk[1] = 500;
        CombatUnit& a = b.Place(0, 0, rocket, 5, 1);
        std::vector<CombatUnit*> targets(6, nullptr);
        for (int slot : c.filled)
            targets[slot] = &b.Place(1, slot, Arms(0, 8), 1000, 2);
        CombatResolver& r = b.Start(false);
        ASSERT_EQ(r.ActionQueue().front(), &a);
        for (int shot = 0; shot < 3; ++shot) {
            EXPECT_EQ(r.ActionQueue().front(), &a);
            r.ResolveAction();
        }
        EXPECT_NE(r.ActionQueue().empty() ? nullptr : r.ActionQueue().front(), &a);
        std::vector<int> hit;
        for (int i = 0; i < b.effects.Count(); ++i)
            if (b.effects.At(i).Kind == EffectHit)
                for (int slot = 0; slot < 6; ++slot)
                    if (targets[slot] && b.effects.At(i).Butai == targets[slot])
                        hit.push_back(slot);
        EXPECT_EQ(hit, c.hit);
    }
}

TEST(Effects, OneActionQueuesAttackHitRidersAndDestruction) {
    for (bool quick : {false, true}) {
        Battle b;
        CombatArms fighter = Arms(2, 0);
        fighter.Atk[0] = 30000;
        CombatUnit& a = b.Place(0, 0, fighter, 10, 1);
        CombatUnit& t = b.Place(1, 0, Arms(0, 5), 3, 2);
        CombatArms inf = Arms(0, 14);
        CombatUnit rider;
        rider.Arms = &inf;
        rider.Count = 2;
        t.Rider = &rider;
        platform::SetRandSeed(3);
        CombatResolver& r = b.Start(quick);
        r.ResolveAction();
        if (quick) {
            // Losses at once; the target's morale and riders are untouched.
            EXPECT_EQ(t.Count, 0);
            EXPECT_EQ(t.Morale, 100);
            EXPECT_EQ(rider.Count, 2);
            EXPECT_TRUE(b.effects.Empty());
            continue;
        }
        ASSERT_EQ(b.effects.Count(), 4);
        const TEffect& attack = b.effects.At(0);
        EXPECT_EQ(attack.Kind, EffectAttack);
        EXPECT_EQ(attack.Panel, a.PanelIndex);
        EXPECT_EQ(attack.Sound, 122);
        EXPECT_EQ(attack.Domains, -1);
        EXPECT_EQ(EffectLine(b.effects.TextsAt(0)), "c1arms0の攻撃"_sj);
        const TEffect& hit = b.effects.At(1);
        EXPECT_EQ(hit.Kind, EffectHit);
        EXPECT_EQ(hit.Butai, &t);
        EXPECT_EQ(hit.Damage, 3);
        EXPECT_EQ(hit.Domains, 2 * 256 + 0);
        EXPECT_EQ(EffectLine(b.effects.TextsAt(1)), "arms5は、3の損傷を受けた"_sj);
        EXPECT_EQ(b.effects.At(2).Kind, EffectRidersLost);
        EXPECT_EQ(EffectLine(b.effects.TextsAt(2)), "c2s5の跨乗歩兵は全滅"_sj);
        EXPECT_EQ(b.effects.At(3).Kind, EffectDestroyed);
        EXPECT_EQ(b.effects.At(3).Destroyed, 1);
        EXPECT_EQ(EffectLine(b.effects.TextsAt(3)), "c2s5は全滅"_sj);
        // The loss waits for the hit to be played.
        EXPECT_EQ(t.Count, 3);
        ApplyHit(hit);
        EXPECT_EQ(t.Count, 0);
        EXPECT_EQ(t.Morale, 0);
    }
}

struct HitCase {
    const char* name;
    int32_t domains;
    uint8_t noEffect;
    int32_t damage, morale, roll; // roll: the low-morale draw, -1 none expected
    int32_t moraleAfter, countAfter;
};

class HitApplication : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitApplication, MoraleThenCount) {
    const HitCase& c = GetParam();
    CombatArms arms = Arms(0, 8);
    CombatUnit u;
    u.Arms = &arms;
    u.Count = u.FullCount = 10;
    u.Morale = c.morale;
    u.Fatigue = 1;
    TEffectQueue q;
    TEffect& e = q.Push(EffectHit, 0, &u, {});
    e.Damage = c.damage;
    e.Domains = c.domains;
    e.NoEffect = c.noEffect;
    const uint32_t seed =
        c.roll < 0 ? 1 : FindSeed([&] { return platform::Random(100) == c.roll; });
    platform::SetRandSeed(seed);
    ApplyHit(e);
    EXPECT_EQ(u.Morale, c.moraleAfter);
    EXPECT_EQ(u.Count, c.countAfter);
    EXPECT_EQ(StepsBetween(seed, platform::RandSeed()), c.roll < 0 ? 0 : 1);
}

// Loss: Trunc(damage * 100 * (fatigue + 1) / count) + 1 with the count before the hit.
// Low morale against land: lost only when Trunc(100 / 2^(30 div (morale + 1))) beats the draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitApplication,
    ::testing::Values(HitCase{"Loss", 512, 0, 3, 100, -1, 39, 7},
                      HitCase{"FloorsAtZero", 512, 0, 6, 50, -1, 0, 4},
                      HitCase{"NoEffectAtZeroDamage", 0, 1, 0, 20, -1, 20, 10},
                      HitCase{"ZeroDamageStillShakes", 512, 0, 0, 50, -1, 49, 10},
                      HitCase{"LowMoraleDrawBelowChance", 0, 0, 1, 10, 24, 0, 9},
                      HitCase{"LowMoraleDrawAtChance", 0, 0, 1, 10, 25, 10, 9},
                      HitCase{"LowMoraleAgainstAirAlwaysShakes", 2, 0, 1, 10, -1, 0, 9}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HitApplication, TransportRiderKeepsNoMoreThanItsCarrier) {
    CombatArms transport = Arms(2, 6), inf = Arms(0, 14);
    CombatUnit carrier, rider;
    carrier.Arms = &transport;
    carrier.Count = carrier.FullCount = 10;
    rider.Arms = &inf;
    rider.Count = 8;
    carrier.Rider = &rider;
    TEffectQueue q;
    TEffect& e = q.Push(EffectHit, 0, &carrier, {});
    e.Damage = 5;
    e.Domains = 2 * 256 + 2;
    ApplyHit(e);
    EXPECT_EQ(carrier.Count, 5);
    EXPECT_EQ(rider.Count, 5);
}

TEST(Airborne, TransportLandsItsRiderOverHostileGroundEvenWithoutATarget) {
    for (bool quick : {false, true}) {
        Battle b;
        b.inst.SlotIndex = 2;
        CombatUnit& a = b.Place(0, 0, Arms(2, 6), 4, 1); // no attack values: the shot is dropped
        b.Place(1, 0, Arms(0, 8), 5, 2);
        CombatArms inf = Arms(0, 14);
        CombatUnit rider;
        rider.Arms = &inf;
        rider.Count = 3;
        a.Rider = &rider;
        int landed = 0;
        b.world.LandAirborne = [&](CombatUnit& carrier, CombatUnit& r) {
            EXPECT_EQ(&carrier, &a);
            EXPECT_EQ(&r, &rider);
            ++landed;
        };
        CombatResolver& r = b.Start(quick);
        ASSERT_EQ(r.ActionQueue().front(), &a);
        r.ResolveAction();
        EXPECT_EQ(landed, 1);
        EXPECT_EQ(rider.StrikeSlot, 2);
        EXPECT_EQ(a.Morale, 98);
        ASSERT_EQ(b.effects.Count(), 1);
        EXPECT_EQ(b.effects.Front().Kind, EffectDestroyed);
        EXPECT_EQ(b.effects.Front().Sound, 125);
        EXPECT_EQ(EffectLine(b.effects.FrontTexts()), "c1s14は降下成功"_sj);
    }
}

TEST(Airborne, NoLandingOverFriendlyGround) {
    Battle b;
    b.area.Owner = 1;
    CombatUnit& a = b.Place(0, 0, Arms(2, 6), 4, 1);
    CombatArms inf = Arms(0, 14);
    CombatUnit rider;
    rider.Arms = &inf;
    rider.Count = 3;
    a.Rider = &rider;
    int landed = 0;
    b.world.LandAirborne = [&](CombatUnit&, CombatUnit&) { ++landed; };
    b.Start(true).ResolveAction();
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(b.effects.Empty());
}

} // namespace
