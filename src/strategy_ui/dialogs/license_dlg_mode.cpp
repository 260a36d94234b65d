/*
 * Offers weapon types for sale in two stages that share one frame. Open builds both at once but
 * keeps the list, its buttons and the scroll parts hidden until NoticeOkClick swaps them for the
 * notice. ListMouseDown then turns a pointer position into Choice and enables the buy button if
 * the player can pay, and BuyClick trades on that Choice. Prices are worked out from the current
 * turn wherever they are needed, not stored.
 */
#include "strategy_ui/dialogs/license_dlg_mode.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/draw_helpers.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/mode_results.h"
#include "engine/records.h"
#include "engine/text_draw.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

#include <string>

using platform::operator""_sj;

namespace {
constexpr int32_t kWindowX = 0, kWindowY = 164;
constexpr int32_t kNoticeX = 140, kNoticeY = 380;
constexpr int32_t kNoticeTextHeight = 14, kListTextHeight = 11;
constexpr TColor kPickedFrame = 0x008000; // green
// Only the first factions have a mark of their own in the list.
constexpr int32_t kMarkedCamps = 9;
} // namespace

TLicenseDlgMode::TLicenseDlgMode(TMode& Owner, TSLGMode& Slg)
    : TDialogFrame(&Owner, "LicenseDlgMode"), slg_(Slg) {}

TCamp* TLicenseDlgMode::Player() const {
    return slg_.World().PlayerCamp;
}

// An index outside the arms table gives null, which BuyClick takes as a reason to do nothing.
// Otherwise the designer is found through the owner name kept in the arms row.
TCamp* TLicenseDlgMode::Designer(int32_t Arms) const {
    const TSLGWorld& w = slg_.World();
    if (Arms < 0 || Arms >= w.Tables().ArmsCount) return nullptr;
    return w.CampAt(
        w.CampIndexByName(w.Tables().ArmsRows[static_cast<std::size_t>(Arms)].OwnerCamp.View()));
}

// An entry outside the list gives -1 too, so callers need to test for one value only.
int32_t TLicenseDlgMode::OfferedArms(int32_t Entry) const {
    if (Entry < 0 || Entry >= OfferList.Count()) return -1;
    return slg_.World().ArmsIndexByName(OfferList[Entry]);
}

// Indexes the table without a check, so Arms must already be known to be valid; callers test for
// -1 first.
int32_t TLicenseDlgMode::Price(int32_t Arms) const {
    return OfferPrice(slg_.World().Tables().ArmsRows[static_cast<std::size_t>(Arms)],
                      GameProgress.Turn());
}

// The window comes first because BuildList places its parts relative to it. It stays hidden while
// the notice is up.
void TLicenseDlgMode::Open() {
    AddWindow("Dlg_License.jpg", kWindowX, kWindowY, false);
    Window->SetVisible(false);
    if (Window->Image) Window->Image->Font.Color = clBlack;
    BuildNotice();
    BuildList();
}

void TLicenseDlgMode::BuildNotice() {
    Notice = AddSprite(new TModeSprite, AddImage("Dlg_Confirm.jpg", 0, 0), kNoticeX, kNoticeY,
                       kWindowZ + 1, 255, false, true);
    if (Notice->Image) {
        TABitmap& picture = *Notice->Image;
        picture.Font.Height = kNoticeTextHeight;
        picture.Font.Color = clWhite;
        DrawTextStyled(tsOutline, 8, 6, "同盟国から兵器提供の提案がありました"_sj, picture.Font,
                       clBlack, picture);
    }
    NoticeOk = AddButton("Btn_dl000.jpg", Notice->X + 123, Notice->Y + 48, Notice->Z + 1, false, 0,
                         [this] { NoticeOkClick(); });
    PointAt(NoticeOk->X + 32, NoticeOk->Y + 48);
}

