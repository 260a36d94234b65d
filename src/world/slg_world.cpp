/*
 * Builds the world's objects from the table rows, joins them by plain pointers and takes them down
 * again. A new game runs LoadTables, BuildWorld and then PlaceButai, since units find their areas
 * and factions by name; after a restore LinkWorld renews the links instead of BuildWorld. The
 * private unique_ptr vectors own the objects, while Areas, Camps, the lists and the slots only
 * point at them.
 */
#include "world/slg_world.h"

#include "platform/cp932.h"
#include "platform/log.h"
#include "world/domain_tables.h"
#include "world/weapon_kinds.h"

#include <algorithm>

using platform::operator""_sj;

// "Port:North" gives "Port"; without a colon find returns npos and the whole text comes back. The
// result points into the caller's text and must not outlive it.
std::string_view SlotSpecName(std::string_view spec) {
    return spec.substr(0, spec.find(':'));
}

TSLGWorld::TSLGWorld() : tables_(std::make_unique<WorldTables>()) {
    tables_->Clear();
}

TSLGWorld::~TSLGWorld() = default;

// An index out of range, such as -1, gives null, so the result of a name lookup can be passed
// straight in.
TArea* TSLGWorld::AreaAt(int32_t index) const {
    return index >= 0 && index < MaxAreas ? Areas[static_cast<std::size_t>(index)] : nullptr;
}

TCamp* TSLGWorld::CampAt(int32_t index) const {
    return index >= 0 && index < MaxCamps ? Camps[static_cast<std::size_t>(index)] : nullptr;
}

std::optional<TableLoadError> TSLGWorld::LoadTables(const TableSources& sources,
                                                    int32_t& butaiSerial) {
    // Returning before ClearObjects leaves the old objects standing when the load fails.
    if (auto error = LoadWorldTables(sources, *tables_, butaiSerial)) return error;
    // The old objects pointed into the replaced rows.
    ClearObjects();
    BuildCounter.fill(0);
    // The units exist from here on but stand nowhere until PlaceButai.
    for (const TButaiRec& rec : tables_->InitialUnits)
        NewButaiFromRecord(rec);
    return std::nullopt;
}

TButai* TSLGWorld::NewButaiFromRecord(const TButaiRec& rec) {
    auto unit = std::make_unique<TButai>();
    unit->Mode = this;
    unit->Rec = rec;
    // An index outside the weapon table leaves Arms null, which is why PlaceButai tests it.
    if (rec.ArmsIndex >= 0 && rec.ArmsIndex < tables_->ArmsCount)
        unit->Arms = &tables_->ArmsRows[static_cast<std::size_t>(rec.ArmsIndex)];
    unit->ListIndex = ButaiList.Add(unit.get());
    // Moving the unique_ptr does not move the unit, so the pointer already in ButaiList stays
    // valid.
    butais_.push_back(std::move(unit));
    return butais_.back().get();
}

void TSLGWorld::FreeButai(TButai* unit) {
    ButaiList.Remove(unit);
    // The listener runs while the unit is still readable but already off the list.
    if (ButaiFreed) ButaiFreed(unit);
    // A unit that rode on it without holding a slot must not keep pointing at it.
    for (TButai* u : ButaiList.Items())
        if (u->Carrier == unit) u->Carrier = nullptr;
    auto it = std::find_if(butais_.begin(), butais_.end(),
                           [unit](const auto& p) { return p.get() == unit; });
    // A unit that is no longer owned here, as on a second call, is not put into freed_ again.
    if (it == butais_.end()) return;
    // Kept until CollectFreedButai, so walks over copied lists can still test it.
    unit->Freed = true;
    freed_.push_back(std::move(*it));
    butais_.erase(it);
}

