#pragma once
// The dialogs of the war, one opener per kind. Each opener creates its dialog over the strategy
// mode; the dialog closes by writing its result into the mode's Result, which the turn machine
// dispatches (the mode waits in ModeState -1 meanwhile).
#include <cstdint>

class TButai;
class TCamp;
class TInst;
class TMode;
class TSLGMode;
struct TCombatInfo;

class TSLGDialogs {
  public:
    virtual ~TSLGDialogs() = default;

    // The turn report of MessageLines (the info phase's last step).
    virtual void ShowInfoDialog() = 0;
    // An OK message box of MessageLines; its result is ResultConfirmOk + subCode.
    virtual void OpenMessageDialog(int32_t subCode, bool paged) = 0;
    // A Yes/No question of MessageLines; the answers call the mode's ConfirmYesHandler and
    // ConfirmNoHandler.
    virtual void OpenQuestionDialog() = 0;
    // The in-game menu and the screens its items open.
    virtual void OpenGameMenu() = 0;
    virtual void OpenSave() = 0;
    virtual void OpenLoad() = 0;
    virtual void OpenConfig() = 0;
    virtual void OpenProductDialog(TInst& inst) = 0;
    virtual void OpenBuildDialog(TInst& inst) = 0;
    virtual void OpenDevelopDialog(TCamp& camp, int32_t areaNo, int32_t slotNo) = 0;
    // Refit of the unit.
    virtual void OpenCustomDialog(TButai& unit) = 0;
    virtual void OpenArmsDetailDialog(int32_t armsIndex) = 0;
    // The player's forces for the battle.
    virtual void OpenSelectButaiDialog(TCombatInfo& combat) = 0;
    virtual void OpenCombatDialog(TCombatInfo& combat, bool quick) = 0;
    // The weapon offer of OfferList, opened by the script over its own mode.
    virtual void OpenLicenseDialog(TMode& owner) = 0;
    virtual void OpenCarrierDialog(TButai& carrier) = 0;
};

// Without dialogs the turn machine's boxes answer at once: the next Tick dispatches their result
// as if the player had pressed OK. The openers of the player's own tools leave no result, as a
// dialog closed with a right click does.
class TNullSLGDialogs : public TSLGDialogs {
  public:
    explicit TNullSLGDialogs(TSLGMode& mode) : mode_(mode) {}

    void ShowInfoDialog() override;
    void OpenMessageDialog(int32_t subCode, bool paged) override;
    void OpenQuestionDialog() override {}
    void OpenGameMenu() override {}
    void OpenSave() override {}
    void OpenLoad() override {}
    void OpenConfig() override {}
    void OpenProductDialog(TInst&) override {}
    void OpenBuildDialog(TInst&) override {}
    void OpenDevelopDialog(TCamp&, int32_t, int32_t) override {}
    void OpenCustomDialog(TButai&) override {}
    void OpenArmsDetailDialog(int32_t) override {}
    // The forces stay as the driver placed them, and the battle ends unfought.
    void OpenSelectButaiDialog(TCombatInfo&) override;
    void OpenCombatDialog(TCombatInfo&, bool) override;
    void OpenLicenseDialog(TMode&) override {}
    void OpenCarrierDialog(TButai&) override {}

  protected:
    TSLGMode& mode_;
};
