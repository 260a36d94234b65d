/*
 * Moves units between a carrier's carried slots and the list of units that can board it. Open
 * gives up at once without a carrier or carrier type; otherwise it collects the candidates, builds
 * the sprites and draws both columns. A click on a panel sets Selected and leaves at most one of
 * In and Out enabled; those buttons act on Selected, choose the next unit and redraw both columns.
 * The Tag of SelectionFrame holds the row last picked, from which the next choice is made. Closing
 * applies nothing further.
 */
#include "strategy_ui/dialogs/carrier_dlg_mode.h"

#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/ai_economy.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"

#include <algorithm>
#include <string>

using platform::operator""_sj;

namespace {
constexpr int32_t kWindowX = 87, kWindowY = 100;
constexpr int32_t kPanelStep = 44;
constexpr int32_t kSeaDomain = 1;
constexpr int32_t kAirGroup = 2;
constexpr int32_t kCarriedSlots = 4;

// Leaves dest.Font white and at the given height, so a caller that draws plain text afterwards has
// to set its own colour again.
void Outlined(TABitmap& dest, int32_t x, int32_t y, int32_t height, const std::string& text) {
    dest.Font.Height = height;
    dest.Font.Color = clWhite;
    DrawTextStyled(tsOutline, x, y, text, dest.Font, clBlack, dest);
}
} // namespace

TCarrierDlgMode::TCarrierDlgMode(TSLGMode& Owner) : TDialogFrame(&Owner, "CarrierDlgMode") {}

int32_t TCarrierDlgMode::Capacity() const {
    // The clamp keeps loops up to Capacity() inside Carried: a table value of 6 gives 4, a
    // negative one 0. With no carrier or no type it is 0, so Passengers then touches no slot.
    return Carrier && Carrier->Arms ? std::clamp(Carrier->Arms->CarryCapacity, 0, kCarriedSlots)
                                    : 0;
}

std::vector<TButai*> TCarrierDlgMode::Passengers() const {
    std::vector<TButai*> on;
    // An index in the result is a panel row, not a slot: slots A, empty, B give A at 0 and B at 1.
    for (int32_t i = 0; i < Capacity(); ++i)
        if (Carrier->Carried[i]) on.push_back(Carrier->Carried[i]);
    return on;
}

void TCarrierDlgMode::CollectCandidates() {
    Candidates.clear();
    // Only the installation in slot 0 of the carrier's area supplies candidates; without it the
    // list is empty and the scroll count becomes 0.
    const TInst* inst = Carrier->Area ? Carrier->Area->Slots[0] : nullptr;
    if (inst && Carrier->Arms)
        for (TButai* u : inst->Butais.Items()) {
            // A unit that carries units is never carried itself, nor the carrier by itself.
            if (u == Carrier || u->IsFreed() || !u->Arms || u->CarriedCount() > 0) continue;
            // UnloadClick sets a unit back to standby, so an unloaded unit meets the state test
            // again when the dialog is next opened.
            if (u->Arms->Kind == Carrier->Arms->CargoKind && u->Arms->Loadable == 1 &&
                u->Rec.State == order_state::kStandby)
                Candidates.push_back(u);
        }
    Scroll.SetCount(static_cast<int32_t>(Candidates.size()));
}

