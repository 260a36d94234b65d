/*
 * Lets the player choose an upgrade for one installation and start its construction. Inst must be
 * set before the dialog opens, since Open reads its name and upgrade list at once. Open lists the
 * entries that OfferedType accepts; clicking one runs RowClick, which compares the two types and
 * enables the start button if the player can pay. StartClick then gives the order for the type
 * remembered in TargetType and closes with a result.
 */
#include "strategy_ui/dialogs/build_dlg_mode.h"

#include "engine/compositor.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "platform/format.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/strategy_mode.h"

namespace {
constexpr int32_t kWindowX = 0, kWindowY = 120;
constexpr int32_t kRowStep = 59;
constexpr int32_t kFontHeight = 20;
constexpr int32_t kSpecialCategory = 8;
// The weapon types whose development opens the special installations.
constexpr int32_t kKeyArms[] = {51, 52, 53, 62, 63};

void Outlined(TABitmap& dest, int32_t x, int32_t y, const std::string& text) {
    DrawTextStyled(tsOutline, x, y, text, dest.Font, clBlack, dest);
}
} // namespace

TBuildDlgMode::TBuildDlgMode(TSLGMode& Owner) : TDialogFrame(&Owner, "ConfirmDlg"), slg_(Owner) {}

TCampRec* TBuildDlgMode::PlayerRow() const {
    TCamp* camp = slg_.World().PlayerCamp;
    return camp ? camp->Row : nullptr;
}

// Adds up the development states of the key weapons; a sum above zero is enough. Indexes beyond
// the table are skipped, so with 60 weapon types 62 and 63 would not count.
bool TBuildDlgMode::KeyArmsDeveloped() const {
    const WorldTables& t = slg_.World().Tables();
    int64_t sum = 0;
    for (int32_t a : kKeyArms)
        if (a < t.ArmsCount) sum += t.ArmsRows[static_cast<std::size_t>(a)].DevState;
    return sum > 0;
}

// Both costs must be covered, and having exactly the amount is enough. Without a player camp
// nothing is affordable. Type must be a valid row, as it is not checked here.
bool TBuildDlgMode::Affordable(int32_t Type) const {
    const TInstRec& row = slg_.World().Tables().InstTypeRows[static_cast<std::size_t>(Type)];
    const TCampRec* camp = PlayerRow();
    return camp && row.IndusCost <= camp->Indus && row.FundsCost <= camp->Money;
}

// Takes a position in the upgrade list, not a type index. An empty name, an unknown name, another
// camp's exclusive type or a special type without its key weapons all give -1. Cost plays no part,
// so types that are too expensive are still offered.
int32_t TBuildDlgMode::OfferedType(int32_t Entry) const {
    const TName32& name = Inst->Data.UpgradeTo[Entry];
    if (name.View().empty()) return -1;
    // A name that matches no type is not offered (it would index no row).
    const int32_t t = slg_.World().InstTypeIndexByName(name.View());
    if (t < 0) return -1;
    const TInstRec& row = slg_.World().Tables().InstTypeRows[static_cast<std::size_t>(t)];
    const TCamp* player = slg_.World().PlayerCamp;
    // OnlyCamp 0 leaves the type open to every camp; any other value must equal the player's camp
    // index.
    if (row.OnlyCamp != 0 && (!player || row.OnlyCamp != player->Index)) return -1;
    if (row.Category == kSpecialCategory && !KeyArmsDeveloped()) return -1;
    return t;
}

void TBuildDlgMode::Open() {
    AddDimming();
    AddWindow("Dlg_Built.jpg", kWindowX, kWindowY, true);
    const int32_t x = WindowX(), y = WindowY();
    Panel = AddSprite(new TModeSprite, AddImage("Dlg_InstDetail.jpg", 0, 0), x + 320, y, kWindowZ,
                      255, true, true);
    StartButton = AddButton("Btn_BldStart.jpg", x + 362, y + 210, kWindowZ + 1, false, -1,
                            [this] { StartClick(); });
    // Stays disabled until RowClick finds an affordable type.
    StartButton->SetEnabled(false);
    if (Window->Image) {
        TABitmap& picture = *Window->Image;
        picture.Font.Color = clWhite;
        DrawImageCell(picture, 10, 10, 0, 4, 1,
                      DataPictureName("ic_B", Inst->Data.Name.Str(), ".png"));
        picture.Font.Height = kFontHeight;
        Outlined(picture, 62, 20, Inst->Data.Name.Str());
    }
    // Counts the rows placed, apart from the list position, so rejected entries leave no gap. If
    // only entries 0 and 2 are offered, they take rows 0 and 1, but their buttons still carry 0
    // and 2.
    int32_t shown = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        const int32_t t = OfferedType(i);
        if (t >= 0) AddTarget(i, t, shown++);
    }
    LoadDigitStrips();
}

