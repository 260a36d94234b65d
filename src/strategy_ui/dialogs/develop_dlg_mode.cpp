/*
 * Lists the types a camp can begin to develop, shows where the picked one stands among its
 * relatives, and starts its development. Open collects the candidates, builds the sprites and
 * draws the list. A row's Tag holds a type index, which RowClick hands to DrawEvolutionChart and
 * DrawDetail; DrawDetail puts it in StartButton's Tag if the camp can pay, and StartClick takes it
 * from there. Starting changes the type's row in the world tables, charges the camp and closes the
 * dialog.
 */
#include "strategy_ui/dialogs/develop_dlg_mode.h"

#include "engine/app_state.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/screen_helpers.h"
#include "engine/stg_bitmap.h"
#include "engine/text_draw.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/log.h"
#include "strategy_ui/widgets/arms_detail_block.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

#include <string>

using platform::operator""_sj;

namespace {
constexpr int32_t kWindowX = 0, kWindowY = 80;
constexpr int32_t kRowStep = 24;
// Twelve pixels leave a clear gap between the longest kind names and the names after them.
constexpr int32_t kListHeight = 12, kChartHeight = 14;
// The names under the chart's small icons: their two lines stand 8 px apart, and the gothic's
// kanji do not read at less than 8 px.
constexpr int32_t kMiniNameHeight = 8;
constexpr int32_t kNameHeight = 20, kValueHeight = 14;
constexpr int32_t kDeveloped = 1, kInDevelopment = 2;
constexpr int32_t kMiniIcons = 5;

// Where the arrow to successor s and to refit target r start on the chart.
constexpr TPoint kSuccessorArrows[kMiniIcons] = {
    {124, 4}, {188, 13}, {188, 37}, {188, 61}, {188, 85}};
constexpr TPoint kRefitArrows[kMiniIcons] = {{23, 48}, {34, 92}, {70, 92}, {106, 92}, {142, 92}};

void Outlined(TABitmap& dest, int32_t x, int32_t y, const std::string& text) {
    DrawTextStyled(tsOutline, x, y, text, dest.Font, clBlack, dest);
}
} // namespace

TDevelopDlgMode::TDevelopDlgMode(TSLGMode& Owner)
    : TDialogFrame(&Owner, "DevelopDlgMode"), slg_(Owner) {
    // Empty places hold -1, since 0 is the index of a type.
    Successors.fill(-1);
    RefitTargets.fill(-1);
}

const TArmsRec& TDevelopDlgMode::ArmsRow(int32_t Arms) const {
    return slg_.World().Tables().ArmsRows[static_cast<std::size_t>(Arms)];
}

int32_t TDevelopDlgMode::ArmsIndex(std::string_view Name) const {
    // The text -1 stands for no type in parent and refit names, so it is not looked up.
    if (Name == "-1") return -1;
    return slg_.World().ArmsIndexByName(Name);
}

TInst* TDevelopDlgMode::Site() const {
    const TArea* area = slg_.World().AreaAt(AreaIndex);
    // Both the area and the slot are checked before indexing, so a dialog opened without a valid
    // place gets null.
    if (!area || SlotIndex < 0 || SlotIndex >= SlotCount) return nullptr;
    return area->Slots[SlotIndex];
}

bool TDevelopDlgMode::Affordable(const TArmsRec& Row) const {
    // The two comparisons match what StartClick takes away: DevCost from Devel and ProdFunds from
    // Money. Without a camp nothing is affordable.
    return Camp && Row.DevCost <= Camp->Row->Devel && Row.ProdFunds <= Camp->Row->Money;
}

void TDevelopDlgMode::CollectCandidates() {
    Candidates.clear();
    if (Camp)
        for (const TName32& name : Camp->Row->Products) {
            const int32_t a = ArmsIndex(name.View());
            if (a < 0) continue;
            const TArmsRec& row = ArmsRow(a);
            // State 0 leaves out types that are developed or in development, and the owner's name
            // has to be the camp's own.
            if (row.DevState != 0 || row.OwnerCamp.View() != Camp->Row->Name.View()) continue;
            // A type with parent -1 is open from the start. Any other waits until its parent is
            // developed, and a parent name that is not found keeps it out.
            if (row.Parent.View() != "-1") {
                const int32_t parent = ArmsIndex(row.Parent.View());
                if (parent < 0 || ArmsRow(parent).DevState != kDeveloped) continue;
            }
            Candidates.push_back(a);
        }
    Scroll.Count = static_cast<int32_t>(Candidates.size());
}

