// The script's area and installation commands: owners, capitals, hit points and builds, area
// values, and the counts, strengths and tests the script branches on.
#include "engine/general_routines.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "scenario/adv_mode.h"
#include "scenario/world_command_support.h"
#include "world/strategy_mode.h"

#include <array>

using platform::operator""_sj;

namespace {

// Matches the whole row name against a fixed list, so COUNTAREA can leave these areas out of an
// owner's total.
bool IsOverseasArea(const TArea& area) {
    static const std::array<std::string, 7> names = {
        "ヌナブト"_sj,   "グリーンランド"_sj, "アイスランド"_sj, "ケベック"_sj,
        "ラブラドル"_sj, "ワシントン"_sj,     "ニューヨーク"_sj};
    for (const std::string& n : names)
        if (area.Row->Name == n) return true;
    return false;
}

// f[1] takes the result and f[2] names the owner. An owner with five areas, two of them on the
// overseas list, gets 3; a name that owns nothing still stores 0.
void CountArea(TSLGMode& slg, const XcriptFields& f) {
    const TSLGWorld& w = slg.World();
    int32_t n = 0;
    for (int32_t i = 0; i < w.Tables().AreaCount; ++i) {
        const TArea* a = w.AreaAt(i);
        if (a && a->Owner && a->Owner->Row->Name == f[2] && !IsOverseasArea(*a)) ++n;
    }
    StoreResult("COUNTAREA", f[1], n);
}

// Writes the same slot that CHECKAREAISCAMP and CHECKAREAISALLIED fill with a count, so each check
// replaces the answer of the one before.
void SetCheckResult(bool answer) {
    GameProgress.CheckResult() = answer ? 1 : 0;
}

// How many of the ten area arguments name an area whose owner passes the test.
template <typename Test> int32_t CountListedAreas(TSLGMode& slg, const XcriptFields& f, Test test) {
    // The names start at f[2], since f[1] holds the camp. Names that match no area and areas
    // without an owner add nothing, while an area listed twice counts twice.
    int32_t n = 0;
    for (std::size_t k = 2; k < f.size(); ++k) {
        const TArea* a = AreaNamed(slg, f[k]);
        if (a && a->Owner && test(*a->Owner)) ++n;
    }
    return n;
}

// The answer is a count, not a yes or no: with three areas listed and two held by the camp it is
// 2. An unknown camp gives 0.
void CheckAreaIsCamp(TSLGMode& slg, const XcriptFields& f) {
    const TCamp* camp = CampNamed(slg, f[1]);
    GameProgress.CheckResult() =
        camp ? CountListedAreas(slg, f, [camp](const TCamp& owner) { return &owner == camp; }) : 0;
}

void CheckAreaIsAllied(TSLGMode& slg, const XcriptFields& f) {
    const TCamp* camp = CampNamed(slg, f[1]);
    GameProgress.CheckResult() =
        camp ? CountListedAreas(slg, f, [camp](const TCamp& owner) { return owner.IsAllied(camp); })
             : 0;
}

// Answers only "CAMP", in either case of letters. The index comes from the owner name in the
// area's row, not from its Owner pointer; an unknown area or another keyword leaves the result
// variable as it was.
void GetAreaPara(TSLGMode& slg, const XcriptFields& f) {
    const TArea* area = AreaNamed(slg, f[2]);
    if (!area || UpperAscii(f[3]) != "CAMP") return;
    StoreResult("GETAREAPARA", f[1], slg.World().CampIndexByName(area->Row->OwnerName.View()));
}

void SetAreaPara(TSLGMode& slg, const XcriptFields& f) {
    TArea* area = AreaNamed(slg, f[1]);
    if (!area || UpperAscii(f[2]) != "DEF") return;
    const auto value = RequiredNumber("SETAREAPARA", f[3]);
    if (!value || !SetCombatValue("SETAREAPARA", area->Row->DefenceBonus, *value)) return;
    // Reached only once the new bonus has been accepted into the row; a refused value leaves the
    // area without a recount.
    area->Recount();
}

void ProductDouble(TSLGMode& slg, const XcriptFields& f) {
    TArea* area = AreaNamed(slg, f[1]);
    const auto n = RequiredNumber("PRODUCTDOUBLE", f[2]);
    if (area && n) area->Row->ProductDouble = *n;
}

// The result is a mask of the installation categories still standing: categories 1 and 4 give 5.
// Storing 0 first makes every later early return mean "none", including an area with no owner or
// with units hostile to its owner.
void IsEnablePrd(TSLGMode& slg, const XcriptFields& f) {
    if (!StoreResult("ISENABLEPRD", f[1], 0)) return;
    const TArea* area = AreaNamed(slg, f[2]);
    if (!area || !area->Owner || area->HasHostileButai(area->Owner)) return;
    int32_t kinds = 0;
    for (const TInst* inst : area->Slots)
        if (inst && inst->Data.HP > 0) kinds |= inst->Data.Category;
    StoreResult("ISENABLEPRD", f[1], kinds);
}

// Nothing is stored beforehand, so an unknown area or camp leaves the variable with its earlier
// value.
void GetPower(TSLGMode& slg, const XcriptFields& f) {
    const TArea* area = AreaNamed(slg, f[2]);
    const TCamp* camp = CampNamed(slg, f[3]);
    if (!area || !camp) return;
    // Each measure's letter is two bytes; a letter not in the list measures land power.
    const std::size_t at = "陸海空輸"_sj.find(f[4]);
    // Halving the byte offset gives the position in the list: the third letter is found at byte 4,
    // so case 2 measures air power.
    switch (at == std::string::npos ? 0 : at / 2) {
    case 1:
        StoreResult("GETPOWER", f[1], area->SeaPowerFor(camp));
        break;
    case 2:
        StoreResult("GETPOWER", f[1], area->AirPowerFor(camp));
        break;
    case 3:
        StoreResult("GETPOWER", f[1], area->TransportPowerFor(camp));
        break;
    default:
        StoreResult("GETPOWER", f[1], area->LandPowerFor(camp));
        break;
    }
}

// Zero is stored first, so an unknown camp reads as no force. Areas run from f[3] to the last
// field, with unmatched names skipped and repeated ones added again.
void SumForce(TSLGMode& slg, const XcriptFields& f) {
    if (!StoreResult("SUMFORCE", f[1], 0)) return;
    const TCamp* camp = CampNamed(slg, f[2]);
    if (!camp) return;
    int32_t sum = 0;
    for (std::size_t k = 3; k < f.size(); ++k)
        if (const TArea* a = AreaNamed(slg, f[k]))
            sum = platform::WrapAdd(sum, a->StrengthFor(camp->Index));
    StoreResult("SUMFORCE", f[1], sum);
}

// Stores own power divided by enemy power, less 2, so 0 means two to one: 900 against 300 gives 1,
// and equal sides give -1. An unknown area or camp leaves the 0 stored at the start.
void CheckOdds(TSLGMode& slg, const XcriptFields& f) {
    if (!StoreResult("CHECKODDS", f[1], 0)) return;
    const TArea* area = AreaNamed(slg, f[2]);
    const TCamp* camp = CampNamed(slg, f[3]);
    if (!area || !camp) return;
    const WorldTables& t = slg.World().Tables();
    // Widening the first operand makes the whole addition 64-bit, so two large powers cannot
    // overflow before the units are added.
    int64_t own =
        static_cast<int64_t>(area->StrengthFor(camp->Index)) + area->TransportPowerFor(camp);
    int64_t enemy = area->EnemyPower(camp);
    // Keeps the division below defined for an area without enemies: 50 against nothing becomes 50
    // / 1 - 2 = 48.
    if (enemy == 0) enemy = 1;
    // Units of the camp's allies that have this area as their target count on its side too; freed
    // units may still be in the list and must be passed over.
    for (const TButai* u : slg.World().ButaiList.Items()) {
        if (u->IsFreed() || u->Rec.Target != area->Index || !u->Camp || !u->Camp->IsAllied(camp))
            continue;
        own += u->Power();
        // Checked against both ends of the arms table before it is used as an index; a value
        // outside it adds nothing beyond the unit's own power.
        const int32_t ownArms = u->Rec.OwnArms;
        if (u->Arms && u->Arms->Index == t.TransportShipArms && ownArms >= 0 &&
            ownArms < t.ArmsCount)
            own += t.ArmsRows[static_cast<std::size_t>(ownArms)].Atk[1];
    }
    const long double odds = static_cast<long double>(own) / static_cast<long double>(enemy) - 2.0L;
    StoreResult("CHECKODDS", f[1], platform::ClampToInt32(odds));
}

} // namespace