// Adds an icon and a label for one row, both leading to the same RowClick. Entry identifies the
// upgrade, while Shown only sets the height: the icon of row 1 is at y + 73 + 59 = y + 132.
void TBuildDlgMode::AddTarget(int32_t Entry, int32_t Type, int32_t Shown) {
    const int32_t x = WindowX(), y = WindowY();
    const std::string name = Inst->Data.UpgradeTo[Entry].Str();
    TargetButtons.push_back(AddButton(DataPictureName("Ic_B", name, ".png"), x + 57,
                                      y + 73 + kRowStep * Shown, kWindowZ + 2, true, Entry,
                                      [this, Entry] { RowClick(Entry); }));
    // The first row uses a different label picture from the rest, with its own offsets. The name
    // still starts at the same column, 22 + 87 = 109 and 21 + 88 = 109. Its height is 68 + 12 = 80
    // in row 0 and 36 + 59 + 46 = 141 in row 1.
    const bool first = Shown == 0;
    const std::string label = platform::Format("Dlg_Custom%0.2d.jpg", {first ? 1 : 2});
    auto* button = new TButtonSprite;
    const int32_t cell = AddImage(label, 0, 0);
    AddSprite(button, cell, first ? x + 22 : x + 21, first ? y + 68 : y + 36 + kRowStep * Shown,
              kWindowZ + 1, 255, false, true);
    SetButtonCells(*this, *button, cell, 0, 0, 0, 0);
    button->Tag = Entry;
    button->OnClick = [this, Entry](TObject*) { RowClick(Entry); };
    if (button->Image) {
        TABitmap& picture = *button->Image;
        picture.Font.Height = kFontHeight;
        // A red name marks a type the player cannot pay for; the row can still be clicked to see
        // its values.
        picture.Font.Color = Affordable(Type) ? clWhite : clRed;
        Outlined(picture, first ? 87 : 88, first ? 12 : 46, name);
    }
    LabelButtons.push_back(button);
}

// Works the type out again from the list entry, then redraws the panel and sets the start button
// to match.
void TBuildDlgMode::RowClick(int32_t Entry) {
    PlayClick();
    const int32_t t = OfferedType(Entry);
    if (t < 0) return;
    TargetType = t;
    const WorldTables& tables = slg_.World().Tables();
    const TInstRec& target = tables.InstTypeRows[static_cast<std::size_t>(t)];
    const TInstRec& own = Inst->Data;
    const TCampRec* camp = PlayerRow();
    // Reloading the background clears the figures of the type picked before.
    ReplaceSpriteImage(Panel, "Dlg_InstDetail.jpg", -1, -1, -1, 255, false, true);
    if (Panel->Image && BlackDigits >= 0) {
        TABitmap& panel = *Panel->Image;
        panel.Font.Color = clWhite;
        panel.Font.Height = kFontHeight;
        Outlined(panel, 16, 10, target.Name.Str());
        const TABitmap& black = Images.Items(BlackDigits);
        DrawValueChange(panel, 84, 40, black, own.FundsIncome, target.FundsIncome);
        DrawValueChange(panel, 84, 58, black, own.IndusIncome, target.IndusIncome);
        DrawValueChange(panel, 84, 76, black, own.DevelIncome, target.DevelIncome);
        DrawValueChange(panel, 84, 94, black, own.Defence, target.Defence);
        DrawValueChange(panel, 84, 112, black, own.Capacity, target.Capacity);
        // The last argument is true when the cost exceeds what the camp has, or when there is no
        // player camp. The building time below has no such condition.
        DrawNumber(panel, 168, 154, "%6d", target.FundsCost,
                   !camp || target.FundsCost > camp->Money);
        DrawNumber(panel, 168, 172, "%6d", target.IndusCost,
                   !camp || target.IndusCost > camp->Indus);
        DrawNumber(panel, 168, 190, "%6d", target.BuildTurns);
    }
    // TargetType is already set even if the type is too expensive, so the disabled button is what
    // holds back the order.
    StartButton->SetEnabled(Affordable(t));
    if (Affordable(t)) StartButton->Tag = t;
    if (Compositor) Compositor->Dirty = 1;
}

void TBuildDlgMode::StartClick() {
    // Does nothing before a row has been picked or once the dialog is closing, so a second click
    // cannot order the construction again.
    if (State == kClosing || TargetType < 0) return;
    PlayClick();
    Inst->StartBuild(TargetType);
    // Redrawn after StartBuild, so that the bar is painted from the state the order leaves behind.
    slg_.Screen().DrawBottomBar();
    CloseWith(ResultBase + SubCode);
}

void TBuildDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Cancel();
}
