/*
 * Lets the player order units at the site Inst from the products its area's owner has. Open
 * collects the candidates and the number of places, builds the widgets and draws the list; a click
 * on a row shows the details, and a second click on the same type, or the start button, places the
 * order. The arms index travels in the Tag of the row and start buttons, LastClicked remembers the
 * type shown, and Capacity limits the orders. After an order, the slots, details and list are
 * redrawn from the changed site and funds.
 */
#include "strategy_ui/dialogs/product_dlg_mode.h"

#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "platform/arith.h"
#include "platform/log.h"
#include "strategy_ui/widgets/arms_detail_block.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kWindowX = 8, kWindowY = 164;
constexpr int32_t kSlotStep = 48;
constexpr int32_t kRowStep = 18;
constexpr int32_t kProducing = 3;
constexpr int32_t kProducingActivity = 0x20000;
constexpr int32_t kCategorySea = 2, kCategoryAir = 4;
constexpr int32_t kNameHeight = 15, kSmallestNameHeight = 10;
constexpr TFigureGrid kFigureGrid{168, 92, 76, 19};

// Gives the index into the area's Capacity and ButaiCount arrays. It compares whole values, not
// bits: 2 gives 1, 4 gives 2, and a combined 6 falls to 0 like the rest.
int32_t DomainGroup(int32_t category) {
    if (category == kCategorySea) return 1;
    if (category == kCategoryAir) return 2;
    return 0;
}

// The kind and the name as the list and the detail show them.
std::string ListText(const TArmsRec& row) {
    return KindNames(row.Kind) + " " + UnescapeText(row.Name.Str());
}
} // namespace

TProductDlgMode::TProductDlgMode(TSLGMode& Owner)
    : TDialogFrame(&Owner, "ProductDlgMode"), slg_(Owner) {}

// Null when there is no player faction; callers then treat costs as not affordable and charge
// nobody.
TCampRec* TProductDlgMode::PlayerRow() const {
    TCamp* camp = slg_.World().PlayerCamp;
    return camp ? camp->Row : nullptr;
}

bool TProductDlgMode::Affordable(int32_t Arms) const {
    const TArmsRec& row = slg_.World().Tables().ArmsRows[static_cast<std::size_t>(Arms)];
    const TCampRec* camp = PlayerRow();
    return camp && row.ProdIndus <= camp->Indus && row.ProdFunds <= camp->Money;
}

// Inst must be set before this runs. A site without an area or an owner gets an empty list, and
// names that are "-1" or unknown are passed over.
void TProductDlgMode::CollectCandidates() {
    Candidates.clear();
    const TSLGWorld& w = slg_.World();
    const TCamp* owner = Inst->Area ? Inst->Area->Owner : nullptr;
    if (owner)
        for (const TName32& name : owner->Row->Products) {
            if (name.View() == "-1") continue;
            const int32_t a = w.ArmsIndexByName(name.View());
            if (a < 0) continue;
            const TArmsRec& row = w.Tables().ArmsRows[static_cast<std::size_t>(a)];
            // FactoryNeed is a bit mask, and one shared bit is enough: a need of 6 fits a site of
            // category 4, but not one of category 1.
            if (row.DevState == 1 && (row.FactoryNeed & Inst->Data.Category) != 0)
                Candidates.push_back(a);
        }
    Scroll.Count = static_cast<int32_t>(Candidates.size());
    const int32_t g = DomainGroup(Inst->Data.Category);
    int32_t room = Inst->Data.Capacity;
    // Units in production are added back because Capacity counts the places they fill as well as
    // the free ones. An area limit of 10 with 8 units, 1 of them in production, gives 3, so a site
    // of capacity 6 is cut to 3.
    if (Inst->Area)
        room = std::min<int64_t>(room, static_cast<int64_t>(Inst->Area->Capacity[g]) -
                                           Inst->Area->ButaiCount[g] + Inst->ProducingCount());
    // The result can be zero or negative when the area is full; Build then makes no slots, and
    // DrawDetail keeps the start button off.
    Capacity = std::min(room, kMaxSlots);
}

