/*
 * Turns the world's units, area and installation into plain views for the battle rules and copies
 * the outcome back. Each unit view keeps its world unit in Source, which serves to find an
 * existing view, to carry out moves during the battle and to write results back. Build comes first
 * and is meant for one battle per object, since it does not clear earlier views; WriteBack follows
 * when the fighting is over.
 */
#include "strategy_ui/combat/combat_units.h"

#include "engine/records.h"
#include "world/order_states.h"
#include "world/slg_objects.h"
#include "world/slg_world.h"

namespace {

CombatArms ArmsView(const TArmsRec& r) {
    CombatArms a;
    a.Domain = r.Domain;
    a.Kind = r.Kind;
    a.Indirect = r.Indirect;
    for (int i = 0; i < 5; ++i)
        a.Atk[i] = r.Atk[i];
    a.Defence = r.Defence;
    a.Evasion = r.Evasion;
    a.Speed = r.Speed;
    a.Breakdown = r.Breakdown;
    a.Name = r.Name.Str();
    a.ShortName = r.ShortName.Str();
    return a;
}

// An index of -1, used for a unit or area without a camp, gives null, and Allied then answers
// false.
TCamp* CampAt(TSLGWorld& world, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(world.Camps.size())) return nullptr;
    return world.Camps[static_cast<std::size_t>(index)];
}

} // namespace

CombatUnit* TCombatViews::View(TButai* unit) {
    if (!unit || !unit->Arms) return nullptr;
    // One view per unit: a unit met twice, say in the front and as a rider, shares its losses
    // instead of having two views overwrite each other in WriteBack.
    for (CombatUnit& u : units_)
        if (u.Source == unit) return &u;
    // Adding at the end of a deque leaves existing elements where they are. Arms, Rider and the
    // fronts all point into these deques, so a container that moves its elements would break them.
    arms_.push_back(ArmsView(*unit->Arms));
    CombatUnit v;
    v.Source = unit;
    v.Arms = &arms_.back();
    v.Count = unit->Rec.Count;
    v.FullCount = unit->Rec.FullCount;
    v.Bonus = unit->Rec.Bonus;
    v.Morale = unit->Rec.Morale;
    v.Camp = unit->Camp ? unit->Camp->Index : -1;
    v.CampName = unit->Camp && unit->Camp->Row ? unit->Camp->Row->Name.Str() : std::string();
    v.State = unit->Rec.State;
    v.Fatigue = unit->Fatigue;
    v.EnforcedArea = unit->Rec.EnforcedArea;
    v.StrikeSlot = unit->Rec.StrikeSlot;
    v.CombatPending = unit->CombatPending;
    v.Wrecked = unit->Wrecked;
    units_.push_back(v);
    CombatUnit* view = &units_.back();
    // Set through the stored view after it was added, because the recursion may add the rider's
    // view behind it. Only the first carried unit is followed.
    view->Rider = View(unit->Carried[0]);
    return view;
}

void TCombatViews::Build(TSLGWorld& world, TButai* const (&front)[2][6], TArea* area, TInst* inst,
                         CombatBattle& info) {
    // Kept for the Allied callback, which runs later, during the battle.
    world_ = &world;
    areaSource_ = area;
    instSource_ = inst;
    if (area) {
        area_.Index = area->Index;
        area_.Defence = area->Defence;
        area_.Land = area->IsLand();
        area_.Owner = area->Owner ? area->Owner->Index : -1;
        info.TargetArea = &area_;
    }
    if (inst) {
        inst_.Name = inst->Data.Name.Str();
        inst_.HP = inst->Data.HP;
        inst_.MaxHP = inst->Data.MaxHP;
        inst_.SlotIndex = inst->Data.SlotIndex;
        inst_.Captured = inst->Data.Captured;
        inst_.HostileAirStrike = inst->HasHostileAirStrike();
        info.TargetInst = &inst_;
    }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 6; ++i)
            info.Front[side][i] = View(front[side][i]);

    // Both callbacks capture this object, so it must stay at its address while the battle uses
    // World.
    World.Allied = [this](int32_t a, int32_t b) {
        TCamp* ca = CampAt(*world_, a);
        TCamp* cb = CampAt(*world_, b);
        return ca && cb && (world_->GetRelation(ca, cb) & 1) != 0;
    };
    World.LandAirborne = [this](CombatUnit& carrier, CombatUnit& rider) {
        auto* c = static_cast<TButai*>(carrier.Source);
        auto* r = static_cast<TButai*>(rider.Source);
        // The rider must still be the carrier's first; otherwise nothing is moved and its state
        // stays unchanged.
        if (!c || !r || c->Carried[0] != r) return;
        c->Unload(0, 6);
        if (areaSource_ && areaSource_->Slots[0]) r->SetInst(areaSource_->Slots[0]);
        r->ClearOrders();
        // Updates the view only, so that the rules see the new state at once; WriteBack does not
        // copy State.
        rider.State = order_state::kAirborne;
    };
    World.PlayerCamp = world.PlayerCamp ? world.PlayerCamp->Index : -1;
    World.Hard = GameProgress.Difficulty() == 1;
}

// Runs over riders as well, since they have views of their own. What a battle leaves alone, such
// as full count, bonus and camp, is not copied, and the area has no results to return.
void TCombatViews::WriteBack() {
    for (const CombatUnit& v : units_) {
        auto* u = static_cast<TButai*>(v.Source);
        u->Rec.Count = v.Count;
        u->Rec.Morale = v.Morale;
        u->Rec.StrikeSlot = v.StrikeSlot;
        u->Fatigue = v.Fatigue;
        u->BreakdownLoss = v.BreakdownLoss;
        u->CombatPending = v.CombatPending;
        u->Side = v.Side;
        u->FrontSlot = v.FrontSlot;
        u->PanelIndex = v.PanelIndex;
        u->ActionKey = v.ActionKey;
        u->IndirectPass = v.IndirectPass;
        u->ShotsLeft = v.ShotsLeft;
        u->Wrecked = v.Wrecked;
    }
    if (instSource_) {
        instSource_->Data.HP = inst_.HP;
        instSource_->Data.Captured = inst_.Captured;
    }
}
