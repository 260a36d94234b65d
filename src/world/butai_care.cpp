// What a unit is and what keeps it going: carried cargo, kind tests, replenishment and refit.
#include "engine/debug_log.h"
#include "platform/arith.h"
#include "platform/random.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/slg_world.h"
#include "world/weapon_kinds.h"

#include <algorithm>

// Looks only at the slots the type may use, so a capacity of 2 checks slots 0 and 1, and a
// negative one checks none.
bool TButai::HasCarried() const {
    if (!Arms) return false;
    const int32_t n = std::clamp<int32_t>(Arms->CarryCapacity, 0, 4);
    for (int32_t i = 0; i < n; ++i)
        if (Carried[i]) return true;
    return false;
}

// Does nothing for a bad or empty slot. The cargo is placed in the carrier's area, then in its
// installation if it has one.
void TButai::Unload(int32_t slot, int32_t state) {
    if (slot < 0 || slot > 3 || !Carried[slot]) return;
    TButai* cargo = Carried[slot];
    Carried[slot] = nullptr;
    cargo->Carrier = nullptr;
    cargo->Rec.CarrierSerial = -1;
    cargo->Rec.State = state;
    cargo->SetArea(Area);
    if (Inst) cargo->SetInst(Inst);
}

bool TButai::IsInfantry() const {
    return Arms && (Arms->Kind == KindInfantry || Arms->Kind == KindArmouredInfantry);
}

// Looks at slot 0 alone, and armoured infantry does not count here, unlike in IsInfantry.
bool TButai::CarriesInfantry() const {
    const TButai* c = Carried[0];
    return Domain() == DomainLand && c && c->Arms && c->Arms->Kind == KindInfantry &&
           c->Rec.Count > 0;
}

// Domain() is -1 without a type, so a match already proves that Arms may be read.
bool TButai::IsGroundAttacker() const {
    return (Domain() == DomainAir || Domain() == DomainBoat) && Arms->Atk[1] > 20;
}

bool TButai::IsFighter() const {
    return Domain() == DomainAir && (Arms->Atk[0] > Arms->Atk[1] || Arms->Evasion >= 51);
}

bool TButai::IsTransportShip() const {
    return Arms && Arms->Kind == KindTransportShip;
}

namespace {
// Cost of the missing part of the strength; nothing to pay for a type without a strength.
int32_t MissingShare(int32_t cost, int32_t count, int32_t full) {
    if (full <= 0) return 0;
    // Cost 1000 with 7 of 10 left gives 1000 * 3 / 10 = 300. The product is taken in 64 bits, as
    // it can exceed int32 before the division.
    return static_cast<int32_t>(static_cast<int64_t>(cost) * (full - static_cast<int64_t>(count)) /
                                full);
}
} // namespace

int32_t TButai::SupplyCostFunds() const {
    return Arms ? MissingShare(Arms->ProdFunds, Rec.Count, Rec.FullCount) : 0;
}

int32_t TButai::SupplyCostIndustry() const {
    return Arms ? MissingShare(Arms->ProdIndus, Rec.Count, Rec.FullCount) : 0;
}

// Refills the unit completely or not at all. The camp must hold strictly more than both costs, so
// a balance equal to the price is refused.
void TButai::Supply() {
    if (!Camp || !Arms) return;
    const int32_t funds = SupplyCostFunds();
    const int32_t indus = SupplyCostIndustry();
    const bool player = Mode && Camp == Mode->PlayerCamp;
    // A camp other than the player's does not refill a ship that would cost over 2000 funds.
    if (Domain() == DomainSea && !player && funds > 2000) return;
    TCampRec& row = *Camp->Row;
    if (!(funds < row.Money && indus < row.Indus)) return;
    row.Money = platform::WrapSub(row.Money, funds);
    row.Indus = platform::WrapSub(row.Indus, indus);
    Rec.Count = Rec.FullCount;
    // Cargo is filled along with its carrier; the costs above come from the carrier's own missing
    // strength.
    for (TButai* cargo : Carried)
        if (cargo) cargo->Rec.Count = cargo->Rec.FullCount;
}

// Choice -1 disbands the unit, after which the caller must not use it as a live one. Choices 0 to
// 4 pick a name from RefitName, and an unknown name leaves the unit unchanged.
void TButai::StartRefit(int32_t choice) {
    if (choice == -1) {
        Delete();
        return;
    }
    if (!Arms || !Mode || choice < 0 || choice > 4) return;
    const WorldTables& t = Mode->Tables();
    const int32_t target = t.ArmsIndexByName(Arms->RefitName[choice].View());
    if (target < 0) {
        DebugLog("Err:StartRefit " + Arms->RefitName[choice].Str());
        return;
    }
    const TArmsRec& next = t.ArmsRows[static_cast<std::size_t>(target)];
    // Arms stays the old type here; only the target and a count of one turn are recorded.
    Rec.State = order_state::kRefit;
    Rec.RefitTarget = target;
    Rec.TurnsLeft = 1;
    if (!Camp) return;
    // Half of the new price less half the old one: from 600 to 1000 costs (1000 - 300) / 2 = 350.
    // From 800 to 300 would give -50, which is raised to 0, so a refit never pays money back.
    const auto price = [](int32_t now, int32_t before) {
        return static_cast<int32_t>(std::max<int64_t>(0, (now - int64_t{before / 2}) / 2));
    };
    TCampRec& row = *Camp->Row;
    row.Money = platform::WrapSub(row.Money, price(next.ProdFunds, Arms->ProdFunds));
    row.Indus = platform::WrapSub(row.Indus, price(next.ProdIndus, Arms->ProdIndus));
}

void TButai::LevelUp() {
    platform::Random(10);
    DebugLog("levelup");
}