// The names are the words scripts use, so renaming one breaks the scripts that call it. Handlers
// receive the strategy mode as an argument and capture nothing.
void RegisterAreaCommands(TAdvMode& Adv) {
    RegisterWorldCommand(Adv, "CHANGEAREA",
                         [](TSLGMode& slg, const XcriptFields& f) { slg.ChangeArea(f[1], f[2]); });
    RegisterWorldCommand(Adv, "SETINSTHP", [](TSLGMode& slg, const XcriptFields& f) {
        slg.SetInstHP(f[1], NumberArg(f[2], 0), NumberArg(f[3], 0));
    });
    RegisterWorldCommand(Adv, "RESETCAPITAL", [](TSLGMode& slg, const XcriptFields& f) {
        slg.ResetCapital(f[1], f[2]);
    });
    RegisterWorldCommand(Adv, "BUILDINST", [](TSLGMode& slg, const XcriptFields& f) {
        // Compared exactly as written, whereas RESETCAPITALSUITE puts its keyword into capitals
        // first.
        slg.BuildInst(f[1], f[2], f[3] == "CHEAT");
    });
    RegisterWorldCommand(Adv, "CHECKINSTISEXISTS", [](TSLGMode& slg, const XcriptFields& f) {
        // Cleared before asking, so an earlier check's answer cannot remain if the query ends by
        // an exception.
        SetCheckResult(false);
        SetCheckResult(slg.CheckInstIsExists(f[1], f[2]));
    });
    RegisterWorldCommand(Adv, "COUNTAREA", CountArea);
    RegisterWorldCommand(Adv, "CHECKINVADED", [](TSLGMode& slg, const XcriptFields& f) {
        SetCheckResult(false);
        SetCheckResult(slg.CheckInvaded(f[1], f[2]));
    });
    RegisterWorldCommand(Adv, "RESETCAPITALSUITE", [](TSLGMode& slg, const XcriptFields& f) {
        slg.ResetCapitalSuite(f[1], f[2], UpperAscii(f[3]) == "PREFERENCE");
    });
    RegisterWorldCommand(Adv, "GETPOWER", GetPower);
    RegisterWorldCommand(Adv, "GETAREAPARA", GetAreaPara);
    RegisterWorldCommand(Adv, "SETAREAPARA", SetAreaPara);
    RegisterWorldCommand(Adv, "SUMFORCE", SumForce);
    RegisterWorldCommand(Adv, "PRODUCTDOUBLE", ProductDouble);
    RegisterWorldCommand(Adv, "CHECKAREAISCAMP", CheckAreaIsCamp);
    RegisterWorldCommand(Adv, "CHECKAREAISALLIED", CheckAreaIsAllied);
    RegisterWorldCommand(Adv, "REFRESHAREACOLOR",
                         [](TSLGMode& slg, const XcriptFields&) { slg.Screen().RecolourMap(); });
    RegisterWorldCommand(Adv, "CHECKODDS", CheckOdds);
    RegisterWorldCommand(Adv, "ISENABLEPRD", IsEnablePrd);
}
