#include "world/slg_dialogs.h"

#include "world/strategy_mode.h"

void TNullSLGDialogs::ShowInfoDialog() {
    mode_.Result = ResultInfoDlg + message_box::kReport;
}

void TNullSLGDialogs::OpenMessageDialog(int32_t subCode, bool /*paged*/) {
    mode_.Result = ResultConfirmOk + subCode;
}

void TNullSLGDialogs::OpenSelectButaiDialog(TCombatInfo& /*combat*/) {
    mode_.Result = ResultSelectButai;
}

void TNullSLGDialogs::OpenCombatDialog(TCombatInfo& combat, bool /*quick*/) {
    // As a fought battle does, the placed units are done with their pending attack.
    for (auto& row : combat.Front)
        for (TButai* u : row)
            if (u) u->CombatPending = 0;
    mode_.Result = ResultCombat;
}
