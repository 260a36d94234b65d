// The strategy world's small services: name look-ups, the script's counts, and creating,
// restoring and deleting units.
#include "engine/records.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/order_states.h"
#include "world/slg_world.h"

#include <algorithm>

using platform::operator""_sj;

int32_t TSLGWorld::AreaIndexByName(std::string_view name) const {
    return Tables().AreaIndexByName(name);
}
int32_t TSLGWorld::CampIndexByName(std::string_view name) const {
    return Tables().CampIndexByName(name);
}
int32_t TSLGWorld::InstTypeIndexByName(std::string_view name) const {
    return Tables().InstTypeIndexByName(name);
}
int32_t TSLGWorld::ArmsIndexByName(std::string_view name) const {
    return Tables().ArmsIndexByName(name);
}

// The name "-1" marks an empty slot, so asking for that type counts nothing.
int32_t TSLGWorld::CountInstOfCamp(std::string_view camp, std::string_view instType) const {
    int32_t n = 0;
    for (const TArea* a : Areas) {
        if (!a || !a->Owner || !(a->Owner->Row->Name == camp)) continue;
        for (const TInst* inst : a->Slots)
            if (inst && !(inst->Data.Name == "-1") && inst->Data.Name == instType) ++n;
    }
    return n;
}

// Counts links, not areas: one area of owner with two neighbours held by camp adds 2.
int32_t TSLGWorld::CountBorderLinks(std::string_view camp, std::string_view owner) const {
    int32_t n = 0;
    for (const TArea* a : Areas) {
        if (!a || !a->Owner || !(a->Owner->Row->Name == owner)) continue;
        for (const TName32& conn : a->Row->ConnName) {
            if (conn == "-1") continue;
            const TArea* b = AreaAt(AreaIndexByName(conn.View()));
            if (b && b->Owner && b->Owner->Row->Name == camp) ++n;
        }
    }
    return n;
}

// Builds a full-strength unit at the installation for the area's owner. A missing installation,
// one without an area, or a type out of range is logged and gives null, so callers must check the
// result.
TButai* TSLGWorld::NewButai(TInst* inst, int32_t arms) {
    if (!inst || !inst->Area || arms < 0 || arms >= Tables().ArmsCount) {
        platform::Log("Err:NewButai " + std::to_string(arms));
        return nullptr;
    }
    TButaiRec rec{};
    rec.ArmsIndex = arms;
    rec.OwnArms = arms;
    TArea* area = inst->Area;
    if (area->Owner) rec.CampName = area->Owner->Row->Name;
    rec.AreaName = area->Row->Name;
    rec.SlotIndex = inst->Data.SlotIndex;
    rec.Count = rec.FullCount = Tables().ArmsRows[static_cast<std::size_t>(arms)].FullCount;
    rec.Morale = 100;
    // The record starts zeroed and 0 is a valid index, so fields that should mean none need -1 set
    // here.
    rec.Target = rec.EnforcedArea = rec.AIGoal = rec.CarrierSerial = -1;
    std::fill(std::begin(rec.Route), std::end(rec.Route), -1);
    rec.Serial = GameState.ButaiSerial;
    // Adding as unsigned lets the serial wrap round, where signed overflow would be undefined.
    GameState.ButaiSerial = static_cast<int32_t>(static_cast<uint32_t>(GameState.ButaiSerial) + 1);
    TButai* unit = NewButaiFromRecord(rec);
    unit->SetArea(area);
    unit->SetInst(inst);
    unit->SetCamp(area->Owner);
    unit->Carrier = nullptr;
    return unit;
}

namespace {

// Index fields of a stored record that name nothing usable become "none", so no later rule
// indexes with them.
void SanitiseRecord(TButaiRec& r, int32_t areaCount, int32_t armsCount) {
    // With 50 areas, 49 is kept and 50 becomes -1; a stored -1 stays.
    const auto area = [areaCount](int32_t& v) {
        if (v < -1 || v >= areaCount) v = -1;
    };
    const auto slot = [](int32_t& v) {
        if (v < -1 || v >= SlotCount) v = -1;
    };
    area(r.Target);
    slot(r.TargetSlot);
    area(r.AIGoal);
    area(r.EnforcedArea);
    slot(r.StrikeSlot);
    // Falls back to ArmsIndex, which RestoreButai has range-checked before this call.
    if (r.OwnArms < 0 || r.OwnArms >= armsCount) r.OwnArms = r.ArmsIndex;
    if (r.RefitTarget < 0 || r.RefitTarget >= armsCount) r.RefitTarget = 0;
    // The first bad step ends the route and clears what follows: 4, 7, -1, 9 becomes 4, 7, -1, -1.
    bool ended = false;
    for (int32_t& step : r.Route) {
        if (step < 0 || step >= areaCount) ended = true;
        if (ended) step = -1;
    }
}

} // namespace

