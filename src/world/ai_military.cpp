/*
 * Gives units their movement orders, area by area, for one step of the computer factions.
 * MilitaryAI first refreshes the counts, strengths, threats and route distances of the areas,
 * because the plan for one area reads the figures of others. PlanArea then deals with standing
 * goals, hostile units, reserves and shaken units before it spends the area's spare power on the
 * remaining candidates. ScriptCreated ties these stages together: a unit marked by an earlier
 * stage is passed over when candidates are gathered. The search functions return an area, an index
 * or null/-1 for nothing found, and mostly leave the ordering to their caller.
 */
#include "world/ai_military.h"

#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/quicksort.h"
#include "platform/random.h"
#include "world/ai_assessment.h"
#include "world/ai_shared.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/sort_orders.h"
#include "world/weapon_kinds.h"

#include <algorithm>

using platform::operator""_sj;

namespace {

using ai::IsPlayers;
using ai::Name;
using ai::S;
std::string ShortName(const TButai& u) {
    return u.Arms ? u.Arms->ShortName.Str() : std::string();
}
std::string TypeName(const TButai& u) {
    return u.Arms ? u.Arms->Name.Str() : std::string();
}

int32_t AreaCount(const TSLGWorld& w) {
    return std::clamp(w.Tables().AreaCount, 0, MaxAreas);
}
// An index out of range answers 9999, which the searches treat as out of reach: they start from a
// best of 9999 and accept only smaller values.
int32_t Dist(const TSLGWorld& w, int32_t a, int32_t b) {
    if (a < 0 || b < 0 || a >= MaxAreas || b >= MaxAreas) return 9999;
    return w.Tables().AreaDist[a][b];
}
// Tests the lowest bit only, while Hostile needs the whole relation to be 0. A relation of 2 would
// therefore be neither allied nor hostile, so one test is not the negation of the other.
bool Allied(const TSLGWorld& w, const TCamp* a, const TCamp* b) {
    return (w.GetRelation(a, b) & 1) != 0;
}
bool Hostile(const TSLGWorld& w, const TCamp* a, const TCamp* b) {
    return w.GetRelation(a, b) == 0;
}
int32_t Kind(const TButai& u) {
    return u.Arms ? u.Arms->Kind : -1;
}
int32_t Range(const TButai& u) {
    return u.Arms ? u.Arms->Range : 0;
}
bool IsCapital(const TArea& a, const TCamp& owner) {
    return a.Row->Name == owner.Row->Capital.View();
}

// A null destination leaves the unit's present order as it is, so the result of a search can be
// passed in unchecked.
void Order(TButai& u, const TArea* to, int32_t slot = 0) {
    if (to) u.OrderMove(to->Index, slot);
}
// Orders only the next step on the way to the goal. Longer journeys come from repeating this in
// later steps, as FollowGoals does.
void OrderStep(TSLGWorld& w, TButai& u, TArea* from, int32_t range, int32_t domain, TArea* goal) {
    if (!goal || !from) return;
    Order(u, w.NextStepToward(u.Camp, from, range, domain, goal));
}

// All units of the area's non-empty slots, as they stand now.
std::vector<TButai*> AllUnits(const TArea& a) {
    std::vector<TButai*> units;
    for (const TInst* inst : a.Slots)
        if (SlotUsed(inst))
            units.insert(units.end(), inst->Butais.Items().begin(), inst->Butais.Items().end());
    return units;
}

// Adds at most 1 per area and route kind in a step, however many of the player's units pass
// through, because the routes are first collected as 0/1 marks. Air units and boats mark one table
// and all others the second, so an area crossed by both rises in both counts.
void CountPlayerRoutes(TSLGWorld& w) {
    uint8_t air[MaxAreas] = {}, surface[MaxAreas] = {};
    const TCamp* player = w.PlayerCamp;
    if (!player) return;
    for (const TButai* u : w.ButaiList.Items()) {
        if (u->Camp != player || u->Rec.Target == -1) continue;
        const bool byAir =
            u->Arms && (u->Arms->Domain == DomainAir || u->Arms->Domain == DomainBoat);
        for (int32_t r : u->Rec.Route) {
            // -1 ends the route; entries behind it are not part of it.
            if (r == -1) break;
            const TArea* a = w.AreaAt(r);
            if (!a || !Hostile(w, a->Owner, player)) continue;
            (byAir ? air : surface)[r] = 1;
        }
    }
    for (int32_t a = 0; a < AreaCount(w); ++a) {
        // Counts the scripts and saves share: they wrap as the stored int32 does.
        GameProgress.AirRouteCount(a) = platform::WrapAdd(GameProgress.AirRouteCount(a), air[a]);
        GameProgress.RouteCount(a) = platform::WrapAdd(GameProgress.RouteCount(a), surface[a]);
    }
}

// Moves units with a stored AIGoal one step further. It runs before the minor faction branch in
// PlanArea, so it applies to the areas of every owner.
void FollowGoals(TSLGWorld& w, TArea& a) {
    for (TButai* u : std::vector<TButai*>(a.MainUnits())) {
        if (u->Rec.AIGoal == -1) continue;
        // The mark keeps Candidates from picking the unit again and replacing this order.
        u->Rec.ScriptCreated = 1;
        OrderStep(w, *u, &a, 1, u->Domain(), w.AreaAt(u->Rec.AIGoal));
    }
}

// A minor faction only moves the foreign units out of its areas.
void MinorArea(TSLGWorld& w, TArea& a) {
    DebugLog(Name(&a) + "思考"_sj);
    if (a.MainUnits().empty()) return;
    std::copy_n(w.LastRouteDistance.begin(), 50, a.RouteDistance);
    const int32_t strongest = a.StrongestCamp();
    for (TButai* u : std::vector<TButai*>(a.MainUnits())) {
        if (IsPlayers(w, *u) || !u->Camp || u->Camp->Index <= 2 || u->Rec.Target != -1) continue;
        // A foreign land unit may remain only on non-sea ground, with morale above 50, and while
        // its own camp is the strongest in the area; failing one of these, it looks for somewhere
        // to go.
        const bool stays = !a.IsSea() && u->Domain() == DomainLand && u->Rec.Morale > 50 &&
                           u->Camp->Index == strongest;
        if (!stays) FindMoveTarget(w, *u);
    }
}

// Answers the first allied neighbour, in connection order, whose owner has hostile units in it. An
// area with hostile units of its own answers null, since it has no help to spare.
TArea* AttackedAlly(TSLGWorld& w, const TArea& a, const TCamp& owner) {
    if (a.HasHostileButai(&owner)) return nullptr;
    const int32_t n = ClampEntries(a.Row->SeaLink);
    for (int32_t k = 0; k < n; ++k) {
        TArea* nb = AreaNamed(w, a.Row->ConnName[k].View());
        if (nb && nb->HasHostileButai(nb->Owner) && Allied(w, nb->Owner, &owner)) return nb;
    }
    return nullptr;
}

// Decides for the units hostile to the area's owner, not for the owner's own. Each one falls back
// to defend a neighbour, retreats, or presses on against this same area. The player's units and
// those whose EnforcedArea is this area are left alone.
void HandleInvaders(TSLGWorld& w, TArea& a, const TCamp& owner) {
    for (TButai* u : AllUnits(a)) {
        if (u->IsFreed() || !Hostile(w, u->Camp, &owner) || u->Rec.EnforcedArea == a.Index ||
            IsPlayers(w, *u))
            continue;
        DebugLog("撤退思考 "_sj + TypeName(*u));
        TArea* nb = nullptr;
        for (const auto& name : a.Row->ConnName) {
            TArea* n = AreaNamed(w, name.View());
            // The relation must be exactly 1 here, which is stricter than Allied, and the
            // neighbour must itself have hostile units in it. Only land units use the result,
            // further down.
            if (n && w.GetRelation(n->Owner, u->Camp) == 1 && n->HasHostileButai(n->Owner)) {
                nb = n;
                break;
            }
        }
        if (nb && u->Domain() == DomainLand) {
            DebugLog("防衛撤退 "_sj + Name(u->Camp) + "(" + Name(u->Area) + "->" + Name(nb));
            Order(*u, nb);
            continue;
        }
        const int32_t strength = u->Camp ? a.StrengthFor(u->Camp->Index) : 0;
        const std::string texts = Name(u->Camp) + " " + u->Rec.Name.Str() + "(" + Name(u->Area);
        // Two grounds for retreat: the camp is weaker here than the owner, or the unit is both a
        // small part of its camp's strength and worn down. With camp strength 500, a unit of power
        // 40 holding 30 of 100 goes, since 40 < 50 and 90 < 100; with 40 of 100 it would stay.
        if (strength < a.Power || (u->Power() < strength / 10 &&
                                   static_cast<int64_t>(u->Rec.Count) * 3 < u->Rec.FullCount)) {
            DebugLog("撤退 "_sj + texts);
            Retreat(w, *u);
        } else {
            DebugLog("継続 "_sj + texts);
            InvadeOrder(w, *u, a.Index);
        }
    }
}

void KeepAntiAirReserve(TArea& a, const TCamp& owner) {
    if (!a.Slots[0]) return;
    // The + 1 keeps the division valid when the front length is 0. A total power of 3000 on a
    // front of 4 gives 3000 / 5 / 5 = 120.
    const int32_t limit = owner.TotalPower / (owner.FrontLength + 1) / 5;
    int32_t reserve = 0;
    for (TButai* u : a.MainUnits()) {
        // The faction holds back its own guns; others' are not its to keep.
        if (u->Camp != &owner || Kind(*u) != KindAntiAir) continue;
        // Tested before the unit is added, so the reserve may end above the limit. With a limit of
        // 120 and guns of 70 each, two are held (140) and the third stays free.
        if (reserve >= limit) break;
        reserve = platform::WrapAdd(reserve, u->Power());
        u->Rec.ScriptCreated = 1;
    }
}

// Sends allied units with morale below 50 to a neighbour without hostile units. Candidates asks
// for more than 50, so a unit at exactly 50 is neither sent away here nor used for attacks.
void SendLowMoraleAway(TSLGWorld& w, TArea& a, const TCamp& owner) {
    TArea* safe = nullptr;
    const int32_t n = ClampEntries(a.Row->SeaLink);
    for (int32_t k = 0; k < n; ++k) {
        TArea* nb = AreaNamed(w, a.Row->ConnName[k].View());
        // There is no break, so the last suitable neighbour wins.
        if (nb && Allied(w, nb->Owner, &owner) && !nb->HasHostileButai(&owner)) safe = nb;
    }
    if (!safe) return;
    for (TButai* u : a.MainUnits())
        if (Allied(w, u->Camp, &owner) && u->Rec.Morale < 50 && !IsPlayers(w, *u)) {
            Order(*u, safe);
            u->Rec.ScriptCreated = 1;
        }
}

// True when enemies stand in the capital itself, or when one neighbour holds more than 4/3 of the
// capital's power. For a capital of 300, enemy power of 400 is not enough (1200 against 1200) but
// 401 is. The 64-bit products keep large powers from overflowing.
bool CapitalInDanger(TSLGWorld& w, TArea* cap, const TCamp& owner) {
    if (!cap) return false;
    if (cap->EnemyPower(cap->Owner) > 0) return true;
    const int32_t n = ClampEntries(cap->Row->SeaLink);
    for (int32_t k = 0; k < n; ++k) {
        const TArea* nb = AreaNamed(w, cap->Row->ConnName[k].View());
        if (nb &&
            static_cast<int64_t>(nb->EnemyPower(&owner)) * 3 > static_cast<int64_t>(cap->Power) * 4)
            return true;
    }
    return false;
}

// yojo is the power the area may give out, used up unit by unit; inva is the power an attack on
// the weakest threat calls for. An attack needs yojo above inva.
struct Plan {
    int32_t yojo = 0, inva = 0;
};

// Works in 64 bits and clamps at the end. Example: power 1000, attitude 40, enemy power 100,
// MaxThreat 400 and ThreatReserve 50 give 1000 * 53 / 100 - 100 - 200 = 230 to spare. MinThreat
// 150 with InvadeMargin 120 gives 180 needed, so an attack is allowed.
Plan SparePower(TSLGWorld& w, TArea& a, const TCamp& owner) {
    const TArea* maxArea = w.AreaAt(a.MaxThreatArea);
    const int32_t att = maxArea ? Attitude(&owner, maxArea->Owner) / 2 : 0;
    int64_t yojo = static_cast<int64_t>(a.Power) * (att + 33) / 100 - a.EnemyPower(&owner) -
                   static_cast<int64_t>(a.MaxThreat) * owner.Row->ThreatReserve / 100;
    // The order of these overrides matters, as a later one replaces an earlier one: a weak threat
    // frees the full power, a MinThreat of 0 brings it to half, and a capital holding less than a
    // tenth of the faction's power gives nothing.
    if (a.WeakThreat && !IsCapital(a, owner)) yojo = a.Power;
    if (a.MinThreat == 0) yojo = a.Power / 2;
    const int64_t inva = static_cast<int64_t>(a.MinThreat) * owner.Row->InvadeMargin / 100;
    if (IsCapital(a, owner) && owner.TotalPower / 10 > a.Power) yojo = 0;
    Plan p;
    p.yojo = static_cast<int32_t>(std::clamp<int64_t>(yojo, INT32_MIN, INT32_MAX));
    p.inva = static_cast<int32_t>(std::clamp<int64_t>(inva, INT32_MIN, INT32_MAX));
    DebugLog(Name(&a) + "COM思考("_sj + S(a.Power) + ") max " + S(a.MaxThreat) + "(" +
             Name(maxArea) + ")" + " min " + S(a.MinThreat) + "(" +
             Name(w.AreaAt(a.MinThreatArea)) + ")" + " yojo " + S(p.yojo) + " inva " + S(p.inva));
    return p;
}

// Tries a redeployment half of the time, then a patrol, then a strike. t stays -1 after a patrol,
// so a fighter with a patrol still looks for a strike target, and a strike found then takes over.
void AirMission(TSLGWorld& w, TButai& u, const TArea& a) {
    int32_t t = -1;
    if (platform::Random(2) == 0) {
        t = FindAirRedeployArea(w, u);
        if (t != -1) u.OrderMove(t, 0);
    }
    if (t == -1 && a.MinThreat == NoThreat && (u.IsFighter() || Kind(u) == KindFlyingBoat))
        PlanPatrol(w, u);
    if (t == -1 && (u.IsFighter() || u.IsGroundAttacker())) {
        t = FindStrikeTarget(w, u);
        if (t != -1) {
            u.OrderMove(t, 0);
            u.StrikeFlag = 1;
        }
    }
}

// Orders for a unit in an area without threat, and for aircraft in general. The special duties
// come first, and the general search runs only if they left the unit without a target.
void QuietAreaOrders(TSLGWorld& w, TButai& u, TArea& a, int32_t yojo) {
    if (Kind(u) == KindInfantry && u.Area && u.Area->ControlRate() == 100) {
        const int32_t t = FindGarrisonTarget(w, u);
        if (t != -1) u.OrderMove(t, 0);
    }
    if (u.Domain() == DomainAir) AirMission(w, u, a);
    // Carriers and their aircraft look for each other whatever their domain.
    if (Kind(u) == KindCarrierAircraft) {
        const int32_t t = FindCarrierFor(w, u);
        if (t != -1) u.OrderMove(t, 0);
    }
    if (Kind(u) == KindCarrier && u.Arms && u.CarriedCount() < u.Arms->CarryCapacity) {
        const int32_t t = FindCarrierHome(w, u);
        if (t != -1) u.OrderMove(t, 0);
    }
    if (u.Rec.Target != -1) return;
    TArea* weak = FindWeakHostileLandNeighbour(w, a, u.Camp, yojo);
    if (weak) {
        if (TArea* step = w.NextStepToward(u.Camp, &a, 1, u.Domain(), weak)) {
            // The goal is remembered beside the single step, so FollowGoals can carry the march on
            // in later steps.
            u.Rec.AIGoal = weak->Index;
            Order(u, step);
        }
        // Once a weak neighbour is found the unit does not fall through to the general search,
        // even if no step towards it exists.
        return;
    }
    DebugLog(Name(&a) + TypeName(u) + ":移動"_sj);
    FindMoveTarget(w, u);
}

// Gathers the allied units still free for orders, from all slots and not just the main one. Its
// filters rely on the marks set earlier in PlanArea, so it has to run after those stages.
std::vector<TButai*> Candidates(TSLGWorld& w, const TArea& a, const TCamp& owner) {
    std::vector<TButai*> list;
    for (TButai* u : AllUnits(a)) {
        if (!Allied(w, u->Camp, &owner) || u->Rec.State == order_state::kInProduction ||
            u->Rec.State == order_state::kRefit)
            continue;
        // Only carried infantry is left out; other carried units, such as aircraft aboard a
        // carrier, remain candidates.
        if (Kind(*u) == KindInfantry && u->Rec.State == order_state::kCarried) continue;
        if (u->Rec.ScriptCreated != 0 || u->Rec.ScriptOrdered == 1 || u->Rec.Morale <= 50 ||
            IsPlayers(w, *u))
            continue;
        DebugLog(ShortName(*u) + "=" + S(u->Power()));
        list.push_back(u);
    }
    platform::ListQuickSort(list, CompareButaiPower);
    return list;
}

// Takes the candidates one at a time until the list or the spare power runs out. Helping an
// attacked ally comes before defending the capital, which comes before quiet duties and attacks.
// If inva equals yojo, neither attacking nor staying is chosen and the unit gets no order from
// that branch.
void SendSpareUnits(TSLGWorld& w, TArea& a, TCamp& owner, Plan p, TArea* ally, TArea* cap,
                    bool danger) {
    std::vector<TButai*> list = Candidates(w, a, owner);
    while (!list.empty() && p.yojo > 0) {
        TButai& u = *list.front();
        DebugLog(ShortName(u) + "(" + S(u.Rec.Serial) + ")思考中"_sj);
        if (Kind(u) == KindMissile) {
            if (TArea* t = NearestHostileLandArea(w, u)) {
                // Within Range the missile unit is sent at the target directly; otherwise it
                // travels one step towards it by land.
                if (u.Area && Dist(w, u.Area->Index, t->Index) <= Range(u))
                    Order(u, t);
                else
                    OrderStep(w, u, u.Area, 1, DomainLand, t);
            }
        }
        if (ally) {
            Order(u, ally);
        } else if (danger) {
            DebugLog("首都緊急防衛"_sj);
            OrderStep(w, u, u.Area, 1, u.Domain(), cap);
        } else if (a.MaxThreat == 0 || u.Domain() == DomainAir) {
            QuietAreaOrders(w, u, a, p.yojo);
        } else if (p.inva < p.yojo) {
            DebugLog(Name(&a) + TypeName(u) + ":進攻"_sj + S(static_cast<int32_t>(list.size())));
            if (!InvadeOrder(w, u, -1)) DebugLog("攻めたいけど攻められません"_sj);
        } else if (p.inva > p.yojo) {
            DebugLog(Name(&a) + TypeName(u) + ":ステイ"_sj);
        }
        // The unit's power is charged whether or not it received an order. From yojo 230 and inva
        // 180, a first unit of 150 attacks and leaves 80; the next, of 100, then stays because 180
        // > 80 and leaves -20, which ends the loop.
        p.yojo = platform::WrapSub(p.yojo, u.Power());
        list.erase(list.begin());
    }
}

// The order of the stages is part of the logic: goals, the anti-air reserve and the low morale
// moves all mark their units before SendSpareUnits collects the rest. An area without an owner
// gets no plan.
void PlanArea(TSLGWorld& w, TArea& a) {
    TCamp* owner = a.Owner;
    if (!owner) return;
    FollowGoals(w, a);
    if (owner->Index <= 2) {
        MinorArea(w, a);
        return;
    }
    TArea* ally = AttackedAlly(w, a, *owner);
    HandleInvaders(w, a, *owner);
    KeepAntiAirReserve(a, *owner);
    Plan p = SparePower(w, a, *owner);
    SendLowMoraleAway(w, a, *owner);
    TArea* cap = AreaNamed(w, owner->Row->Capital.View());
    const bool danger = CapitalInDanger(w, cap, *owner);
    // Replaces the computed figure, so an area that had nothing to spare still gives half its
    // power while the capital is in danger.
    if (danger) p.yojo = a.Power / 2;
    if (p.yojo > 0) SendSpareUnits(w, a, *owner, p, ally, cap, danger);
}

} // namespace

