/*
 * Shows a message or a question and closes with a number that tells the answer. Step builds and
 * draws the box in state 1; DrawText then sets state 2, in which Step does nothing. In a paged box
 * OK sets kNextLine while lines are left, and the next Step draws one more line.
 */
#include "strategy_ui/dialogs/confirm_dlg_mode.h"

#include "engine/mode_form.h"
#include "engine/text_draw.h"
#include "world/strategy_mode.h"

namespace {
constexpr int32_t kWindowX = 140, kWindowY = 380;
constexpr int32_t kFontHeight = 14;
constexpr int32_t kLineStep = 16;
constexpr int32_t kOkTag = 0, kYesTag = 1, kNoTag = 2;
} // namespace

TConfirmDlgMode::TConfirmDlgMode(TMode* Owner) : TDialogFrame(Owner, "ConfirmDlg") {}

void TConfirmDlgMode::Build() {
    AddDimming();
    Background = Kind == ResultConfirmYesNo ? "Dlg_ConfirmYN.jpg" : "Dlg_Confirm.jpg";
    AddWindow(Background, kWindowX, kWindowY, true);
    const int32_t x = WindowX(), y = WindowY();
    if (Kind == ResultConfirmOk) {
        OkButton = AddButton("Btn_dl000.jpg", x + 123, y + 48, kWindowZ + 1, false, kOkTag,
                             [this] { OkClick(OkButton); });
        PointAt(OkButton->X + 32, OkButton->Y + 48);
    } else if (Kind == ResultConfirmYesNo) {
        YesButton = AddButton("Btn_Yes.jpg", x + 26, y + 48, kWindowZ + 1, false, kYesTag,
                              [this] { YesClick(); });
        NoButton = AddButton("Btn_No.jpg", x + 214, y + 48, kWindowZ + 1, false, kNoTag,
                             [this] { NoClick(); });
    }
}

void TConfirmDlgMode::DrawText() {
    // Set before the early returns, so that Step neither builds the box again nor turns another
    // page on its next call.
    State = 2;
    if (MessageLines.Count() == 0 || !Window) return;
    // Loads the background afresh, which removes the text of the page before.
    ReplaceSpriteImage(Window, Background, -1, -1, -1, 255, true, true);
    if (!Window->Image) return;
    TABitmap& picture = *Window->Image;
    picture.Font.Height = kFontHeight;
    picture.Font.Color = clWhite;
    if (Paged) {
        DrawTextStyled(tsOutline, 8, 6, MessageLines[0], picture.Font, clBlack, picture);
        // The line shown is dropped, so Count() tells how many are still to come: of three lines,
        // the first two OKs turn the page and the third answers.
        MessageLines.Strings.erase(MessageLines.Strings.begin());
        return;
    }
    for (int32_t i = 0; i < MessageLines.Count(); ++i)
        DrawTextStyled(tsOutline, 8, kLineStep * i + 6, MessageLines[i], picture.Font, clBlack,
                       picture);
}

void TConfirmDlgMode::Step() {
    switch (State) {
    case 1:
        Build();
        DrawText();
        break;
    case kNextLine:
        DrawText();
        break;
    default:
        break;
    }
}

void TConfirmDlgMode::OkClick(TButtonSprite* Button) {
    // A key can ask for a button that this kind of box does not have; it is then ignored.
    if (!Button) return;
    PlayClick();
    if (Paged && MessageLines.Count() > 0) {
        State = kNextLine;
        // The rest of a double click on OK is not taken for the next line's OK.
        if (Form) Form->PageTurned();
        return;
    }
    Answer(Button->Tag);
}

void TConfirmDlgMode::YesClick() {
    PlayClick();
    Answer(kYesTag);
}

void TConfirmDlgMode::NoClick() {
    PlayClick();
    Answer(kNoTag);
}

void TConfirmDlgMode::Answer(int32_t Tag) {
    MessageLines.Clear();
    CloseWith(Kind + SubCode + Tag);
}