void TLicenseDlgMode::BuildList() {
    const int32_t x = WindowX(), y = WindowY();
    ListPanel = AddSprite(new TModeSprite, AddImage("DlPnl_LicList.jpg", 0, 0), x + 9, y + 26,
                          kWindowZ + 1, 255, true, false);
    // The handler runs on release and hands over only Y, since the whole width of a row picks the
    // same offer.
    ListPanel->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t Y) {
        ListMouseDown(Y);
    };
    BuyButton = AddButton("Btn_LicOK.jpg", x + 366, y + 250, kWindowZ + 1, false, 0,
                          [this] { BuyClick(); });
    CloseButton = AddButton("Btn_LicClose.jpg", x + 35, y + 250, kWindowZ + 1, false, 0,
                            [this] { CloseClick(); });
    AddScrollParts(Scroll, x + 516, y + 26, y + 218, "ScBtn_LinePrd.png");
    UpButton->SetZ(kWindowZ + 2);
    DownButton->SetZ(kWindowZ + 2);
    SliderButton->SetZ(kWindowZ + 3);
    Track->SetY(Scroll.SliderTop - 4);
    Scroll.Count = OfferList.Count();
    Scroll.OnRedraw = [this] { DrawList(); };
    // The slider's place after a step is span x TopIndex / range here.
    Scroll.SpanFirst = true;
    // Hidden and disabled are set apart: answering the notice shows both buttons but enables only
    // Close, while Buy waits for a pick the player can pay for.
    for (TButtonSprite* b : {BuyButton, CloseButton}) {
        b->SetVisible(false);
        b->SetEnabled(false);
    }
    for (TModeSprite* s :
         {static_cast<TModeSprite*>(UpButton), static_cast<TModeSprite*>(DownButton),
          static_cast<TModeSprite*>(SliderButton), Track})
        s->SetVisible(false);
}

void TLicenseDlgMode::NoticeOkClick() {
    // Once the notice is hidden, a repeated click on its OK ends here and cannot redraw the list a
    // second time.
    if (!Notice->Visible) return;
    PlayClick();
    Notice->SetVisible(false);
    NoticeOk->SetVisible(false);
    for (TModeSprite* s :
         {Window, ListPanel, static_cast<TModeSprite*>(BuyButton),
          static_cast<TModeSprite*>(CloseButton), static_cast<TModeSprite*>(UpButton),
          static_cast<TModeSprite*>(DownButton), static_cast<TModeSprite*>(SliderButton), Track})
        s->SetVisible(true);
    DrawList();
    CloseButton->SetEnabled(true);
}

