/*
 * Answers questions about one map area from the installations in its slots and the units standing
 * at them: owner, room, strength per faction and links to other areas. Recount rebuilds the
 * capacity, unit and defence totals, and the room checks and EnforceCapacity call it first so that
 * they work on fresh numbers. The strength sums read slot 0 only, while the searches for hostile
 * units go through every used slot. Relations are numbers: 0 is hostile, bit 1 friendly, bit 2
 * non-aggression. Links are stored as area names and resolved through the world tables.
 */
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/slg_world.h"

using platform::operator""_sj;

namespace {
// Static, so that MainUnits can return a reference that stays valid when slot 0 is missing.
const std::vector<TButai*>& NoUnits() {
    static const std::vector<TButai*> none;
    return none;
}
} // namespace

// Keeps the row and the progress table in step with the owner pointer. A null camp clears only the
// pointer and leaves the stored owner as it was.
void TArea::SetOwnerCamp(TCamp* camp) {
    Owner = camp;
    if (!camp) return;
    Row->OwnerName = camp->Row->Name;
    Row->OwnerId = camp->Row->Id;
    if (Index >= 0 && Index < MaxAreas) GameProgress.AreaOwner(Index) = camp->Row->Id;
}

void TArea::CopySlotNames() {
    for (int k = 0; k < SlotCount; ++k)
        if (Slots[k]) Row->SlotSpec[k] = Slots[k]->Data.Name;
}

const std::vector<TButai*>& TArea::MainUnits() const {
    return Slots[0] ? Slots[0]->Butais.Items() : NoUnits();
}

// SeaLink is a one-based position, so 3 reads ConnName[2]. Values outside 1 to MaxConnections give
// null, which callers must handle.
TArea* TArea::LastNeighbour() const {
    const int32_t n = Row->SeaLink;
    if (n < 1 || n > MaxConnections) return nullptr;
    return Mode->AreaAt(Mode->Tables().AreaIndexByName(Row->ConnName[n - 1].View()));
}

// Land places are a fixed 9999; port and airfield places are added up from the installations with
// flags 2 and 4.
void TArea::Recount() {
    Capacity[0] = 9999;
    Capacity[1] = Capacity[2] = 0;
    ButaiCount[0] = ButaiCount[1] = ButaiCount[2] = 0;
    Defence = 0;
    const bool minorOwner = Owner && Owner->Index < 3;
    for (const TInst* inst : Slots) {
        if (!SlotUsed(inst)) continue;
        const TInstRec& d = inst->Data;
        // The strongest standing installation counts, not the sum: values 20 and 35 with a row
        // bonus of 5 end as 40.
        if (d.Defence > Defence && d.HP != 0) Defence = d.Defence;
        // A port at zero hit points still gives places when the owner's index is below 3; an
        // airfield has no such exception.
        if ((d.Flags & 2) && (d.HP != 0 || minorOwner))
            Capacity[1] = platform::WrapAdd(Capacity[1], d.Capacity);
        if ((d.Flags & 4) && d.HP != 0) Capacity[2] = platform::WrapAdd(Capacity[2], d.Capacity);
        for (const TButai* u : inst->Butais.Items()) {
            const int32_t g = DomainGroup(u->Domain());
            // Carried units take no place of their own, and neither do units with a zero count.
            if (u->Rec.Count != 0 && u->Rec.State != order_state::kCarried && g >= 0)
                ++ButaiCount[g];
        }
    }
    Defence = platform::WrapAdd(Defence, Row->DefenceBonus);
}

