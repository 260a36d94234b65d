/*
 * Connects a battle dialog to the world's battle record. The constructor builds views of the units
 * on both fronts and copies the formations and camps into the dialog's own record, so the fight
 * runs on those copies and views. Sound and Caps Lock reach the dialog as callbacks. When the
 * battle ends, the Finished callback runs WriteBack, which returns the results to the world and
 * then settles who captured the area.
 */
#include "strategy_ui/combat/world_combat_dlg.h"

#include "engine/debug_log.h"
#include "engine/main_form_base.h"
#include "engine/mode_form.h"
#include "platform/input.h"
#include "platform/window.h"
#include "strategy_ui/combat/combat_screen.h"
#include "world/strategy_mode.h"

TWorldCombatDlgMode::TWorldCombatDlgMode(TSLGMode& mode, TCombatInfo& combat, bool quick)
    : TCombatDlgMode(&mode, Views.World), combat_(combat) {
    // The installation's own area takes precedence; the record's target area serves when there is
    // no installation or it has no area.
    TArea* area =
        combat.TargetInst && combat.TargetInst->Area ? combat.TargetInst->Area : combat.TargetArea;
    Views.Build(mode.World(), combat.Front, area, combat.TargetInst, CombatInfo);
    CombatInfo.ComAttacker = combat.ComAttacker;
    CombatInfo.Formation[0] = combat.Formation[0];
    CombatInfo.Formation[1] = combat.Formation[1];
    CombatInfo.AttackerCamp = combat.AttackerCamp ? combat.AttackerCamp->Index : 0;
    // A missing defender becomes -1, while a missing attacker becomes 0.
    CombatInfo.DefenderCamp = combat.DefenderCamp ? combat.DefenderCamp->Index : -1;
    Quick = quick ? 1 : 0;
    // A quick battle leaves screen_ empty, so Screen is null. Otherwise this class owns the screen
    // and the base holds a plain pointer to it.
    if (!quick) screen_ = std::make_unique<TCombatSpriteScreen>(mode.World());
    Screen = screen_.get();
    ResultBase = ResultCombat;
    SubCode = 0;
    PlaySE = [](int32_t number) {
        if (MainForm && number > 0) MainForm->PlaySE(number);
    };
    CapsLockOn = [this] { return Form && Form->Canvas().KeyToggled(platform::kVkCapital); };
    Finished = [this] { WriteBack(); };
}

void TWorldCombatDlgMode::WriteBack() {
    Views.WriteBack();
    // A destroyed installation makes the attacking camp the area's captor.
    TInst* inst = combat_.TargetInst;
    // Hit points are read from the world's installation, so this check has to follow the views'
    // write-back.
    if (inst && inst->Data.HP <= 0 && combat_.Attackers.Count() > 0) {
        const TButai* first = combat_.Attackers.Get(0);
        TArea* area = inst->Area ? inst->Area : combat_.TargetArea;
        if (area && first->Camp) {
            area->CaptorCamp = first->Camp->Index;
            DebugLog("FinalInstBrk:" + (first->Camp->Row ? first->Camp->Row->Name.Str() : ""));
        }
    }
}
