/*
 * Shows the values of one weapon type on a dimmed background. Open first builds the window and its
 * button, then DrawSheet paints the illustration, names, figures and costs straight onto the
 * window's picture. Nothing is repainted afterwards, and both ways of closing report the same sum
 * of ResultBase and SubCode.
 */
#include "strategy_ui/dialogs/arms_detail_dlg_mode.h"

#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/text_draw.h"
#include "strategy_ui/widgets/arms_detail_block.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

namespace {
constexpr int32_t kWindowX = 158, kWindowY = 0;
constexpr int32_t kNameHeight = 20;
constexpr TFigureGrid kFigureGrid{172, 66, 80, 18};

void Outlined(TABitmap& dest, int32_t x, int32_t y, const std::string& text) {
    DrawTextStyled(tsOutline, x, y, text, dest.Font, clBlack, dest);
}
} // namespace

TArmsDetailDlgMode::TArmsDetailDlgMode(TSLGMode& Owner, int32_t Arms)
    : TDialogFrame(&Owner, "ProductDlgMode"), ArmsIndex(Arms), slg_(Owner) {}

void TArmsDetailDlgMode::Build() {
    AddDimming();
    AddWindow("Dlg_Detail.jpg", kWindowX, kWindowY, false);
    if (Window->Image) Window->Image->Font.Color = clBlack;
    OkButton = AddButton("Btn_CmbOK.jpg", 236, 292, kWindowZ + 1, false, 0, [this] { OkClick(); });
    BlackDigits = AddImage("Mj14.png", 0, 0);
}

void TArmsDetailDlgMode::DrawSheet() {
    const WorldTables& t = slg_.World().Tables();
    // An index outside the weapon table leaves the window with its bare background; OK and right
    // click still close it.
    if (ArmsIndex < 0 || ArmsIndex >= t.ArmsCount) return;
    const TArmsRec& a = t.ArmsRows[static_cast<std::size_t>(ArmsIndex)];
    // The picture is loaded afresh before drawing, and the image is tested afterwards because
    // everything below paints on it.
    ReplaceSpriteImage(Window, "Dlg_Detail.jpg", -1, -1, -1, 255, false, true);
    if (!Window->Image) return;
    TABitmap& sheet = *Window->Image;
    sheet.Font.Color = clWhite;
    DrawArmsIllustration(sheet, 6, 64, a);
    sheet.Font.Height = kNameHeight;
    Outlined(sheet, 8, 6, UnescapeText(a.Name.Str()));
    Outlined(sheet, 8, 30, KindNames(a.Kind));
    if (const TABitmap* black = BlackStrip()) DrawFigureGrid(sheet, *black, a, kFigureGrid);
    // Positions are relative to the window picture. For example, ProdFunds goes to column 50, row
    // 198, padded to six characters.
    const struct {
        int32_t x, y, value;
    } costs[] = {{50, 198, a.ProdFunds},
                 {50, 216, a.DevCost},
                 {50, 234, a.ProdIndus},
                 {190, 214, a.DevTurns},
                 {190, 232, a.ProdTurns}};
    for (const auto& c : costs)
        DrawNumber(sheet, c.x, c.y, "%6d", c.value);
    if (Compositor) Compositor->Dirty = 1;
}

void TArmsDetailDlgMode::OkClick() {
    // A click while the dialog is already closing is ignored, so the result is not sent twice.
    if (State == kClosing) return;
    CloseWith(ResultBase + SubCode);
    PlayClick();
}

void TArmsDetailDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    CloseWith(ResultBase + SubCode);
}

void TArmsDetailDlgMode::Open() {
    // Build has to come first: DrawSheet paints on the window created there.
    Build();
    DrawSheet();
}