void TDevelopDlgMode::Build() {
    AddDimming();
    AddWindow("Dlg_Develop.jpg", kWindowX, kWindowY, true);
    const int32_t x = WindowX(), y = WindowY();
    if (Window->Image) Window->Image->Font.Color = clBlack;
    Panel = AddSprite(new TModeSprite, AddImage("Dlg_ArmsDetail.jpg", 0, 0), x + 320, y, kWindowZ,
                      255, true, true);
    const auto mini = [this](int32_t X, int32_t Y) {
        return AddSprite(new TModeSprite, AddImage("IC_ANullmini.png", 4, 1), X, Y, kWindowZ + 1,
                         255, true, false);
    };
    for (int32_t i = 0; i < kMiniIcons; ++i) {
        // The successors stand in a zigzag: 0, 2 and 4 at x + 280, 1 and 3 at x + 224, each 24 px
        // lower than the one before.
        SuccessorIcons[static_cast<std::size_t>(i)] = mini(x + 280 - 56 * (i % 2), y + 4 + 24 * i);
        RefitIcons[static_cast<std::size_t>(i)] = mini(x + 26 + 36 * i, y + 136);
    }
    PredecessorIcon = mini(x + 12, y + 44);
    StartButton = AddButton("Btn_DevStart.jpg", x + 360, y + 376, Panel->Z + 1, false, -1,
                            [this] { StartClick(); });
    StartButton->SetEnabled(false);
    // Rows begin with Tag -1, which RowClick ignores, until DrawList puts a type in them.
    for (int32_t i = 0; i < kVisibleRows; ++i)
        RowButtons.push_back(AddButton("DlPnl_ArmsItem2.png", x + 8, y + 180 + kRowStep * i,
                                       kWindowZ + 1, true, -1, [this, i] { RowClick(i); }));
    AddScrollParts(Scroll, x + 295, y + 180, y + 368, "ScBtn_LineDvl.png");
    Scroll.SpanFirst = true;
    Scroll.OnRedraw = [this] { DrawList(); };
    LoadDigitStrips();
}