void TSLGWorld::BuildWorld() {
    WorldTables& t = *tables_;
    // Factions come first because each area looks up its owner among them.
    for (int32_t c = 0; c < t.CampCount; ++c) {
        auto camp = std::make_unique<TCamp>();
        camp->Index = c;
        camp->Row = &t.CampRows[static_cast<std::size_t>(c)];
        camp->Mode = this;
        Camps[static_cast<std::size_t>(c)] = camp.get();
        if (camp->Row->Name == "独立勢力"_sj) IndependentCamp = camp.get();
        if (camp->Row->Name == "無所属"_sj) UnaffiliatedCamp = camp.get();
        camps_.push_back(std::move(camp));
    }
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        auto area = std::make_unique<TArea>();
        area->Index = a;
        area->Row = &t.AreaRows[static_cast<std::size_t>(a)];
        area->Row->Reserved1372 = -1;
        area->Mode = this;
        Areas[static_cast<std::size_t>(a)] = area.get();
        area->SetOwnerCamp(CampAt(t.CampIndexByName(area->Row->OwnerName.View())));
        for (int k = 0; k < SlotCount; ++k) {
            const std::string spec = area->Row->SlotSpec[k].Str();
            const std::string_view name = SlotSpecName(spec);
            // "Port:North" gives the site "North"; a spec without a colon uses its name as the
            // site too.
            const std::string site =
                name.size() < spec.size() ? spec.substr(name.size() + 1) : std::string(name);
            // The row keeps only the type name from here on. The name views the local copy of the
            // spec, so overwriting the row does not disturb it.
            area->Row->SlotSpec[k].Set(name);
            const int32_t type = t.InstTypeIndexByName(name);
            // An unknown name leaves the slot null. An empty slot that SharePorts can fill is
            // different: it holds an installation that answers IsNone.
            if (type < 0) continue;
            auto inst = std::make_unique<TInst>();
            inst->ListIndex = InstList.Add(inst.get());
            area->Slots[k] = inst.get();
            inst->Mode = this;
            inst->SetArea(area.get());
            inst->AreaNo = a;
            inst->SlotNo = k;
            // The type row is copied, so later changes touch this installation alone. The fields
            // below must follow the copy, which would overwrite them.
            inst->Data = t.InstTypeRows[static_cast<std::size_t>(type)];
            inst->Data.SiteName.Set(site);
            inst->Data.OwnerName = area->Row->OwnerName;
            inst->Data.Countdown = 0;
            // LinkWorld finds the installation again by this pair of indexes.
            inst->Data.AreaIndex = a;
            inst->Data.SlotIndex = k;
            insts_.push_back(std::move(inst));
        }
        areas_.push_back(std::move(area));
    }
    // Needs every area built, as a coast may come before its sea in the table.
    SharePorts();
    // Factions 0 to 2, the ones GetRelation flags with 4, get no capital.
    for (int32_t c = 3; c < t.CampCount; ++c) {
        const TCampRec& row = t.CampRows[static_cast<std::size_t>(c)];
        if (row.Capital == "-1") continue;
        TArea* capital = AreaAt(t.AreaIndexByName(row.Capital.View()));
        if (!capital || !capital->Slots[0]) continue;
        TInstRec& d = capital->Slots[0]->Data;
        // Income is added to the type's own, so 15 becomes 25, while the fields below are
        // replaced. LinkWorld does not repeat this, so a restore cannot add it twice.
        d.IndusIncome += 10;
        d.Capacity = 2;
        d.Category = 1;
        d.Flags = 1;
    }
}

void TSLGWorld::SharePorts() {
    const WorldTables& t = *tables_;
    // A coastal area's port shows in a free slot of its sea area.
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        TArea* land = Areas[static_cast<std::size_t>(a)];
        if (!land || land->Row->SeaLink == 0 || land->Row->Name == "アメリカ"_sj) continue;
        TArea* sea = land->LastNeighbour();
        if (!sea || !sea->IsSea()) continue;
        // The first slot after the main one whose Flags are exactly 3 counts as the port.
        TInst* port = nullptr;
        for (int k = 1; k < SlotCount && !port; ++k)
            if (land->Slots[k] && land->Slots[k]->Data.Flags == 3) port = land->Slots[k];
        int free = -1;
        for (int k = 1; k < SlotCount && free < 0; ++k)
            if (sea->Slots[k] && sea->Slots[k]->IsNone()) free = k;
        // Without a shared port or a free sea slot the pair is skipped.
        if (!port || free < 0) continue;
        // Both areas now point at one installation, whose own area indexes still name the coast;
        // SharedSlot marks the borrowed entry. A filled slot no longer answers IsNone, so with
        // slots 4 and 5 free, a second coast on the same sea gets 5.
        sea->Slots[free] = port;
        sea->SharedSlot[free] = 1;
    }
}

void TSLGWorld::LinkWorld() {
    WorldTables& t = *tables_;
    IndependentCamp = UnaffiliatedCamp = nullptr;
    for (int32_t c = 0; c < t.CampCount; ++c) {
        TCamp* camp = Camps[static_cast<std::size_t>(c)];
        if (!camp) continue;
        camp->Index = c;
        camp->Row = &t.CampRows[static_cast<std::size_t>(c)];
        camp->Mode = this;
        if (camp->Row->Name == "独立勢力"_sj) IndependentCamp = camp;
        if (camp->Row->Name == "無所属"_sj) UnaffiliatedCamp = camp;
    }
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        TArea* area = Areas[static_cast<std::size_t>(a)];
        if (!area) continue;
        area->Row = &t.AreaRows[static_cast<std::size_t>(a)];
        area->Index = a;
        area->SetOwnerCamp(CampAt(t.CampIndexByName(area->Row->OwnerName.View())));
        for (int k = 0; k < SlotCount; ++k) {
            // This drops old shared ports and brings back the sea's own empty installations, so
            // SharePorts finds its free slots again.
            area->Slots[k] = InstList.FindAt(a, k);
            area->SharedSlot[k] = 0;
        }
    }
    SharePorts();
}

