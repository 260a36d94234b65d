// The move phase: the end-of-turn clean-up, the remaining moves and the turn history.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/strategy_mode.h"
#include "world/turn_history.h"

using platform::operator""_sj;

void TSLGMode::MovePhase() {
    platform::Log("MovePhase");
    if (GameState.ColdWave > 0) GameState.ColdWave -= 1;
    if (TurnHistory) {
        const TTurnRecord record = BuildTurnRecord(
            GameProgress.Turn(), PlayerCamp ? PlayerCamp->Row : nullptr, GameProgress);
        WriteTurnRecord(*TurnHistory, GameProgress.Turn(), record);
    }
}

void TSLGMode::AreaHandOver(TCamp* camp, TArea* area) {
    if (!camp || !area) return;
    TCamp* old = area->Owner;
    // Handing an area to its own owner changes nothing.
    if (old == camp) return;
    TSLGWorld& w = World();
    WorldTables& t = w.Tables();
    for (TInst* inst : area->Slots) {
        if (!inst || inst->IsNone()) continue;
        const std::vector<TButai*> units = inst->Butais.Items();
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            TButai* u = *it;
            DebugLog("エリア引渡しにより所属変更"_sj);
            inst->Data.OwnerName = camp->Row->Name;
            u->Rec.EnforcedArea = -1;
            if (u->Camp != old || !old) continue;
            if (u->Rec.State == 1 || u->Rec.State == 6)
                u->Rec.State = 0;
            else if (u->Rec.State == 3)
                u->Delete();
        }
        if (!camp->IsAllied(old)) inst->Data.Countdown = 0;
    }
    for (int32_t i = 0; i < t.ArmsCount; ++i) {
        TArmsRec& arms = t.ArmsRows[static_cast<std::size_t>(i)];
        if (arms.DevState == 2 && arms.DevArea == area->Index) arms.DevState = 0;
    }
    area->SetOwnerCamp(camp);
    area->Row->DefenceBonus = 0;
}
