#pragma once
// The front-end screens the strategy game opens over itself: the in-game menu, the save and
// load screens and the settings. Every other dialog of the war goes to the dialogs below.
#include "world/slg_dialogs.h"

#include <functional>
#include <memory>

class TSLGMode;

class TStrategyMenuDialogs : public TSLGDialogs {
  public:
    TStrategyMenuDialogs(TSLGMode& mode, std::unique_ptr<TSLGDialogs> war);

    // Draws the save's thumbnail before the save screen opens.
    std::function<void()> BeforeSave;

    void OpenGameMenu() override;
    void OpenSave() override;
    void OpenLoad() override;
    void OpenConfig() override;

    void ShowInfoDialog() override { war_->ShowInfoDialog(); }
    void OpenMessageDialog(int32_t subCode, bool paged) override {
        war_->OpenMessageDialog(subCode, paged);
    }
    void OpenQuestionDialog() override { war_->OpenQuestionDialog(); }
    void OpenProductDialog(TInst& inst) override { war_->OpenProductDialog(inst); }
    void OpenBuildDialog(TInst& inst) override { war_->OpenBuildDialog(inst); }
    void OpenDevelopDialog(TCamp& camp, int32_t areaNo, int32_t slotNo) override {
        war_->OpenDevelopDialog(camp, areaNo, slotNo);
    }
    void OpenCustomDialog(TButai& unit) override { war_->OpenCustomDialog(unit); }
    void OpenArmsDetailDialog(int32_t armsIndex) override { war_->OpenArmsDetailDialog(armsIndex); }
    void OpenSelectButaiDialog(TCombatInfo& combat) override {
        war_->OpenSelectButaiDialog(combat);
    }
    void OpenCombatDialog(TCombatInfo& combat, bool quick) override {
        war_->OpenCombatDialog(combat, quick);
    }
    void OpenLicenseDialog(TMode& owner) override { war_->OpenLicenseDialog(owner); }
    void OpenCarrierDialog(TButai& carrier) override { war_->OpenCarrierDialog(carrier); }

  private:
    void OpenSaveLoad(bool save);

    TSLGMode& mode_;
    std::unique_ptr<TSLGDialogs> war_;
};
