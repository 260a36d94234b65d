#pragma once
// The weapon sheet: every value of one weapon type, read-only, opened from a row of the weapon
// chart. OK or a right click closes it; either way it leaves its result (0) in the parent.
#include "strategy_ui/widgets/dialog_frame.h"

#include <cstdint>

class TSLGMode;

class TArmsDetailDlgMode : public TDialogFrame {
  public:
    TArmsDetailDlgMode(TSLGMode& Owner, int32_t Arms);

    void RightClick(TModeSprite* Sprite) override;
    void OkClick();

    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    int32_t ArmsIndex = -1;
    TButtonSprite* OkButton = nullptr;

  protected:
    void Open() override;

  private:
    void Build();
    void DrawSheet();
    TSLGMode& slg_;
};
