/*
 * Creates the strategy dialogs and lays each over a mode as a child. A method fills in the
 * dialog's result base, sub code and subject before the overlay call, so the mode receives a
 * complete dialog, and then puts the mode into its wait-for-child state. Subjects such as an
 * installation or a unit are stored as pointers to the caller's object, which must therefore
 * outlive the dialog. The licence dialog differs: it is laid over whichever mode the caller passes
 * in.
 */
#include "strategy_ui/dialogs/war_dialogs.h"

#include "strategy_ui/combat/select_butai_dlg_mode.h"
#include "strategy_ui/combat/world_combat_dlg.h"
#include "strategy_ui/dialogs/arms_detail_dlg_mode.h"
#include "strategy_ui/dialogs/build_dlg_mode.h"
#include "strategy_ui/dialogs/carrier_dlg_mode.h"
#include "strategy_ui/dialogs/confirm_dlg_mode.h"
#include "strategy_ui/dialogs/custom_dlg_mode.h"
#include "strategy_ui/dialogs/develop_dlg_mode.h"
#include "strategy_ui/dialogs/info_dlg_mode.h"
#include "strategy_ui/dialogs/license_dlg_mode.h"
#include "strategy_ui/dialogs/product_dlg_mode.h"
#include "world/strategy_mode.h"

#include <algorithm>

namespace {
// The report pictures are chosen from the faction index counted from the fourth faction.
constexpr int32_t kFirstReportFaction = 3;
} // namespace

// Factions 0 to 3 all share the first report base, because the difference is cut at zero; faction
// 5 gives ResultInfoDlg + 2.
int32_t TWarDialogs::ReportBase(int32_t playerIndex) {
    return ResultInfoDlg + std::max(0, playerIndex - kFirstReportFaction);
}

void TWarDialogs::ShowInfoDialog() {
    auto* dlg = new TInfoDlgMode(&mode_);
    // Without a player camp the report falls back to faction 0, which gives the plain
    // ResultInfoDlg base.
    dlg->ResultBase = ReportBase(mode_.PlayerCamp ? mode_.PlayerCamp->Index : 0);
    dlg->SubCode = message_box::kReport;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenMessageDialog(int32_t subCode, bool paged) {
    auto* dlg = new TConfirmDlgMode(&mode_);
    dlg->Kind = ResultConfirmOk;
    dlg->SubCode = subCode;
    dlg->Paged = paged ? 1 : 0;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenQuestionDialog() {
    auto* dlg = new TConfirmDlgMode(&mode_);
    dlg->Kind = ResultConfirmYesNo;
    dlg->SubCode = 0;
    dlg->Paged = 0;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenSelectButaiDialog(TCombatInfo& combat) {
    mode_.OverlayChild(new TSelectButaiDlgMode(mode_, combat));
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenCombatDialog(TCombatInfo& combat, bool quick) {
    mode_.OverlayChild(new TWorldCombatDlgMode(mode_, combat, quick));
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenProductDialog(TInst& inst) {
    auto* dlg = new TProductDlgMode(mode_);
    dlg->ResultBase = ResultProduct;
    dlg->SubCode = 0;
    dlg->Inst = &inst;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenBuildDialog(TInst& inst) {
    auto* dlg = new TBuildDlgMode(mode_);
    dlg->ResultBase = ResultBuild;
    dlg->SubCode = 0;
    dlg->Inst = &inst;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenDevelopDialog(TCamp& camp, int32_t areaNo, int32_t slotNo) {
    auto* dlg = new TDevelopDlgMode(mode_);
    dlg->ResultBase = ResultDevelop;
    dlg->SubCode = 0;
    dlg->Camp = &camp;
    dlg->AreaIndex = areaNo;
    dlg->SlotIndex = slotNo;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenArmsDetailDialog(int32_t armsIndex) {
    // An index outside the weapon table opens nothing and leaves ModeState as it was, so the mode
    // does not wait for a child that never came.
    if (armsIndex < 0 || armsIndex >= mode_.World().Tables().ArmsCount) return;
    mode_.OverlayChild(new TArmsDetailDlgMode(mode_, armsIndex));
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenCustomDialog(TButai& unit) {
    // A unit without a weapon type has nothing to customise; returning here also keeps the mode
    // out of the waiting state.
    if (!unit.Arms) return;
    auto* dlg = new TCustomDlgMode(mode_);
    dlg->ResultBase = ResultCustom;
    dlg->SubCode = 0;
    dlg->Butai = &unit;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void TWarDialogs::OpenLicenseDialog(TMode& owner) {
    // The dialog gets both the mode it lies on and the strategy mode, since the two may differ.
    // The owner's own State is set instead of the strategy mode's ModeState.
    owner.OverlayChild(new TLicenseDlgMode(owner, mode_));
    owner.State = -1;
}

void TWarDialogs::OpenCarrierDialog(TButai& carrier) {
    if (!carrier.Arms) return;
    auto* dlg = new TCarrierDlgMode(mode_);
    dlg->ResultBase = ResultCarrier;
    dlg->SubCode = 0;
    dlg->Carrier = &carrier;
    mode_.OverlayChild(dlg);
    mode_.ModeState = mode_state::kWaitChild;
}

void InstallWarDialogs(TSLGMode& mode) {
    // The mode takes ownership of the dialogs object, which in turn keeps a reference to that
    // mode.
    mode.SetDialogs(std::make_unique<TWarDialogs>(mode));
}
