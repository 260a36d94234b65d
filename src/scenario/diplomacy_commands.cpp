// The script's diplomacy commands: blocs, unions, non-aggression, relation queries and the
// affinity between factions.
#include "engine/debug_log.h"
#include "scenario/adv_mode.h"
#include "scenario/world_command_support.h"
#include "strategy_ui/combat/combat_resolution.h"
#include "world/strategy_mode.h"

namespace {

// The first faction is looked up by name, the second by the index that VariableArg yields for
// f[3]. The index is checked against CampCount before CampAt is called: with 31 camps, 30 is
// looked up and 31 or -1 is logged. When a lookup fails, nothing is stored under f[1].
void CheckIff(TSLGMode& slg, const XcriptFields& f) {
    const TCamp* camp = CampNamed(slg, f[2]);
    const auto other = VariableArg("CHECKIFF", f[3]);
    if (!camp || !other) return;
    const TCamp* against = *other >= 0 && *other < slg.World().Tables().CampCount
                               ? slg.World().CampAt(*other)
                               : nullptr;
    if (!against) {
        DebugLog("CHECKIFF: no faction " + std::to_string(*other));
        return;
    }
    StoreResult("CHECKIFF", f[1], slg.World().GetRelation(camp, against));
}

// Both factions and the number are fetched before the test, so each lookup runs even when an
// earlier one fails. The affinity changes only when all three are there.
void ChangeAisyo(TSLGMode& slg, const XcriptFields& f) {
    const TCamp* a = CampNamed(slg, f[1]);
    const TCamp* b = CampNamed(slg, f[2]);
    const auto value = RequiredNumber("CHANGEAISYO", f[3]);
    if (a && b && value) SetCampAisyo(a->Index, b->Index, *value);
}

} // namespace

// The three setters pass 0 as the fallback for their number field.
void RegisterDiplomacyCommands(TAdvMode& Adv) {
    RegisterWorldCommand(Adv, "SETALLIANCE", [](TSLGMode& slg, const XcriptFields& f) {
        slg.SetAlliance(f[1], NumberArg(f[2], 0));
    });
    RegisterWorldCommand(Adv, "SETANTIWAR", [](TSLGMode& slg, const XcriptFields& f) {
        slg.SetAntiWar(f[1], NumberArg(f[2], 0));
    });
    RegisterWorldCommand(Adv, "CHECKIFF", CheckIff);
    RegisterWorldCommand(Adv, "SETUNION", [](TSLGMode& slg, const XcriptFields& f) {
        slg.SetUnion(f[1], NumberArg(f[2], 0));
    });
    RegisterWorldCommand(Adv, "CHANGEAISYO", ChangeAisyo);
}