void TLicenseDlgMode::DrawList() {
    // Loading the picture afresh wipes the old rows and the frame around a picked one. Passing the
    // current Visible keeps a redraw from showing or hiding the panel.
    ReplaceSpriteImage(ListPanel, "DlPnl_LicList.jpg", -1, -1, -1, 255, true, ListPanel->Visible);
    if (ListPanel->Image) {
        TABitmap& panel = *ListPanel->Image;
        panel.Font.Height = kListTextHeight;
        panel.Font.Color = clWhite;
        for (int32_t i = 0; i < kVisibleRows && Scroll.TopIndex + i < OfferList.Count(); ++i) {
            const int32_t a = OfferedArms(Scroll.TopIndex + i);
            // A name that matches no weapon type leaves its row blank instead of moving later rows
            // up, so that row i on screen stays entry TopIndex + i, as ListMouseDown assumes.
            if (a >= 0) DrawRow(panel, i, a);
        }
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TLicenseDlgMode::DrawRow(TABitmap& Panel, int32_t Row, int32_t Arms) {
    const TSLGWorld& w = slg_.World();
    const TArmsRec& row = w.Tables().ArmsRows[static_cast<std::size_t>(Arms)];
    const int32_t y = kRowHeight * Row;
    const int32_t designer = w.CampIndexByName(row.OwnerCamp.View());
    // A designer that is not found gives a negative index and is drawn without a mark, like those
    // from index 9 on.
    if (designer >= 0 && designer < kMarkedCamps)
        DrawImageFile(Panel, 0, y, DataPictureName("Ic_NM", row.OwnerCamp.Str(), ".png"));
    const TFont& font = Panel.Font;
    DrawTextHard(Panel, 40, y + 4, font, KindNames(row.Kind));
    DrawTextHard(Panel, 92, y + 4, font, UnescapeText(row.ShortName.Str()));
    const struct {
        int32_t x, value;
    } figures[] = {{188, row.Atk[0]}, {220, row.Atk[1]},  {252, row.Atk[2]},  {284, row.Atk[3]},
                   {316, row.Atk[4]}, {348, row.Defence}, {380, row.Evasion}, {412, row.Range}};
    for (const auto& f : figures)
        DrawTextHard(Panel, f.x, y + 4, font, platform::Format("%3d", {f.value}));
    DrawTextHard(Panel, 444, y + 4, font, platform::Format("%6d", {Price(Arms)}));
}

void TLicenseDlgMode::ListMouseDown(int32_t Y) {
    if (!ListPanel->Visible || !ListPanel->Image) return;
    const int32_t top = ListPanel->Y, height = ListPanel->Image->Height();
    if (Y <= top || Y >= top + height) return;
    // With the panel's top at 190, a release at 240 gives (240 - 190) / 24 = 2; with TopIndex 3
    // that is entry 5.
    const int32_t r = (Y - top) / kRowHeight;
    // A panel taller than the rows would otherwise pick the undrawn row below the last.
    if (r >= kVisibleRows || Scroll.TopIndex + r >= OfferList.Count()) return;
    // Redrawing first removes the frame of the previous pick. The picture is fetched after it,
    // because the redraw loads a new one, and the frame goes on last or it would be wiped.
    DrawList();
    TABitmap& panel = *ListPanel->Image;
    DrawRectOutline(panel, 1, kRowHeight * r + 1, panel.Width() - 2, kRowHeight * r + 22,
                    kPickedFrame);
    Choice = OfferedArms(Scroll.TopIndex + r);
    const TCamp* player = Player();
    // The test for -1 has to stand before Price, which would index the table with it. A price
    // equal to the player's money is still affordable.
    BuyButton->SetEnabled(Choice >= 0 && player && Price(Choice) <= player->Row->Money);
}

void TLicenseDlgMode::BuyClick() {
    // A second click while the dialog is closing is dropped, so one offer cannot be paid for
    // twice. Whether the money suffices was settled when ListMouseDown enabled the button.
    if (State == kClosing || Choice < 0) return;
    TCamp* designer = Designer(Choice);
    TCamp* player = Player();
    if (!designer || !player) return;
    const int32_t price = Price(Choice);
    const TArmsRec& row = slg_.World().Tables().ArmsRows[static_cast<std::size_t>(Choice)];
    // Nothing is paid for a type the full product list cannot take.
    if (slg_.AddProduct(player->Row->Name.View(), row.Name.View())) {
        // Both sides use the one price read above, so the designer gains exactly what the player
        // loses. The bottom bar is redrawn afterwards to show the new sum.
        player->Row->Money = platform::WrapSub(player->Row->Money, price);
        designer->Row->Money = platform::WrapAdd(designer->Row->Money, price);
        slg_.Screen().DrawBottomBar();
    }
    // Reached whether or not the product was added, so a refused purchase also ends the dialog,
    // with the same result as Close.
    CloseWith(ResultLicenseClosed);
    PlayClick();
}

void TLicenseDlgMode::CloseClick() {
    CloseWith(ResultLicenseClosed);
    PlayClick();
}

// Naming TMode's handler passes over whatever TDialogFrame does with the wheel, which keeps the
// list still.
void TLicenseDlgMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                   bool& Handled) {
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TLicenseDlgMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                     bool& Handled) {
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
}