void TSLGWorld::PlaceButai(bool embark) {
    const WorldTables& t = *tables_;
    // A copy is walked, so a call that changes ButaiList cannot upset the loop.
    const std::vector<TButai*> units = ButaiList.Items();
    for (TButai* u : units) {
        // A unit at A_EXIT gets no area here, and without one a slot index below resolves to no
        // installation.
        if (!(u->Rec.AreaName == "A_EXIT")) {
            TArea* area = AreaAt(t.AreaIndexByName(u->Rec.AreaName.View()));
            u->SetArea(area);
            if (area && area->IsSea() && u->Arms && u->Arms->Domain != DomainSea &&
                u->Arms->Kind != KindCarrierAircraft)
                u->EmbarkOnTransport(embark);
        }
        if (u->Rec.SlotIndex != -1) {
            const int32_t s = u->Rec.SlotIndex;
            u->SetInst(u->Area && s >= 0 && s < SlotCount ? u->Area->Slots[s] : nullptr);
        }
        if (u->Rec.CampName == "無所属"_sj)
            u->SetCamp(CampAt(1));
        else
            u->SetCamp(CampAt(t.CampIndexByName(u->Rec.CampName.View())));
    }
    // With CarrierSerial 7, a unit goes into the first free Carried slot of the unit whose Serial
    // is 7. If all four are taken it still gets its Carrier pointer, the case FreeButai clears
    // separately.
    for (TButai* u : units) {
        if (u->Rec.CarrierSerial == -1) continue;
        TButai* carrier = nullptr;
        for (TButai* c : units)
            if (c->Rec.Serial == u->Rec.CarrierSerial) {
                carrier = c;
                break;
            }
        if (!carrier) continue;
        u->Carrier = carrier;
        for (auto& slot : carrier->Carried)
            if (!slot) {
                slot = u;
                break;
            }
        const auto armsName = [](const TButai* b) { return b->Arms ? b->Arms->Name.Str() : ""; };
        platform::Log(armsName(carrier) + "(" + std::to_string(carrier->Rec.Serial) + ")<" +
                      armsName(u) + "(" + std::to_string(u->Rec.Serial) + ")");
    }
    // Distances cached before the units were placed are dropped.
    for (TArea* a : Areas)
        if (a) a->RouteCached = a->PathCached = 0;
}

void TSLGWorld::ClearObjects() {
    // ButaiFreed is not called for units cleared this way.
    ButaiList.Clear();
    butais_.clear();
    freed_.clear();
    InstList.Clear();
    insts_.clear();
    areas_.clear();
    camps_.clear();
    Areas.fill(nullptr);
    Camps.fill(nullptr);
    IndependentCamp = UnaffiliatedCamp = nullptr;
    SelectedArea = nullptr;
    SelectedInst = nullptr;
}

void TSLGWorld::FreeWorld() {
    // The objects go first because they point into the rows emptied below. Only strings are
    // cleared there; counts and numeric columns stay.
    ClearObjects();
    for (TCampRec& c : tables_->CampRows) {
        c.Name.Clear();
        c.Capital.Clear();
        for (auto& p : c.Products)
            p.Clear();
    }
    for (TAreaRec& a : tables_->AreaRows) {
        a.Name.Clear();
        a.OwnerName.Clear();
        for (auto& s : a.SlotSpec)
            s.Clear();
        for (auto& n : a.ConnName)
            n.Clear();
    }
    for (TInstRec& r : tables_->InstTypeRows) {
        r.Name.Clear();
        r.SiteName.Clear();
        r.UpgradeFrom.Clear();
        r.Remark.Clear();
        for (auto& u : r.UpgradeTo)
            u.Clear();
        r.Caption.Clear();
        r.OwnerName.Clear();
    }
    for (TArmsRec& w : tables_->ArmsRows) {
        w.Name.Clear();
        w.ShortName.Clear();
        w.OwnerCamp.Clear();
        w.Icon.Clear();
        w.Parent.Clear();
        for (auto& r : w.RefitName)
            r.Clear();
    }
}
