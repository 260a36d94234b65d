/*
 * Runs the economic turn of the computer factions. EconomyAI first clears the turn's scratch
 * values and gathers fronts, power, threats and development targets, then visits the areas in one
 * shuffled order. Garrisons and emergency orders come first, then developments, and last ArmArea
 * builds, produces, refits and loads area by area. All these steps spend the same faction stocks,
 * so their order decides who gets the money. Areas that cannot produce what they need post a
 * weapon kind in the faction's request slots, which ReviewProduction prefers when it next chooses
 * for that faction.
 */
#include "world/ai_economy.h"

#include "engine/debug_log.h"
#include "engine/list_random.h"
#include "engine/records.h"
#include "engine/request_method.h"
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
#include "world/world_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::operator""_sj;

const int32_t DesiredMix[KindCount] = {2, 2, 6, 4, 2, 2, 2, 2, 6, 2, 4,
                                       6, 2, 6, 4, 2, 2, 2, 2, 4, 0};

namespace {

// Must equal the sum of DesiredMix, or the shares no longer add up to a whole; change both
// together.
constexpr int32_t MixSum = 64;

using ai::IsPlayers;
using ai::Name;
using ai::S;

// The faction's request slots seen through the request list. The row's slots are copied in
// and written back when the view goes away.
class CampRequests {
  public:
    // The list works on the copy, so a change made directly to the row while a view is open is
    // overwritten when it closes. Keep views short and don't let two of one faction overlap.
    explicit CampRequests(TCamp& camp) : camp_(camp) {
        for (int i = 0; i < TRequestMethod::kSlots; ++i)
            slots_[static_cast<std::size_t>(i)] = {camp.Row->RequestSlots[i].Value,
                                                   camp.Row->RequestSlots[i].Param};
        list_.Slots = slots_.data();
    }
    ~CampRequests() {
        for (int i = 0; i < TRequestMethod::kSlots; ++i) {
            camp_.Row->RequestSlots[i].Value = slots_[static_cast<std::size_t>(i)].Value;
            camp_.Row->RequestSlots[i].Param = slots_[static_cast<std::size_t>(i)].Parameter;
        }
    }
    // The list points into this object's own array; a copy would work on the original's slots and
    // write back a second time.
    CampRequests(const CampRequests&) = delete;
    CampRequests& operator=(const CampRequests&) = delete;
    TRequestMethod& List() { return list_; }
    int32_t ValueAt(int i) const { return slots_[static_cast<std::size_t>(i)].Value; }
    // Removes the first request of the kind.
    void RemoveKind(int32_t kind) {
        for (int i = 0; i < TRequestMethod::kSlots; ++i)
            if (ValueAt(i) == kind) {
                list_.Remove(i);
                return;
            }
    }

