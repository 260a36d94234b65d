#pragma once
// The turn report: the lines waiting in MessageLines, three on the first page and six on every
// later one, paged with OK; the last OK clears the list and closes with ResultBase + SubCode.
#include "strategy_ui/widgets/dialog_frame.h"

#include <cstdint>
#include <string>

class TInfoDlgMode : public TDialogFrame {
  public:
    explicit TInfoDlgMode(TMode* Owner);

    void OkClick();

    // Set by the opener; the low three bits of ResultBase also choose the report's picture.
    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    uint8_t MorePages = 0;
    std::string PictureBase;

    static constexpr int32_t kNextPage = 8;

  protected:
    void Step() override;
    void PressOk() override { OkClick(); }

  private:
    void Build();
    // Lines from the top of MessageLines at (X, Y + Step * i); with more than Rows lines the
    // shown ones are taken off the list and another page follows.
    void DrawPage(int32_t Rows, int32_t X, int32_t Y, int32_t Step);
};
