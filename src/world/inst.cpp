/*
 * Runs a facility slot: it keeps the list of units standing in it, answers questions about their
 * strength and hostility, and builds the slot up from the type table. The unit queries ask Mode
 * for the relation between two camps, where bit 1 means allied and the values 0 and 4 mean hostile
 * or neutral. Building takes two steps: StartBuild sets the target type and the countdown and
 * charges the area's owner, then repeated calls of CompleteBuild count down until the type row
 * replaces the slot's data.
 */
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/order_states.h"
#include "world/slg_world.h"
#include "world/weapon_kinds.h"

using platform::operator""_sj;

namespace {
bool HostileOrNeutral(int32_t relation) {
    return relation == 0 || relation == 4;
}
} // namespace

void TInst::SetArea(TArea* area) {
    Area = area;
    Data.AreaIndex = area ? area->Index : -1;
}

void TInst::AddButai(TButai* unit) {
    if (Butais.IndexOf(unit) >= 0) {
        platform::Log("Err:２重登録:"_sj + unit->Rec.Name.Str());
        return;
    }
    Butais.Add(unit);
}

void TInst::RemoveButai(TButai* unit) {
    if (Butais.IndexOf(unit) < 0) {
        platform::Log("Err:存在しない:"_sj + unit->Rec.Name.Str());
        return;
    }
    Butais.Remove(unit);
}

int32_t TInst::GarrisonStrength(int32_t campIndex) const {
    const TCamp* camp = Mode->CampAt(campIndex);
    int32_t sum = 0;
    for (const TButai* u : Butais.Items())
        if (camp && (Mode->GetRelation(u->Camp, camp) & 1))
            sum = platform::WrapAdd(sum, u->Power());
    return sum;
}

bool TInst::HasHostileButai(const TCamp* camp) const {
    for (const TButai* u : Butais.Items())
        if (u->Rec.Count > 0 && u->Camp && HostileOrNeutral(Mode->GetRelation(u->Camp, camp)))
            return true;
    return false;
}

bool TInst::HasHostileStayingButai(const TCamp* camp) const {
    for (const TButai* u : Butais.Items()) {
        const bool stays = u->Rec.Target == -1 || u->Rec.Target == Data.AreaIndex;
        if (stays && u->Rec.Count > 0 && u->Camp &&
            HostileOrNeutral(Mode->GetRelation(u->Camp, camp)))
            return true;
    }
    return false;
}

// With several matching camps the last one in the list wins. Carrier aircraft do not count as
// defenders, and null means that nobody holds the slot against `camp`.
TCamp* TInst::DefendingCamp(const TCamp* camp) const {
    TCamp* found = nullptr;
    for (const TButai* u : Butais.Items()) {
        const bool stays = u->Rec.Target == -1 || u->Rec.Target == Data.AreaIndex;
        if (stays && u->Camp && u->Arms && u->Arms->Kind != KindCarrierAircraft &&
            HostileOrNeutral(Mode->GetRelation(u->Camp, camp)))
            found = u->Camp;
    }
    return found;
}

int32_t TInst::ProducingCount() const {
    int32_t n = 0;
    for (const TButai* u : Butais.Items())
        if (u->Rec.State == order_state::kInProduction) ++n;
    return n;
}

// The attacking air units are looked up in the area's slot 0, not in this one; StrikeSlot tells
// which slot they aim at.
bool TInst::HasHostileAirStrike() const {
    if (!Area || !Area->Slots[0]) return false;
    for (const TButai* u : Area->Slots[0]->Butais.Items())
        if (u->Camp && Mode->GetRelation(u->Camp, Area->Owner) == 0 &&
            u->Rec.State == order_state::kAirborne && u->Rec.StrikeSlot == SlotNo)
            return true;
    return false;
}

bool TInst::IsVacant() const {
    return Data.Name == "空き地"_sj;
}

bool TInst::IsNone() const {
    return Data.Name == "-1";
}

// The row overwrites the whole record, so the slot's place in the world is saved and put back;
// without that it would take on the area and slot numbers of the type table.
void TInst::CopyTypeRow(const TInstRec& row, bool keepOwner) {
    const int32_t area = Data.AreaIndex;
    const int32_t slot = Data.SlotIndex;
    const TName32 owner = Data.OwnerName;
    Data = row;
    Data.AreaIndex = area;
    Data.SlotIndex = slot;
    if (keepOwner) Data.OwnerName = owner;
}

void TInst::StartBuild(int32_t type) {
    WorldTables& t = Mode->Tables();
    if (type < 0 || type >= t.InstTypeCount) {
        platform::Log("Err:StartBuild type " + std::to_string(type));
        return;
    }
    // Type 1 is carried out at once and free of charge: row 0 replaces the slot's data, the
    // owner's name included.
    if (type == 1) {
        CopyTypeRow(t.InstTypeRows[0], false);
        if (Area) Area->CopySlotNames();
        return;
    }
    if (Area) Area->CopySlotNames();
    const TInstRec& target = t.InstTypeRows[static_cast<std::size_t>(type)];
    Data.UpgradeTarget = type;
    Data.Countdown = target.BuildTurns;
    if (Area && Area->Owner) {
        TCampRec& owner = *Area->Owner->Row;
        owner.Money = platform::WrapSub(owner.Money, target.FundsCost);
        owner.Indus = platform::WrapSub(owner.Indus, target.IndusCost);
    }
}

bool TInst::CompleteBuild() {
    // A countdown of 0 means no work is going on; 1 falls to 0 here and completes the build, while
    // 3 needs three calls.
    if (Data.Countdown < 1) return false;
    --Data.Countdown;
    if (Data.Countdown != 0) return false;
    WorldTables& t = Mode->Tables();
    const int32_t type = Data.UpgradeTarget;
    if (type < 0 || type >= t.InstTypeCount) {
        platform::Log("Err:CompleteBuild type " + std::to_string(type));
        Data.UpgradeTarget = 0;
        return false;
    }
    CopyTypeRow(t.InstTypeRows[static_cast<std::size_t>(type)], true);
    Data.SiteName = Data.Name;
    // The copied row brings its own HP, target and countdown, so these are set after the copy.
    Data.HP = Data.MaxHP;
    Data.UpgradeTarget = 0;
    Data.Countdown = 0;
    if (Area) Area->CopySlotNames();
    for (int32_t c = 0; c < t.CampCount && Area; ++c) {
        if (!(t.CampRows[static_cast<std::size_t>(c)].Capital == Area->Row->Name.View())) continue;
        // The main slot of a capital gets its own values in place of the type's. This comes before
        // EnforceCapacity so that the new capacity is in place by then.
        if (Data.SlotIndex == 0) {
            Data.Capacity = 2;
            Data.Category = 1;
            Data.Flags = 1;
        }
        break;
    }
    if (Area) Area->EnforceCapacity();
    if (Area && Mode->SelectedArea == Area && Mode->SelectedInst == this && Mode->ShowSelection)
        Mode->ShowSelection(Area->Index, SlotNo, 0);
    if (Area && Area->Owner) ++Mode->BuildCounter[static_cast<std::size_t>(Area->Owner->Index)];
    return true;
}