  private:
    TCamp& camp_;
    std::array<RequestSlot, TRequestMethod::kSlots> slots_{};
    TRequestMethod list_;
};

bool CanPay(const TCamp& c, int32_t funds, int32_t indus) {
    return funds <= c.Row->Money && indus <= c.Row->Indus;
}
// Makes no check of its own: the stocks would go negative, so callers test the price first.
void Pay(TCamp& c, int32_t funds, int32_t indus) {
    c.Row->Money = platform::WrapSub(c.Row->Money, funds);
    c.Row->Indus = platform::WrapSub(c.Row->Indus, indus);
}

// Joins the categories of the used slots into the mask that KindAllowed tests; wrecked or full
// factories are still included.
int32_t SlotMask(const TArea& a) {
    int32_t mask = 0;
    for (const TInst* inst : a.Slots)
        if (SlotUsed(inst)) mask |= inst->Data.Category;
    return mask;
}

int32_t CountKindOfCamp(const TArea& a, const TCamp* camp, int32_t kind) {
    int32_t n = 0;
    for (const TButai* u : a.MainUnits())
        if (u->Camp == camp && u->Arms && u->Arms->Kind == kind) ++n;
    return n;
}

// A faction that already fields many cheap units of the type levels a random unit of the area
// up instead; answers the type still to produce (-1 when the rule took over).
int32_t LevelUpInstead(TSLGWorld& world, TArea& a, TCamp& owner, int32_t t) {
    if (t < 0 || t >= world.Tables().ArmsCount) return t;
    const TArmsRec& type = world.Tables().ArmsRows[static_cast<std::size_t>(t)];
    // With 4 areas the limit is 6, so the rule needs at least 7 units of the type; with 10 areas
    // it needs 11.
    const int32_t limit = std::max(6, GameProgress.AreaCountByCamp(owner.Index));
    if (!(CountButaiOfArms(world, &owner, t) > limit && type.ProdFunds < 500 &&
          a.Row->ProductDouble < 1))
        return t;
    const std::vector<TButai*> units = a.MainUnits();
    if (!units.empty()) {
        TButai* u =
            units[static_cast<std::size_t>(platform::Random(static_cast<int32_t>(units.size())))];
        // The draw covers every main unit of the area. If it hits another faction's unit nobody is
        // levelled, yet the order is still dropped.
        if (u->Camp == &owner) u->LevelUp();
    }
    return -1;
}

// Orders up to `extra` + 1 units of the type at the slot, each while the area has room; a carrier
// asks for carrier aircraft.
void OrderUnits(TSLGWorld& world, TArea& a, TCamp& owner, int32_t t, int32_t s, int32_t extra,
                const std::string& label) {
    const TArmsRec& type = world.Tables().ArmsRows[static_cast<std::size_t>(t)];
    const int32_t g = DomainGroup(type.Domain);
    // Every round orders one more unit until the area is full; the rounds after that order
    // nothing, so the loop ends there, however many doublings the script asked for.
    for (int64_t i = 0; i <= extra; ++i) {
        // The unit ordered in the round before has to be in the counts before they are compared
        // with the capacity.
        a.Recount();
        if (g < 0 || a.ButaiCount[g] >= a.Capacity[g] || !a.Slots[s]) break;
        if (!OrderButai(world, *a.Slots[s], t)) break;
        if (type.Kind == KindCarrier) {
            // The view closes within the round, so the request is in the row before the next round
            // or the caller opens another view.
            CampRequests req(owner);
            req.List().Add(CargoKindFor(type.Kind), 0);
        }
        DebugLog(label + Name(a) + " " + Name(&owner) + " " + type.ShortName.Str());
    }
}

// Production of type t in area a when the faction can pay and a factory slot has room. Only the
// emergency order asks for a factory that is not wrecked; the normal round takes the slot as the
// search finds it.
bool ProduceAt(TSLGWorld& world, TArea& a, TCamp& owner, int32_t t, int32_t extra,
               const std::string& label, bool intactFactory) {
    const TArmsRec& type = world.Tables().ArmsRows[static_cast<std::size_t>(t)];
    if (owner.Row->Money < type.ProdFunds || owner.Row->Indus < type.ProdIndus) return false;
    const int32_t s = FindFactorySlot(world, a, t);
    if (s == -1) return false;
    const TInst* inst = a.Slots[s];
    // A slot takes new orders only while fewer than half its capacity is in production: capacity 5
    // stops at 2, and capacity 1 takes none.
    if (inst->ProducingCount() >= inst->Data.Capacity / 2) return false;
    if (intactFactory && inst->Data.HP <= 0) return false;
    // The price of one unit is charged for the whole batch; the extra units OrderUnits places cost
    // nothing more.
    Pay(owner, type.ProdFunds, type.ProdIndus);
    owner.Row->Alarm = 0;
    OrderUnits(world, a, owner, t, s, extra, label);
    return true;
}

// Kinds a production mask allows: bit 1 land factories, bit 2 docks, bit 4 air factories.
bool KindAllowed(int32_t kind, int32_t mask) {
    // The ranges rely on the numeric order of the kind constants, so a kind inserted between them
    // changes what a factory may make. Kinds outside all the ranges pass with any mask.
    if (!(mask & 1) && kind >= KindMissile && kind <= KindArmouredInfantry) return false;
    if (!(mask & 2) &&
        (kind == KindFlyingBoat || (kind >= KindDestroyer && kind <= KindTransportShip)))
        return false;
    if (!(mask & 4) &&
        ((kind >= KindFighter && kind <= KindCarrierAircraft) || kind == KindTransportPlane))
        return false;
    return true;
}

int32_t ArmsScore(const TArmsRec& t) {
    // The added 1 keeps the logarithm defined for a defence of 0, and 0.5 rounds the sum. Defence
    // 15 with attacks 10, 20, 0 and 5 at indices 0, 1, 3 and 4 gives 4 × 20 × 0.25 + 0.5 + 15 =
    // 35.5, cut to 35.
    if (t.Domain == DomainLand)
        return platform::Trunc(std::log2(static_cast<long double>(t.Defence) + 1) * t.Atk[1] *
                                   0.25L +
                               0.5L + t.Atk[0] + t.Atk[3] + t.Atk[4]);
    // Each attack is divided by itself, so remainders are lost one by one: 19 and 19 give 2, not
    // 3.
    if (t.Domain == DomainSea || t.Domain == DomainAir)
        return t.Atk[0] / 10 + t.Atk[1] / 10 + t.Atk[3] / 10 + t.Atk[4] / 10;
    // Missiles and boats have no score, so they are never an emergency order.
    return 0;
}

bool IsSameName(const TName32& a, const TName32& b) {
    return a.View() == b.View();
}

void CapitalGarrison(TSLGWorld& world, TArea& a, TCamp& owner) {
    // Keeps at least one infantry unit of the owner in its capital; any other area leaves here.
    if (!(a.Row->Name == owner.Row->Capital.View())) return;
    if (CountKindOfCamp(a, &owner, KindInfantry) != 0) return;
    TArmsRec* pick = nullptr;
    for (const auto& p : owner.Row->Products) {
        TArmsRec* t = ProductArms(world, p.View());
        if (!t) continue;
        // The first developed and affordable infantry type in product order is taken, with no
        // comparison of strength.
        if (t->DevState == 1 && t->Kind == KindInfantry &&
            CanPay(owner, t->ProdFunds, t->ProdIndus)) {
            pick = t;
            break;
        }
    }
    if (!pick || !a.Slots[0]) return;
    // A unit still in production, of whatever type, holds the order back, so a garrison already on
    // its way isn't ordered twice. This has to come before the payment.
    for (const TButai* u : a.MainUnits())
        if (u->Rec.State == order_state::kInProduction) return;
    Pay(owner, pick->ProdFunds, pick->ProdIndus);
    OrderButai(world, *a.Slots[0], pick->Index);
    DebugLog("守備隊生産 "_sj + Name(a) + " " + Name(&owner) + " " + pick->ShortName.Str());
}

void EmergencyProduction(TSLGWorld& world, TArea& a, TCamp& owner) {
    // AtWar belongs to the faction: hostile units in one of its areas make its other, quiet areas
    // produce.
    if (!owner.AtWar) return;
    int32_t t = ChooseBestArms(world, owner, SlotMask(a));
    t = LevelUpInstead(world, a, owner, t);
    if (t == -1) return;
    ProduceAt(world, a, owner, t, a.Row->ProductDouble, "緊急生産："_sj, true);
}

void BlocBalances(TSLGWorld& world) {
    const int32_t campCount = std::min(world.Tables().CampCount, MaxCamps);
    for (int32_t c = 0; c < campCount; ++c)
        if (TCamp* camp = world.CampAt(c)) camp->AllyBalance = 0;
    // Factions 3 to 5 lead the blocs. With allies of power 300 and 200 against enemies of 700,
    // each ally gets -200, and a negative balance makes ArmArea consider production. A faction
    // allied to two leaders keeps the balance of the later one.
    for (int32_t b = 3; b <= 5 && b < campCount; ++b) {
        const TCamp* leader = world.CampAt(b);
        int32_t ally = 0, enemy = 0;
        for (int32_t j = 3; j < campCount; ++j) {
            const TCamp* c = world.CampAt(j);
            const int32_t rel = world.GetRelation(c, leader);
            if (rel == 1) ally = platform::WrapAdd(ally, c->TotalPower);
            if (rel == 0) enemy = platform::WrapAdd(enemy, c->TotalPower);
        }
        for (int32_t j = 3; j < campCount; ++j) {
            TCamp* c = world.CampAt(j);
            if (world.GetRelation(c, leader) != 1) continue;
            c->AllyBalance = platform::WrapSub(ally, enemy);
            DebugLog("AllyBal："_sj + Name(c) + S(c->AllyBalance));
        }
    }
}

void StartDevelopments(TSLGWorld& world, const std::vector<int32_t>& order) {
    const int32_t campCount = std::min(world.Tables().CampCount, MaxCamps);
    for (int32_t ci = 3; ci < campCount; ++ci) {
        TCamp& c = *world.CampAt(ci);
        for (int32_t ai : order) {
            if (c.DevTarget == -1) break;
            TArea* a = world.AreaAt(ai);
            if (!a || a->Owner != &c || &c == world.PlayerCamp || a->HasHostileButai(&c)) continue;
            for (int32_t s = 0; s < SlotCount && c.DevTarget != -1; ++s) {
                TInst* inst = a->Slots[s];
                if (!SlotUsed(inst) || !(inst->Data.Features & 2)) continue;
                const int32_t ti = c.DevTarget;
                if (ti < 0 || ti >= world.Tables().ArmsCount) {
                    c.DevTarget = -1;
                    break;
                }
                TArmsRec& t = world.Tables().ArmsRows[static_cast<std::size_t>(ti)];
                // The target was affordable when chosen, but orders placed since may have used up
                // the money; it then stays set and nothing is paid.
                if (!(t.ProdFunds <= c.Row->Money && t.DevCost <= c.Row->Devel)) continue;
                c.Row->Money = platform::WrapSub(c.Row->Money, t.ProdFunds);
                c.Row->Devel = platform::WrapSub(c.Row->Devel, t.DevCost);
                t.DevState = 2;
                t.DevArea = a->Index;
                t.DevSlot = s;
                t.DevCountdown = t.DevTurns;
                DebugLog("開発："_sj + a->Row->OwnerName.Str() + " " + Name(*a) + " " +
                         t.Name.Str());
                // Runs after the payment and the new DevState, since it looks for undeveloped
                // types within the remaining stocks; earlier it could choose the same type again.
                // Every start uses up one undeveloped type, so the repeated visits to a slot come
                // to an end.
                ChooseDevelopment(world, c);
                // The same slot may start the next development at once.
                --s;
            }
        }
    }
}

void SupplyUnits(TSLGWorld& world, TArea& a, TCamp& owner) {
    const std::vector<TButai*> units = a.MainUnits();
    // Friendly units of other factions are supplied as well. Hostile presence is judged from the
    // unit's own faction, which may have other enemies than the area's owner.
    for (TButai* u : units)
        if ((world.GetRelation(u->Camp, &owner) & 1) && !IsPlayers(world, *u) &&
            !a.HasHostileButai(u->Camp))
            u->Supply();
}

void Build(TSLGWorld& world, TArea& a, TCamp& owner) {
    WorldTables& tab = world.Tables();
    int32_t vacant = 0;
    for (const TInst* inst : a.Slots)
        if (inst && inst->IsVacant()) ++vacant;
    // A faction hostile to the player builds without a price check in an area with at least two
    // vacant slots.
    const bool freeBuild = vacant > 1 && owner.IsHostile(world.PlayerCamp);
    const int32_t t = ChooseBuildType(world, a);
    if (t < 0 || t >= tab.InstTypeCount || a.HasHostileButai(&owner)) return;
    const TInstRec& type = tab.InstTypeRows[static_cast<std::size_t>(t)];
    for (int32_t s = 0; s < SlotCount; ++s) {
        TInst* inst = a.Slots[s];
        if (!SlotUsed(inst) || inst->Data.HP == 0 || inst->Data.Countdown != 0) continue;
        for (int32_t j = 0; j < 5; ++j) {
            // ChooseBuildType answers a type and not a place, so the slot is searched for here:
            // the first usable one whose upgrades name the type is built on, and the call ends
            // with that single build.
            if (!IsSameName(inst->Data.UpgradeTo[j], type.Name)) continue;
            if (type.Category == 8 && (!owner.HasDevelopedKind8() || a.HasNeighbourCategory8()))
                continue;
            if (!CanPay(owner, type.FundsCost, type.IndusCost) && !freeBuild) continue;
            // The price is credited before StartBuild, and that also happens when the faction
            // could have paid.
            if (freeBuild) {
                owner.Row->Money = platform::WrapAdd(owner.Row->Money, type.FundsCost);
                owner.Row->Indus = platform::WrapAdd(owner.Row->Indus, type.IndusCost);
                DebugLog("チート建設"_sj);
            }
            inst->StartBuild(t);
            DebugLog("建設："_sj + a.Row->OwnerName.Str() + " " + Name(a) + " " +
                     inst->Data.Name.Str());
            return;
        }
    }
}

int32_t ProductionNeed(TSLGWorld& world, TArea& a, TCamp& owner) {
    // The faction's threat is spread over the borders, the area's own threat is multiplied by
    // them, and the strength already present is taken off. With a sum of 600, 2 hostile
    // neighbours, a greatest threat of 150 and strength 250 this is 200 + 300 - 250 = 250. The
    // added 1 avoids a division by zero in a quiet area.
    int64_t need = owner.SumMaxThreat / (a.HostileNeighbours + 1) +
                   static_cast<int64_t>(a.MaxThreat) * a.HostileNeighbours -
                   a.StrengthFor(owner.Index);
    for (int32_t k = 0; k <= 10; ++k) {
        const TArea* n = AreaNamed(world, a.Row->LandConn[k].View());
        if (n && n->Owner && world.GetRelation(n->Owner, &owner) == 0)
            need += n->StrengthFor(n->Owner->Index);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(need, INT32_MIN, INT32_MAX));
}

void PlannedProduction(TSLGWorld& world, TArea& a, TCamp& owner, int32_t r) {
    const int32_t need = ProductionNeed(world, a, owner);
    for (int32_t i = 0; i <= 4; ++i) {
        // Later rounds need deeper stocks, tested again after each round's spending. With 2500
        // money and ample industry, rounds 0, 1 and 2 may run if nothing is spent, and round 3
        // stops.
        if (!(static_cast<int64_t>(i) * 1000 < owner.Row->Money &&
              static_cast<int64_t>(i) * 1000 < owner.Row->Indus))
            break;
        if (a.IsLand()) a.Recount();
        int32_t mask = SlotMask(a);
        // Full groups 1 and 2 lose their mask bits, so no kind is chosen that has no room. The
        // land bit stays; FindFactorySlot tests that room later.
        if (a.ButaiCount[1] >= a.Capacity[1]) mask &= ~2;
        if (a.ButaiCount[2] >= a.Capacity[2]) mask &= ~4;
        DebugLog(Name(a) + " 必要度："_sj + S(need) + " 生産属性:"_sj + S(mask));
        // The alarm belongs to the faction, so it makes areas visited later consider production
        // too, until ProduceAt clears it.
        if (need > 0 && mask == 0) owner.Row->Alarm = 1;
        if (mask == 0 || a.HasHostileButai(&owner)) {
            if (need > 0) {
                // This area can't produce now, so the wanted kind goes into the request slots,
                // where another area of the faction can take it up.
                const int32_t p = ReviewProduction(world, owner, mask);
                if (p != -1) {
                    CampRequests req(owner);
                    req.List().Add(world.Tables().ArmsRows[static_cast<std::size_t>(p)].Kind, 0);
                }
            }
            continue;
        }
        // Without a need of its own the area still produces if requests were waiting when ArmArea
        // counted them.
        if (need <= 0 && r <= 0) continue;
        int32_t t = ReviewProduction(world, owner, mask);
        t = LevelUpInstead(world, a, owner, t);
        // Either nothing suitable was found or a unit was levelled up instead; the next round
        // tries again.
        if (t == -1) continue;
        const TArmsRec& type = world.Tables().ArmsRows[static_cast<std::size_t>(t)];
        DebugLog("必要兵器"_sj + Name(&owner) + " " + Name(a) + " " + type.Name.Str());
        const int32_t pd = a.Row->ProductDouble;
        // Difficulty adds units only where the area doubles production: 0 means a single unit
        // whatever the difficulty, while 1 with difficulty 2 gives 3 extra, up to 4 units.
        const int32_t extra = pd > 0 ? platform::WrapAdd(pd, GameProgress.Difficulty()) : 0;
        if (ProduceAt(world, a, owner, t, extra, "生産："_sj, false)) {
            // Opened after ProduceAt has returned, because a carrier order writes a request of its
            // own and an older view would overwrite it.
            CampRequests req(owner);
            req.RemoveKind(type.Kind);
        }
    }
}

void Refit(TSLGWorld& world, TArea& a, TCamp& owner) {
    WorldTables& tab = world.Tables();
    for (TInst* inst : a.Slots) {
        if (!SlotUsed(inst) || a.HasHostileButai(&owner)) continue;
        const std::vector<TButai*> units = inst->Butais.Items();
        for (TButai* u : units) {
            // Later refit entries are tried first. Type and state are read again for each entry,
            // as a refit may have been started by the one before.
            for (int32_t j = 4; j >= 0; --j) {
                if (u->IsFreed() || !u->Arms) break;
                TArmsRec* target = ProductArms(world, u->Arms->RefitName[j].View());
                if (!target || target->DevState != 1 || u->Camp != &owner ||
                    !owner.HasArms(target->Index) || u->Rec.State != order_state::kStandby)
                    continue;
                // Half the price difference must be in stock: from 300 to 500 that is 100. A
                // cheaper target gives a negative amount, which doesn't hold the refit back.
                const int32_t cf = (target->ProdFunds - u->Arms->ProdFunds) / 2;
                const int32_t ci = (target->ProdIndus - u->Arms->ProdIndus) / 2;
                if (!(owner.Row->Money >= cf && owner.Row->Indus >= ci)) continue;
                // One chance in four, drawn only when every other condition holds; moving the draw
                // forward would change the random sequence.
                if (platform::Random(4) != 0) continue;
                u->StartRefit(j);
                DebugLog("改造："_sj + a.Row->OwnerName.Str() + " " + Name(a) + " " +
                         (u->Arms ? u->Arms->ShortName.Str() : std::string()));
            }
        }
    }
    (void)tab;
}

void LoadCarriers(TSLGWorld& world, TArea& a, TCamp& owner) {
    const std::vector<TButai*> units = a.MainUnits();
    for (TButai* c : units) {
        if (!c->Arms || c->Arms->CarryCapacity <= 0 || c->Rec.State != order_state::kStandby ||
            IsPlayers(world, *c))
            continue;
        for (TButai* r : units) {
            // LoadButai sets Carrier, so a unit loaded a moment ago is passed over by the carriers
            // that follow, although it is still in this list.
            if (r == c || !r->Arms || IsPlayers(world, *r) || r->Carrier) continue;
            if (!(world.GetRelation(r->Camp, c->Camp) & 1) || !owner.IsAllied(c->Camp)) continue;
            if (r->Rec.State != order_state::kStandby || r->Arms->Kind != c->Arms->CargoKind ||
                r->Arms->Loadable != 1)
                continue;
            LoadButai(*c, *r);
            DebugLog("搭載："_sj + c->Arms->ShortName.Str() + "<" + r->Arms->ShortName.Str());
        }
    }
}

void ArmArea(TSLGWorld& world, TArea& a, TCamp& owner) {
    DebugLog(Name(a) + "軍備COM"_sj);
    // The order ranks the claims on the stocks: building first, then production, then refits.
    // Loading costs nothing and comes last.
    SupplyUnits(world, a, owner);
    Build(world, a, owner);
    // A capital holding less than a tenth of the faction's power raises the alarm: total 1000 and
    // area power 80 give 100 > 80. It is set before the decision below reads it.
    if (a.Row->Name == owner.Row->Capital.View() && owner.TotalPower / 10 > a.Power)
        owner.Row->Alarm = 1;
    int32_t r = 0;
    {
        // Closed before PlannedProduction opens views of its own, so this one can't write old
        // slots over theirs.
        CampRequests req(owner);
        r = req.List().Count();
    }
    // Power per stretch of front is compared with twice the area's threat: 900 over a front of 3
    // is 300, below 2 × 160, so production is considered. The test for 0 guards the division.
    const bool consider = (owner.FrontLength != 0 && owner.TotalPower / owner.FrontLength <
                                                         2 * static_cast<int64_t>(a.MaxThreat)) ||
                          owner.Row->Alarm || r > 0 || owner.AllyBalance < 0;
    if (consider) PlannedProduction(world, a, owner, r);
    Refit(world, a, owner);
    LoadCarriers(world, a, owner);
}

bool IsComputerArea(const TSLGWorld& world, const TArea* a) {
    return a && a->Owner && a->Owner != world.PlayerCamp && a->Owner->Index > 2;
}

} // namespace

