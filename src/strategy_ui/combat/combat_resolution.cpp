// One action of a battle: the target, the damage by the target's model, and what it leaves.
#include "strategy_ui/combat/combat_resolution.h"

#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/random.h"
#include "world/domain_tables.h"
#include "world/weapon_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using platform::operator""_sj;
using platform::Round;
using platform::Trunc;
using platform::WrapMul;

namespace {

// A draw in [0, 1) from the same generator.
double FloatDraw() {
    // The drawn value is thrown away; the call serves to advance the generator, whose seed is then
    // scaled by 2 to the 32nd.
    CombatDraw(1);
    return static_cast<double>(platform::RandSeed()) / 4294967296.0;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool Alive(const CombatUnit* u) {
    return u && u->Count != 0;
}

int32_t ClassOf(const CombatUnit& u) {
    return AttackClass(u.Arms->Domain);
}

// Damage scales with the share of the unit still standing; an empty type deals nothing.
double ByCount(const CombatUnit& a, double base) {
    if (a.FullCount <= 0) return 0.0;
    return a.Count * base / a.FullCount;
}

double Tired(const CombatUnit& a, double base) {
    // Fatigue 1 divides by 1 and costs nothing; fatigue 2 divides by about 2.3.
    if (a.Fatigue > 0) return base / std::pow(static_cast<double>(a.Fatigue), 1.2);
    return base;
}

// Morale 100 gives a factor of 1.0 and morale 0 still gives 0.2, so the damage models zero the
// result themselves for a unit without morale.
double ByMorale(const CombatUnit& a, double base) {
    return (a.Morale / 125.0 + 0.2) * base;
}

template <int N> void Shuffle(int32_t (&order)[N]) {
    for (int i = 0; i < N; ++i)
        std::swap(order[i], order[CombatDraw(N)]);
}

// Indexed by the share of the ship left, worst state first. The names are converted to Shift-JIS
// when used.
const char* const kShipDamageNames[4] = {"大破", "中破", "小破", "軽微なダメージ"};

} // namespace

// The order array is a list of slots by preference, and the first one holding a standing unit
// wins.
CombatUnit* CombatResolver::FirstAlive(int32_t side, const int32_t* order, int n) const {
    for (int i = 0; i < n; ++i)
        if (CombatUnit* u = battle_.Front[side][order[i]]; Alive(u)) return u;
    return nullptr;
}

// Picks a target for a unit in its indirect pass. The result holds a unit, the installation or
// neither, never both.
CombatResolver::Target CombatResolver::ChooseIndirect(const CombatUnit& a) {
    if (DebugMode) DebugLog("間接"_sj);
    const int32_t other = (a.Side + 1) % 2;
    const int32_t kind = a.Arms->Kind;
    const CombatArea* area = battle_.TargetArea;
    Target t;
    // Attacking bombers and mortars go straight for the installation on land, unless the defenders
    // fight in the air.
    if ((kind == KindBomber || kind == KindMortar) && a.Side == 0 && area && area->Land &&
        battle_.Formation[1] != 2 && OwnerAllied()) {
        t.inst = true;
        return t;
    }
    bool rowHeld = false;
    if (kind != KindRocketLauncher) {
        int32_t order[6] = {0, 1, 2, 3, 4, 5};
        Shuffle(order);
        t.unit = FirstAlive(other, order, 6);
    } else {
        // A rocket launcher sweeps one line, a slot per shot: with ShotsLeft 3, 2, 1 it aims at 5,
        // 4, 3 if anyone stands in the rear, else at 2, 1, 0. The line is chosen anew for each
        // shot.
        const int32_t rear[3] = {3, 4, 5}, front[3] = {0, 1, 2};
        int32_t slot = -1;
        if (FirstAlive(other, rear, 3))
            slot = a.ShotsLeft + 2;
        else if (FirstAlive(other, front, 3))
            slot = a.ShotsLeft - 1;
        if (slot >= 0) {
            // A shot at an empty or wiped-out slot is lost; rowHeld keeps it from being turned on
            // the installation instead.
            rowHeld = true;
            if (slot <= 5 && Alive(battle_.Front[other][slot])) t.unit = battle_.Front[other][slot];
        }
    }
    if (!t.unit && a.Side == 0 && OwnerAllied() && !rowHeld) t.inst = true;
    return t;
}

CombatResolver::Target CombatResolver::ChooseDirect(const CombatUnit& a) {
    if (DebugMode) DebugLog("直接"_sj);
    Target t;
    // Units in the rear line have no direct attack, though their action is still used up.
    if (a.FrontSlot >= 3) return t;
    const int32_t kind = a.Arms->Kind;
    if ((kind == KindBomber || kind == KindMortar) && a.Side == 0 && OwnerAllied()) {
        t.inst = true;
        return t;
    }
    const int32_t other = (a.Side + 1) % 2;
    // The front line shields the rear: rear slots are tried only when no front unit stands, and
    // the installation only after both.
    int32_t front[3] = {0, 1, 2};
    Shuffle(front);
    t.unit = FirstAlive(other, front, 3);
    if (t.unit) return t;
    if (DebugMode) DebugLog("直接->前列なしなので、後列選択"_sj);
    int32_t rear[3] = {3, 4, 5};
    Shuffle(rear);
    t.unit = FirstAlive(other, rear, 3);
    if (!t.unit && a.Side == 0 && OwnerAllied()) t.inst = true;
    return t;
}

int32_t CombatResolver::AirDamage(CombatUnit& a, CombatUnit& t, int32_t half) {
    const CombatArea* area = battle_.TargetArea;
    const int32_t aClass = ClassOf(a);
    int32_t e0 = a.Arms->Evasion, divisor = 1;
    // Only flyers set their own evasion against the target's. For others the final damage is
    // divided by 7, or by 8 for class 1.
    if (aClass != 2) e0 = 0, divisor = 7;
    if (aClass == 1) divisor = 8;
    const int32_t r = CombatDraw(50);
    // The draw gives 50 to 99 percent of the strength.
    double base = WrapMul(a.Strength(0), r + 50) / 100.0;
    // A unit whose EnforcedArea is this area hits three times as hard and takes a quarter of the
    // damage.
    if (area && a.EnforcedArea == area->Index) base *= 3.0;
    if (area && t.EnforcedArea == area->Index) base /= 4.0;
    base = ByCount(a, base);
    int32_t ev = WrapMul(t.Arms->Evasion, t.Morale) / 100 - e0;
    int32_t cap = 1;
    if (t.Arms->Evasion < a.Arms->Evasion) cap = 3;
    if (2 * t.Arms->Evasion < a.Arms->Evasion) cap = 5;
    // Reuses the power draw, so criticals fall on low rolls: r = 4 gives 54 percent, and times 10
    // that is 5.4 times the strength. With ev 0 and cap 5, five draws in 50 are critical.
    const bool critical = aClass == 2 ? cap > r - ev / 10 : r < 5;
    if (critical) base *= 10.0;
    if (aClass != 2) ev = WrapMul(ev, 6) / 5;
    if (a.Arms->Kind == KindAntiAir && t.Arms->Kind == KindBomber) base *= 1.5;
    const double before = base;
    int32_t evasion = Round(FloatDraw() * ev);
    // A tired target dodges less: fatigue 4 halves its evasion.
    if (t.Fatigue > 0) evasion = Trunc(evasion / std::sqrt(static_cast<double>(t.Fatigue)));
    // `half` is half the attacker's surplus in numbers, so 20 against 10 adds 5 points. With no
    // surplus and no evasion, 100 / 133 of the base remains.
    base = (100 - evasion + half) * base / 133.0;
    base = ByMorale(a, base);
    if (a.Morale == 0) base = 0;
    base = Tired(a, base);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int32_t damage = std::clamp(Round((base / 2.0) / divisor), 0, std::max(0, t.Count));
    if (DebugMode)
        DebugLog("対空攻基 "_sj + Num(before) + "回避 "_sj + std::to_string(evasion) + "打撃"_sj +
                 Num(base));
    return damage;
}

// Every standing attacker fires one shot, and a shot removes at most one from the target. Numbers
// count through the loop, which is why ByCount is not applied here as it is in the air and sea
// models.
int32_t CombatResolver::LandDamage(CombatUnit& a, CombatUnit& t, int32_t half) {
    const CombatArea* area = battle_.TargetArea;
    const int32_t areaIndex = area ? area->Index : -1;
    const int32_t home = AreaHomeCamp(areaIndex);
    const bool airStrike = battle_.TargetInst && battle_.TargetInst->HostileAirStrike;
    int32_t damage = 0;
    const int32_t shots = a.Count;
    for (int32_t shot = 0; shot < shots; ++shot) {
        int32_t terrain = 0;
        // Terrain shelters only defenders allied with the area's owner, and not during a hostile
        // air strike.
        if (t.Side == 1 && area && area->Owner >= 0 && world_.Allied &&
            world_.Allied(t.Camp, area->Owner) && !airStrike)
            terrain = area->Defence;
        // The cap comes before the cut to two thirds: 60 becomes 50, then 33 for a target away
        // from its home area.
        terrain = std::min(terrain, 50);
        if (home != t.Camp) terrain = terrain * 2 / 3;
        // Terrain 30 stops draws 0 to 30, or 31 shots in 100. Even terrain 0 stops a draw of 0.
        if (CombatDraw(100) <= terrain) continue;
        // Doubled further down, so a direct shot is divided by 2, an indirect one by 4 and an air
        // attack by 2.6.
        double factor = a.Arms->Indirect + 1.0;
        // Despite its name, ev starts from Defence: full at morale 100, half at morale 0. The camp
        // factor is in tenths, so 10 leaves it unchanged.
        int32_t ev = WrapMul(t.Arms->Defence, t.Morale / 2 + 50) / 100;
        ev = WrapMul(CampAisyo(t.Camp, a.Camp), ev) / 10;
        if (ClassOf(a) == 2) {
            factor = 1.3;
            ev /= 4;
        }
        const int32_t r = CombatDraw(50);
        double base = WrapMul(a.Strength(1), r + 50) / 100.0;
        base = CampAisyo(a.Camp, t.Camp) * base / 10.0;
        if (home == a.Camp) base *= 1.1;
        if (home == t.Camp) base *= 0.8;
        if (a.EnforcedArea == areaIndex) base *= 3.0;
        if (t.EnforcedArea == areaIndex) base /= 4.0;
        // The critical chance is 1, 3 or 5 draws in 50, growing as the type's own Atk[1] outweighs
        // the target's Defence. Bonus is not counted in this comparison.
        int32_t cap = 1;
        if (2 * a.Arms->Atk[1] > t.Arms->Defence) cap = 3;
        if (a.Arms->Atk[1] > t.Arms->Defence) cap = 5;
        if (a.Arms->Domain == DomainAir) cap = 5;
        if (cap > r) base *= 10.0;
        const double afterCritical = base;
        if (t.Fatigue > 0) ev = Trunc(ev / std::sqrt(static_cast<double>(t.Fatigue)));
        const int32_t dodge = CombatDraw(WrapMul(t.Arms->Evasion, t.Morale) / 100);
        // Terrain counts a second time here, now weakening the shots that got through.
        base = (100 - dodge - terrain + half) * base / 133.0;
        base = base / (factor * 2.0);
        const double afterDistance = base;
        // Takes off 50 to 99 percent of the armour value; the shot scores only if more than 1.0 is
        // left at the end.
        base = base - WrapMul(CombatDraw(50) + 50, ev) / 100;
        base = ByMorale(a, base);
        if (a.Morale == 0) base = 0;
        base = Tired(a, base);
        if (base > 1.0) ++damage;
        if (DebugMode)
            DebugLog("対陸攻基:"_sj + Num(afterCritical) + " 回避:"_sj + std::to_string(ev) +
                     " 地形:"_sj + std::to_string(terrain) + " 距離:"_sj + Num(factor * 2.0) +
                     " 攻:"_sj + Num(afterDistance) + "打撃"_sj + Num(base));
    }
    return std::clamp(damage, 0, std::max(0, t.Count));
}

int32_t CombatResolver::SeaDamage(CombatUnit& a, CombatUnit& t, int32_t column) {
    const CombatArea* area = battle_.TargetArea;
    const double factor = ClassOf(a) == 2 ? 1.3 : 1.0;
    // Wider than int32: the rounded base of a strong, spirited unit may reach int32's bound
    // before the target's defence is taken off it; the damage ends at the target's count.
    int64_t damage = 0;
    // The spread is wider than in the other models: 75 to 149 percent of the strength.
    const int32_t r = CombatDraw(75);
    double base = WrapMul(a.Strength(column), r + 75) / 100.0;
    if (area && a.EnforcedArea == area->Index) base *= 3.0;
    if (area && t.EnforcedArea == area->Index) base /= 4.0;
    if (r == 0) base *= 1.5;
    base = ByCount(a, base);
    base = Tired(a, base);
    base = ByMorale(a, base);
    const double afterMorale = base;
    const int32_t tEv = WrapMul(t.Arms->Evasion, t.Morale) / 100;
    const int32_t aEv = WrapMul(a.Arms->Evasion, a.Morale) / 100;
    // With no evasion on either side, half the attacks hit. The attacker's evasion weighs one and
    // a half times: 20 on both sides gives draw + 20 - 30, so 60 draws in 100 hit.
    const double x = CombatDraw(100) + tEv - aEv * 1.5;
    base = x < 50.0 ? base / factor : 0.0;
    // Only what exceeds the target's Defence counts as damage.
    if (base - t.Arms->Defence > 0)
        damage = std::max<int64_t>(damage + Round(base) - t.Arms->Defence, 0);
    if (DebugMode)
        DebugLog("対海攻基 "_sj + Num(afterMorale) + " 攻 "_sj + Num(base) + " _b " +
                 std::to_string(aEv) + " _t " + std::to_string(tEv) + " DEF " +
                 std::to_string(t.Arms->Defence) + " Dam " + std::to_string(damage));
    // Each attacker also has one chance in twelve to add a point, even when the main attack missed
    // or was absorbed. The morale test has to follow this loop to cancel these points too.
    for (int32_t i = 0; i < a.Count; ++i)
        if (CombatDraw(12) == 0) ++damage;
    if (a.Morale == 0) damage = 0;
    return static_cast<int32_t>(std::clamp<int64_t>(damage, 0, std::max(0, t.Count)));
}

int32_t CombatResolver::InstDamage(CombatUnit& a, CombatInst& inst) {
    const int32_t terrain = battle_.TargetArea ? battle_.TargetArea->Defence : 0;
    const int32_t aClass = ClassOf(a);
    const int32_t domain = a.Arms->Domain;
    // Terrain can stop the attack outright, except for flyers and missiles.
    if (aClass != 2 && domain != DomainMissile && CombatDraw(100) <= terrain) return 0;
    const double factor = aClass == 2 ? 1.3 : a.Arms->Indirect + 1.0;
    double base = WrapMul(a.Strength(2), CombatDraw(50) + 50) / 100.0;
    base = (100 - terrain) * base / 133.0;
    const int32_t r = CombatDraw(a.Morale / 2) + 50;
    int32_t damage = Round(r * (base / (factor * 10.0)) / 100.0);
    if (a.IsInfantry()) damage = WrapMul(damage, 2);
    if (a.Arms->Kind == KindMortar && CombatDraw(6) == 0) damage = WrapMul(damage, 2);
    if (a.CarriesInfantry()) damage = WrapMul(damage, 2);
    // The installation in slot 0 cannot be finished off by air, boat or missile units with Atk[2]
    // below 1000.
    const bool protectedSlot =
        inst.SlotIndex == 0 && inst.MaxHP > 0 && a.Arms->Atk[2] < 1000 &&
        (domain == DomainAir || domain == DomainBoat || domain == DomainMissile);
    if (protectedSlot) {
        const int32_t pct = WrapMul(inst.HP, 100) / inst.MaxHP;
        // Below 20 percent of its hit points the damage is divided by the cube of the shortfall:
        // at 15 percent, by 5 * 5 * 5 = 125.
        if (pct < 20) {
            const int32_t d = 20 - pct;
            damage /= WrapMul(WrapMul(d, d), d);
        }
        // Halves up to three times while less than a tenth would be left: 28 on 30 of 100 leaves
        // 2, so it drops to 14 and leaves 16. A blow that would still destroy it becomes 0.
        for (int i = 0; i < 3; ++i)
            if ((static_cast<double>(inst.HP) - damage) / inst.MaxHP < 0.1) damage /= 2;
        if (inst.HP <= damage) damage = 0;
    }
    if (base < 0) damage = 0;
    damage = std::min(damage, inst.HP);
    // A missile is spent by its attack, whatever the damage.
    if (domain == DomainMissile) a.Count = 0;
    // Works by equality because the damage was just limited to HP. The capture is marked now,
    // although the hit points are taken off later, by ApplyQuick or when the hit is played.
    if (damage == inst.HP && (a.IsInfantry() || a.CarriesInfantry())) inst.Captured = 1;
    return damage;
}

// Resolves one shot of the unit at the head of the queue. A unit wiped out while waiting does
// nothing but still uses up its shots, so its entry leaves the queue as usual.
void CombatResolver::ResolveAction() {
    if (queue_.empty()) return;
    CombatUnit& a = *queue_.front();
    const bool acted = a.Count != 0;
    if (acted) {
        if (DebugMode) {
            DebugLog("--------------------");
            DebugLog("攻撃者："_sj + a.Arms->Name);
        }
        Target t = a.IndirectPass ? ChooseIndirect(a) : ChooseDirect(a);
        // An absent or already destroyed installation leaves the action without a target.
        if (t.inst && (!battle_.TargetInst || battle_.TargetInst->HP <= 0)) t.inst = false;
        int32_t column = -1;
        if (t.unit) {
            if (DebugMode)
                DebugLog("BU:" + a.Arms->Name + " TG:" + std::to_string(t.unit->Arms->Kind));
            column = KindAttackColumn(t.unit->Arms->Kind);
            // Tests the raw Atk, so Bonus cannot give an attack to a type that has none in this
            // column.
            if (column < 0 || a.Arms->Atk[column] == 0) t.unit = nullptr;
        }
        int32_t damage = 0;
        if (t.unit) {
            const int32_t half = std::max(0, (a.Count - t.unit->Count) / 2);
            if (column == 0)
                damage = AirDamage(a, *t.unit, half);
            else if (column == 1)
                damage = LandDamage(a, *t.unit, half);
            else
                damage = SeaDamage(a, *t.unit, column);
        } else if (t.inst) {
            damage = InstDamage(a, *battle_.TargetInst);
        }
        // Every action costs morale, with or without a target: fatigue 1 takes 2 points. It
        // follows the damage, which is worked out from the morale before the loss.
        a.Morale = std::max(0, a.Morale - (a.Fatigue + 1));
        if (t.unit || t.inst) {
            // Quick battles take the losses at once. Otherwise they are only queued, and counts
            // stay as they were until ApplyHit runs, so an action resolved before that would still
            // see the old counts.
            if (quick_)
                ApplyQuick(t, damage);
            else
                QueueEffects(a, t, damage);
        }
        AirborneLanding(a);
    }
    if (--a.ShotsLeft <= 0) {
        // Refills the shots for the unit's next entry, since a fast unit is queued once per pass.
        a.ShotsLeft = a.Arms->Kind == KindRocketLauncher ? 3 : 1;
        queue_.pop_front();
    }
}

// Takes off counts or hit points only; unlike ApplyHit it leaves the target's morale and rider
// alone.
void CombatResolver::ApplyQuick(const Target& target, int32_t damage) {
    if (target.unit) {
        CombatUnit& t = *target.unit;
        if (DebugMode) DebugLog("被害者："_sj + t.Arms->Name + ":dam=" + std::to_string(damage));
        t.Count = std::max(0, t.Count - damage);
        if (t.Count == 0 && DebugMode) DebugLog("撃破："_sj + t.Arms->ShortName);
    } else if (target.inst) {
        CombatInst& inst = *battle_.TargetInst;
        if (inst.HP > 0) {
            inst.HP = std::max(0, inst.HP - damage);
            if (DebugMode) DebugLog("被害施設："_sj + inst.Name);
        }
    }
}

// Queues the records of one attack in the order they are to be played: the attack, the hit, then
// riders lost and destruction where they apply. The target itself is not changed here.
void CombatResolver::QueueEffects(CombatUnit& a, const Target& target, int32_t damage) {
    CombatUnit* t = target.unit;
    int32_t sound = 121;
    const int32_t kind = a.Arms->Kind;
    if (kind == KindFighter || kind == KindInfantry || kind == KindArmouredInfantry) sound = 122;
    if (kind == KindAttacker || kind == KindBomber) sound = 123;
    if (t && ClassOf(*t) == 2) sound = 122;
    effects_
        .Push(EffectAttack, a.PanelIndex, &a,
              {"%s%sの攻撃"_sj, a.CampName, UnescapeText(a.Arms->Name)})
        .Sound = sound;

    TEffectTexts hit;
    hit.Arg1 = t ? UnescapeText(t->Arms->Name) : battle_.TargetInst->Name;
    hit.Arg2 = std::to_string(damage);
    bool lastForm = false;
    if (damage == 0) {
        hit.Text = "%sには、被害なし"_sj;
    } else if (t && t->Arms->Domain == DomainSea) {
        // The share left picks the word in steps of 30 percent: a ship of 10 losing 3 keeps 70
        // percent, and 70 / 30 truncates to index 2.
        const double share = t->FullCount > 0 ? (t->Count - damage) * 100.0 / t->FullCount : 0.0;
        const int32_t word = std::clamp(Trunc(share / 30.0), 0, 3);
        hit.Text = "%sは、"_sj + platform::Utf8ToSjis(kShipDamageNames[word]);
    } else {
        hit.Text = "%sは、%sの損傷を受けた"_sj;
        lastForm = true;
    }
    TEffect& e = effects_.Push(EffectHit, t ? t->PanelIndex : InstPanel(), t ? t : &a, hit);
    e.Damage = damage;
    if (t) {
        // Air on land gives 2 * 256 + 0 = 512; 0 means land against land, the one case in which
        // NoEffect can be set.
        e.Domains = ClassOf(a) * 256 + ClassOf(*t);
        e.NoEffect = e.Domains == 0 && WrapMul(3, a.Arms->Atk[1]) < t->Arms->Defence;
    } else {
        e.Inst = battle_.TargetInst;
        e.Domains = 0;
    }
    if (!t) return;
    const std::string who = t->CampName + t->Arms->ShortName;
    // Riders are reported lost only for a damaging hit on a target that is not a sea unit.
    if (lastForm && t->CarriesInfantry())
        effects_.Push(EffectRidersLost, t->PanelIndex, t, {"%sの跨乗歩兵は全滅"_sj, who, ""})
            .Sound = 120;
    // The count is still the one before the hit, so the remainder has to be worked out here.
    if (t->Count - damage == 0) {
        TEffect& d =
            effects_.Push(EffectDestroyed, t->PanelIndex, t,
                          {t->Arms->Domain == DomainSea ? "%sは撃沈"_sj : "%sは全滅"_sj, who, ""});
        d.Sound = 120;
        d.Destroyed = 1;
    }
}

// Drops the rider of a surviving transport plane, whether or not the plane found a target. An area
// whose owner is allied with the plane's camp is left alone; one without an owner is not.
void CombatResolver::AirborneLanding(CombatUnit& a) {
    CombatUnit* rider = a.Rider;
    const CombatArea* area = battle_.TargetArea;
    if (a.Arms->Kind != KindTransportPlane || !rider || a.Count == 0 || rider->Count <= 0 || !area)
        return;
    if (area->Owner >= 0 && world_.Allied && world_.Allied(area->Owner, a.Camp)) return;
    effects_
        .Push(EffectDestroyed, a.PanelIndex, &a,
              {"%sは降下成功"_sj, a.CampName + rider->Arms->ShortName, ""})
        .Sound = 125;
    if (world_.LandAirborne) world_.LandAirborne(a, *rider);
    rider->StrikeSlot = battle_.TargetInst ? battle_.TargetInst->SlotIndex : 0;
    // Detaching the rider keeps a later action of the same plane from landing it again.
    a.Rider = nullptr;
}

void ApplyHit(const TEffect& e) {
    // Must come first: for an installation hit Butai is the attacker, which would otherwise take
    // the damage.
    if (e.Inst) {
        if (DebugMode) DebugLog("被害者："_sj + e.Inst->Name);
        if (e.Inst->HP > 0) e.Inst->HP = std::max(0, e.Inst->HP - e.Damage);
        return;
    }
    if (!e.Butai) return;
    CombatUnit& u = *e.Butai;
    if (DebugMode) DebugLog("被害者："_sj + u.Arms->ShortName + ":dam=" + std::to_string(e.Damage));
    if (!(e.NoEffect && e.Damage <= 0)) {
        bool loses = true;
        // In land combat a shaken unit often keeps the morale it has left: at 29 the chance to
        // lose some is 100 / 2 = 50, at 9 it is 100 / 8 = 12, and at 0 it truncates to 0.
        if (e.Domains == 0 && u.Morale < 30) {
            // A morale of -1, which a table or the story may give, divides by nothing.
            const int32_t chance =
                Trunc(100.0 / std::pow(2.0, platform::SafeDiv(30, u.Morale + 1)));
            loses = chance > CombatDraw(100);
        }
        // A unit already wiped out has no share left to lose morale by.
        if (loses && u.Count > 0) {
            // Uses the count before this hit, so it must precede the subtraction below. Damage 2
            // on 10 units with fatigue 1 gives 200 * 2 / 10 = 40 and costs 41 morale; a hit of
            // damage 0 still costs 1.
            const double share =
                WrapMul(WrapMul(e.Damage, 100), u.Fatigue + 1) / static_cast<double>(u.Count);
            u.Morale = std::max(0, u.Morale - (Trunc(share) + 1));
        }
    }
    u.Count = std::max(0, u.Count - e.Damage);
    // Riders go down with their planes: no more of them remain than there are planes left.
    if (u.Arms->Kind == KindTransportPlane && u.Rider)
        u.Rider->Count = std::min(u.Rider->Count, u.Count);
    if (u.Count == 0 && DebugMode) DebugLog("撃破："_sj + u.Arms->ShortName);
}
