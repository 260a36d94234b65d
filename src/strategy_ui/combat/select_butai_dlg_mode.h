#pragma once
// The force selection before a battle the player takes part in: the class his side fights in
// (one tab each), up to six of his units on the front and rear lines, and, attacking an area
// the defenders hold, the installation attacked. The choices go straight into the battle record.
#include "engine/mode_results.h"
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/scroll_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TArea;
class TButai;
class TButtonSprite;
class TSLGMode;
struct TCombatInfo;

class TSelectButaiDlgMode : public TDialogFrame {
  public:
    static constexpr int32_t kCells = 18;
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kInstTag = 100;

    TSelectButaiDlgMode(TSLGMode& mode, TCombatInfo& combat);

    void Tick(TObject* Sender, int32_t Lag) override;
    void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;

    void TabClick(int32_t tab);
    void CandidateClick(int32_t cell);
    void SlotClick(int32_t slot);
    void SlotRightClick(int32_t slot);
    void InstClick(int32_t slot);
    void OkClick();

    TCombatInfo& CombatInfo;
    // 1 when the player defends: the row of the fronts he fills.
    int32_t PlayerSide = 0;
    int32_t ResultBase = ResultSelectButai;
    int32_t SubCode = 0;
    int32_t CurrentSlot = 0;
    // 0 land, 1 sea, 2 air.
    int32_t CurrentClass = 0;
    // The installation slot of the target area the player chose; -1 none.
    int32_t TargetSlot = -1;
    // By attack class: land, sea, air and missiles (never shown). Not owned.
    std::array<std::vector<TButai*>, 4> Candidates;
    // Each class keeps its first shown candidate, a multiple of 3.
    std::array<int32_t, 3> TopIndex{};

    std::array<TButtonSprite*, 3> Tabs{};
    std::array<TButtonSprite*, kCells> CandidateButtons{};
    std::array<TModeSprite*, kCells> CandidatePanels{};
    std::array<TButtonSprite*, kSlots> Slots{};
    std::array<TModeSprite*, kSlots> OtherSide{};
    // By area slot; only the icons shown exist.
    std::array<TButtonSprite*, 5> InstIcons{};
    TModeSprite* Frame = nullptr;
    TButtonSprite* OkButton = nullptr;

    // The battle's area: that of the installation attacked or defended.
    TArea* TargetArea() const;
    bool PlayerDefends() const { return PlayerSide == 1; }
    // The target area is held by the defending side (the same faction or an ally).
    bool HeldByDefenders() const;
    // The player attacks a land area held by the defenders: he picks the installation.
    bool PicksTarget() const;

  private:
    void Collect();
    void AddCandidate(TButai* unit);
    void Build();
    void BuildTabs();
    void BuildTargets();
    void BuildGrid();
    void DrawWindowTexts();
    void DrawSlots(bool reload);
    void UpdateOk();
    void StackTabs(int32_t tab);
    void TakeOut(int32_t slot);
    // The slot frame around a slot, dx pixels off its left edge.
    void MoveFrame(int32_t slot, int32_t dx = -2);
    TButai*& SlotUnit(int32_t slot);
    const std::vector<TButai*>& Shown() const;
    bool AnyEnabledInstIcon() const;
    bool AnyCandidateUnderEnabledTab() const;

    TSLGMode& mode_;
    // In rows of three; it scrolls until the last three rows are shown.
    TScrollList list_{3};
    // The normal pictures of the installation icons, for the outline of the chosen one.
    std::array<TABitmap, 5> instPictures_;
};