void TProductDlgMode::Build() {
    AddDimming();
    AddWindow("Dlg_Product.jpg", kWindowX, kWindowY, false);
    const int32_t x = WindowX(), y = WindowY();
    UnitPanel = AddSprite(new TModeSprite, AddImage("DlPnl_Butai.png", 0, 0), x + 8, y + 64,
                          kWindowZ + 1, 255, false, true);
    DrawHeading();
    for (int32_t k = 0; k < Capacity; ++k)
        SlotButtons.push_back(AddButton("Ic_ANull.png", x + 8 + kSlotStep * k, y + 64, kWindowZ + 2,
                                        true, k, nullptr));
    DrawSlots();
    StartButton = AddButton("Btn_PrdStart.jpg", x + 79, y + 289, kWindowZ + 1, false, -1,
                            [this] { StartClick(); });
    StartButton->SetEnabled(false);
    for (int32_t i = 0; i < kVisibleRows; ++i)
        RowButtons.push_back(AddButton("DlPnl_ArmsItem.png", x + 314, y + 80 + kRowStep * i,
                                       kWindowZ + 1, true, -1, [this, i] { RowClick(i); }));
    AddScrollParts(Scroll, x + 504, y + 68, y + 280, "ScBtn_LinePrd.png");
    Scroll.OnRedraw = [this] { DrawList(); };
    LoadDigitStrips();
}

void TProductDlgMode::DrawHeading() {
    if (!Window || !Window->Image) return;
    TABitmap& picture = *Window->Image;
    picture.Font.Color = clBlack;
    DrawImageCell(picture, 4, 8, 0, 4, 1, DataPictureName("ic_B", Inst->Data.Name.Str(), ".png"));
    picture.Font.Height = 18;
    if (Inst->Area) DrawTextHard(picture, 52, 8, picture.Font, Inst->Area->Row->Name.Str());
    DrawTextHard(picture, 52, 28, picture.Font, Inst->Data.Name.Str());
}

