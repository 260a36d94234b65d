#pragma once
// The production dialog: the weapon types the installation's owner may produce there, the detail
// and costs of the one picked, and one order per start (or per second click on the same row).
// Every order is charged at once; the dialog stays open until a right click.
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/scroll_list.h"

#include <cstdint>
#include <vector>

class TInst;
class TSLGMode;
struct TCampRec;

class TProductDlgMode : public TDialogFrame {
  public:
    explicit TProductDlgMode(TSLGMode& Owner);

    void RightClick(TModeSprite* Sprite) override;
    // Row i of the visible list; a row that never held an entry does nothing.
    void RowClick(int32_t Row);
    void StartClick();

    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    TInst* Inst = nullptr;
    // Arms indexes in the faction's product order.
    std::vector<int32_t> Candidates;
    int32_t LastClicked = -1;
    int32_t Capacity = 0;
    TScrollList Scroll{kVisibleRows};

    TModeSprite* UnitPanel = nullptr;
    TButtonSprite* StartButton = nullptr;
    std::vector<TButtonSprite*> SlotButtons;
    std::vector<TButtonSprite*> RowButtons;

    static constexpr int32_t kVisibleRows = 12;
    // The slot row has room for this many buttons; a larger capacity from the tables is cut.
    static constexpr int32_t kMaxSlots = 15;

  protected:
    void Open() override;

  private:
    void CollectCandidates();
    void Build();
    void DrawHeading();
    void DrawList();
    void DrawDetail(int32_t Arms);
    void DrawSlots();
    TCampRec* PlayerRow() const;
    bool Affordable(int32_t Arms) const;
    TSLGMode& slg_;
};
