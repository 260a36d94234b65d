#pragma once
// The building dialog: up to five installation types the selected installation can be upgraded
// to, the values of the one picked against the installation's own, its costs and time, and the
// start of the construction. A right click closes without a result.
#include "strategy_ui/widgets/dialog_frame.h"

#include <cstdint>
#include <vector>

class TInst;
class TSLGMode;
struct TCampRec;

class TBuildDlgMode : public TDialogFrame {
  public:
    explicit TBuildDlgMode(TSLGMode& Owner);

    void RightClick(TModeSprite* Sprite) override;
    // Entry i of the installation's upgrade list.
    void RowClick(int32_t Entry);
    void StartClick();
    // One of the weapon types that the special installations serve is developed or in
    // development.
    bool KeyArmsDeveloped() const;

    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    TInst* Inst = nullptr;
    int32_t TargetType = -1;

    TModeSprite* Panel = nullptr;
    TButtonSprite* StartButton = nullptr;
    std::vector<TButtonSprite*> TargetButtons;
    std::vector<TButtonSprite*> LabelButtons;

    static constexpr int32_t kEntries = 5;

  protected:
    void Open() override;

  private:
    void AddTarget(int32_t Entry, int32_t Type, int32_t Shown);
    // The type of entry i when the player may build it, else -1.
    int32_t OfferedType(int32_t Entry) const;
    bool Affordable(int32_t Type) const;
    TCampRec* PlayerRow() const;
    TSLGMode& slg_;
};
