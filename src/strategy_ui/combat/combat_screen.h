#pragma once
// The drawn battle: the two sides' rows of unit cards, the installations, the report panel, the
// blinking labels and the OK button, all sprites of the battle dialog.
#include "engine/bitmap.h"
#include "strategy_ui/combat/combat_dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TButtonSprite;
class TModeSprite;
class TSLGWorld;

class TCombatSpriteScreen : public TCombatScreen {
  public:
    // Panels 0-5 the player's units, 6 the player's installation, 7-12 the other side's units,
    // 13 the other side's installation.
    static constexpr int32_t kPanels = 14;
    static constexpr int32_t kPlayerInstPanel = 6;
    static constexpr int32_t kEnemyInstPanel = 13;

    explicit TCombatSpriteScreen(TSLGWorld& world) : world_(world) {}

    void Build(TCombatDlgMode& dlg) override;
    void DrawPanels(TCombatDlgMode& dlg) override;
    void ShowAttackLabel(TCombatDlgMode& dlg, int32_t panel, bool blink) override;
    void ShowDamageLabel(TCombatDlgMode& dlg, int32_t panel, bool blink) override;
    void HideLabels() override;
    void EnableOk() override;
    void DrawReport(const std::vector<std::string>& lines) override;

    TModeSprite* Background = nullptr;
    TModeSprite* Report = nullptr;
    TButtonSprite* OkButton = nullptr;
    TModeSprite* AttackLabel = nullptr;
    TModeSprite* DamageLabel = nullptr;
    std::array<TButtonSprite*, kPanels> Panels{};

  private:
    void DrawTitle(TCombatDlgMode& dlg);
    void DrawHeaders(bool playerAttacks);
    void AddPanels(TCombatDlgMode& dlg, bool playerAttacks);
    void DrawUnitPanel(TButtonSprite& panel, const CombatUnit* unit, const TABitmap& card);
    void DrawInstPanel(TButtonSprite& panel, const CombatInst& inst, int32_t hpY);
    TButtonSprite* PanelAt(int32_t panel) const;
    void Dirty();

    TSLGWorld& world_;
    std::array<TABitmap, 12> cards_; // 0-5 the player's side, 6-11 the other side
    TABitmap blankCard_;
};