void TCarrierDlgMode::Build() {
    AddWindow("Dlg_Carrier.jpg", kWindowX, kWindowY, true);
    const int32_t x = WindowX(), y = WindowY();
    DrawHeading();
    // The frame lies one layer above the panels, as it has to be seen over the one it marks.
    SelectionFrame = AddSprite(new TModeSprite, AddImage("Frm_Cry.jpg", 0, 0), x + 8, y + 72,
                               kWindowZ + 2, 255, false, false);
    // The blank that DrawUnitPanel copies over a panel before it writes another unit there.
    blankPanel_ = AddImage("Pnl_Cry.jpg", 0, 0);
    for (int32_t k = 0; k < kVisibleRows; ++k) {
        // Rows stand at y + 67, 111, 155 and 199 in both columns. The handlers capture k by value,
        // since they run long after the loop has ended.
        auto* on = AddSprite(new TModeSprite, AddImage("Pnl_Cry.jpg", 0, 0), x + 11,
                             y + 67 + kPanelStep * k, kWindowZ + 1, 255, true, false);
        on->Tag = k;
        on->OnClick = [this, k](TObject*) { LoadedSlotClick(k); };
        PassengerPanels[static_cast<std::size_t>(k)] = on;
        auto* off = AddSprite(new TModeSprite, AddImage("Pnl_Cry.jpg", 0, 0), x + 196,
                              y + 67 + kPanelStep * k, kWindowZ + 1, 255, true, false);
        off->Tag = k;
        off->OnClick = [this, k](TObject*) { CandidateClick(k); };
        CandidatePanels[static_cast<std::size_t>(k)] = off;
    }
    OkButton =
        AddButton("Btn_CmbOK.jpg", x + 113, y + 269, kWindowZ + 1, false, 0, [this] { OkClick(); });
    InButton = AddButton("Btn_CryIn.jpg", x + 157, y + 100, kWindowZ + 1, false, 0,
                         [this] { LoadClick(); });
    OutButton = AddButton("Btn_CryOut.jpg", x + 157, y + 172, kWindowZ + 1, false, 0,
                          [this] { UnloadClick(); });
    // Nothing is selected until a panel is clicked, so neither button has a unit to act on yet.
    InButton->SetEnabled(false);
    OutButton->SetEnabled(false);
    // The candidates' count is kept aside and set again below, so it holds whatever AddScrollParts
    // does to it. The redraw handler is attached after that; Open draws the first rows itself.
    const int32_t count = Scroll.Count;
    AddScrollParts(Scroll, x + 336, y + 69, y + 232, "ScBtn_Line144.png");
    SliderButton->SetX(UpButton->X - 2);
    Track->SetX(UpButton->X + 8);
    Scroll.SetCount(count);
    Scroll.OnRedraw = [this] { DrawCandidates(); };
    // The slider's place after a step is span x TopIndex / range here.
    Scroll.SpanFirst = true;
}

void TCarrierDlgMode::DrawHeading() {
    if (!Window->Image) return;
    TABitmap& picture = *Window->Image;
    picture.Font.Color = clBlack;
    // The icon file is a strip of four cells side by side, of which the first is drawn.
    DrawImageCell(picture, 4, 4, 0, 4, 1,
                  DataPictureName("Ic_A", Carrier->Arms->Icon.Str(), ".png"));
    Outlined(picture, 56, 8, 16, UnescapeText(Carrier->Arms->Name.Str()));
    Outlined(picture, 242, 36, 14, "最大搭載数："_sj + std::to_string(Capacity()));
}

// A bare count of 3 reads x3. The damage word compares the count with the type's full count, taken
// as 0 for a unit without a type.
std::string TCarrierDlgMode::StrengthText(const TButai& Unit) const {
    // The carrier's domain decides, not the passenger's.
    if (Carrier->Domain() == kSeaDomain)
        return PanelDamageNames[static_cast<std::size_t>(
            DamageWordIndex(Unit.Rec.Count, Unit.Arms ? Unit.Arms->FullCount : 0))];
    return "x" + std::to_string(Unit.Rec.Count);
}

void TCarrierDlgMode::DrawUnitPanel(TModeSprite& Panel, const TButai& Unit) {
    if (!Panel.Image || blankPanel_ < 0) return;
    TABitmap& picture = *Panel.Image;
    // Panels are used again for other units after each scroll, load or unload; without this copy
    // the new text would be drawn over the old.
    picture = Images.Items(blankPanel_);
    if (Unit.Arms) {
        DrawImageCell(picture, 2, 2, 0, 4, 1,
                      DataPictureName("Ic_A", Unit.Arms->Icon.Str(), ".png"));
        Outlined(picture, 46, 4, 10, UnescapeText(Unit.Arms->ShortName.Str()));
    }
    // Sets the colour back from the white that Outlined leaves; its height of 10 stays in use for
    // the strength text.
    picture.Font.Color = clBlack;
    DrawTextAAAlpha(picture, 46, 14, picture.Font, StrengthText(Unit));
    Panel.SetImage(&picture);
}

