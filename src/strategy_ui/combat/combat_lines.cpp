/*
 * Lines up a side of a battle in a row of six slots, 0 to 2 in front and 3 to 5 behind, and picks
 * the class the computer defender fights in. ChooseFrontLine sorts a list by armour value, lets
 * the side's own rules move some units, and has Place write the row. ChooseDefenceFormation splits
 * the defenders into land, sea and air pools, compares their strengths and sends the chosen pool
 * through ChooseFrontLine as side 1. The attackers must be placed first, because the defender's
 * choices read Formation[0] and Front[0].
 */
#include "strategy_ui/combat/combat_lines.h"

#include "engine/debug_log.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "world/domain_tables.h"
#include "world/strategy_mode.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::operator""_sj;

namespace {

constexpr int32_t kAirClass = 2;
constexpr int32_t kAntiAircraftKind = 10;
constexpr int32_t kGunKind = 11;
constexpr int32_t kCarrierKind = 18;

int32_t Kind(const TButai* u) {
    return u->Arms ? u->Arms->Kind : -1;
}

// A 32-bit product, as the sort key always was: past 46,340 each it wraps.
int32_t ArmorValue(const TButai* u) {
    return u->Arms ? platform::WrapMul(u->Arms->Defence, u->Arms->Evasion) : 0;
}

bool Indirect(const TButai* u) {
    return u->Arms && u->Arms->Indirect == 1;
}

// Moves units that match to position `to`, at most `limit` of them; `moved` counts on.
template <class Pred>
void MoveMatching(std::vector<TButai*>& l, int32_t to, int32_t limit, int32_t& moved, Pred match,
                  bool countUnmoved = false) {
    // Every match goes to the same position, so with `to` 0 a later match lands ahead of an
    // earlier one: A, x, B with A and B matching becomes B, A, x.
    for (std::size_t i = 0; i < l.size() && moved < limit; ++i) {
        if (!match(l[i])) continue;
        // With countUnmoved, a match in a list of three or fewer uses up the limit but keeps its
        // place.
        if (!countUnmoved || l.size() > 3) {
            TButai* u = l[i];
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            l.insert(
                l.begin() + std::min<std::ptrdiff_t>(to, static_cast<std::ptrdiff_t>(l.size())), u);
        }
        ++moved;
    }
}

void ReorderAttackers(TSLGMode& mode, TCombatInfo& c, std::vector<TButai*>& l) {
    TArea* area = c.TargetArea;
    if (!area) return;
    int32_t moved = 0;
    if (!area->HasHostileButai(c.AttackerCamp)) {
        DebugLog("占領隊列"_sj);
        MoveMatching(l, 0, 3, moved, [](TButai* u) { return u->IsInfantry(); });
    }
    moved = 0;
    // Runs after the infantry step, so anti-aircraft units end up ahead of the infantry moved
    // there.
    if (area->HostileStrikePower(c.AttackerCamp, 4) > 10) {
        DebugLog("対空隊列"_sj);
        MoveMatching(l, 0, 3, moved, [](TButai* u) { return Kind(u) == kAntiAircraftKind; });
    }
    // Weakly armoured units go behind the first three places. After three anti-aircraft moves the
    // limit is 4, which leaves one more match; after none it is 3.
    if (area->HostileLandPower(c.AttackerCamp) > 10) {
        DebugLog("防衛隊列"_sj);
        // The count goes on from the anti-aircraft step; the scan stops once it passes 2.
        MoveMatching(
            l, 3, std::max<int32_t>(moved + 1, 3), moved,
            [](TButai* u) { return u->Arms && u->Arms->Defence < 11; }, true);
    }
    (void)mode;
}

void ReorderDefenders(const TCombatInfo& c, std::vector<TButai*>& l) {
    if (c.Formation[1] != 0) return;
    int32_t moved = 0;
    if (AttackClass(c.Formation[0]) == kAirClass) {
        MoveMatching(l, 0, 3, moved, [](TButai* u) { return Kind(u) == kAntiAircraftKind; });
    } else if (c.Formation[0] == 1) {
        MoveMatching(l, 0, 3, moved, [](TButai* u) { return Kind(u) == kGunKind; });
    } else if (c.Formation[0] == 0) {
        // Land against land: guns come forward only if the attackers' row already holds an
        // indirect unit.
        bool indirect = false;
        for (const TButai* u : c.Front[0])
            if (u && Indirect(u)) indirect = true;
        if (indirect) MoveMatching(l, 0, 3, moved, [](TButai* u) { return Kind(u) == kGunKind; });
    }
}

// Tells whether a unit prefers the rear line. Besides indirect units, these are the ones able to
// hit the defender's class when air attacks another class or land attacks air: with formations 2
// against 0 the column is 1, so a unit with Atk[1] above 0 goes back. The test is the same for
// both sides.
bool RearFirst(const TCombatInfo& c, const TButai* u) {
    if (Indirect(u)) return true;
    if (!u->Arms) return false;
    if (AttackClass(c.Formation[0]) == kAirClass && c.Formation[0] != c.Formation[1])
        return u->Arms->Atk[ClassAtkColumn(c.Formation[1])] > 0;
    if (c.Formation[0] == 0 && AttackClass(c.Formation[1]) == kAirClass)
        return u->Arms->Atk[ClassAtkColumn(c.Formation[1])] > 0;
    return false;
}

void Place(TCombatInfo& c, const std::vector<TButai*>& l, int32_t side) {
    TButai** row = c.Front[side];
    for (int i = 0; i < 6; ++i)
        row[i] = nullptr;
    int32_t f = 0, r = 0;
    for (TButai* u : l) {
        if (u->Rec.Count < 1) continue;
        // A full line overflows into the other one: four units that prefer the rear get slots 3,
        // 4, 5 and 0. Once all six are taken, the rest stay out of the row and their Side is not
        // touched.
        int32_t slot = -1;
        if (RearFirst(c, u))
            slot = r < 3 ? 3 + r++ : (f < 3 ? f++ : -1);
        else
            slot = f < 3 ? f++ : (r < 3 ? 3 + r++ : -1);
        if (slot < 0) continue;
        row[slot] = u;
        u->Side = side;
    }
    // With nobody in front, the rear line steps forward, since slots 3 to 5 cannot make direct
    // attacks.
    if (f == 0)
        for (int i = 0; i < 3; ++i) {
            row[i] = row[3 + i];
            row[3 + i] = nullptr;
        }
}

void SortByCount(std::vector<TButai*>& l) {
    std::stable_sort(l.begin(), l.end(),
                     [](const TButai* a, const TButai* b) { return a->Rec.Count > b->Rec.Count; });
}

// The extra 1 ranks a pool that has units but no strength against this class above an empty pool.
int32_t ListStrength(const std::vector<TButai*>& l, int32_t cls) {
    TButaiList list;
    for (TButai* u : l)
        list.Add(u);
    return list.TotalStrength(cls) + (l.empty() ? 0 : 1);
}

} // namespace