// Brings the units at slot 0 down to the limits, boats in a first pass, aircraft and ships in a
// second. Both passes start at the end of the list, so units near its front lose their place
// first. Excess boats and aircraft are deleted; excess ships are moved out to sea.
void TArea::EnforceCapacity() {
    Recount();
    if (!Slots[0]) return;
    TInst* main = Slots[0];
    // Compares the pointer only and does not read the unit, because a unit in the copy may have
    // been deleted or moved by an earlier turn of the loop.
    const auto stillHere = [main](const TButai* u) { return main->Butais.IndexOf(u) >= 0; };
    const std::vector<TButai*> units = main->Butais.Items();
    // Shared by both passes, so boats use up port places before ships do: with 3 places and 2
    // boats, one ship stays.
    int32_t seaCount = 0;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        TButai* u = *it;
        if (!stillHere(u) || u->Domain() != DomainBoat) continue;
        if (seaCount < Capacity[1]) {
            ++seaCount;
            continue;
        }
        platform::Log("港定員オーバーで削除＠"_sj + Row->Name.Str());
        u->Delete();
    }
    int32_t airCount = 0;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        TButai* u = *it;
        if (!stillHere(u)) continue;
        if (u->Domain() == DomainAir && !u->Carrier) {
            // An aircraft whose faction is not friendly to the area's owner is deleted even when
            // the airfield has room.
            if (airCount < Capacity[2] && Mode->GetRelation(u->Camp, Owner) & 1) {
                ++airCount;
            } else {
                platform::Log("空港定員オーバーで削除＠"_sj + Row->Name.Str());
                u->Delete();
            }
        } else if (u->Domain() == DomainSea) {
            if (seaCount < Capacity[1]) {
                ++seaCount;
                continue;
            }
            platform::Log("港定員オーバーで海に出す＠"_sj + Row->Name.Str());
            TArea* sea = LastNeighbour();
            if (!sea || !sea->Slots[0]) continue;
            u->SetInst(sea->Slots[0]);
            u->Rec.Target = sea->Index;
            u->Rec.TargetSlot = 0;
            // What the ship carries goes to sea with it.
            for (TButai* cargo : u->Carried)
                if (cargo) cargo->SetInst(sea->Slots[0]);
        }
    }
}

int32_t TArea::SlotLimit(int32_t group) const {
    return Capacity[group];
}

// Bits 1 and 8 ask about land places, 2 and 16 about port places, 4 about airfield places. Answers
// are not combined: the highest of these bits decides, so mask 6 with a port but no airfield gives
// false.
bool TArea::HasCapacity(int32_t mask) {
    Recount();
    bool answer = false;
    if (mask & 1) answer = Capacity[0] > 0;
    if (mask & 2) answer = Capacity[1] > 0;
    if (mask & 4) answer = Capacity[2] > 0;
    if (mask & 8) answer = Capacity[0] > 0;
    if (mask & 16) answer = Capacity[1] > 0;
    return answer;
}

// Reads the mask as HasCapacity does, but needs a free place: 2 units against a limit of 2 gives
// false.
bool TArea::HasRoomForMask(int32_t mask) {
    Recount();
    const auto room = [this](int g) { return ButaiCount[g] < SlotLimit(g); };
    bool answer = false;
    if (mask & 1) answer = room(0);
    if (mask & 2) answer = room(1);
    if (mask & 4) answer = room(2);
    if (mask & 8) answer = room(0);
    if (mask & 16) answer = room(1);
    return answer;
}

// Ships, boats and aircraft need a used slot besides slot 0 as well as a free place.
bool TArea::HasRoomFor(const TButai* unit) {
    Recount();
    bool sideSlotUsed = false;
    for (int k = 1; k < SlotCount; ++k)
        sideSlotUsed = sideSlotUsed || SlotUsed(Slots[k]);
    switch (unit->Domain()) {
    case DomainLand:
    case DomainMissile:
        return true;
    case DomainSea:
    case DomainBoat:
        return sideSlotUsed && ButaiCount[1] < Capacity[1];
    case DomainAir:
        return sideSlotUsed && ButaiCount[2] < Capacity[2];
    default:
        return false;
    }
}