// The result points into the shared table, so a change made through it holds for all factions.
TArmsRec* ProductArms(TSLGWorld& world, std::string_view name) {
    if (name.empty() || name == "-1") return nullptr;
    const int32_t i = world.ArmsIndexByName(name);
    if (i < 0 || i >= world.Tables().ArmsCount) return nullptr;
    return &world.Tables().ArmsRows[static_cast<std::size_t>(i)];
}

// Checks neither price nor room and reads the type's row without a range test; callers do all that
// beforehand.
TButai* OrderButai(TSLGWorld& world, TInst& inst, int32_t arms) {
    TButai* u = world.NewButai(&inst, arms);
    if (!u) return nullptr;
    u->Rec.TurnsLeft = world.Tables().ArmsRows[static_cast<std::size_t>(arms)].ProdTurns;
    u->Rec.State = order_state::kInProduction;
    return u;
}

int32_t ChooseBestArms(TSLGWorld& world, TCamp& camp, int32_t mask) {
    int32_t best = -1, bestScore = 0;
    for (const auto& p : camp.Row->Products) {
        const TArmsRec* t = ProductArms(world, p.View());
        if (!t || t->DevState != 1 || !KindAllowed(t->Kind, mask) || t->ProdTurns >= 3) continue;
        int64_t score = ArmsScore(*t);
        // All three draws are made for every eligible type, whatever its kind, so the number of
        // draws doesn't depend on which kinds are listed. A draw above 5 comes up 4 times in 10.
        const int32_t d1 = platform::Random(10), d2 = platform::Random(10),
                      d3 = platform::Random(10);
        if (d1 > 5 && t->Kind == KindAntiAir) score *= 10;
        if (d2 > 5 && t->Kind == KindAttacker) score *= 10;
        if (d3 > 5 && t->Kind == KindTank) score *= 10;
        // Ties keep the earlier product, and a type with score 0 can't be chosen.
        if (score > bestScore) {
            bestScore = static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX));
            best = t->Index;
        }
    }
    return best;
}