void TCarrierDlgMode::DrawLoaded() {
    // Hiding all panels first keeps a column that has become shorter from showing a unit that has
    // left it.
    for (TModeSprite* p : PassengerPanels)
        p->SetVisible(false);
    const std::vector<TButai*> on = Passengers();
    for (std::size_t k = 0; k < on.size() && k < PassengerPanels.size(); ++k) {
        DrawUnitPanel(*PassengerPanels[k], *on[k]);
        PassengerPanels[k]->SetVisible(true);
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TCarrierDlgMode::DrawCandidates() {
    for (TModeSprite* p : CandidatePanels)
        p->SetVisible(false);
    for (int32_t k = 0; k < kVisibleRows; ++k) {
        // With 6 candidates and TopIndex 2 the rows show candidates 2 to 5; with 3 candidates and
        // TopIndex 0 the last row stays hidden.
        const int32_t j = Scroll.TopIndex + k;
        if (j >= static_cast<int32_t>(Candidates.size())) break;
        TModeSprite& panel = *CandidatePanels[static_cast<std::size_t>(k)];
        DrawUnitPanel(panel, *Candidates[static_cast<std::size_t>(j)]);
        panel.SetVisible(true);
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TCarrierDlgMode::FrameOn(const TModeSprite& Panel) {
    int32_t dx = 0, dy = 0;
    if (Panel.Image && SelectionFrame->Image) {
        // Centres the frame on the panel: a panel 140 wide and a frame 146 wide give dx = -3. If
        // either picture is missing, the top left corners coincide.
        dx = (Panel.Image->Width() - SelectionFrame->Image->Width()) / 2;
        dy = (Panel.Image->Height() - SelectionFrame->Image->Height()) / 2;
    }
    SelectionFrame->SetX(Panel.X + dx);
    SelectionFrame->SetY(Panel.Y + dy);
    // The Tag gives the row but not the column; LoadClick and UnloadClick find the column by
    // looking Selected up in their own list.
    SelectionFrame->Tag = Panel.Tag;
    SelectionFrame->SetVisible(true);
}

void TCarrierDlgMode::NothingSelected() {
    // The frame keeps its old Tag, which is not read while Selected is null.
    Selected = nullptr;
    SelectionFrame->SetVisible(false);
    InButton->SetEnabled(false);
    OutButton->SetEnabled(false);
}

bool TCarrierDlgMode::AirRoom() const {
    const TArea* area = Carrier->Area;
    // Compares stored counts, so callers run Recount first. Without an area the answer is false
    // and Out stays disabled.
    return area && area->ButaiCount[kAirGroup] < area->Capacity[kAirGroup];
}

void TCarrierDlgMode::LoadedSlotClick(int32_t Panel) {
    const std::vector<TButai*> on = Passengers();
    if (Panel < 0 || Panel >= static_cast<int32_t>(on.size())) return;
    FrameOn(*PassengerPanels[static_cast<std::size_t>(Panel)]);
    Selected = on[static_cast<std::size_t>(Panel)];
    if (Carrier->Area) Carrier->Area->Recount();
    OutButton->SetEnabled(AirRoom());
    InButton->SetEnabled(false);
}

void TCarrierDlgMode::CandidateClick(int32_t Panel) {
    const int32_t j = Scroll.TopIndex + Panel;
    if (Panel < 0 || Panel >= kVisibleRows || j >= static_cast<int32_t>(Candidates.size())) return;
    FrameOn(*CandidatePanels[static_cast<std::size_t>(Panel)]);
    Selected = Candidates[static_cast<std::size_t>(j)];
    OutButton->SetEnabled(false);
    // A candidate can be picked while the carrier is full; it is framed, but In stays disabled.
    InButton->SetEnabled(Carrier->CarriedCount() < Capacity());
}

void TCarrierDlgMode::LoadClick() {
    // The search also turns away a Selected that is a passenger, and its iterator serves for the
    // erase below.
    const auto it = std::find(Candidates.begin(), Candidates.end(), Selected);
    if (State == kClosing || !Selected || it == Candidates.end()) return;
    // A refusal leaves the list, the selection and the panels as they were.
    if (!LoadButai(*Carrier, *Selected)) return;
    Candidates.erase(it);
    const int32_t n = static_cast<int32_t>(Candidates.size());
    // The rows are shown from TopIndex on, kept within the shorter list.
    Scroll.SetCount(n);
    // The frame stays on its row and the unit that moves up into it is selected: of 4 candidates
    // with row 1 loaded, the former third is next.
    const int32_t row = SelectionFrame->Tag;
    if (Scroll.TopIndex + row < n) {
        Selected = Candidates[static_cast<std::size_t>(Scroll.TopIndex + row)];
    } else if (n > 0) {
        // The row now lies past the end, so the last row shown is taken: n = 2 with TopIndex 0
        // gives min(4, 2) - 1 = 1.
        const int32_t last = std::min(kVisibleRows, n - Scroll.TopIndex) - 1;
        FrameOn(*CandidatePanels[static_cast<std::size_t>(last)]);
        Selected = Candidates[static_cast<std::size_t>(Scroll.TopIndex + last)];
    } else {
        NothingSelected();
    }
    if (Selected) InButton->SetEnabled(Carrier->CarriedCount() < Capacity());
    DrawLoaded();
    DrawCandidates();
}

void TCarrierDlgMode::UnloadClick() {
    if (State == kClosing || !Selected) return;
    // A Selected that is not on board, such as a candidate, ends the call before anything is
    // changed.
    TButai** slot = std::find(std::begin(Carrier->Carried), std::end(Carrier->Carried), Selected);
    if (slot == std::end(Carrier->Carried)) return;
    *slot = nullptr;
    // The link is held on both sides: the slot was emptied above, and here the unit drops its
    // pointer and the carrier's serial.
    Selected->Rec.State = order_state::kStandby;
    Selected->Rec.CarrierSerial = -1;
    Selected->Carrier = nullptr;
    // The passengers left close up in their order from slot 0.
    std::stable_partition(std::begin(Carrier->Carried), std::end(Carrier->Carried),
                          [](const TButai* u) { return u != nullptr; });
    // Added at the end, so the candidates already listed keep their places.
    Candidates.push_back(Selected);
    Scroll.SetCount(static_cast<int32_t>(Candidates.size()));
    const std::vector<TButai*> on = Passengers();
    const int32_t m = static_cast<int32_t>(on.size());
    // As the others close up, the same row holds the next passenger: A, B, C with B unloaded
    // selects C. With C unloaded, m is 2 and the frame moves to B in row 1.
    const int32_t row = SelectionFrame->Tag;
    if (row < m) {
        Selected = on[static_cast<std::size_t>(row)];
    } else if (m > 0) {
        FrameOn(*PassengerPanels[static_cast<std::size_t>(m - 1)]);
        Selected = on[static_cast<std::size_t>(m - 1)];
    } else {
        NothingSelected();
    }
    // The unit just unloaded may have used up the room, so the area is counted again before Out is
    // enabled for the next one.
    if (Carrier->Area) Carrier->Area->Recount();
    OutButton->SetEnabled(m > 0 && AirRoom());
    DrawLoaded();
    DrawCandidates();
}

void TCarrierDlgMode::OkClick() {
    PlayClick();
    CloseWith(ResultBase + SubCode);
}

void TCarrierDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    // Gives the same result as OK, since loads and unloads already made are not undone.
    CloseWith(ResultBase + SubCode);
}

void TCarrierDlgMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                   bool& Handled) {
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TCarrierDlgMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                     bool& Handled) {
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TCarrierDlgMode::Open() {
    // The code below reads Carrier and its type without checking them.
    if (!Carrier || !Carrier->Arms) {
        CloseWith(ResultBase + SubCode);
        return;
    }
    // The candidates come first because Build reads Scroll.Count, and the panels have to exist
    // before a column can be drawn.
    CollectCandidates();
    Build();
    DrawLoaded();
    DrawCandidates();
}