// Percentage of hit points left, taken over all used slots that are not vacant together, so a
// large installation weighs more than a small one.
int32_t TArea::ControlRate() const {
    int64_t hp = 0, maxHp = 0;
    bool any = false;
    for (const TInst* inst : Slots) {
        if (!SlotUsed(inst) || inst->IsVacant()) continue;
        any = true;
        hp += inst->Data.HP;
        maxHp += inst->Data.MaxHP;
    }
    // No hit points to measure against gives no control, never a division by zero.
    if (!any || maxHp <= 0) return 0;
    const long double rate =
        100.0L * static_cast<long double>(hp) / static_cast<long double>(maxHp);
    // Keeps a nearly destroyed area from reading as zero: 1 hit point of 400 is 0.25 percent and
    // returns 1.
    if (rate > 0 && rate < 1) return 1;
    return platform::Trunc(rate);
}

int32_t TArea::StrengthFor(int32_t campIndex) const {
    if (!SlotUsed(Slots[0])) return 0;
    return Slots[0]->GarrisonStrength(campIndex);
}

int32_t TArea::EnemyPower(const TCamp* camp) const {
    int32_t sum = 0;
    for (const TButai* u : MainUnits())
        if (u->Camp && Mode->GetRelation(u->Camp, camp) == 0)
            sum = platform::WrapAdd(sum, u->Power());
    return sum;
}

// Sums in 64 bits and returns the index of the largest sum. A tie goes to the lower index. An area
// without any power also gives 0, so that answer alone does not prove faction 0 is present.
int32_t TArea::StrongestCamp() const {
    int64_t sums[MaxCamps] = {};
    for (const TButai* u : MainUnits())
        if (u->Camp && u->Camp->Index >= 0 && u->Camp->Index < MaxCamps)
            sums[u->Camp->Index] += u->Power();
    int32_t best = 0;
    int64_t bestSum = 0;
    for (int32_t c = 0; c < MaxCamps; ++c)
        if (sums[c] > bestSum) {
            bestSum = sums[c];
            best = c;
        }
    return best;
}

// Adds the weapon type's attack value once per friendly unit, whatever the unit's Count is.
int32_t TArea::SumAlliedAtk(const TCamp* camp, int atk) const {
    if (!SlotUsed(Slots[0])) return 0;
    int32_t sum = 0;
    for (const TButai* u : MainUnits())
        if (u->Arms && u->Camp && (Mode->GetRelation(u->Camp, camp) & 1))
            sum = platform::WrapAdd(sum, u->Arms->Atk[atk]);
    return sum;
}

int32_t TArea::LandPowerFor(const TCamp* camp) const {
    return SumAlliedAtk(camp, 1);
}
int32_t TArea::SeaPowerFor(const TCamp* camp) const {
    return SumAlliedAtk(camp, 3);
}

int32_t TArea::AirPowerFor(const TCamp* camp) const {
    if (!SlotUsed(Slots[0])) return 0;
    int32_t sum = 0;
    // Units other than aircraft count for a seventh, divided before adding: a value of 20 adds 2
    // and a value of 6 adds nothing.
    for (const TButai* u : MainUnits())
        if (u->Arms && u->Camp && (Mode->GetRelation(u->Camp, camp) & 1))
            sum = platform::WrapAdd(sum, u->Arms->Atk[0] / (u->Arms->Domain == DomainAir ? 1 : 7));
    return sum;
}

int32_t TArea::TransportPowerFor(const TCamp* camp) const {
    if (!SlotUsed(Slots[0])) return 0;
    const WorldTables& t = Mode->Tables();
    int32_t sum = 0;
    for (const TButai* u : MainUnits()) {
        if (!u->Arms || !u->Camp || !(Mode->GetRelation(u->Camp, camp) & 1)) continue;
        if (u->Arms->Index != t.TransportShipArms) continue;
        // The strength comes from the type stored in OwnArms, not from the transport type itself;
        // an index out of range adds nothing.
        const int32_t own = u->Rec.OwnArms;
        if (own >= 0 && own < t.ArmsCount)
            sum = platform::WrapAdd(sum, t.ArmsRows[static_cast<std::size_t>(own)].Atk[1]);
    }
    return sum;
}