int32_t ReviewProduction(TSLGWorld& world, TCamp& camp, int32_t mask) {
    const WorldTables& tab = world.Tables();
    int32_t count[KindCount] = {};
    int32_t total = 0;
    for (const TButai* u : world.ButaiList.Items()) {
        if (u->Camp != &camp || u->IsFreed() || !u->Arms) continue;
        int32_t kind = u->Arms->Kind;
        // A transport ship with a valid OwnArms counts toward that type's kind, so units in
        // transit don't look like a surplus of ships.
        if (kind == KindTransportShip && u->Rec.OwnArms >= 0 && u->Rec.OwnArms < tab.ArmsCount)
            kind = tab.ArmsRows[static_cast<std::size_t>(u->Rec.OwnArms)].Kind;
        if (kind >= 0 && kind < KindCount) ++count[kind];
        ++total;
    }
    const double n = total == 0 ? 1.0 : total;
    double deficit[KindCount];
    for (int32_t k = 0; k < KindCount; ++k) {
        // How many percentage points the kind lacks: a wanted 6/64 is 9.375, and 1 unit of 20 is
        // 5, leaving 4.375. With air factories, kinds 0 to 4 count threefold, here 13.125, which
        // enters the draw as 13.
        deficit[k] = (static_cast<double>(DesiredMix[k]) / MixSum - count[k] / n) * 100.0;
        if (deficit[k] < 0) deficit[k] = 0;
        if (!KindAllowed(k, mask)) deficit[k] = 0;
        if ((mask & 4) && k <= 4) deficit[k] *= 3.0;
    }
    bool developed[KindCount] = {};
    for (const auto& p : camp.Row->Products) {
        const TArmsRec* t = ProductArms(world, p.View());
        if (t && t->DevState == 1 && t->Kind >= 0 && t->Kind < KindCount) developed[t->Kind] = true;
    }
    TListRandom choice;
    for (int32_t k = 0; k < KindCount; ++k) {
        if (!developed[k]) deficit[k] = 0;
        choice.Add(k, platform::Round(deficit[k]));
    }
    int32_t pick = choice.Pick();
    {
        CampRequests req(camp);
        // A request replaces the drawn kind if that kind is developed, allowed by the mask and
        // still short of its share. With several such requests the last slot wins.
        for (int i = 0; i < TRequestMethod::kSlots; ++i) {
            const int32_t v = req.ValueAt(i);
            if (v >= 0 && v < KindCount && deficit[v] != 0) pick = v;
        }
    }
    if (pick == -1) {
        // Fallback when neither draw nor request gave a kind. The later line wins, so land
        // factories come before air factories and those before docks.
        if (mask & 2) pick = 19;
        if (mask & 4) pick = 0;
        if (mask & 1) pick = 8;
    }
    DebugLog("生産検討 "_sj + KindNames(pick));
    std::vector<int32_t> candidates;
    for (const auto& p : camp.Row->Products) {
        const TArmsRec* t = ProductArms(world, p.View());
        if (!t || t->DevState != 1) continue;
        // Tank destroyers may stand in for tanks and aren't price-tested here; ProduceAt refuses
        // what the faction can't pay.
        if ((t->Kind == pick && t->ProdFunds < camp.Row->Money && t->ProdIndus < camp.Row->Indus) ||
            (pick == KindTank && t->Kind == KindTankDestroyer))
            candidates.push_back(t->Index);
    }
    if (candidates.empty()) return -1;
    platform::ListQuickSort(candidates, CompareAtkSum{&tab});
    return candidates.front();
}

