#pragma once
// The message box and the question box: the lines of MessageLines under one OK button, or under
// Yes and No. A paged box shows one line at a time, each OK bringing the next. The answer is
// Kind + SubCode + the button's tag (OK 0, Yes 1, No 2).
#include "engine/main_form_base.h"
#include "strategy_ui/widgets/dialog_frame.h"

#include <cstdint>
#include <string>

class TConfirmDlgMode : public TDialogFrame, public TYesNoDialog {
  public:
    explicit TConfirmDlgMode(TMode* Owner);

    void OkClick(TButtonSprite* Button);
    void YesClick();
    void NoClick();

    bool YesButtonVisible() const override { return YesButton && YesButton->Visible; }
    bool NoButtonVisible() const override { return NoButton && NoButton->Visible; }
    // The keys go through the OK handler with the button, as a click would answer.
    void PressYes() override { OkClick(YesButton); }
    void PressNo() override { OkClick(NoButton); }

    // Set by the opener: ResultConfirmOk (one OK button) or ResultConfirmYesNo (Yes and No);
    // any other kind shows no button.
    int32_t Kind = 0;
    int32_t SubCode = 0;
    uint8_t Paged = 0;
    std::string Background;
    TButtonSprite* YesButton = nullptr;
    TButtonSprite* NoButton = nullptr;

    static constexpr int32_t kNextLine = 6;

  protected:
    void Step() override;
    void PressOk() override { OkClick(OkButton); }

  private:
    void Build();
    void DrawText();
    void Answer(int32_t Tag);
};
