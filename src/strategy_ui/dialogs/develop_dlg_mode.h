#pragma once
// The development dialog: the weapon types the faction may develop now at a development site,
// the values of the one picked against its predecessor, its costs and time, and the evolution
// chart of its predecessor, successors and refit targets. Starting a development charges the
// faction and closes the dialog; a right click closes it without a result.
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/scroll_list.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class TCamp;
class TInst;
class TSLGMode;
struct TArmsRec;

class TDevelopDlgMode : public TDialogFrame {
  public:
    explicit TDevelopDlgMode(TSLGMode& Owner);

    void RightClick(TModeSprite* Sprite) override;
    // Row i of the visible list; a row that never held an entry does nothing.
    void RowClick(int32_t Row);
    void StartClick();

    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    TCamp* Camp = nullptr;
    int32_t AreaIndex = -1;
    int32_t SlotIndex = -1;
    // Arms indexes in the faction's product order.
    std::vector<int32_t> Candidates;
    TScrollList Scroll{kVisibleRows};

    TModeSprite* Panel = nullptr;
    TButtonSprite* StartButton = nullptr;
    std::vector<TButtonSprite*> RowButtons;
    std::array<TModeSprite*, 5> SuccessorIcons{};
    std::array<TModeSprite*, 5> RefitIcons{};
    TModeSprite* PredecessorIcon = nullptr;
    // The arms index each chart icon shows, -1 while hidden (what a player reads off the chart).
    std::array<int32_t, 5> Successors{};
    std::array<int32_t, 5> RefitTargets{};
    int32_t Predecessor = -1;

    static constexpr int32_t kVisibleRows = 9;
    static constexpr int32_t kDevelopingActivity = 0x10000;

  protected:
    void Open() override;

  private:
    void CollectCandidates();
    void Build();
    void DrawList();
    void DrawEvolutionChart(int32_t Arms);
    void DrawDetail(int32_t Arms);
    // Shows Arms on a chart icon at half size, its name in two lines under it.
    void ShowMiniIcon(TModeSprite& Icon, int32_t Arms);
    const TArmsRec& ArmsRow(int32_t Arms) const;
    // The row a name stands for, -1 for "-1" and unknown names.
    int32_t ArmsIndex(std::string_view Name) const;
    TInst* Site() const;
    bool Affordable(const TArmsRec& Row) const;
    TSLGMode& slg_;
};