int32_t ChooseDevelopment(TSLGWorld& world, TCamp& camp) {
    WorldTables& tab = world.Tables();
    camp.DevTarget = -1;
    int32_t tier = 9;
    for (int32_t i = 0; i < tab.ArmsCount; ++i) {
        const TArmsRec& r = tab.ArmsRows[static_cast<std::size_t>(i)];
        // Finds the lowest tier in which the faction still has an undeveloped type; with none
        // below 9 the search starts at 9.
        if (r.OwnerCamp == camp.Row->Name.View() && r.DevState == 0 && r.Tier < tier) {
            tier = r.Tier;
            DebugLog("未開発 "_sj + r.ShortName.Str() + " " + S(r.Tier));
        }
    }
    std::vector<TArmsRec*> candidates;
    // The second pass adds the next tier to the same list, so types of two neighbouring tiers
    // compete. From tier 8 on, candidates of the first pass end the search.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& p : camp.Row->Products) {
            TArmsRec* t = ProductArms(world, p.View());
            if (!t) break;
            const TArmsRec* parent = ProductArms(world, t->Parent.View());
            // A type can be developed once its parent is; a parent of "-1" marks a type that needs
            // none.
            const bool parentOk = t->Parent == "-1" || (parent && parent->DevState == 1);
            if (parentOk && t->OwnerCamp == camp.Row->Name.View() && t->DevState == 0 &&
                t->ProdFunds < camp.Row->Money && t->DevCost < camp.Row->Devel && t->Tier == tier)
                candidates.push_back(t);
        }
        if (!candidates.empty() && tier >= 8) break;
        ++tier;
    }
    platform::ListQuickSort(candidates, CompareDevCost);
    if (!candidates.empty()) {
        camp.DevTarget = candidates.front()->Index;
        DebugLog(Name(&camp) + ":開発可能兵器:"_sj + S(camp.DevTarget) +
                 candidates.front()->Name.Str());
    }
    return static_cast<int32_t>(candidates.size());
}

