// The script's areas and installations: owners, capitals, hit points, builds and the tests and
// queries the script branches on.
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "platform/quicksort.h"
#include "world/csv_text.h"
#include "world/sort_orders.h"
#include "world/strategy_mode.h"
#include "world/value_bounds.h"
#include "world/world_operations.h"

using platform::operator""_sj;

// Indexed by faction minus 3: faction 4 uses row 1, the areas 20 to 23. The -1 entries are looked
// up like the others in CheckInvaded and drop out there because no area is found for them.
const std::array<std::array<int32_t, HomeAreasPerCamp>, 6> HomeAreas = {{
    {24, 25, 26, 27, 28, 29, 30, 58, -1},
    {20, 21, 22, 23, -1, -1, -1, -1, -1},
    {31, 32, 33, 34, 35, 36, 37, 38, 87},
    {42, 43, 44, 45, 46, 47, 48, -1, -1},
    {49, 50, 51, 52, 53, -1, -1, -1, -1},
    {88, -1, -1, -1, -1, -1, -1, -1, -1},
}};

void TSLGMode::ChangeArea(std::string_view area, std::string_view camp) {
    TSLGWorld& w = World();
    TArea* a = w.AreaAt(w.AreaIndexByName(area));
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!a || !f) {
        DebugLog("Err:Not Match Name @ ChangeArea");
        return;
    }
    AreaHandOver(f, a);
}

void TSLGMode::SetInstHP(std::string_view area, int32_t slot, int32_t hp) {
    TSLGWorld& w = World();
    TArea* a = w.AreaAt(w.AreaIndexByName(area));
    // The slot is checked before it is used as an index; a bad slot or an unknown area ends in the
    // same null.
    TInst* inst = a && slot >= 0 && slot < SlotCount ? a->Slots[slot] : nullptr;
    // Battles count with the hit points: the same bound as the tables' and a save's.
    if (!inst || inst->IsNone() || !value_bounds::kCombatValue.Admits(hp)) {
        DebugLog("Err @ SetInstHP");
        return;
    }
    inst->Data.HP = hp;
}

// Only the existence of the area is checked, not who owns it. Clearing the loss marks lets
// ReactToFactionEnd announce the loss of the new capital; with the old mark left, it would pass
// over the camp.
void TSLGMode::ResetCapital(std::string_view camp, std::string_view area) {
    TSLGWorld& w = World();
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!f || w.AreaIndexByName(area) < 0) {
        DebugLog("Err:Not Match Name @ ResetCapital");
        return;
    }
    f->Row->Capital.Set(area);
    GameProgress.CapitalLost(f->Index) = 0;
    GameProgress.CapitalLostTurn(f->Index) = 0;
}

// Chooses a new capital among the land areas the faction owns. The named area is kept out of the
// sorted list: with preference it goes to the front if the faction owns it, without preference it
// cannot be chosen. A faction without a candidate keeps its present capital entry.
void TSLGMode::ResetCapitalSuite(std::string_view camp, std::string_view area, bool preference) {
    TSLGWorld& w = World();
    const TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!f) return;
    std::vector<TArea*> list;
    TArea* preferred = nullptr;
    for (int32_t i = FirstLandArea; i < w.Tables().AreaCount; ++i) {
        TArea* a = w.AreaAt(i);
        if (!a || a->Owner != f) continue;
        if (!(a->Row->Name == area))
            list.push_back(a);
        else if (preference)
            preferred = a;
    }
    // Sorted before the preferred area is inserted, so that the order cannot move it from the
    // front.
    platform::ListQuickSort(list, CompareCapitalValue);
    if (preferred) list.insert(list.begin(), preferred);
    if (!list.empty()) ResetCapital(camp, list.front()->Row->Name.View());
}

namespace {

// The slot a build of the type goes into: the last one that can be upgraded to it, else the
// first empty or vacant one (an empty one becomes vacant land first); -1 when none.
int32_t BuildSlot(const WorldTables& t, TArea& a, const TInstRec& type) {
    // Searched from the last slot down, so if slots 1 and 3 can both be upgraded to the type, slot
    // 3 is used.
    for (int32_t s = SlotCount - 1; s >= 0; --s) {
        const TInst* inst = a.Slots[s];
        if (!inst) continue;
        for (const TName32& to : inst->Data.UpgradeTo)
            if (to == type.Name.View()) return s;
    }
    for (int32_t s = 0; s < SlotCount; ++s) {
        TInst* inst = a.Slots[s];
        if (!inst) continue;
        if (inst->IsNone()) {
            // Changes the slot already during the search, so a build that is not instant also
            // starts on vacant land.
            inst->CopyTypeRow(t.InstTypeRows[0], true);
            return s;
        }
        if (inst->IsVacant()) return s;
    }
    return -1;
}

// Asks the capital entry of every camp by name, whoever owns the area now.
bool IsSomeCapital(const TSLGWorld& w, const TArea& a) {
    for (int32_t c = 0; c < w.Tables().CampCount; ++c) {
        const TCamp* camp = w.CampAt(c);
        if (camp && camp->Row->Capital == a.Row->Name.View()) return true;
    }
    return false;
}

} // namespace

