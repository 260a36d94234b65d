// The faction phase: the orders of all factions become the attack order of CombatQueue.
#include "platform/log.h"
#include "world/strategy_mode.h"

void TSLGMode::FactionPhase2() {
    platform::Log("FactionPhase2");
    TSLGWorld& w = World();
    CombatQueue.Clear();
    for (TArea* area : w.Areas)
        if (area) area->CaptorCamp = -1;
    ChildMode = 0;
    Phase = phase::kMove;
    Post(WM_SLGCOMMAND);
}