int32_t ChooseBuildType(TSLGWorld& world, TArea& a) {
    WorldTables& tab = world.Tables();
    TCamp& owner = *a.Owner;
    const auto typeNamed = [&](std::string_view name) -> const TInstRec* {
        const int32_t i = world.InstTypeIndexByName(name);
        return i >= 0 && i < tab.InstTypeCount ? &tab.InstTypeRows[static_cast<std::size_t>(i)]
                                               : nullptr;
    };
    // Three rules in order of preference: extend a development site, add an aircraft factory where
    // there is no airfield, else draw from the possible upgrades.
    int32_t d = -1;
    for (int32_t s = 1; s < SlotCount; ++s)
        if (SlotUsed(a.Slots[s]) && (a.Slots[s]->Data.Features & 2)) d = s;
    if (d != -1) {
        int32_t sites = 0, owned = 0;
        for (const TArea* x : world.Areas) {
            if (!x) continue;
            if (x->Owner == &owner) ++owned;
            for (int32_t s = 1; s < SlotCount; ++s)
                if (SlotUsed(x->Slots[s]) && (x->Slots[s]->Data.Features & 2)) ++sites;
        }
        // With 9 areas the faction extends while fewer than 4 sites exist; the count runs over all
        // areas, whoever owns them.
        if (sites < owned / 2) {
            const TInstRec* up = typeNamed(a.Slots[d]->Data.UpgradeTo[0].View());
            if (up && CanPay(owner, up->FundsCost, up->IndusCost)) {
                DebugLog(up->Name.Str());
                return world.InstTypeIndexByName(up->Name.View());
            }
        }
    }
    if (a.LastAirfieldSlot() == -1) {
        bool vacant = false;
        for (int32_t s = 1; s < SlotCount; ++s)
            if (a.Slots[s] && a.Slots[s]->IsVacant()) vacant = true;
        const TInstRec* factory = typeNamed("航空工場"_sj);
        if (vacant && factory && CanPay(owner, factory->FundsCost, factory->IndusCost)) {
            DebugLog("航空工場"_sj);
            return world.InstTypeIndexByName(factory->Name.View());
        }
    }
    TListRandom choice;
    int32_t added = 0;
    for (const TInst* inst : a.Slots) {
        if (!SlotUsed(inst) || inst->Data.Countdown != 0) continue;
        for (const auto& up : inst->Data.UpgradeTo) {
            const int32_t ti = world.InstTypeIndexByName(up.View());
            if (ti < 0 || ti >= tab.InstTypeCount) continue;
            const TInstRec& t = tab.InstTypeRows[static_cast<std::size_t>(ti)];
            // An area with hostile neighbours is limited to type 0; the other types wait for a
            // quiet border.
            if ((t.OnlyCamp == 0 || t.OnlyCamp == owner.Index) &&
                CanPay(owner, t.FundsCost, t.IndusCost) && (a.HostileNeighbours == 0 || ti == 0)) {
                // Every entry weighs the same, so a type that two slots can become is twice as
                // likely.
                choice.Add(ti, 1);
                ++added;
                DebugLog(t.Name.Str());
            }
        }
    }
    const int32_t pick = choice.Pick();
    DebugLog(Name(a) + "建設検討施設="_sj + S(added + 1) + ":" + S(pick));
    return pick;
}

