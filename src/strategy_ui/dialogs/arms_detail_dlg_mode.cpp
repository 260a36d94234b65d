#include "strategy_ui/dialogs/arms_detail_dlg_mode.h"

#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/text_draw.h"
#include "strategy_ui/screen/unit_card.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

namespace {
constexpr int32_t kWindowX = 158, kWindowY = 0;
constexpr int32_t kNameHeight = 20;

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
    if (ArmsIndex < 0 || ArmsIndex >= t.ArmsCount) return;
    const TArmsRec& a = t.ArmsRows[static_cast<std::size_t>(ArmsIndex)];
    ReplaceSpriteImage(Window, "Dlg_Detail.jpg", -1, -1, -1, 255, false, true);
    if (!Window->Image) return;
    TABitmap& sheet = *Window->Image;
    sheet.Font.Color = clWhite;
    DrawImageFile(sheet, 6, 64, DataPictureName("Il_A", a.Icon.Str(), ".jpg"));
    sheet.Font.Height = kNameHeight;
    Outlined(sheet, 8, 6, UnescapeText(a.Name.Str()));
    Outlined(sheet, 8, 30, KindNames(a.Kind));
    const struct {
        int32_t x, y;
        const char* format;
        int32_t value;
    } figures[] = {
        {172, 66, "%3d", a.Atk[0]},    {252, 66, "%3d", a.Atk[1]},    {172, 84, "%3d", a.Atk[2]},
        {252, 84, "%3d", a.Atk[3]},    {172, 102, "%3d", a.Atk[4]},   {172, 120, "%3d", a.Defence},
        {252, 120, "%3d", a.Evasion},  {172, 138, "%3d", a.Range},    {50, 198, "%6d", a.ProdFunds},
        {50, 216, "%6d", a.DevCost},   {50, 234, "%6d", a.ProdIndus}, {190, 214, "%6d", a.DevTurns},
        {190, 232, "%6d", a.ProdTurns}};
    for (const auto& f : figures)
        DrawNumber(sheet, f.x, f.y, f.format, f.value);
    if (Compositor) Compositor->Dirty = 1;
}

void TArmsDetailDlgMode::OkClick() {
    if (State == kClosing) return;
    CloseWith(ResultBase + SubCode);
    PlayClick();
}

void TArmsDetailDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    CloseWith(ResultBase + SubCode);
}

void TArmsDetailDlgMode::Open() {
    Build();
    DrawSheet();
}
