/*
 * Opens each dialog of the war over the strategy mode and leaves that mode waiting for it. Most
 * openers go through Await, which creates the dialog, overlays it and switches the mode's state,
 * and then fill in the result base and the object the dialog works on. The licence dialog differs:
 * it lies over another mode and suspends that one instead.
 */
#include "strategy_ui/war_dialogs.h"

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
#include <utility>

namespace {
// The report pictures are chosen from the faction index counted from the fourth faction.
constexpr int32_t kFirstReportFaction = 3;

// The dialog made from Args over the strategy mode, which waits for its result; the opener fills
// in the rest before its first tick builds it.
template <class Dialog, class... Args> Dialog& Await(TSLGMode& mode, Args&&... args) {
    // Whatever an opener sets on the returned reference arrives after the constructor has run, so
    // a dialog's constructor cannot rely on its ResultBase, Inst, Camp and the like.
    auto* dlg = new Dialog(std::forward<Args>(args)...);
    mode.OverlayChild(dlg);
    mode.ModeState = mode_state::kWaitChild;
    return *dlg;
}
} // namespace

int32_t TWarDialogs::ReportBase(int32_t playerIndex) {
    // Index 5 gives ResultInfoDlg + 2, while index 1 would give -2 and is raised to 0.
    return ResultInfoDlg + std::max(0, playerIndex - kFirstReportFaction);
}

void TWarDialogs::ShowInfoDialog() {
    auto& dlg = Await<TInfoDlgMode>(mode_, &mode_);
    // Without a player camp the index counts as 0, which gives the plain ResultInfoDlg.
    dlg.ResultBase = ReportBase(mode_.PlayerCamp ? mode_.PlayerCamp->Index : 0);
    dlg.SubCode = message_box::kReport;
}

void TWarDialogs::OpenMessageDialog(int32_t subCode, bool paged) {
    auto& dlg = Await<TConfirmDlgMode>(mode_, &mode_);
    dlg.Kind = ResultConfirmOk;
    dlg.SubCode = subCode;
    dlg.Paged = paged ? 1 : 0;
}

void TWarDialogs::OpenQuestionDialog() {
    Await<TConfirmDlgMode>(mode_, &mode_).Kind = ResultConfirmYesNo;
}

void TWarDialogs::OpenSelectButaiDialog(TCombatInfo& combat) {
    Await<TSelectButaiDlgMode>(mode_, mode_, combat);
}

void TWarDialogs::OpenCombatDialog(TCombatInfo& combat, bool quick) {
    Await<TWorldCombatDlgMode>(mode_, mode_, combat, quick);
}

void TWarDialogs::OpenProductDialog(TInst& inst) {
    auto& dlg = Await<TProductDlgMode>(mode_, mode_);
    dlg.ResultBase = ResultProduct;
    dlg.Inst = &inst;
}

void TWarDialogs::OpenBuildDialog(TInst& inst) {
    auto& dlg = Await<TBuildDlgMode>(mode_, mode_);
    dlg.ResultBase = ResultBuild;
    dlg.Inst = &inst;
}

void TWarDialogs::OpenDevelopDialog(TCamp& camp, int32_t areaNo, int32_t slotNo) {
    auto& dlg = Await<TDevelopDlgMode>(mode_, mode_);
    dlg.ResultBase = ResultDevelop;
    dlg.Camp = &camp;
    dlg.AreaIndex = areaNo;
    dlg.SlotIndex = slotNo;
}

void TWarDialogs::OpenArmsDetailDialog(int32_t armsIndex) {
    // Valid indexes run from 0 to ArmsCount - 1. The test comes before Await, because after it the
    // mode would already be waiting for a child.
    if (armsIndex < 0 || armsIndex >= mode_.World().Tables().ArmsCount) return;
    Await<TArmsDetailDlgMode>(mode_, mode_, armsIndex);
}

void TWarDialogs::OpenCustomDialog(TButai& unit) {
    // Leaving before Await keeps the mode's state as it was when the unit has no weapon type.
    if (!unit.Arms) return;
    auto& dlg = Await<TCustomDlgMode>(mode_, mode_);
    dlg.ResultBase = ResultCustom;
    dlg.Butai = &unit;
}

void TWarDialogs::OpenLicenseDialog(TMode& owner) {
    owner.OverlayChild(new TLicenseDlgMode(owner, mode_));
    // The owner is suspended through State, not ModeState. For an owner that uses TDialogFrame's
    // own Tick and Step, -1 is neither the opening state 1 nor kClosing, so its ticks neither open
    // it again nor close it.
    owner.State = -1;
}

void TWarDialogs::OpenCarrierDialog(TButai& carrier) {
    if (!carrier.Arms) return;
    auto& dlg = Await<TCarrierDlgMode>(mode_, mode_);
    dlg.ResultBase = ResultCarrier;
    dlg.Carrier = &carrier;
}

void InstallWarDialogs(TSLGMode& mode) {
    mode.SetDialogs(std::make_unique<TWarDialogs>(mode));
}