// Works on a cleaned copy of the record. Cargo finds its carrier by serial among the units already
// in ButaiList, so a carrier must be restored before what it carries.
TButai* TSLGWorld::RestoreButai(const TButaiRec& stored) {
    const WorldTables& t = Tables();
    if (stored.ArmsIndex < 0 || stored.ArmsIndex >= t.ArmsCount) {
        platform::Log("Err:RestoreButai arms " + std::to_string(stored.ArmsIndex));
        return nullptr;
    }
    TButaiRec rec = stored;
    SanitiseRecord(rec, t.AreaCount, t.ArmsCount);
    GameState.ButaiSerial = static_cast<int32_t>(static_cast<uint32_t>(GameState.ButaiSerial) + 1);

    TButai* carrier = nullptr;
    if (rec.CarrierSerial != -1) {
        for (TButai* u : ButaiList.Items())
            if (u->Rec.Serial == rec.CarrierSerial) {
                carrier = u;
                break;
            }
        if (!carrier) {
            // Nothing to ride on: the unit stands on its own where its record says.
            platform::Log("Err:RestoreButai carrier " + std::to_string(rec.CarrierSerial));
            rec.CarrierSerial = -1;
            // The state has to change along with the link, since Recount leaves units in kCarried
            // out of the area's totals.
            if (rec.State == order_state::kCarried) rec.State = order_state::kStandby;
            if (rec.State == order_state::kOrderedCarried) rec.State = order_state::kOrdered;
        }
    }
    TButai* unit = NewButaiFromRecord(rec);
    // A carried unit takes area and faction from its carrier's record, and slot 0, whatever its
    // own record says.
    const TButaiRec& where = carrier ? carrier->Rec : rec;
    TArea* area = AreaAt(AreaIndexByName(where.AreaName.View()));
    // An unknown area name does not discard the unit; it is kept without an area and marked
    // A_EXIT.
    if (!area) {
        unit->Rec.AreaName.Set("A_EXIT");
        unit->Area = nullptr;
    } else {
        unit->SetArea(area);
        int32_t s = carrier ? 0 : rec.SlotIndex;
        // A slot out of range or without an installation falls back to slot 0.
        if (s < 0 || s >= SlotCount || !area->Slots[s]) s = 0;
        if (area->Slots[s]) unit->SetInst(area->Slots[s]);
    }
    TCamp* camp = CampAt(CampIndexByName(where.CampName.View()));
    unit->SetCamp(camp ? camp : UnaffiliatedCamp);
    unit->Carrier = carrier;
    return unit;
}

void TSLGWorld::RemoveAllButai() {
    for (TArea* area : Areas) {
        if (!area) continue;
        for (TInst* inst : area->Slots)
            if (inst && !inst->IsNone()) inst->Butais.Clear();
    }
    // Relies on each DeleteButai call to shorten ButaiList; otherwise the loop would not end.
    while (ButaiList.Count() > 0)
        DeleteButai(ButaiList.Get(ButaiList.Count() - 1));
    CollectFreedButai();
}

// Unlinks the unit from cargo, carrier and installation before FreeButai takes it, so that none of
// them keeps a pointer to it. Null, a freed unit or one not in ButaiList is ignored, so a second
// call does nothing.
void TSLGWorld::DeleteButai(TButai* unit) {
    if (!unit || unit->Freed || ButaiList.IndexOf(unit) < 0) return;
    // Cargo is not deleted with its carrier; it only loses the link.
    for (TButai*& cargo : unit->Carried) {
        if (cargo) cargo->Carrier = nullptr;
        cargo = nullptr;
    }
    if (TButai* carrier = unit->Carrier) {
        for (TButai*& slot : carrier->Carried)
            if (slot == unit) slot = nullptr;
        unit->Carrier = nullptr;
    }
    // InstIndex is a position in InstList, with -1 for none, and is range-checked before use.
    const int32_t i = unit->Rec.InstIndex;
    TInst* numbered = i >= 0 && i < InstList.Count() ? InstList.Get(i) : nullptr;
    if (i != -1) {
        if (numbered && numbered->Butais.IndexOf(unit) >= 0)
            numbered->Butais.Remove(unit);
        else
            platform::Log("Error Not Match Inst.Butai<->Butai.Inst");
    }
    // Whatever the number says, the installation it stands at must not keep it.
    if (unit->Inst && unit->Inst->Butais.IndexOf(unit) >= 0) unit->Inst->Butais.Remove(unit);
    unit->Inst = nullptr;
    FreeButai(unit);
}

void TSLGWorld::CollectFreedButai() {
    freed_.clear();
}

// Reads each unit in the list, so it must run while those units still exist in memory.
void TSLGWorld::DropFreed(std::vector<TButai*>& units) {
    std::erase_if(units, [](const TButai* u) { return !u || u->IsFreed(); });
}
