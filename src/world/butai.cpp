/*
 * Derives a unit's fighting figures and keeps its links to camp, area, installation and cargo
 * consistent. Arms supplies the values of the type and Rec the state of this one unit, so the
 * strength figures combine both. Placement runs through SetInst, which changes the installation's
 * list, copies the slot numbers into Rec and then takes the area from the installation. Delete
 * first unhooks the unit from installation, cargo and carrier, and only then hands it to Mode.
 */
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/slg_world.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::operator""_sj;

namespace {

// log10 of a land type's defence + 1 (at least 1), the same value the function gives, looked up
// for the usual defences: unit strengths are compared many times in every computer turn.
long double DefenceLog(int32_t defence) {
    constexpr int32_t kKnown = 1024;
    // Filled once, on the first call, and only read afterwards.
    static const std::array<long double, kKnown> known = [] {
        std::array<long double, kKnown> t{};
        for (int32_t d = 0; d < kKnown; ++d)
            t[static_cast<std::size_t>(d)] = std::log10(static_cast<long double>(d) + 1);
        return t;
    }();
    if (defence >= 0 && defence < kKnown) return known[static_cast<std::size_t>(defence)];
    return std::log10(std::max<long double>(static_cast<long double>(defence) + 1, 1));
}

} // namespace

int32_t TButai::Domain() const {
    return Arms ? Arms->Domain : -1;
}

// Without a type, or for k outside 0..4, the bonus alone is the strength.
int32_t TButai::Strength(int k) const {
    if (!Arms || k < 0 || k > 4) return Rec.Bonus;
    return platform::WrapAdd(Arms->Atk[k], Rec.Bonus);
}

int32_t TButai::Power() const {
    int64_t base = 0;
    // FullCount is divided by below, so 0 must not get through. In other states base stays 0 and
    // only the bonus counts.
    if (Arms && Rec.FullCount != 0 &&
        (Rec.State == order_state::kStandby || Rec.State == order_state::kOrdered)) {
        const int32_t* atk = Arms->Atk;
        switch (Arms->Domain) {
        // Defence 99 with Atk[0], [1], [3], [4] of 10, 20, 4, 6 gives 2 * 20 * 0.25 + 0.5 + 20 =
        // 30.5; at 5 of 10 men that is 15.25 before Trunc.
        case DomainLand: {
            // A defence below 0 scores like 0 instead of taking the logarithm of nothing.
            const long double v =
                (DefenceLog(Arms->Defence) * atk[1] * 0.25L + 0.5L + atk[0] + atk[3] + atk[4]) *
                Rec.Count / Rec.FullCount;
            base = platform::Trunc(v);
            break;
        }
        case DomainSea:
        case DomainAir:
        case DomainBoat:
            // Each attack value is divided on its own, so 19 counts as 1 and anything below 10 as
            // nothing. Multiplying by Count before dividing keeps the share: 6 * 3 / 4 gives 4.
            base = (static_cast<int64_t>(atk[0] / 10) + atk[1] / 10 + atk[3] / 10 + atk[4] / 10) *
                   Rec.Count / Rec.FullCount;
            break;
        default:
            base = 0;
        }
    }
    // Morale is a percentage of base and bonus together: (40 + 5) * 80 / 100 = 36.
    const int64_t power = (base + Rec.Bonus) * Rec.Morale / 100;
    return static_cast<int32_t>(static_cast<uint32_t>(power));
}

void TButai::SetCamp(TCamp* camp) {
    if (camp)
        Rec.CampName = camp->Row->Name;
    else
        Rec.CampName.Set("無所属"_sj);
    Camp = camp;
}

void TButai::SetArea(TArea* area) {
    if (area) {
        Rec.AreaName = area->Row->Name;
    } else {
        Rec.AreaName.Set("A_EXIT");
        SetInst(nullptr);
        platform::Log((Arms ? Arms->Name.Str() : std::string()) + "は退場"_sj);
    }
    Area = area;
}

void TButai::SetInst(TInst* inst) {
    if (!inst) {
        platform::Log("Err:Butai.Inst<-nil @" + (Arms ? Arms->Name.Str() : std::string()));
        return;
    }
    // Leaving the old list first keeps the unit from being listed in two installations.
    if (Inst) Inst->RemoveButai(this);
    inst->AddButai(this);
    Inst = inst;
    Rec.SlotIndex = inst->Data.SlotIndex;
    Rec.InstIndex = inst->ListIndex;
    SetArea(inst->Area);
}

int32_t TButai::CarriedCount() const {
    int32_t n = 0;
    for (const TButai* c : Carried)
        if (c) ++n;
    return n;
}

// Turns the unit into the transport ship type; Land reverses it from OwnArms and SavedCount. With
// keepCount false, all three count fields stay as they are.
void TButai::EmbarkOnTransport(bool keepCount) {
    if (!Arms || !Mode) return;
    WorldTables& t = Mode->Tables();
    const int32_t ship = t.TransportShipArms;
    if (ship < 0 || ship >= t.ArmsCount) return;
    // Must precede the change of Arms, which would otherwise lose the unit's own type.
    Rec.OwnArms = Arms->Index;
    Arms = &t.ArmsRows[static_cast<std::size_t>(ship)];
    if (keepCount) {
        Rec.SavedCount = Rec.Count;
        Rec.Count = std::min<int32_t>(1, Arms->FullCount);
        Rec.FullCount = Arms->FullCount;
    }
}

void TButai::Delete() {
    if (Freed) return; // already gone; a battle list may still name it
    if (Inst) Inst->RemoveButai(this);
    Inst = nullptr;
    Rec.ReservedName.Clear();
    Rec.Name.Clear();
    Rec.CampName.Clear();
    Rec.AreaName.Clear();
    // Both links are cut before the recursive call, so the cargo's Delete finds no Carrier and
    // does not repack these slots while the loop walks them.
    for (auto& c : Carried) {
        if (!c) continue;
        TButai* cargo = c;
        c = nullptr;
        cargo->Carrier = nullptr; // already taken out of this unit
        cargo->Delete();
    }
    // Closes the gap in the carrier: slots A, this, B become A, B, null, null. TotalStrength reads
    // only the first CarriedCount() slots.
    if (Carrier) {
        TButai** slots = Carrier->Carried;
        int out = 0;
        for (int i = 0; i < 4; ++i)
            if (slots[i] && slots[i] != this) slots[out++] = slots[i];
        for (; out < 4; ++out)
            slots[out] = nullptr;
        Carrier = nullptr;
    }
    if (Mode) Mode->FreeButai(this);
}

// Adds the plain attack values of the types, cargo included, without regard to Count, bonus or
// morale. An unlisted class gives 0.
int32_t TButaiList::TotalStrength(int32_t attackClass) const {
    int column;
    switch (attackClass) {
    case 0:
        column = 1;
        break;
    case 1:
        column = 3;
        break;
    case 2:
        column = 0;
        break;
    case 3: // missiles strike installations, as class 10 asks
    case 10:
        column = 2;
        break;
    default:
        return 0;
    }
    int32_t sum = 0;
    for (const TButai* u : Items()) {
        if (!u->Arms) continue;
        sum = platform::WrapAdd(sum, u->Arms->Atk[column]);
        const int32_t n = u->CarriedCount();
        for (int i = 0; i < n && i < 4; ++i)
            if (u->Carried[i] && u->Carried[i]->Arms)
                sum = platform::WrapAdd(sum, u->Carried[i]->Arms->Atk[column]);
    }
    return sum;
}
