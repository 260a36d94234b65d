/*
 * Refits all marked units at once to a type named in the refit entries of Butai's type. Open adds
 * an icon and a label for each entry the player's camp has, and both carry the entry's index as
 * their Tag. CandidateClick draws the figures for that index and decides whether Start is enabled;
 * StartButton's Tag hands the index to StartClick, which starts the refits and closes with the
 * index in the result. Butai and its type have to be set before Open, which reads them unchecked.
 */
#include "strategy_ui/dialogs/custom_dlg_mode.h"

#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "strategy_ui/widgets/arms_detail_block.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

#include <algorithm>
#include <climits>

using platform::operator""_sj;

namespace {
constexpr int32_t kWindowX = 0, kWindowY = 80;
constexpr int32_t kRowStep = 59;
constexpr int32_t kNameHeight = 20, kValueHeight = 14;

void Outlined(TABitmap& dest, int32_t x, int32_t y, const std::string& text) {
    DrawTextStyled(tsOutline, x, y, text, dest.Font, clBlack, dest);
}

bool IsLeadByte(unsigned char c) {
    // The ranges of the first byte of a two-byte character in code page 932.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
} // namespace

TCustomDlgMode::TCustomDlgMode(TSLGMode& Owner) : TDialogFrame(&Owner, "ConfirmDlg"), slg_(Owner) {}

std::string TCustomDlgMode::KindLabel(int32_t Kind) {
    const std::string& name = KindNames(Kind);
    const std::string blank = "　"_sj;
    std::size_t i = 0;
    // Walked by characters, so that a trail byte never passes for the blank's first byte.
    while (i < name.size() && name.compare(i, blank.size(), blank) != 0)
        i += IsLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
    // Without a blank the whole name is kept. A name that ends in a lead byte takes i one past its
    // size, which the min brings back.
    return name.substr(0, std::min(i, name.size())) + "に改装"_sj;
}

TCampRec* TCustomDlgMode::PlayerRow() const {
    TCamp* camp = slg_.World().PlayerCamp;
    return camp ? camp->Row : nullptr;
}

const TArmsRec& TCustomDlgMode::ArmsRow(int32_t Arms) const {
    return slg_.World().Tables().ArmsRows[static_cast<std::size_t>(Arms)];
}

int32_t TCustomDlgMode::RefitType(int32_t Index) const {
    const TName32& name = Butai->Arms->RefitName[Index];
    // An entry holding the text -1 is an empty one and is not looked up; callers pass over a
    // negative index.
    if (name.View() == "-1") return -1;
    return slg_.World().ArmsIndexByName(name.View());
}

std::vector<TButai*> TCustomDlgMode::MarkedUnits() const {
    std::vector<TButai*> marked;
    const TArea* area = slg_.World().SelectedArea;
    if (!area || !area->Slots[0]) return marked;
    for (TButai* u : area->Slots[0]->Butais.Items())
        if (u->Marked && !u->IsFreed()) marked.push_back(u);
    return marked;
}

void TCustomDlgMode::Open() {
    AddDimming();
    AddWindow("Dlg_Custom00.jpg", kWindowX, kWindowY, true);
    const int32_t x = WindowX(), y = WindowY();
    Panel = AddSprite(new TModeSprite, AddImage("Dlg_ArmsDetailC.jpg", 0, 0), x + 320, y, kWindowZ,
                      255, true, true);
    // The Tag of -1 means that nothing is chosen yet, and StartClick ignores it.
    StartButton = AddButton("Btn_CusStart.jpg", Panel->X + 42, Panel->Y + 379, kWindowZ + 1, false,
                            -1, [this] { StartClick(); });
    StartButton->SetEnabled(false);
    if (Window->Image) {
        TABitmap& picture = *Window->Image;
        picture.Font.Color = clWhite;
        DrawImageCell(picture, 10, 10, 0, 4, 1,
                      DataPictureName("ic_A", Butai->Arms->Icon.Str(), ".png"));
        picture.Font.Height = kNameHeight;
    }
    // Counted once for all entries, as each entry's cost is judged for all the marked units
    // together.
    const int32_t marked = static_cast<int32_t>(MarkedUnits().size());
    int32_t shown = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        // Entries that fail the test leave no gap on screen, but i stays the refit index: if only
        // entries 0 and 3 pass, entry 3 stands in row 1 with Tag 3.
        const int32_t t = RefitType(i);
        if (t < 0 || !slg_.World().PlayerCamp || !slg_.World().PlayerCamp->HasArms(t)) continue;
        AddCandidate(i, t, shown++, marked);
    }
    LoadDigitStrips();
}