int32_t ClassAtkColumn(int32_t cls) {
    switch (cls) {
    case 0:
        return 1;
    case 1:
        return 3;
    default:
        return 0;
    }
}

void ChooseFrontLine(TSLGMode& mode, TCombatInfo& c, TButaiList& list, int32_t side) {
    DebugLog("ATK " + std::to_string(c.Formation[0]) + " DEF " + std::to_string(c.Formation[1]));
    std::vector<TButai*>& l = list.Items();
    // Sorts the caller's list in place. The sort is stable, so units of equal armour value keep
    // the order they came in, which for a computer defender is by count.
    std::stable_sort(l.begin(), l.end(), [](const TButai* a, const TButai* b) {
        return ArmorValue(a) > ArmorValue(b);
    });
    if (side == 0)
        ReorderAttackers(mode, c, l);
    else
        ReorderDefenders(c, l);
    Place(c, l, side);
}

void ChooseDefenceFormation(TSLGMode& mode, TCombatInfo& c) {
    std::vector<TButai*> land, sea, air;
    for (TButai* u : c.Defenders.Items()) {
        switch (u->Domain()) {
        case DomainLand:
            land.push_back(u);
            break;
        case DomainSea:
            sea.push_back(u);
            break;
        case DomainAir:
        case DomainBoat:
            air.push_back(u);
            break;
        default:
            break;
        }
        // Units aboard a carrier join the air pool as candidates of their own. The capacity is
        // held to 0 to 4 before it indexes Carried.
        if (Kind(u) == kCarrierKind && u->Arms) {
            const int32_t cap = std::clamp(u->Arms->CarryCapacity, 0, 4);
            for (int32_t k = 0; k < cap; ++k)
                if (u->Carried[k]) air.push_back(u->Carried[k]);
        }
    }
    SortByCount(land);
    SortByCount(sea);
    SortByCount(air);
    const int32_t sL = ListStrength(land, c.Formation[0]);
    const int32_t sS = ListStrength(sea, c.Formation[0]);
    const int32_t sA = ListStrength(air, c.Formation[0]);
    c.Formation[1] = 0;
    // Air must beat both other pools outright, while sea may win on a tie but also needs a sea
    // attack, a port or an area that is not land. Otherwise land stands.
    if (sA > sL && sA > sS) c.Formation[1] = 2;
    if (sS >= sL && sS >= sA &&
        (c.Formation[0] == 1 || (c.TargetInst && c.TargetInst->IsPort()) ||
         (c.TargetArea && !c.TargetArea->IsLand())))
        c.Formation[1] = 1;
    // Empty front slots add nothing to the attackers' air defence.
    int32_t airDefence = 0;
    for (int i = 0; i < 3; ++i)
        if (const TButai* u = c.Front[0][i]) airDefence += u->Arms ? u->Arms->Atk[0] : 0;
    // Overrides the choice above: a front line with less than 10 air attack in total is met from
    // the air whenever the air pool rates at least 1.
    if (airDefence < 10 && sA >= 1) c.Formation[1] = 2;
    std::vector<TButai*>& chosen = c.Formation[1] == 2 ? air : c.Formation[1] == 1 ? sea : land;
    TButaiList list;
    for (TButai* u : chosen)
        list.Add(u);
    ChooseFrontLine(mode, c, list, 1);
}
