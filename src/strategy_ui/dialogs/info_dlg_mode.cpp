/*
 * Drives the paged report as a small state machine on State: Step draws a page when State is 1 or
 * kNextPage, and DrawPage then sets State to 2, which leaves the page standing. OkClick either
 * asks Step for the next page or closes the dialog. MorePages carries that decision from DrawPage
 * to OkClick, and MessageLines shrinks as pages are shown.
 */
#include "strategy_ui/dialogs/info_dlg_mode.h"

#include "engine/mode_form.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "world/strategy_mode.h"

#include <algorithm>

using platform::operator""_sj;

namespace {
constexpr int32_t kWindowX = 156, kWindowY = 275;
constexpr int32_t kPointerY = 504;
constexpr int32_t kFontPoints = 12;
// The picture of the faction whose report base ends in 5 (the ninth faction).
constexpr int32_t kOwnPictureBits = 5;

void SetReportFont(TABitmap& picture) {
    picture.Font.Name = "ＭＳ ゴシック"_sj;
    picture.Font.Color = clWhite;
    picture.Font.SetSize(kFontPoints);
}
} // namespace

TInfoDlgMode::TInfoDlgMode(TMode* Owner) : TDialogFrame(Owner, "InfoDlg") {}

void TInfoDlgMode::Build() {
    MorePages = 0;
    AddDimming();
    PictureBase = "dlg_rep01";
    // A ResultBase of 13 has low bits 5, so the name becomes dlg_rep06; later pages swap its A
    // picture for the B one.
    if ((ResultBase & 7) == kOwnPictureBits)
        PictureBase = platform::Format("dlg_rep%0.2d", {(ResultBase & 7) + 1});
    AddWindow(PictureBase + "A.jpg", kWindowX, kWindowY, true);
    OkButton = AddButton("Btn_DlRep.jpg", WindowX() + WindowWidth() - 152, WindowY() + 180,
                         kWindowZ + 1, false, 0, [this] { OkClick(); });
    PointAt(WindowX() + WindowWidth() - 75, kPointerY);
}

void TInfoDlgMode::DrawPage(int32_t Rows, int32_t X, int32_t Y, int32_t Step) {
    if (Window && Window->Image) {
        SetReportFont(*Window->Image);
        const int32_t shown = std::min(MessageLines.Count(), Rows);
        for (int32_t i = 0; i < shown; ++i)
            DrawTextHard(*Window->Image, X, Y + Step * i, Window->Image->Font, MessageLines[i]);
    }
    // Exactly Rows lines count as the last page and stay in the list until OkClick clears it. Ten
    // lines run as 3, 6 and 1: seven are left after the first page, one after the second.
    if (MessageLines.Count() > Rows) {
        MessageLines.Strings.erase(MessageLines.Strings.begin(),
                                   MessageLines.Strings.begin() + Rows);
        MorePages = 1;
    }
    State = 2;
}

void TInfoDlgMode::Step() {
    switch (State) {
    case 1:
        Build();
        DrawPage(3, 192, 86, 36);
        break;
    case kNextPage:
        // Cleared before DrawPage, which can only set it; left at 1, OK would never reach the
        // closing branch.
        MorePages = 0;
        if (Window) ReplaceSpriteImage(Window, PictureBase + "B.jpg", -1, -1, -1, 255, false, true);
        DrawPage(6, 112, 68, 18);
        break;
    default:
        break;
    }
}

void TInfoDlgMode::OkClick() {
    PlayClick();
    if (MorePages) {
        State = kNextPage;
        // The rest of a double click on OK is not taken for the next page's OK.
        if (Form) Form->PageTurned();
        return;
    }
    MessageLines.Clear();
    CloseWith(ResultBase + SubCode);
}