bool LoadButai(TButai& carrier, TButai& unit) {
    if (!carrier.Arms) return false;
    // Carried is filled up to 4 places at most, even if the type's capacity is greater.
    const int32_t capacity = std::clamp(carrier.Arms->CarryCapacity, 0, 4);
    if (capacity - carrier.CarriedCount() < 1) return false;
    for (int32_t i = 0; i < capacity; ++i)
        if (!carrier.Carried[i]) {
            // Pointer, serial and state describe one link and are set together; when false is
            // returned neither unit has been changed.
            carrier.Carried[i] = &unit;
            unit.Rec.State = order_state::kCarried;
            unit.Rec.CarrierSerial = carrier.Rec.Serial;
            unit.Carrier = &carrier;
            return true;
        }
    return false;
}

void EconomyAI(TSLGWorld& world, const std::function<void(TArea&)>& showArea) {
    const std::vector<int32_t> order = ShuffledAreaOrder(world);
    const int32_t campCount = std::min(world.Tables().CampCount, MaxCamps);

    // All flags are cleared before any is set: a faction owns several areas, and in a single loop
    // a quiet area could wipe out the flag set by an embattled one.
    for (TArea* a : world.Areas)
        if (a && a->Owner) a->Owner->AtWar = 0;
    for (TArea* a : world.Areas)
        if (a && a->Owner && a->HasHostileButai(a->Owner)) a->Owner->AtWar = 1;

    world.ForEachButai([](TButai* u) {
        u->Rec.ScriptCreated = 0;
        u->Rec.OrderMark = 0;
        u->Fatigue = 0;
        u->StrikeFlag = 0;
        u->ClearOrders();
    });

    CountFrontLines(world);
    for (int32_t c = 0; c < campCount; ++c) {
        TCamp* camp = world.CampAt(c);
        if (!camp) continue;
        DebugLog(Name(camp) + " m:" + S(camp->Row->Money) + " d:" + S(camp->Row->Devel) +
                 " i:" + S(camp->Row->Indus));
        SumCampPower(world, *camp);
        ChooseDevelopment(world, *camp);
        // Has to be zero before the area loop below adds each area's greatest threat, which
        // ProductionNeed reads later.
        camp->SumMaxThreat = 0;
    }
    for (TArea* a : world.Areas) {
        if (!a) continue;
        AssessThreat(world, *a);
        if (a->Owner)
            a->Owner->SumMaxThreat = platform::WrapAdd(a->Owner->SumMaxThreat, a->MaxThreat);
    }
    for (const TArea* a : world.Areas)
        if (a)
            DebugLog(Name(*a) + "Cur " + S(a->Power) + " max " + S(a->MaxThreat) + " min " +
                     S(a->MinThreat));
    for (int32_t c = 0; c < campCount; ++c)
        if (const TCamp* camp = world.CampAt(c))
            DebugLog(Name(camp) + " AL："_sj + S(camp->TotalPower) + " FL："_sj +
                     S(camp->FrontLength));

    for (int32_t ai : order) {
        TArea* a = world.AreaAt(ai);
        // Areas with hostile units are left out of this round but still reach ArmArea, whose steps
        // test for them separately.
        if (!IsComputerArea(world, a) || a->HasHostileButai(a->Owner)) continue;
        CapitalGarrison(world, *a, *a->Owner);
        EmergencyProduction(world, *a, *a->Owner);
    }
    // Needs the TotalPower summed above and has to run before ArmArea reads the balance; units
    // ordered in this turn are not in it.
    BlocBalances(world);
    // Development takes its money after the emergency orders and before normal building and
    // production.
    StartDevelopments(world, order);
    for (int32_t ai : order) {
        TArea* a = world.AreaAt(ai);
        if (!IsComputerArea(world, a)) continue;
        ArmArea(world, *a, *a->Owner);
        if (showArea) showArea(*a);
    }
}
