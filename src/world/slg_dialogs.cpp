#include "world/slg_dialogs.h"

#include "world/strategy_mode.h"

void TNullSLGDialogs::ShowInfoDialog() {
    mode_.Result = ResultInfoDlg + message_box::kReport;
}

void TNullSLGDialogs::OpenMessageDialog(int32_t subCode, bool /*paged*/) {
    mode_.Result = ResultConfirmOk + subCode;
}