void MilitaryAI(TSLGWorld& w, const std::function<void(TArea&)>& showArea) {
    // The step only gives orders: the priced links of a faction hold until it ends.
    struct Hold {
        TSLGWorld& w;
        explicit Hold(TSLGWorld& world) : w(world) { w.HoldRouteLinks(true); }
        // The destructor releases the hold on every way out of the function. Copying is deleted
        // because a copy would release it a second time.
        ~Hold() { w.HoldRouteLinks(false); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(w);
    for (TArea* a : w.Areas)
        if (a) a->Recount();
    CountPlayerRoutes(w);
    const std::vector<int32_t> order = ShuffledAreaOrder(w);
    // Every area needs its Power before planning starts, since CapitalInDanger and the neighbour
    // searches compare the powers of different areas. Without an owner it is 0.
    for (TArea* a : w.Areas)
        if (a) a->Power = a->Owner ? a->StrengthFor(a->Owner->Index) : 0;
    // One loop runs two sequences: threats are assessed in index order, while route distances are
    // computed in the shuffled order. Planning waits for both, because the move searches read
    // MaxThreat across the whole map.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (TArea* a = w.AreaAt(static_cast<int32_t>(i))) AssessThreat(w, *a);
        TArea* s = w.AreaAt(order[i]);
        if (s && s->Owner) w.ComputeRouteDistances(s->Owner, s);
    }
    for (int32_t ai : order) {
        TArea* a = w.AreaAt(ai);
        if (!a) continue;
        PlanArea(w, *a);
        if (showArea) showArea(*a);
    }
}

// Picks a target area and slot and orders the unit there; false means that no order was given. t
// names the area, or -1 to use the weakest neighbour for the unit's domain. Air and missile units
// ignore t and search by themselves.
bool InvadeOrder(TSLGWorld& w, TButai& u, int32_t t) {
    TArea* a = u.Area;
    TCamp* f = u.Camp;
    if (!a) return false;
    int32_t s = -1;
    TArea* target = nullptr;
    const int32_t domain = u.Domain();
    if (domain == DomainLand) {
        DebugLog("Invade 陸=>MinThrLandNum:"_sj + S(a->WeakestLandNeighbour));
        target = w.AreaAt(t != -1 ? t : a->WeakestLandNeighbour);
        if (!target) return false;
        s = FindTargetSlot(w, f, *target);
        // A party with a non-aggression agreement in the target area rules the attack out. The
        // next line raises only a valid slot to 0, so it cannot undo this.
        if (target->HasNonAggressionParty(f)) s = -1;
        if (s != -1 && Allied(w, target->Owner, f)) s = 0;
    } else if (domain == DomainSea) {
        DebugLog("Invade 海"_sj);
        target = w.AreaAt(t != -1 ? t : a->WeakestSeaNeighbour);
        if (!target) return false;
        DebugLog("->" + Name(target) + " " + S(target->Index) + " " + Name(f));
        s = FindTargetSlot(w, f, *target);
        DebugLog("->" + Name(target) + " " + S(s));
        // Among sea units only transport ships may enter land that is not allied; warships are
        // refused.
        if (Kind(u) != KindTransportShip && target->IsLand() && !Allied(w, target->Owner, f)) {
            s = -1;
            DebugLog("戦闘艦の敵地進入違反"_sj);
        }
        // A land area can be entered from the sea only along a sea route that links it with the
        // present area.
        if (target->IsLand() && !a->IsSeaRoute(target)) {
            s = -1;
            DebugLog("港の進入方向違反"_sj);
        }
        if (target->HasNonAggressionParty(f)) s = -1;
    } else {
        DebugLog("Invade 空"_sj);
        int32_t reach = Range(u);
        if (domain == DomainMissile) reach = platform::WrapMul(reach, 2);
        int32_t best = 0;
        for (int32_t i = 0; i < AreaCount(w); ++i) {
            TArea* c = w.AreaAt(i);
            if (!c || Dist(w, a->Index, i) >= reach) continue;
            // Bombers also accept an area without hostile units if its strike power against them
            // is below 10. Everything else needs hostile units there, and in both cases the
            // attitude must be below 33.
            const bool prey = c->HasHostileButai(f) ||
                              (Kind(u) == KindBomber && c->HostileStrikePower(f, 4) < 10);
            if (!prey || Attitude(f, c->Owner) >= 33) continue;
            const int32_t d = Dist(w, i, a->Index);
            // best means nothing until a target exists, hence the test on target first. On equal
            // distance the lower index is kept.
            if (!target || d < best) {
                target = c;
                best = d;
            }
        }
        if (!target) return false;
        s = FindTargetSlot(w, f, *target);
    }
    if (s == -1) return false;
    Order(u, target, s);
    return true;
}

// Chooses the slot to enter, searching from the highest down: first a working installation with
// category bit 4, then, outside sea areas, any occupied one with HP left. -1 means nothing
// suitable, on which InvadeOrder gives up.
int32_t FindTargetSlot(TSLGWorld& w, const TCamp* f, const TArea& t) {
    int32_t s = -1;
    for (int32_t i = SlotCount - 1; i >= 0 && s == -1; --i) {
        const TInst* inst = t.Slots[i];
        if (SlotUsed(inst) && (inst->Data.Category & 4) && inst->Data.HP != 0) s = i;
    }
    if (s == -1 && !t.IsSea()) {
        for (int32_t i = SlotCount - 1; i >= 0 && s == -1; --i) {
            const TInst* inst = t.Slots[i];
            if (SlotUsed(inst) && !inst->IsVacant() && inst->Data.HP != 0) s = i;
        }
    }
    // Both rules override the search: areas that are not land, and allied areas, are entered at
    // slot 0 whatever was found.
    if (!t.IsLand()) s = 0;
    if (Allied(w, t.Owner, f)) s = 0;
    DebugLog("施設みつけた？ "_sj + S(s));
    return s;
}

// Units in their own capital do not retreat. Air units and boats head for the nearest base with
// room, covering up to their Range per step; others go one area at a time towards allied ground.
// If no way is found the present order stands.
void Retreat(TSLGWorld& w, TButai& u) {
    TArea* a = u.Area;
    TCamp* f = u.Camp;
    if (!a) return;
    if (f && IsCapital(*a, *f)) {
        DebugLog("首都守備"_sj);
        return;
    }
    TArea* step = nullptr;
    const int32_t domain = u.Domain();
    if (domain == DomainAir || domain == DomainBoat) {
        if (TArea* d = NearestBaseFor(w, u)) step = w.NextStepToward(f, a, Range(u), domain, d);
    } else if (TArea* d = FindRetreatArea(w, f, *a)) {
        step = w.NextStepToward(f, a, 1, domain, d);
    }
    if (step) {
        Order(u, step);
        DebugLog("撤退先："_sj + Name(step));
    } else {
        DebugLog("撤退先なし"_sj);
    }
}

TArea* FindRetreatArea(TSLGWorld& w, TCamp* f, TArea& a) {
    if (!f || f->Index < 3) return nullptr;
    // This refills the shared LastRouteDistance table, which is read straight afterwards; another
    // distance computation in between would spoil the search.
    w.ComputeRouteDistances(f, &a);
    TArea* best = nullptr;
    int32_t bestDist = 65535;
    for (int32_t i = 1; i < AreaCount(w); ++i) {
        TArea* c = w.AreaAt(i);
        const int32_t d = w.LastRouteDistance[static_cast<std::size_t>(i)];
        // Distances below 1 are skipped, so the starting area at distance 0 is not offered as its
        // own refuge.
        if (c && d >= 1 && d < bestDist && Allied(w, c->Owner, f)) {
            best = c;
            bestDist = d;
        }
    }
    if (best) DebugLog("一番近いのは："_sj + Name(best));
    return best;
}

TArea* NearestBaseFor(TSLGWorld& w, const TButai& u) {
    if (!u.Area) return nullptr;
    const int32_t domain = u.Domain();
    if (domain != DomainAir && domain != DomainBoat) return nullptr;
    // g picks the column of ButaiCount and Capacity to compare: 2 for air units, 1 for boats. A
    // base that is already full does not count.
    const int32_t g = domain == DomainAir ? 2 : 1;
    TArea* best = nullptr;
    int32_t bestDist = 9999;
    for (int32_t i = 0; i < AreaCount(w); ++i) {
        TArea* c = w.AreaAt(i);
        if (!c) continue;
        const int32_t base =
            domain == DomainAir ? c->FindAirBaseSlot(u.Camp) : c->FindPortSlot(u.Camp);
        const int32_t d = Dist(w, u.Area->Index, i);
        if (base != -1 && c->ButaiCount[g] < c->Capacity[g] && d < bestDist) {
            best = c;
            bestDist = d;
        }
    }
    return best;
}

TArea* NearestHostileLandArea(TSLGWorld& w, const TButai& u) {
    if (!u.Area) return nullptr;
    TArea* best = nullptr;
    int32_t bestDist = 9999;
    // Areas below index 28 are not searched. The strict comparison lets the lowest index win among
    // equal distances.
    for (int32_t i = 28; i < AreaCount(w); ++i) {
        TArea* c = w.AreaAt(i);
        const int32_t d = Dist(w, u.Area->Index, i);
        if (c && c->IsLand() && d < bestDist && Hostile(w, c->Owner, u.Camp)) {
            best = c;
            bestDist = d;
        }
    }
    return best;
}

// Answers the first neighbour that fits, not the weakest. With power 150 and InvadeMargin 120 the
// need is 180, so a y of 230 accepts it and a y of 180 does not. The caller passes its shrinking
// spare power, so later units find fewer areas.
TArea* FindWeakHostileLandNeighbour(TSLGWorld& w, const TArea& a, const TCamp* f, int32_t y) {
    if (!f) return nullptr;
    for (int32_t k = 0; k <= 10; ++k) {
        TArea* n = AreaNamed(w, a.Row->LandConn[k].View());
        if (!n || !Hostile(w, n->Owner, f)) continue;
        if (static_cast<int64_t>(n->Power) * f->Row->InvadeMargin / 100 < y) {
            DebugLog("みなし接陸:"_sj + Name(n));
            return n;
        }
    }
    return nullptr;
}

namespace {

// Ranks the threatened allied areas by two orderings and takes one step towards the best.
// SortDistance and SortKey are scratch fields in the areas themselves, overwritten on each call.
void LandMoveTarget(TSLGWorld& w, TButai& u, TArea& a) {
    std::vector<TArea*> list;
    for (int32_t i = 0; i < AreaCount(w); ++i) {
        TArea* c = w.AreaAt(i);
        const int32_t d = Dist(w, a.Index, i);
        if (!c || !Allied(w, c->Owner, u.Camp) || c->MaxThreat <= 0 || d >= 9999) continue;
        c->SortDistance = d;
        list.push_back(c);
    }
    if (list.empty()) {
        DebugLog("移動先なし"_sj);
        return;
    }
    platform::ListQuickSort(list, CompareThreat);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->SortKey = static_cast<int32_t>(i);
    // The second rank counts double. An area placed first and then third scores 0 + 4 = 4, and one
    // placed third and then first scores 2 + 0 = 2, so the two differ in the final sort on that
    // sum.
    platform::ListQuickSort(list, CompareRankKeyB);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->SortKey += 2 * static_cast<int32_t>(i);
    platform::ListQuickSort(list, CompareRankKeyA);
    for (const TArea* c : list)
        DebugLog("TG:" + Name(c) + " mx:" + S(c->MaxThreat) + " d:" + S(c->SortDistance));
    TArea* step = w.NextStepToward(u.Camp, &a, 1, u.Domain(), list.front());
    if (step)
        Order(u, step);
    else
        DebugLog("移動先なし"_sj);
}

// Goes to the weakest sea neighbour only if the camp has no strength there yet, which spreads the
// ships out. Without such a neighbour, a ship moves on only when its camp has more strength here
// than the ship's own power, so a lone ship stays.
void SeaMoveTarget(TSLGWorld& w, TButai& u, TArea& a) {
    TArea* d = &a;
    const int32_t campIndex = u.Camp ? u.Camp->Index : -1;
    DebugLog("移動先エリア番号："_sj + S(a.WeakestSeaNeighbour));
    if (TArea* weak = w.AreaAt(a.WeakestSeaNeighbour)) {
        if (weak->StrengthFor(campIndex) == 0) d = weak;
    } else if (a.StrengthFor(campIndex) > u.Power()) {
        if (a.IsSea() || a.IsIsland()) {
            const int32_t k = platform::Random(a.Row->SeaNeighbours);
            d = (k >= 0 && k < MaxConnections) ? AreaNamed(w, a.Row->ConnName[k].View()) : nullptr;
        } else {
            d = a.LastNeighbour();
        }
    }
    if (!d) {
        DebugLog("移動先なし"_sj);
        return;
    }
    // Losses or morale below 50 take priority over the destination chosen so far.
    if (u.Rec.Count < u.Rec.FullCount || u.Rec.Morale < 50)
        if (TArea* port = FindRepairPort(w, u)) d = port;
    Order(u, d);
}

// Picks the allied area with an airfield, within Range, that has the highest MaxThreat; areas
// without threat are not considered.
void AirMoveTarget(TSLGWorld& w, TButai& u, TArea& a) {
    TArea* best = nullptr;
    for (int32_t i = 0; i < AreaCount(w); ++i) {
        TArea* c = w.AreaAt(i);
        if (!c || Dist(w, a.Index, i) >= Range(u) || !Allied(w, c->Owner, u.Camp) ||
            c->LastAirfieldSlot() == -1)
            continue;
        if (c->MaxThreat > 0 && (!best || c->MaxThreat > best->MaxThreat)) best = c;
    }
    if (best)
        Order(u, best);
    else
        DebugLog("移動先なし"_sj);
}

} // namespace

// Chooses the search by domain. Transport ships use the land search, since they serve the land
// areas under threat, though their steps are still found for their own domain. Missiles and boats
// use the air search. The result is an order or a log line, not a return value.
void FindMoveTarget(TSLGWorld& w, TButai& u) {
    if (!u.Area || !u.Arms) return;
    int32_t cls = DomainGroup(u.Domain());
    if (Kind(u) == KindTransportShip) cls = 0;
    if (u.Domain() == DomainMissile || u.Domain() == DomainBoat) cls = 2;
    if (cls == 0) LandMoveTarget(w, u, *u.Area);
    if (cls == 1) SeaMoveTarget(w, u, *u.Area);
    if (cls == 2) AirMoveTarget(w, u, *u.Area);
}

// Looks through the first 26 areas as sea zones and takes the nearest one with an allied,
// uncontested port that has room. The distance belongs to the zone, so with several ports in one
// zone the last stands.
TArea* FindRepairPort(TSLGWorld& w, TButai& u) {
    TArea* a = u.Area;
    if (!a) return nullptr;
    int32_t bestZ = 0, bestDist = NoThreat;
    int32_t ports[26];
    for (int32_t z = 0; z < 26 && z < AreaCount(w); ++z) {
        ports[z] = -1;
        TArea* sea = w.AreaAt(z);
        if (!sea) continue;
        int32_t dist = NoThreat;
        for (const auto& name : sea->Row->ConnName) {
            TArea* p = AreaNamed(w, name.View());
            if (!p || !p->IsSeaRoute(sea) || !Allied(w, p->Owner, u.Camp) ||
                p->HasHostileButai(u.Camp) || p->ButaiCount[1] >= p->Capacity[1] ||
                p->Capacity[1] <= 0)
                continue;
            dist = Dist(w, a->Index, z);
            ports[z] = p->Index;
        }
        if (dist < bestDist) {
            bestDist = dist;
            bestZ = z;
        }
    }
    const int32_t port = AreaCount(w) > 0 ? ports[bestZ] : -1;
    DebugLog(TypeName(u) + " 帰港 "_sj + S(a->Index) + ">" + S(bestZ) + " nb:" + S(port));
    TArea* portArea = w.AreaAt(port);
    // No port found: the present area is the answer, which keeps the ship where it is.
    if (!portArea) return a;
    // A port linked to the present area is entered directly; otherwise the ship first moves one
    // step towards the port's sea zone.
    if (portArea->HasConnection(a->Row->Name.View())) return portArea;
    return w.NextStepToward(u.Camp, a, 1, DomainSea, w.AreaAt(bestZ));
}

// Builds a round trip through the neighbours of the home area in connection order and writes it
// straight into the unit's route, with home as the last entry and target. The loop bound of
// RouteLength - 1 keeps one place free for that entry.
void PlanPatrol(TSLGWorld& w, TButai& u) {
    TArea* home = u.Area;
    if (!home) return;
    TArea* cur = home;
    int32_t total = 0, n = 0;
    const int32_t links = ClampEntries(home->Row->IslandLinks);
    for (int32_t k = 0; k < links && n < RouteLength - 1; ++k) {
        const std::string_view name = home->Row->ConnName[k].View();
        const int32_t curLinks = ClampEntries(cur->Row->IslandLinks);
        int32_t entry = -1;
        // Each next area must also be linked to the one reached so far, or the chain ends there.
        for (int32_t j = 0; j < curLinks; ++j)
            if (cur->Row->ConnName[j] == name) {
                entry = j;
                break;
            }
        if (entry == -1) break;
        total = platform::WrapAdd(total, cur->Row->LinkValue[entry]);
        // The legs may sum to at most twice the Range less 1. With Range 3 the limit is 5: legs of
        // 2 and 2 pass, and a third leg of 2 makes 6 and ends the patrol.
        if (total > 2 * static_cast<int64_t>(Range(u)) - 1) break;
        if (!Allied(w, cur->Owner, u.Camp) && Attitude(u.Camp, cur->Owner) > 50) break;
        TArea* next = AreaNamed(w, name);
        if (!next) break;
        cur = next;
        u.Rec.Route[n++] = cur->Index;
    }
    u.Rec.Route[n] = home->Index;
    u.Rec.Target = home->Index;
    u.Rec.TargetSlot = 0;
}

// Finds the area nearest by the stored route distances, not by the straight area distance, that
// has both a port and an air base usable by the unit's camp.
int32_t FindCarrierHome(TSLGWorld& w, const TButai& u) {
    if (!u.Area) return -1;
    int32_t best = -1, bestDist = 9999;
    for (int32_t i = 0; i < AreaCount(w); ++i) {
        const TArea* c = w.AreaAt(i);
        if (!c || !c->FindPortInst() || c->FindAirBaseSlot(u.Camp) == -1) continue;
        const int32_t d = u.Area->RouteDistance[i];
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

// Draws one of the camp's own areas with control below 100 at random and returns only the first
// step towards it. Allied areas do not count, as the owner must be the camp itself.
int32_t FindGarrisonTarget(TSLGWorld& w, TButai& u) {
    if (!u.Area) return -1;
    std::vector<TArea*> list;
    for (int32_t i = 0; i < AreaCount(w); ++i) {
        TArea* c = w.AreaAt(i);
        if (c && c->Owner == u.Camp && c->ControlRate() < 100) list.push_back(c);
    }
    // Must come before the draw, which would have nothing to index in an empty list.
    if (list.empty()) return -1;
    TArea* drawn =
        list[static_cast<std::size_t>(platform::Random(static_cast<int32_t>(list.size())))];
    DebugLog("歩回復 "_sj + Name(u.Area) + " > " + Name(drawn));
    TArea* step = w.NextStepToward(u.Camp, u.Area, 1, u.Domain(), drawn);
    return step ? step->Index : -1;
}

// Picks the most threatened allied area within Range that has room for air units. bestThreat
// starts at 0, so areas without threat are passed over and -1 is common in peace.
int32_t FindAirRedeployArea(TSLGWorld& w, const TButai& u) {
    if (!u.Area) return -1;
    int32_t best = -1, bestThreat = 0;
    for (int32_t i = 0; i < AreaCount(w); ++i) {
        const TArea* c = w.AreaAt(i);
        if (!c || !Allied(w, c->Owner, u.Camp) || c->ButaiCount[2] >= c->Capacity[2] ||
            Dist(w, i, u.Area->Index) >= Range(u))
            continue;
        if (c->MaxThreat > bestThreat) {
            best = i;
            bestThreat = c->MaxThreat;
        }
    }
    return best;
}

// Two distances play a part: the area distance decides whether a carrier is within Range, and the
// stored route distance decides which of them is nearest.
int32_t FindCarrierFor(TSLGWorld& w, const TButai& u) {
    if (Kind(u) != KindCarrierAircraft || !u.Area) return -1;
    int32_t best = -1;
    if (u.Area->HasRoomForMask(2)) {
        int32_t bestDist = 9999;
        for (int32_t i = 0; i < AreaCount(w); ++i) {
            const TArea* c = w.AreaAt(i);
            if (!c || Dist(w, u.Area->Index, i) >= Range(u)) continue;
            bool room = false;
            for (const TButai* v : c->MainUnits())
                if (Kind(*v) == KindCarrier && v->Arms->CarryCapacity - v->CarriedCount() > 0)
                    room = true;
            const int32_t d = u.Area->RouteDistance[i];
            if (room && d < bestDist) {
                best = i;
                bestDist = d;
            }
        }
    }
    DebugLog("空母は"_sj + S(best));
    return best;
}

int32_t FindStrikeTarget(TSLGWorld& w, const TButai& u) {
    if (!u.Area) return -1;
    int64_t bestKey = 99999999;
    int32_t best = -1;
    for (int32_t i = 28; i < AreaCount(w); ++i) {
        const TArea* c = w.AreaAt(i);
        if (!c || !c->IsLand()) continue;
        // The doubled distance leaves range for the way back: with Range 7 the target may be 3
        // away but not 4.
        if (!(2 * Dist(w, u.Area->Index, i) < Range(u)) || !Hostile(w, c->Owner, u.Camp) ||
            Attitude(u.Camp, c->Owner) >= 50 || c->ControlRate() <= 25)
            continue;
        // Distance outweighs strength as long as the strike power stays below 100000: distance 2
        // with power 500 gives 200500 and beats distance 3 with power 0 at 300000. The power
        // decides between targets equally far away.
        const int64_t key = c->HostileStrikePower(u.Camp, 4) +
                            static_cast<int64_t>(Dist(w, i, u.Area->Index)) * 100000;
        if (key != 0 && key < bestKey) {
            bestKey = key;
            best = i;
        }
    }
    DebugLog(ShortName(u) + "戦略爆撃 "_sj + S(best));
    return best;
}

// Sums the owners' air power over the hostile areas on the route. An area that appears twice
// counts twice, and empty entries of -1 are skipped rather than ending the sum.
int32_t RouteAirDefence(const TSLGWorld& w, const TButai& u) {
    int32_t sum = 0;
    for (int32_t r : u.Rec.Route) {
        const TArea* a = w.AreaAt(r);
        if (r == -1 || !a || !Hostile(w, a->Owner, u.Camp)) continue;
        sum = platform::WrapAdd(sum, a->AirPowerFor(a->Owner));
    }
    return sum;
}