void TDevelopDlgMode::DrawList() {
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        TButtonSprite& row = *RowButtons[static_cast<std::size_t>(i)];
        const int32_t first = row.ImageIndex;
        // The texts are drawn into the cells themselves, so the cells are loaded again first;
        // otherwise the names would pile up as the list scrolls. The same image slots are filled,
        // so the row's index stays valid.
        Images.LoadGridInto(first, "DlPnl_ArmsItem2.png", 4, 1);
        SetButtonCells(*this, row, first, 0, 1, 2, 3);
        const int32_t j = Scroll.TopIndex + i;
        // A list shorter than the rows leaves the rest blank, with their Tag still at -1.
        if (j < 0 || j >= static_cast<int32_t>(Candidates.size())) continue;
        const int32_t a = Candidates[static_cast<std::size_t>(j)];
        const TArmsRec& arms = ArmsRow(a);
        const std::string name = UnescapeText(arms.Name.Str());
        const std::string cost = platform::Format("%5d", {arms.DevCost});
        // The text goes on all four cells, as it would vanish whenever the button showed a cell
        // without it.
        for (int32_t k = 0; k < 4; ++k) {
            TABitmap& cell = Images.Items(first + k);
            cell.Font.Name = GameFontName;
            cell.Font.Height = kListHeight;
            cell.Font.Color = Affordable(arms) ? clBlack : clRed;
            DrawTextHard(cell, 24, 4, cell.Font, KindNames(arms.Kind));
            DrawTextHard(cell, 84, 4, cell.Font, name);
            DrawTextHard(cell, 254, 4, cell.Font, cost);
        }
        row.Tag = a;
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TDevelopDlgMode::RowClick(int32_t Row) {
    const int32_t a = RowButtons[static_cast<std::size_t>(Row)]->Tag;
    if (a < 0) return;
    PlayClick();
    platform::Log(std::to_string(a));
    DrawEvolutionChart(a);
    DrawDetail(a);
}

void TDevelopDlgMode::ShowMiniIcon(TModeSprite& Icon, int32_t Arms) {
    const TArmsRec& arms = ArmsRow(Arms);
    TStgBitmap strip;
    strip.LoadImage(DataPictureName("IC_A", arms.Icon.Str(), ".png"));
    TStgBitmap half;
    // The whole strip is halved and then cut into four again: a strip of 128 by 32 becomes 64 by
    // 16, with cells 16 px wide.
    half.SetSize(strip.Width() / 2, strip.Height() / 2);
    CanvasStretchDraw(half, 0, 0, half.Width(), half.Height(), strip);
    // The new bitmap does not take this flag from the pixels drawn into it, so it is copied from
    // the strip.
    half.HasAlpha = strip.HasAlpha;
    Images.LoadGridFromBitmap(Icon.ImageIndex, half, 4, 1);
    Icon.SetImage(&Images.Items(Icon.ImageIndex));
    Icon.SetVisible(true);
    if (!Window->Image) return;
    TABitmap& picture = *Window->Image;
    // A copy, so that the small bold face does not stay set on the window's picture.
    TFont font = picture.Font;
    font.Height = kMiniNameHeight;
    font.Style = fsBold;
    // The name is drawn into the window's picture, so the icon's screen position is made relative
    // to the window, 4 px further left.
    const int32_t x = Icon.X - WindowX() - 4, y = Icon.Y - WindowY();
    // Smoothed and bold: at this size a hard-edged face loses the strokes that tell one kana
    // from another, and a thin smoothed one fades to grey.
    DrawTextAA(picture, x, y + 22, font, WrappedLine(arms.Name.Str(), 0));
    DrawTextAA(picture, x, y + 30, font, WrappedLine(arms.Name.Str(), 1));
}

void TDevelopDlgMode::DrawEvolutionChart(int32_t Arms) {
    const TArmsRec& a = ArmsRow(Arms);
    // Comes before all other drawing, since it clears the names and arrows of the last chart, and
    // those of this one are drawn into the same picture.
    ReplaceSpriteImage(Window, "Dlg_Develop.jpg", -1, -1, -1, 255, false, true);
    if (Window->Image) {
        TABitmap& picture = *Window->Image;
        picture.Font.Color = clBlack;
        picture.Font.Height = kChartHeight;
        DrawTextHard(picture, 4, 4, picture.Font, "進化図"_sj);
        DrawImageCell(picture, 80, 8, 0, 4, 1, DataPictureName("IC_A", a.Icon.Str(), ".png"));
    }
    const auto arrow = [this](int32_t n, TPoint at) {
        if (Window->Image)
            DrawImageFile(*Window->Image, at.X, at.Y, platform::Format("Dlg_Arr%d.png", {n}));
    };

    Successors.fill(-1);
    for (TModeSprite* icon : SuccessorIcons)
        icon->SetVisible(false);
    const WorldTables& t = slg_.World().Tables();
    int32_t s = 0;
    // Successors are found by searching the table for types that name this one as parent. They
    // fill the places in table order, and the search stops at five.
    for (int32_t i = 0; i < t.ArmsCount && s < kMiniIcons; ++i) {
        const TArmsRec& row = ArmsRow(i);
        if (row.Parent.View() != a.Name.View()) continue;
        bool refit = false;
        // A child that is also a refit target is left out here, as it appears among the refit
        // icons.
        for (const TName32& name : a.RefitName)
            refit = refit || name.View() == row.Name.View();
        if (refit) continue;
        DebugLog("進 "_sj + row.Name.Str());
        Successors[static_cast<std::size_t>(s)] = i;
        ShowMiniIcon(*SuccessorIcons[static_cast<std::size_t>(s)], i);
        // For s from 0 to 4 this picks arrow pictures 1, 2, 3, 2 and 3.
        arrow(s / 3 + s % 3 + 1, kSuccessorArrows[s]);
        ++s;
    }

    for (int32_t r = 0; r < kMiniIcons; ++r) {
        // Unlike the successors, a refit target keeps the place of its entry, so an empty entry
        // leaves a gap in the row.
        const int32_t target = ArmsIndex(a.RefitName[r].View());
        RefitTargets[static_cast<std::size_t>(r)] = target;
        TModeSprite& icon = *RefitIcons[static_cast<std::size_t>(r)];
        if (target < 0) {
            icon.SetVisible(false);
            continue;
        }
        DebugLog("改 "_sj + ArmsRow(target).Name.Str());
        ShowMiniIcon(icon, target);
        // Entry 0 gives 3 / 4 + 4 = 4, and entries 1 to 4 all give 5, so the first target has its
        // own arrow picture.
        arrow((r + 3) / 4 + 4, kRefitArrows[r]);
    }

    // Hidden first, as a type without a known parent shows no predecessor.
    PredecessorIcon->SetVisible(false);
    Predecessor = ArmsIndex(a.Parent.View());
    if (Predecessor >= 0) {
        DebugLog("moto "_sj + ArmsRow(Predecessor).Name.Str());
        ShowMiniIcon(*PredecessorIcon, Predecessor);
        arrow(0, {16, 16});
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TDevelopDlgMode::DrawDetail(int32_t Arms) {
    const TArmsRec& a = ArmsRow(Arms);
    const int32_t parent = ArmsIndex(a.Parent.View());
    const TCampRec* camp = Camp ? Camp->Row : nullptr;
    ReplaceSpriteImage(Panel, "Dlg_ArmsDetail.jpg", -1, -1, -1, 255, false, true);
    const TABitmap* black = BlackStrip();
    if (Panel->Image && black) {
        TABitmap& panel = *Panel->Image;
        panel.Font.Color = clWhite;
        DrawArmsIllustration(panel, 50, 37, a);
        panel.Font.Height = kNameHeight;
        Outlined(panel, 114 - TextWidth(panel.Font, a.Name.Str()) / 2, 9,
                 UnescapeText(a.Name.Str()));
        panel.Font.Height = kValueHeight;
        // The parent's row is passed for comparison with the type's own; a type without a known
        // parent passes null.
        DrawFigureColumn(panel, *black, a, parent < 0 ? nullptr : &ArmsRow(parent));
        // The last argument is true when the price is above what the camp has, and also when there
        // is no camp.
        DrawNumber(panel, 134, 320, "%6d", a.ProdFunds, !camp || a.ProdFunds > camp->Money);
        DrawNumber(panel, 134, 338, "%6d", a.DevCost, !camp || a.DevCost > camp->Devel);
        DrawNumber(panel, 134, 356, "%6d", a.DevTurns);
    }
    const bool startable = Affordable(a);
    StartButton->SetEnabled(startable);
    // The button keeps the last affordable type in its Tag, but it is disabled while a type that
    // costs too much is shown.
    if (startable) StartButton->Tag = Arms;
    if (Compositor) Compositor->Dirty = 1;
}

void TDevelopDlgMode::StartClick() {
    const int32_t a = StartButton->Tag;
    // The closing state keeps a second click from charging the camp twice, and -1 means that no
    // type has been chosen.
    if (State == kClosing || a < 0 || !Camp) return;
    PlayClick();
    TArmsRec& row = slg_.World().Tables().ArmsRows[static_cast<std::size_t>(a)];
    row.DevState = kInDevelopment;
    // The countdown starts from the type's full number of turns, and the row also records the area
    // and slot where the work is done.
    row.DevCountdown = row.DevTurns;
    row.DevArea = AreaIndex;
    row.DevSlot = SlotIndex;
    // Activity holds the type as an offset: type 7 is stored as kDevelopingActivity + 7. Without a
    // site this is passed over and the development still starts.
    if (TInst* site = Site()) site->Data.Activity = kDevelopingActivity + a;
    // Start is enabled only after Affordable has compared these same amounts, so the camp's stock
    // covers both.
    Camp->Row->Money = platform::WrapSub(Camp->Row->Money, row.ProdFunds);
    Camp->Row->Devel = platform::WrapSub(Camp->Row->Devel, row.DevCost);
    // Drawn after the subtraction, so that the bar can show the new amounts.
    slg_.Screen().DrawBottomBar();
    CloseWith(ResultBase + SubCode);
}

void TDevelopDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Cancel();
}

void TDevelopDlgMode::Open() {
    // The scroll count has to be set before Build adds the scroll parts, and DrawList needs the
    // row buttons that Build makes.
    CollectCandidates();
    Build();
    DrawList();
}