void TCustomDlgMode::AddCandidate(int32_t Index, int32_t Type, int32_t Shown, int32_t Marked) {
    const int32_t x = WindowX(), y = WindowY();
    const TArmsRec& to = ArmsRow(Type);
    const TArmsRec& from = *Butai->Arms;
    Startable[static_cast<std::size_t>(Index)] = 1;
    auto* icon =
        AddButton(DataPictureName("Ic_A", to.Icon.Str(), ".png"), x + 57, y + 73 + kRowStep * Shown,
                  kWindowZ + 2, false, Index, [this, Index] { CandidateClick(Index); });
    // A type not yet developed is still listed, with a mark drawn on its icon, but it is refused
    // below.
    if (to.DevState != 1) {
        Images.DrawOnFourSlots(icon->ImageIndex, "Lb_unDevelop.png");
        SetButtonCells(*this, *icon, icon->ImageIndex, 0, 1, 2, 3);
    }
    CandidateButtons.push_back(icon);

    // From a type costing 600 to one costing 1000 the price is (1000 - 300) / 2 = 350 a unit, so
    // three marked units need 1050. The sums are 64-bit so that the product cannot overflow. A
    // much cheaper target gives a negative price, which CandidateClick shows as 0.
    const int64_t fc = RefitCost(to.ProdFunds, from.ProdFunds);
    const int64_t fi = RefitCost(to.ProdIndus, from.ProdIndus);
    const TCampRec* camp = PlayerRow();
    const bool refused =
        to.DevState != 1 || !camp || camp->Money < fc * Marked || camp->Indus < fi * Marked;
    if (refused) Startable[static_cast<std::size_t>(Index)] = 0;

    // The first label has its own picture and place, and the text offsets make up for it: 22 + 87
    // and 21 + 88 both put the text at x + 109.
    const bool first = Shown == 0;
    const std::string label = platform::Format("Dlg_Custom%0.2d.jpg", {first ? 1 : 2});
    auto* button = new TButtonSprite;
    const int32_t picture = AddImage(label, 0, 0);
    AddSprite(button, picture, first ? x + 22 : x + 21, first ? y + 68 : y + 36 + kRowStep * Shown,
              kWindowZ + 1, 255, false, true);
    // The label has one picture, which serves for all four cells of the button.
    SetButtonCells(*this, *button, picture, 0, 0, 0, 0);
    button->Tag = Index;
    button->OnClick = [this, Index](TObject*) { CandidateClick(Index); };
    if (button->Image) {
        TABitmap& p = *button->Image;
        p.Font.Height = kNameHeight;
        p.Font.Color = refused ? clRed : clWhite;
        const std::string text = to.Kind == from.Kind ? "上位機体に改造"_sj : KindLabel(to.Kind);
        Outlined(p, first ? 87 : 88, first ? 12 : 46, text);
    }
    LabelButtons.push_back(button);
}

void TCustomDlgMode::CandidateClick(int32_t Index) {
    PlayClick();
    const int32_t t = RefitType(Index);
    if (t < 0) return;
    Target = t;
    const TArmsRec& to = ArmsRow(t);
    const TArmsRec& from = *Butai->Arms;
    const TCampRec* camp = PlayerRow();
    const auto clamped = [](int64_t cost) {
        return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, INT32_MAX));
    };
    // These prices are for one unit. Whether all the marked units can be paid for was settled in
    // AddCandidate and comes in through Startable.
    const int32_t fc = clamped(RefitCost(to.ProdFunds, from.ProdFunds));
    const int32_t fi = clamped(RefitCost(to.ProdIndus, from.ProdIndus));
    // A fresh picture clears the figures of the candidate shown before.
    ReplaceSpriteImage(Panel, "Dlg_ArmsDetailC.jpg", -1, -1, -1, 255, false, true);
    const TABitmap* black = BlackStrip();
    if (Panel->Image && black) {
        TABitmap& panel = *Panel->Image;
        panel.Font.Color = clWhite;
        DrawArmsIllustration(panel, 51, 38, to);
        panel.Font.Height = kNameHeight;
        const std::string name = UnescapeText(Butai->Arms->RefitName[Index].Str());
        // Centres the name on x 114: a width of 100 starts it at 64.
        Outlined(panel, 114 - TextWidth(panel.Font, Butai->Arms->RefitName[Index].Str()) / 2, 9,
                 name);
        panel.Font.Height = kValueHeight;
        DrawFigureColumn(panel, *black, to, &from);
        DrawNumber(panel, 134, 320, "%6d", fc, !camp || fc > camp->Money);
        DrawNumber(panel, 134, 338, "%6d", fi, !camp || fi > camp->Indus);
        DrawNumber(panel, 134, 356, "%6d", 1);
    }
    const bool startable = Startable[static_cast<std::size_t>(Index)] == 1 && camp &&
                           fc <= camp->Money && fi <= camp->Indus && to.DevState == 1;
    StartButton->SetEnabled(startable);
    // Only an entry that can be started reaches the Tag; after a refused one the button is
    // disabled.
    if (startable) StartButton->Tag = Index;
    if (Compositor) Compositor->Dirty = 1;
}

void TCustomDlgMode::StartClick() {
    const int32_t i = StartButton->Tag;
    // The closing state keeps a second click from starting the refits twice.
    if (State == kClosing || i < 0 || i >= kEntries) return;
    PlayClick();
    // A unit whose own entry names no known type is left as it is by the refit itself.
    for (TButai* u : MarkedUnits())
        u->StartRefit(i);
    Target = RefitType(i);
    slg_.Screen().DrawBottomBar();
    CloseWith(ResultBase + SubCode + i);
}

void TCustomDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Cancel();
}