int32_t TArea::HostileLandPower(const TCamp* camp) const {
    if (!SlotUsed(Slots[0])) return 0;
    int32_t sum = 0;
    for (const TButai* u : MainUnits())
        if (u->Arms && u->Camp && Mode->GetRelation(u->Camp, camp) == 0)
            sum = platform::WrapAdd(sum, u->Arms->Atk[1]);
    return sum;
}

// Weights attack by evasion, so 30 with evasion 4 adds 120. Only domains whose bit is in classMask
// count.
int32_t TArea::HostileStrikePower(const TCamp* camp, int32_t classMask) const {
    if (!SlotUsed(Slots[0])) return 0;
    int32_t sum = 0;
    for (const TButai* u : MainUnits())
        if (u->Arms && u->Camp && Mode->GetRelation(u->Camp, camp) == 0 &&
            (DomainClassBit(u->Arms->Domain) & classMask))
            sum = platform::WrapAdd(sum, platform::WrapMul(u->Arms->Atk[0], u->Arms->Evasion));
    return sum;
}

TInst* TArea::FindPortInst() const {
    for (TInst* inst : Slots)
        if (inst && (inst->Data.Flags & 2)) return inst;
    return nullptr;
}

// The owner must be friendly to camp. Of several standing ports the last one wins, and -1 means
// none.
int32_t TArea::FindPortSlot(const TCamp* camp) const {
    if (!(Mode->GetRelation(Owner, camp) & 1)) return -1;
    int32_t found = -1;
    for (int k = 0; k < SlotCount; ++k)
        if (SlotUsed(Slots[k]) && (Slots[k]->Data.Flags & 2) && Slots[k]->Data.HP != 0) found = k;
    return found;
}

int32_t TArea::FindAirBaseSlot(const TCamp* camp) const {
    if (!(Mode->GetRelation(Owner, camp) & 1)) return -1;
    int32_t found = -1;
    for (int k = 0; k < SlotCount; ++k)
        if (SlotUsed(Slots[k]) && (Slots[k]->Data.Flags & 4) && Slots[k]->Data.HP != 0) found = k;
    return found;
}

// Unlike FindAirBaseSlot it ignores the owner and hit points, so a destroyed airfield is found
// too.
int32_t TArea::LastAirfieldSlot() const {
    int32_t found = -1;
    for (int k = 0; k < SlotCount; ++k)
        if (SlotUsed(Slots[k]) && (Slots[k]->Data.Flags & 4)) found = k;
    return found;
}

// Asked on every step of a path search: the literals are looked up once.
bool TArea::IsSea() const {
    static const std::string& sea = "海"_sj;
    return Slots[0] && Slots[0]->Data.Name == sea;
}
bool TArea::IsIsland() const {
    static const std::string& island = "島"_sj;
    return Slots[0] && Slots[0]->Data.Name == island;
}
bool TArea::IsLand() const {
    return !IsSea();
}
bool TArea::HasPortOrSea() const {
    return IsSea() || FindPortInst() != nullptr;
}

bool TArea::HasButaiOfCamp(const TCamp* camp) const {
    for (const TButai* u : MainUnits())
        if (u->Camp == camp) return true;
    return false;
}

bool TArea::HasHostileButai(const TCamp* camp) const {
    for (const TInst* inst : Slots)
        if (SlotUsed(inst) && inst->HasHostileButai(camp)) return true;
    return false;
}

bool TArea::HasHostileStayingButai(const TCamp* camp) const {
    for (const TInst* inst : Slots)
        if (SlotUsed(inst) && inst->HasHostileStayingButai(camp)) return true;
    return false;
}

// The owner counts even without units here; otherwise one unit of another faction with relation
// bit 2 is enough.
bool TArea::HasNonAggressionParty(const TCamp* camp) const {
    if (Owner && (Mode->GetRelation(Owner, camp) & 2)) return true;
    for (const TInst* inst : Slots) {
        if (!SlotUsed(inst)) continue;
        for (const TButai* u : inst->Butais.Items())
            if (u->Camp && u->Camp != camp && (Mode->GetRelation(u->Camp, camp) & 2)) return true;
    }
    return false;
}

