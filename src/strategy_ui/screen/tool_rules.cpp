/*
 * Decides which tools can be used on one installation, unit or area, reading the world and
 * changing nothing. Every answer stays off unless the phase is the prepare phase, the player has a
 * camp and the area holds no hostile units. Installations and units further need the area to be
 * the player's own, while supply goes by the relation between the area's owner and the player.
 */
#include "strategy_ui/screen/tool_rules.h"

#include "world/order_states.h"
#include "world/slg_world.h"
#include "world/strategy_mode.h"

namespace {
// The player's own area in the prepare phase, with no hostile units in it.
bool PlayerPreparesIn(const TSLGWorld& world, int32_t phase, const TArea& area) {
    return phase == phase::kPrepare && world.PlayerCamp && area.Owner == world.PlayerCamp &&
           !area.HasHostileButai(world.PlayerCamp);
}
} // namespace

TInstTools InstToolsFor(const TSLGWorld& world, int32_t phase, const TArea& area,
                        const TInst& inst) {
    TInstTools tools;
    if (!PlayerPreparesIn(world, phase, area) || inst.Data.Countdown != 0 || inst.Data.HP == 0)
        return tools;
    const bool idle = inst.Data.Activity == 0;
    const int32_t features = inst.Data.Features;
    tools.Build = !inst.Data.UpgradeTo[0].View().empty() && idle;
    tools.Produce = inst.Data.Category != 0;
    tools.Develop = inst.Data.DevelIncome != 0 && idle && (features & 2) != 0;
    // Develop takes the second place over from produce, so the two are never on together. Produce
    // alone does not ask for an idle installation.
    if (tools.Develop) tools.Produce = false;
    // Features of 0 rules dismantling out, as do bits 1 and 16: a value of 2 passes, 3 and 18 do
    // not.
    tools.Dismantle = idle && features != 0 && (features & 1) == 0 && (features & 16) == 0;
    return tools;
}

TUnitTools UnitToolsFor(const TSLGWorld& world, int32_t phase, const TButai& unit) {
    TUnitTools tools;
    const TCamp* player = world.PlayerCamp;
    if (!player || !unit.Arms || !unit.Area || phase != phase::kPrepare) return tools;
    if (unit.Rec.State != order_state::kStandby || unit.Camp != player ||
        unit.Area->Owner != player)
        return tools;
    if (unit.Area->HasHostileButai(player)) return tools;
    tools.Refit = !(unit.Arms->RefitName[0] == "-1") && world.MarkedArms >= 0;
    tools.Disband = true;
    tools.Load = unit.Arms->CarryCapacity >= 1 && world.MarkedCount == 1;
    return tools;
}

bool SupplyEnabled(const TSLGWorld& world, int32_t phase, const TArea& area, int32_t funds,
                   int32_t indus) {
    const TCamp* player = world.PlayerCamp;
    if (!player || phase != phase::kPrepare) return false;
    // Only the lowest bit of the relation counts here, so the area may belong to another camp that
    // has it set.
    if (!(world.GetRelation(area.Owner, player) & 1)) return false;
    return player->Row->Money >= funds && player->Row->Indus >= indus &&
           !area.HasHostileButai(player);
}