// Fills the slots from the left with the units in production, in the order the site holds them.
// Slots beyond them, or whose unit has no Arms, get the empty picture.
void TProductDlgMode::DrawSlots() {
    std::vector<const TButai*> producing;
    for (const TButai* u : Inst->Butais.Items())
        if (u->Rec.State == kProducing) producing.push_back(u);
    for (std::size_t k = 0; k < SlotButtons.size(); ++k) {
        TButtonSprite& slot = *SlotButtons[k];
        const int32_t first = slot.ImageIndex;
        if (k < producing.size() && producing[k]->Arms) {
            // Each slot owns four pictures from its ImageIndex on, one per button state. They are
            // overwritten in place, so the index stays valid.
            Images.LoadGridInto(
                first, DataPictureName("Ic_A", producing[k]->Arms->Icon.Str(), ".png"), 4, 1);
            Images.DrawOnFourSlots(first, "Lb_Product.png");
        } else {
            Images.LoadGridInto(first, "Ic_ANull.png", 4, 1);
        }
        SetButtonCells(*this, slot, first, 0, 1, 2, 3);
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TProductDlgMode::DrawList() {
    const TSLGWorld& w = slg_.World();
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        TButtonSprite& row = *RowButtons[static_cast<std::size_t>(i)];
        const int32_t first = row.ImageIndex;
        // The blank cells are loaded before the text is drawn, or the names from the last scroll
        // position would show through.
        Images.LoadGridInto(first, "DlPnl_ArmsItem.png", 4, 1);
        SetButtonCells(*this, row, first, 0, 1, 2, 3);
        const int32_t j = Scroll.TopIndex + i;
        if (j < 0 || j >= static_cast<int32_t>(Candidates.size())) continue;
        const int32_t a = Candidates[static_cast<std::size_t>(j)];
        const std::string text = ListText(w.Tables().ArmsRows[static_cast<std::size_t>(a)]);
        // The text goes on all four cells, so it stays readable whichever state the button is in;
        // red marks a type the player cannot pay for.
        for (int32_t k = 0; k < 4; ++k) {
            TABitmap& cell = Images.Items(first + k);
            cell.Font.Color = Affordable(a) ? clBlack : clRed;
            DrawTextHard(cell, 0, 0, cell.Font, text);
        }
        // Storing the arms index lets RowClick work without knowing the scroll position.
        row.Tag = a;
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TProductDlgMode::DrawDetail(int32_t Arms) {
    LastClicked = Arms;
    const TArmsRec& row = slg_.World().Tables().ArmsRows[static_cast<std::size_t>(Arms)];
    const TCampRec* camp = PlayerRow();
    ReplaceSpriteImage(UnitPanel, "DlPnl_Butai.png", -1, -1, -1, 255, false, true);
    if (UnitPanel->Image) {
        TABitmap& panel = *UnitPanel->Image;
        panel.Font.Color = clBlack;
        DrawArmsIllustration(panel, 0, 45, row);
        const std::string name = UnescapeText(row.Name.Str());
        // A name too long for the panel at the usual height steps down until it fits.
        panel.Font.Height = kNameHeight;
        // A name still too wide at height 10 is drawn at that height. On a panel 300 wide, the
        // text may take 164.
        while (panel.Font.Height > kSmallestNameHeight &&
               136 + TextWidth(panel.Font, name) > panel.Width())
            --panel.Font.Height;
        DrawTextHard(panel, 136, 45, panel.Font, name);
        // The font is shared by the whole panel, so the height goes back before the kind is drawn.
        panel.Font.Height = kNameHeight;
        DrawTextHard(panel, 136, 67, panel.Font, KindNames(row.Kind));
        if (const TABitmap* black = BlackStrip()) DrawFigureGrid(panel, *black, row, kFigureGrid);
        DrawNumber(panel, 200, 200, "%3d", row.ProdTurns);
        DrawNumber(panel, 56, 180, "%6d", row.ProdFunds, !camp || row.ProdFunds > camp->Money);
        DrawNumber(panel, 56, 200, "%6d", row.ProdIndus, !camp || row.ProdIndus > camp->Indus);
    }
    // Off by default; the Tag changes only for an affordable type, so it may still hold an earlier
    // one while the button is disabled.
    StartButton->SetEnabled(false);
    if (Affordable(Arms) && Capacity > 0) {
        StartButton->Tag = Arms;
        StartButton->SetEnabled(Inst->ProducingCount() < Capacity);
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TProductDlgMode::RowClick(int32_t Row) {
    const int32_t a = RowButtons[static_cast<std::size_t>(Row)]->Tag;
    if (a < 0) return;
    // Saved before DrawDetail overwrites LastClicked, otherwise each click would look like the
    // second one.
    const int32_t previous = LastClicked;
    PlayClick();
    platform::Log(std::to_string(a));
    DrawDetail(a);
    if (a == previous && StartButton->Enabled) {
        StartClick();
        // Forgetting the type makes the next order take two clicks again: the first click on a
        // type shows it, the second orders it, and a third only shows it.
        LastClicked = -1;
    }
}

void TProductDlgMode::StartClick() {
    const int32_t a = StartButton->Tag;
    if (State == kClosing || a < 0) return;
    PlayClick();
    TButai* unit = slg_.World().NewButai(Inst, a);
    // The unit is created before anything is charged, so a refused order costs nothing and leaves
    // the site's activity as it was.
    if (!unit) return;
    Inst->Data.Activity = kProducingActivity;
    const TArmsRec& row = slg_.World().Tables().ArmsRows[static_cast<std::size_t>(a)];
    if (TCampRec* camp = PlayerRow()) {
        camp->Money = platform::WrapSub(camp->Money, row.ProdFunds);
        camp->Indus = platform::WrapSub(camp->Indus, row.ProdIndus);
    }
    slg_.Screen().DrawBottomBar();
    unit->Rec.TurnsLeft = row.ProdTurns;
    // Must be set before DrawSlots, which picks out units by this state; the new order would
    // otherwise be missing from the slots.
    unit->Rec.State = kProducing;
    DrawSlots();
    // As the game has it: any free place enables the next order, whatever it costs.
    StartButton->SetEnabled(Inst->Butais.Count() < Capacity);
    // DrawDetail decides on the button anew by funds and places, so the setting above lasts only
    // while LastClicked is -1, as after an order by double click.
    if (LastClicked != -1) DrawDetail(LastClicked);
    // The funds have just dropped, so more names may have to turn red.
    DrawList();
}

// Orders already started stay in place and paid for; closing only reports the result.
void TProductDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    CloseWith(ResultBase + SubCode);
}

// The order matters: Build makes as many slots as CollectCandidates found places for, and DrawList
// writes on the row buttons Build made.
void TProductDlgMode::Open() {
    CollectCandidates();
    Build();
    DrawList();
}