bool TArea::HasInstCategory(int32_t value) const {
    for (const TInst* inst : Slots)
        if (SlotUsed(inst) && inst->Data.HP != 0 && inst->Data.Category == value) return true;
    return false;
}

bool TArea::HasNeighbourCategory8() const {
    const WorldTables& t = Mode->Tables();
    for (const auto& name : Row->ConnName) {
        const TArea* n = Mode->AreaAt(t.AreaIndexByName(name.View()));
        if (!n || n->Index <= 0) continue;
        for (const TInst* inst : n->Slots)
            if (inst && inst->Data.Category == 8) return true;
    }
    return false;
}

// True when the owner's index is below 3, the defending faction's is 3 or above, and no unit
// hostile to that defender is left in any used slot.
bool TArea::NeutralOccupiedByMain() const {
    if (!Owner || Owner->Index >= 3 || !Slots[0]) return false;
    const TCamp* occupier = Slots[0]->DefendingCamp(Owner);
    if (!occupier || occupier->Index < 3) return false;
    if (HasHostileButai(occupier)) return false;
    return Slots[0]->Butais.Count() >= 1;
}

// Reads only the first SeaLink names, clamped to the array, whereas ConnIndexOf searches them all.
bool TArea::HasConnection(std::string_view name) const {
    const int32_t n = std::min<int32_t>(std::max<int32_t>(Row->SeaLink, 0), MaxConnections);
    for (int32_t k = 0; k < n; ++k)
        if (Row->ConnName[k] == name) return true;
    return false;
}

int32_t TArea::ConnIndexOf(std::string_view name) const {
    for (int32_t k = 0; k < MaxConnections; ++k)
        if (Row->ConnName[k] == name) return k;
    return -1;
}

// An unknown area and an unlinked one both give -1. If a name is listed twice, the later link's
// value is returned.
int32_t TArea::LinkValue(int32_t areaIndex) const {
    const TArea* other = Mode->AreaAt(areaIndex);
    if (!other) return -1;
    int32_t value = -1;
    for (int32_t k = 0; k < MaxConnections; ++k)
        if (Row->ConnName[k] == other->Row->Name.View()) value = Row->LinkValue[k];
    return value;
}

// Judges a single step from this area to the given one. Direction matters: each rule tests the two
// ends differently, so swapping them can change the answer.
bool TArea::IsSeaRoute(const TArea* to) const {
    const TArea& a = *this;
    const TArea& b = *to;
    const auto lastNameIs = [](const TArea& x, const TArea& y) {
        const int32_t n = x.Row->SeaLink;
        return n >= 1 && n <= MaxConnections && x.Row->ConnName[n - 1] == y.Row->Name.View();
    };
    const bool aSeaOrIsland = a.IsSea() || a.IsIsland();
    if (!aSeaOrIsland && b.IsSea() && a.HasPortOrSea() && lastNameIs(a, b)) return true;
    // The step from sea or island into a port. An island with a port can also pass here, before
    // the island rule below.
    if (aSeaOrIsland && !b.IsSea() && b.HasPortOrSea() && lastNameIs(b, a)) return true;
    if (aSeaOrIsland && b.IsIsland()) {
        // An island may be reached from several areas, namely its first IslandLinks names. With a
        // value of 2, a name in third place does not match here.
        const int32_t n =
            std::min<int32_t>(std::max<int32_t>(b.Row->IslandLinks, 0), MaxConnections);
        for (int32_t k = 0; k < n; ++k)
            if (b.Row->ConnName[k] == a.Row->Name.View()) return true;
    }
    // Out to sea from another sea or an island, the distance table must say exactly 1.
    if (aSeaOrIsland && b.IsSea() && Mode->Tables().AreaDist[a.Index][b.Index] == 1) return true;
    return false;
}

TInst* TInstList::FindAt(int32_t areaIndex, int32_t slotIndex) const {
    for (TInst* inst : Items())
        if (inst->Data.AreaIndex == areaIndex && inst->Data.SlotIndex == slotIndex) return inst;
    return nullptr;
}
