#pragma once
// The dialogs of the war as the strategy mode opens them.
#include "world/slg_dialogs.h"

#include <memory>

class TWarDialogs : public TNullSLGDialogs {
  public:
    using TNullSLGDialogs::TNullSLGDialogs;

    void ShowInfoDialog() override;
    void OpenMessageDialog(int32_t subCode, bool paged) override;
    void OpenQuestionDialog() override;
    void OpenProductDialog(TInst& inst) override;
    void OpenBuildDialog(TInst& inst) override;
    void OpenDevelopDialog(TCamp& camp, int32_t areaNo, int32_t slotNo) override;
    void OpenCustomDialog(TButai& unit) override;
    void OpenArmsDetailDialog(int32_t armsIndex) override;
    void OpenLicenseDialog(TMode& owner) override;
    void OpenCarrierDialog(TButai& carrier) override;
    void OpenSelectButaiDialog(TCombatInfo& combat) override;
    void OpenCombatDialog(TCombatInfo& combat, bool quick) override;

    // The report's result base for the player's faction: the first three factions share the
    // base of the fourth, so that the sub-code stays whole (0x10000 + index - 3 would borrow
    // from it for the first three, and the report would never be taken as closed).
    static int32_t ReportBase(int32_t playerIndex);
};

// Installs the dialogs on a strategy mode; the shell calls it once per mode.
void InstallWarDialogs(TSLGMode& mode);
