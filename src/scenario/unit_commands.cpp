// The script's unit commands: units created, produced, ordered, counted, captured and moved.
#include "engine/general_routines.h"
#include "platform/cp932.h"
#include "scenario/adv_mode.h"
#include "scenario/world_command_support.h"
#include "world/csv_text.h"
#include "world/domain_tables.h"
#include "world/strategy_mode.h"

#include <array>
#include <string_view>

using platform::operator""_sj;

namespace {

// TransferButai moves only units in one of these two states and leaves the rest where they are.
constexpr int32_t kStateStandingBy = 0;
constexpr int32_t kStateCarried = 5;

// The far-away areas that the counts leave out.
bool IsOverseasArea(const TArea* area) {
    static const std::array<std::string, 7> names = {
        "ヌナブト"_sj,   "グリーンランド"_sj, "アイスランド"_sj, "ケベック"_sj,
        "ラブラドル"_sj, "ワシントン"_sj,     "ニューヨーク"_sj};
    // A unit without an area is not overseas, so CountButai still counts it.
    if (!area) return false;
    for (const std::string& n : names)
        if (area->Row->Name == n) return true;
    return false;
}

// A copy of the area's slot-0 units, so that a change of side or place cannot upset the walk.
std::vector<TButai*> MainUnitsOf(const TArea& area) {
    return area.MainUnits();
}

// Each main unit of the camp in the area gets that same area's index as its EnforcedArea. Neither
// side nor place changes, so the walk needs no copy of the list.
void EnforcedButai(TSLGMode& slg, const XcriptFields& f) {
    const TArea* area = AreaNamed(slg, f[1]);
    const TCamp* camp = CampNamed(slg, f[2]);
    if (!area || !camp) return;
    for (TButai* u : area->MainUnits())
        if (u->Camp == camp) u->Rec.EnforcedArea = area->Index;
}

void CountButai(TSLGMode& slg, const XcriptFields& f) {
    int32_t n = 0;
    // The camp is matched by the name in the unit's record, not looked up, so an unknown name
    // simply counts 0. Freed units can still be in the list and are passed over first.
    for (const TButai* u : slg.World().ButaiList.Items())
        if (!u->IsFreed() && u->Rec.CampName == f[2] && !IsOverseasArea(u->Area)) ++n;
    StoreResult("COUNTBUTAI", f[1], n);
}

void CountEachButai(TSLGMode& slg, const XcriptFields& f) {
    // The result is set to 0 before the names are looked up, so the script reads 0 and no stale
    // number when one of them is unknown. If the variable cannot be stored, no counting is done.
    if (!StoreResult("COUNTEACHBUTAI", f[1], 0)) return;
    const TArea* area = AreaNamed(slg, f[2]);
    const TCamp* camp = CampNamed(slg, f[3]);
    const int32_t arms = ArmsNamed(slg, f[4]);
    // A negative arms index stands for an unknown name; it must end the command here, before it is
    // compared with the units.
    if (!area || !camp || arms < 0) return;
    int32_t n = 0;
    for (const TButai* u : area->MainUnits())
        if (u->Camp == camp && u->Arms && u->Arms->Index == arms) ++n;
    StoreResult("COUNTEACHBUTAI", f[1], n);
}

void CommandEachButai(TSLGMode& slg, const XcriptFields& f) {
    const TArea* from = AreaNamed(slg, f[1]);
    const TCamp* camp = CampNamed(slg, f[2]);
    const int32_t arms = ArmsNamed(slg, f[3]);
    const TArea* to = AreaNamed(slg, f[4]);
    if (!from || !camp || arms < 0 || !to) return;
    const std::string& condition = f[5];
    // The number starts at byte 3, because in CP932 the character before "<" takes two bytes and
    // "<" one. "移<5" gives 5, and text that is no number gives 0.
    const int32_t limit = condition.size() > 3 ? StrToIntDef(condition.substr(3), 0) : 0;
    // Without this mark in the condition the limit is ignored and every matching unit is ordered.
    const bool limited = condition.find("移<"_sj) != std::string::npos;
    for (TButai* u : MainUnitsOf(*from)) {
        if (u->Camp != camp || !u->Arms || u->Arms->Index != arms) continue;
        // The limit itself is excluded: with "移<5" a unit of range 4 gets the order and one of
        // range 5 does not.
        if (limited && !(u->Arms->Range < limit)) continue;
        u->OrderMove(to->Index, 0);
    }
}

void CaptureButai(TSLGMode& slg, const XcriptFields& f) {
    const TArea* area = AreaNamed(slg, f[1]);
    const TCamp* from = CampNamed(slg, f[2]);
    if (!area) return;
    // An empty third name hands the units to the area's owner. An area without an owner, or a name
    // that is not found, leaves no receiver and the command ends below.
    TCamp* to = f[3].empty() ? area->Owner : CampNamed(slg, f[3]);
    // Only the exact text "海" narrows the capture to sea units; any other text, an empty one
    // included, gives 31, which lets the five lowest domain bits through.
    const int32_t mask = f[4] == "海"_sj ? DomainBit(DomainSea) : 31;
    if (!from || !to) return;
    for (TButai* u : MainUnitsOf(*area))
        if (u->Camp == from && (DomainBit(u->Domain()) & mask)) u->SetCamp(to);
}

void CaptureButaiAll(TSLGMode& slg, const XcriptFields& f) {
    const TCamp* from = CampNamed(slg, f[1]);
    TCamp* to = CampNamed(slg, f[2]);
    if (!from || !to) return;
    slg.World().ForEachButai([&](TButai* u) {
        // Units of the first camp change side only where the area belongs to someone else or to
        // nobody. Those on their own ground and those without an area stay.
        if (u->Camp == from && u->Area && u->Area->Owner != from) u->SetCamp(to);
    });
}

void Banned(TSLGMode& slg, const XcriptFields&) {
    // With no attack prepared there is nothing to call off.
    if (!slg.PreparedAttackers) return;
    for (TButai* u : slg.PreparedAttackers->Items()) {
        if (u->IsFreed()) continue;
        // The unit stays in the list of attackers; only its pending combat and its orders are
        // cleared.
        u->CombatPending = 0;
        u->ClearOrders();
    }
}

void TransferButai(TSLGMode& slg, const XcriptFields& f) {
    const TArea* from = AreaNamed(slg, f[1]);
    const TCamp* camp = CampNamed(slg, f[2]);
    const TArea* to = AreaNamed(slg, f[3]);
    // The target's slot 0 is checked before the walk, so either the target can take units or none
    // is moved.
    if (!from || !camp || !to || !to->Slots[0]) return;
    const std::vector<TButai*> units = MainUnitsOf(*from);
    // The walk runs from the back: of units A, B and C, C is moved first and A last.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        TButai* u = *it;
        if (u->Camp != camp) continue;
        if (u->Rec.State == kStateStandingBy || u->Rec.State == kStateCarried)
            u->SetInst(to->Slots[0]);
    }
}

} // namespace