void TSLGMode::BuildInst(std::string_view area, std::string_view type, bool instant) {
    TSLGWorld& w = World();
    const WorldTables& t = w.Tables();
    TArea* a = w.AreaAt(w.AreaIndexByName(area));
    const int32_t ti = w.InstTypeIndexByName(type);
    if (!a || ti < 0) {
        DebugLog("Err:Not Match Name @ BuildInst");
        return;
    }
    const TInstRec& row = t.InstTypeRows[static_cast<std::size_t>(ti)];
    const int32_t s = BuildSlot(t, *a, row);
    if (s < 0) {
        DebugLog("Err:No InstSlot @ BuildInst");
        return;
    }
    TInst& inst = *a->Slots[s];
    // A normal build is only started here; names and values are replaced below for an instant one
    // alone.
    if (!instant) {
        inst.StartBuild(ti);
        return;
    }
    // A site keeps its own name unless it only carried its type's name.
    const TName32 site =
        inst.Data.SiteName == inst.Data.Name.View() ? row.Name : inst.Data.SiteName;
    // The site name was taken before this copy and is put back after it, so the type row cannot
    // replace a name of the site's own.
    inst.CopyTypeRow(row, true);
    inst.Data.SiteName = site;
    // Only slot 0 carries the capital's values; they are set after the copy, which would otherwise
    // replace them with those of the type.
    if (s == 0 && IsSomeCapital(w, *a)) {
        inst.Data.Capacity = 2;
        inst.Data.Category = 1;
        inst.Data.Flags = 1;
    }
    // Comes last, when the slot has its final names.
    a->CopySlotNames();
}

bool TSLGMode::CheckInstIsExists(std::string_view area, std::string_view type) {
    const TSLGWorld& w = World();
    const TArea* a = w.AreaAt(w.AreaIndexByName(area));
    if (!a || w.InstTypeIndexByName(type) < 0) {
        DebugLog("Err:Not Match Name @ CheckInstIsExists");
        return false;
    }
    // An installation with 0 hit points counts as absent, even though its slot still holds the
    // type.
    for (const TInst* inst : a->Slots)
        if (inst && !inst->IsNone() && inst->Data.HP != 0 && inst->Data.Name == type) return true;
    return false;
}

// True when campB owns at least one home area of campA. Only factions 3 to 8 have a row in
// HomeAreas, so the range test also guards the index below.
bool TSLGMode::CheckInvaded(std::string_view campA, std::string_view campB) const {
    const TSLGWorld& w = World();
    const int32_t a = w.CampIndexByName(campA);
    const int32_t b = w.CampIndexByName(campB);
    if (a < HomeAreaFirstCamp || a > HomeAreaLastCamp || b < 0) return false;
    for (int32_t index : HomeAreas[static_cast<std::size_t>(a - HomeAreaFirstCamp)]) {
        const TArea* area = w.AreaAt(index);
        if (area && area->Owner && area->Owner->Index == b) return true;
    }
    return false;
}

// For "@A031?Pwr" the digits "031" give area 31 and the key is "Pwr". Digits that cannot be read
// fall back to area 0, and an unknown key answers 0.
int32_t TSLGMode::QueryForScript(std::string_view query) const {
    // "@A" + three digits + "?" + key; anything shorter asks nothing.
    if (query.size() < 7 || query[1] != 'A') return 0;
    const TSLGWorld& w = World();
    const int32_t index = StrToIntDef(query.substr(2, 3), 0);
    if (index < 0 || index >= w.Tables().AreaCount) return 0;
    const TArea* area = w.AreaAt(index);
    if (!area) return 0;
    const std::string_view key = query.substr(6);
    if (key == "IsPrd") {
        // Combines the categories of the installations that still have hit points: categories 1
        // and 4 give 5.
        int32_t kinds = 0;
        for (const TInst* inst : area->Slots)
            if (inst && inst->Data.HP > 0) kinds |= inst->Data.Category;
        return kinds;
    }
    if (key == "Pwr") return area->Power;
    if (key == "IsEnemy") return area->Owner && area->HasHostileButai(area->Owner) ? 1 : 0;
    return 0;
}
