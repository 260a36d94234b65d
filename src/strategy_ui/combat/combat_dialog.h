#pragma once
// The mode one battle is fought in. A quick battle has no screen: one action a frame, then it
// closes by itself. An animated battle plays its report records one by one on a screen and
// waits for OK.
#include "engine/mode.h"
#include "engine/mode_results.h"
#include "strategy_ui/combat/combat_resolution.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCombatDlgMode;

// What an animated battle shows. The dialog decides what happens when; the screen only draws.
class TCombatScreen {
  public:
    virtual ~TCombatScreen() = default;
    virtual void Build(TCombatDlgMode& dlg) = 0;
    virtual void DrawPanels(TCombatDlgMode& dlg) = 0;
    // Shows a label at a panel; with Blink it blinks and the screen calls dlg.LabelDone() at its
    // end.
    virtual void ShowAttackLabel(TCombatDlgMode& dlg, int32_t panel, bool blink) = 0;
    virtual void ShowDamageLabel(TCombatDlgMode& dlg, int32_t panel, bool blink) = 0;
    virtual void HideLabels() = 0;
    virtual void EnableOk() = 0;
    // The report: the newest lines of the dialog's message list.
    virtual void DrawReport(const std::vector<std::string>& lines) = 0;
};

class TCombatDlgMode : public TMode {
  public:
    TCombatDlgMode(TMode* owner, const CombatWorld& world);
    ~TCombatDlgMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
    void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) override;

    void NextAction();
    void PlayNextMessage();
    void LabelDone() { State = 4; }
    void OkClick();

    CombatBattle CombatInfo;
    int32_t ResultBase = ResultCombat;
    int32_t SubCode = 0;
    uint8_t Quick = 0;
    uint8_t Fast = 0;
    TEffectQueue EffectQueue;
    std::unique_ptr<CombatResolver> Resolver;
    // The report lines, wrapped at 40 bytes.
    std::vector<std::string> MessageLines;
    bool OkEnabled = false;

    // Services of the form: sound effects and the Caps Lock toggle.
    std::function<void(int32_t)> PlaySE;
    std::function<bool()> CapsLockOn;
    // Called once when the battle closes, before the parent sees the result: the world takes
    // what the battle did.
    std::function<void()> Finished;
    // Animated battles only; not owned.
    TCombatScreen* Screen = nullptr;

  private:
    void Prepare();
    void Close();
    void AddReportLine(const std::string& line);
    const CombatWorld& world_;
};