// These handlers get no TXcriptOperation and so cannot end the command themselves; that, and
// finding the strategy mode, is left to RegisterWorldCommand.
void RegisterUnitCommands(TAdvMode& Adv) {
    RegisterWorldCommand(Adv, "CREATEBUTAI", [](TSLGMode& slg, const XcriptFields& f) {
        slg.CreateButai(f[1], f[2], f[3], f[4]);
    });
    RegisterWorldCommand(Adv, "ENFORCEDBUTAI", EnforcedButai);
    RegisterWorldCommand(Adv, "COMMANDBUTAI", [](TSLGMode& slg, const XcriptFields& f) {
        // The script's field order is not the method's: f[6] and f[5] go in before f[4], and f[3]
        // comes last. Keep this mapping when either side changes.
        slg.MoveButaiByDomain(f[1], f[2], f[6], f[5], NumberArg(f[4], 0), f[3]);
    });
    RegisterWorldCommand(Adv, "COUNTBUTAI", CountButai);
    RegisterWorldCommand(Adv, "CREATEBUTAICAT", [](TSLGMode& slg, const XcriptFields& f) {
        // The chance in f[4] is decided first; when it fails, nothing is created.
        if (PassesChance(f[4])) slg.CreateButaiCat(f[1], f[2], f[3]);
    });
    RegisterWorldCommand(Adv, "CAPTUREBUTAI", CaptureButai);
    RegisterWorldCommand(Adv, "CAPTUREBUTAIALL", CaptureButaiAll);
    RegisterWorldCommand(Adv, "BANNED", Banned);
    RegisterWorldCommand(Adv, "TRANSFERBUTAI", TransferButai);
    RegisterWorldCommand(Adv, "PRODUCTBUTAICAT", [](TSLGMode& slg, const XcriptFields& f) {
        // The chance stands in f[5] here. "cheat" counts in either case of letters, and f[3] is
        // passed after that flag, out of the script's order.
        if (PassesChance(f[5])) slg.ProductButaiCat(f[1], f[2], UpperAscii(f[4]) == "CHEAT", f[3]);
    });
    RegisterWorldCommand(Adv, "COMMANDEACHBUTAI", CommandEachButai);
    RegisterWorldCommand(Adv, "COUNTEACHBUTAI", CountEachButai);
}
