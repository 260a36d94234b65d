/*
 * Shows a scrolling, sortable table of either the weapon types or the player's units, using one
 * set of sprites for both. Build creates the sprites once; Open fills the list for one kind and
 * moves the controls to that table's right edge; DrawChart then repaints the rows from the list's
 * top index. Scrolling, sorting and clicks work on the same lists and end in a redraw or a call to
 * the dialogs or the host. Unit pointers may go stale between calls, so each is checked against
 * the world's live units and its stored serial before it is read.
 */
#include "strategy_ui/screen/charts.h"

#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/main_form_base.h"
#include "engine/screen_helpers.h"
#include "engine/sprite.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/quicksort.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/sort_orders.h"
#include "world/strategy_mode.h"

#include <algorithm>
#include <unordered_set>

using platform::operator""_sj;

namespace {

// Screen X of the scroll buttons, slider and close button for each chart. They sit just right of
// the last column, which ends at 773 for weapons and 519 for units.
constexpr int32_t kArmsX = 775, kUnitsX = 520;
constexpr int32_t kRowX = 4, kRowY = 399, kRowStep = 18;
constexpr int32_t kUpY = 398, kDownY = 539, kTrackY = 412;
constexpr int32_t kWindowZ = 109;
constexpr int32_t kOpenSound = 102, kScrollSound = 124;
constexpr int32_t kSeaDomain = 1;

// Negative, zero or positive, as the sort expects; CompareButaiArea below follows the same rule.
template <typename T> using TCompare = int (*)(const T*, const T*);

// Both ends of the range belong to the column. A table entry sets the comparison for its own chart
// and leaves the other null, so a column must be used with the list of its own table.
struct TColumn {
    int32_t From, To;
    TCompare<TArmsRec> Arms;
    TCompare<TButai> Units;
};

// Header ranges of the weapon chart, in screen X.
constexpr TColumn kArmsColumns[] = {
    {1, 43, CompareArmsIndex, nullptr},      {45, 95, CompareArmsKind, nullptr},
    {97, 256, CompareArmsName, nullptr},     {258, 331, CompareArmsDevCost, nullptr},
    {333, 397, CompareArmsFunds, nullptr},   {399, 467, CompareArmsIndus, nullptr},
    {469, 499, CompareArmsRange, nullptr},   {501, 531, CompareArmsDefence, nullptr},
    {533, 563, CompareArmsEvasion, nullptr}, {565, 595, CompareArmsAtk0, nullptr},
    {597, 627, CompareArmsAtk1, nullptr},    {629, 659, CompareArmsAtk2, nullptr},
    {661, 691, CompareArmsAtk3, nullptr},    {693, 723, CompareArmsAtk4, nullptr},
    {725, 773, CompareArmsSize, nullptr},
};

// A unit in no area counts as area -1 and so sorts before those that stand in one.
int CompareButaiArea(const TButai* a, const TButai* b) {
    const auto index = [](const TButai* u) { return u->Area ? u->Area->Index : -1; };
    return index(a) < index(b) ? -1 : index(a) > index(b) ? 1 : 0;
}

// Header ranges of the unit chart.
constexpr TColumn kUnitColumns[] = {
    {1, 79, nullptr, CompareButaiCamp},     {81, 131, nullptr, CompareButaiKind},
    {133, 187, nullptr, CompareButaiState}, {189, 343, nullptr, CompareButaiArmsName},
    {345, 467, nullptr, CompareButaiArea},  {469, 519, nullptr, CompareButaiCount},
};

// The one-pixel gaps between headers belong to no column: x = 44 lies between 1-43 and 45-95 and
// gives null, which the sorts take as "base order only".
const TColumn* ColumnAt(const TColumn* first, const TColumn* last, int32_t x) {
    for (const TColumn* c = first; c != last; ++c)
        if (x >= c->From && x <= c->To) return c;
    return nullptr;
}

// The text of the development cost column. A weapon not yet developed shows its cost, or the
// undeveloped word when the cost is -1. For one in development the turns left appear only if the
// player's camp owns the project; otherwise just the general word is shown.
std::string DevelopmentState(const TArmsRec& a, const TCamp* player) {
    switch (a.DevState) {
    case -1:
        return "未開発"_sj;
    case 0:
        return a.DevCost == -1 ? "未開発"_sj : platform::Format("%6d", {a.DevCost});
    case 1:
        return "開発済"_sj;
    case 2:
        if (player && player->Row && a.OwnerCamp.View() == player->Row->Name.View())
            return platform::Format("%3d", {a.DevCountdown}) + "ﾀｰﾝ"_sj;
        return "開発中"_sj;
    default:
        return {};
    }
}

// A state without a word, such as 2, leaves the column blank.
std::string OrderStateWord(int32_t state) {
    switch (state) {
    case 0:
        return "待機中"_sj;
    case 1:
        return "改造中"_sj;
    case 3:
        return "生産中"_sj;
    case 4:
        return "発令済"_sj;
    default:
        return {};
    }
}

void Text(TABitmap& row, int32_t x, const std::string& text) {
    DrawTextHard(row, x, 2, row.Font, text);
}

} // namespace

TCharts::TCharts(TSLGMode& mode, TChartHost& host) : mode_(mode), host_(host) {
    // The list calls back here when its position changes. The callback holds this object's
    // address, so the object must stay where it was built.
    list_.OnRedraw = [this] { DrawChart(); };
}

// Must run before any chart is opened. The order matters in places: the slider's upper limit needs
// the up button's picture height, and its lower limit needs the slider's own.
void TCharts::Build() {
    TMode& m = mode_;
    Window = m.AddSprite(new TModeSprite, m.AddImage("Chrt_Arms.jpg", 0, 0), 0, kWindowY, kWindowZ,
                         255, false, false);
    Window->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int32_t x, int32_t) {
        if (button == TMouseButton::Left) SortClick(x);
    };
    // Runs to kRows inclusive: eight rows that react to the mouse, and a ninth without handlers
    // that stays a blank strip below them.
    for (int32_t r = 0; r <= kRows; ++r) {
        TModeSprite* row = m.AddSprite(new TModeSprite, m.AddImage("Chrt_Pnl01.png", 0, 0), kRowX,
                                       kRowY + kRowStep * r, kWindowZ + 1, 255, true, false);
        row->KeyColor = clBlack;
        row->Tag = r;
        if (r < kRows) {
            row->OnMouseEnter = [this, r](TObject*) { RowEnter(r); };
            row->OnClick = [this, r](TObject*) { RowClick(r); };
        }
        Rows[static_cast<std::size_t>(r)] = row;
    }
    RowFrame = m.AddSprite(new TModeSprite, m.AddImage("Chrt_Frm.png", 0, 0), kRowX, kRowY,
                           kWindowZ + 2, 255, false, false);
    // Each button picture holds four cells side by side, given to the button as its four states.
    // The weapon chart's X is a starting value that Open replaces.
    const auto button = [&m](const char* name, int32_t y, int32_t z) {
        const int32_t cells = m.AddImage(name, 4, 1);
        auto* b = new TButtonSprite;
        m.AddSprite(b, cells, kArmsX, y, z, 255, true, false);
        SetButtonCells(m, *b, cells, 0, 1, 2, 3);
        b->HoverEffect = 1;
        return b;
    };
    UpButton = button("ScBtn_UP.png", kUpY, kWindowZ + 2);
    UpButton->OnClick = [this](TObject*) { ScrollUp(true); };
    DownButton = button("ScBtn_DW.png", kDownY, kWindowZ + 2);
    DownButton->OnClick = [this](TObject*) { ScrollDown(true); };
    // The slider travels between the lower edge of the up button and the upper edge of the down
    // button, less its own height. A missing picture counts as height 0.
    list_.SliderTop = kUpY + (UpButton->Image ? UpButton->Image->Height() : 0);
    Slider = button("ScBtn_Slider.png", list_.SliderTop, kWindowZ + 2);
    Slider->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t y) {
        SliderDown(y);
    };
    list_.SliderBottom = kDownY - (Slider->Image ? Slider->Image->Height() : 0);
    list_.Slider = Slider;
    Track = m.AddSprite(new TModeSprite, m.AddImage("ScBtn_Line.png", 0, 0), kArmsX + 10, kTrackY,
                        kWindowZ + 1, 255, false, false);
    CloseButton = button("Btn_Close.png", kWindowY, kWindowZ + 1);
    CloseButton->OnClick = [this](TObject*) { CloseChart(); };
}

void TCharts::OpenArmsChart() {
    Open(kArms);
}

void TCharts::OpenButaiChart() {
    Open(kUnits);
}

void TCharts::Open(int32_t kind) {
    // Before Build there are no sprites, so the call does nothing.
    if (!Window) return;
    PlaySE(kOpenSound);
    const bool arms = kind == kArms;
    mode_.ReplaceSpriteImage(Window, arms ? "Chrt_Arms.jpg" : "Chrt_Butai.jpg", -1, -1, -1, 255,
                             false, true);
    mode_.ReplaceSpriteImage(RowFrame, arms ? "Chrt_Frm.png" : "Chrt_Frm2.png", -1, -1, -1, 255,
                             false, false);
    const int32_t x = arms ? kArmsX : kUnitsX;
    for (TButtonSprite* b : {UpButton, DownButton, Slider, CloseButton}) {
        b->SetX(x);
        b->SetVisible(true);
    }
    Track->SetX(x + 10);
    Track->SetVisible(true);
    for (int32_t r = 0; r < kRows - 1; ++r)
        Rows[static_cast<std::size_t>(r)]->SetVisible(true);
    // Each opening starts at the top with fresh lists, so nothing from the previous chart or its
    // sort order carries over.
    list_.TopIndex = 0;
    ChartKind = kind;
    ArmsList.clear();
    ChartButaiList.clear();
    serials_.clear();
    TSLGWorld& w = mode_.World();
    if (arms) {
        const int32_t count = std::clamp(w.Tables().ArmsCount, 0, MaxArms);
        for (int32_t i = 0; i < count; ++i) {
            TArmsRec& row = w.Tables().ArmsRows[static_cast<std::size_t>(i)];
            // Table rows without a name are skipped, so a position in ArmsList may differ from the
            // weapon's index. That is why a drawn row carries the index in its Tag.
            if (!row.Name.View().empty()) ArmsList.push_back(&row);
        }
    } else {
        for (TButai* u : w.ButaiList.Items())
            if (u->Camp && u->Camp == w.PlayerCamp) {
                ChartButaiList.push_back(u);
                // serials_ runs parallel to ChartButaiList; whatever adds, drops or reorders
                // entries in one must do the same in the other.
                serials_.push_back(u->Rec.Serial);
            }
    }
    // Must come before the draw, because DrawChart returns at once while the chart counts as
    // closed.
    open_ = true;
    DrawChart();
}

void TCharts::CloseChart() {
    if (!Window) return;
    Window->SetVisible(false);
    for (TModeSprite* s : {static_cast<TModeSprite*>(UpButton),
                           static_cast<TModeSprite*>(DownButton), static_cast<TModeSprite*>(Slider),
                           Track, static_cast<TModeSprite*>(CloseButton), RowFrame})
        s->SetVisible(false);
    for (TModeSprite* row : Rows)
        row->SetVisible(false);
    list_.TopIndex = 0;
    Slider->SetY(list_.SliderTop);
    // Cleared before the host is told, so that anything it asks about the chart during ChartClosed
    // already gets "closed".
    open_ = false;
    ArmsList.clear();
    ChartButaiList.clear();
    serials_.clear();
    rowUnits_.fill(nullptr);
    host_.ChartClosed();
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

// Collects the addresses of the player's live units, then keeps the entries whose address is among
// them and whose serial still matches. The serial catches a new unit created at the address of a
// lost one. The weapon chart needs none of this and is left alone.
void TCharts::DropLostUnits() {
    if (ChartKind != kUnits) return;
    TSLGWorld& w = mode_.World();
    std::unordered_set<const TButai*> live;
    for (const TButai* u : w.ButaiList.Items())
        if (!u->IsFreed() && u->Camp && u->Camp == w.PlayerCamp) live.insert(u);
    // Kept entries move forward in place, so their order survives: from A, B, C with B lost, C
    // moves to position 1 and both lists shrink to two.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ChartButaiList.size(); ++i) {
        TButai* u = ChartButaiList[i];
        // Only a unit found live is read; a lost one is dropped by its address alone.
        if (!live.count(u) || u->Rec.Serial != serials_[i]) continue;
        ChartButaiList[kept] = u;
        serials_[kept] = serials_[i];
        ++kept;
    }
    ChartButaiList.resize(kept);
    serials_.resize(kept);
}

int32_t TCharts::EntryCount() const {
    return static_cast<int32_t>(ChartKind == kArms ? ArmsList.size() : ChartButaiList.size());
}

void TCharts::DrawChart() {
    if (!open_) return;
    DropLostUnits();
    const int32_t n = EntryCount();
    list_.Count = n;
    // The count is renewed first, since losses may have shortened the list so far that the old top
    // row no longer exists.
    list_.TopIndex = std::clamp(list_.TopIndex, 0, list_.Range());
    const char* picture = ChartKind == kArms ? "Chrt_Pnl01.png" : "Chrt_Pnl02.png";
    for (int32_t j = 0; j <= kRows; ++j) {
        TModeSprite& row = *Rows[static_cast<std::size_t>(j)];
        mode_.ReplaceSpriteImage(&row, picture, -1, -1, -1, 255, true, true);
        row.KeyColor = clBlack;
        // -1 marks a blank row, which RowClick ignores; a row that receives an entry gets its real
        // tag further down.
        row.Tag = -1;
        if (j == kRows) break; // the blank row under the last
        rowUnits_[static_cast<std::size_t>(j)] = nullptr;
        // With the top index at 3, the row with j = 2 shows entry 5.
        const int32_t e = list_.TopIndex + j;
        if (e >= n || !row.Image) continue;
        row.Image->Font.Height = 12;
        row.Image->Font.Color = clWhite;
        if (ChartKind == kArms) {
            DrawArmsRow(row, *ArmsList[static_cast<std::size_t>(e)]);
        } else {
            TButai& unit = *ChartButaiList[static_cast<std::size_t>(e)];
            DrawUnitRow(row, unit);
            // For a unit row, RowClick needs just a tag that is not negative; the unit itself
            // comes from rowUnits_ and rowSerials_, recorded here at the moment of drawing.
            row.Tag = e;
            rowUnits_[static_cast<std::size_t>(j)] = &unit;
            rowSerials_[static_cast<std::size_t>(j)] = unit.Rec.Serial;
        }
    }
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

// The X positions lie within the ranges of kArmsColumns, so moving a column means changing both
// places.
void TCharts::DrawArmsRow(TModeSprite& row, TArmsRec& a) {
    TABitmap& pic = *row.Image;
    Text(pic, 4, platform::Format("%.3d", {a.Index}));
    Text(pic, 48, KindNames(a.Kind));
    Text(pic, 100, UnescapeText(a.Name.Str()));
    Text(pic, 288, DevelopmentState(a, mode_.World().PlayerCamp));
    Text(pic, 353, platform::Format("%6d", {a.ProdFunds}));
    Text(pic, 425, platform::Format("%6d", {a.ProdIndus}));
    Text(pic, 472, platform::Format("%2d", {a.Range}));
    Text(pic, 510, platform::Format("%3d", {a.Defence}));
    Text(pic, 536, platform::Format("%3d", {a.Evasion}));
    // The five attack values stand 32 pixels apart, at 568, 600, 632, 664 and 696, one under each
    // attack header.
    for (int32_t k = 0; k < 5; ++k)
        Text(pic, 568 + 32 * k, platform::Format("%3d", {a.Atk[k]}));
    // Sea weapons show a fixed 1 in place of their full count.
    Text(pic, 728,
         a.Domain == kSeaDomain ? std::string("  1") : platform::Format("%3d", {a.FullCount}));
    row.Tag = a.Index;
}

void TCharts::DrawUnitRow(TModeSprite& row, TButai& u) {
    TABitmap& pic = *row.Image;
    if (u.Camp && u.Camp->Row) Text(pic, 6, u.Camp->Row->Name.Str());
    if (u.Arms) Text(pic, 86, KindNames(u.Arms->Kind));
    Text(pic, 138, OrderStateWord(u.Rec.State));
    if (u.Arms) Text(pic, 194, UnescapeText(u.Arms->Name.Str()));
    if (u.Area && u.Area->Row) Text(pic, 348, u.Area->Row->Name.Str());
    // For a sea unit the count measures its condition, so the column shows a damage word worked
    // out from count and full count. Other units show the number itself.
    if (u.Arms && u.Arms->Domain == kSeaDomain)
        Text(pic, 476,
             PanelDamageNames[static_cast<std::size_t>(
                 DamageWordIndex(u.Rec.Count, u.Arms->FullCount))]);
    else
        Text(pic, 476, platform::Format("%3d", {u.Rec.Count}));
}

void TCharts::ScrollUp(bool pressed) {
    if (pressed) PlaySE(kScrollSound);
    // Lost units go and the count is renewed before the list moves, so the scroll limit fits what
    // is really left. The pressed flag affects nothing but the sound.
    DropLostUnits();
    list_.Count = EntryCount();
    list_.ScrollUp();
}

void TCharts::ScrollDown(bool pressed) {
    if (pressed) PlaySE(kScrollSound);
    DropLostUnits();
    list_.Count = EntryCount();
    list_.ScrollDown();
}

void TCharts::RowEnter(int32_t row) {
    if (!RowFrame || row < 0 || row >= kRows) return;
    // Row 3 puts the frame at 399 + 3 * 18 = 453.
    RowFrame->SetY(kRowY + kRowStep * row);
    RowFrame->SetVisible(true);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TCharts::RowClick(int32_t row) {
    if (!open_ || row < 0 || row >= kRows) return;
    const int32_t tag = Rows[static_cast<std::size_t>(row)]->Tag;
    if (tag < 0) return; // a blank row
    if (ChartKind == kArms) {
        // In the weapon chart the tag is the weapon's table index, not its place in the sorted
        // list.
        mode_.Dialogs().OpenArmsDetailDialog(tag);
        mode_.ModeState = mode_state::kWaitChild;
        return;
    }
    // Acts only while the unit shown is still there; a lost one only clears its row.
    TButai* shown = rowUnits_[static_cast<std::size_t>(row)];
    DropLostUnits();
    // The search compares addresses without reading the unit. The serial is read last in the test
    // below, once the pointer is known to be in the list of live units.
    const auto it = std::find(ChartButaiList.begin(), ChartButaiList.end(), shown);
    if (!shown || it == ChartButaiList.end() ||
        shown->Rec.Serial != rowSerials_[static_cast<std::size_t>(row)]) {
        DrawChart();
        return;
    }
    host_.ShowChartUnit(*shown);
}

void TCharts::SortClick(int32_t x) {
    if (!open_) return;
    if (ChartKind == kArms)
        SortArms(x);
    else
        SortUnits(x);
    DrawChart();
}

void TCharts::SortArms(int32_t x) {
    // Every sort starts again from index order, so the outcome does not depend on earlier clicks.
    // A click in a gap between headers leaves the list in that base order.
    platform::ListQuickSort(ArmsList, CompareArmsIndex);
    if (const TColumn* c = ColumnAt(std::begin(kArmsColumns), std::end(kArmsColumns), x))
        platform::ListQuickSort(ArmsList, c->Arms);
}

void TCharts::SortUnits(int32_t x) {
    // The comparisons read the units, so lost ones have to go first. It must also precede the
    // serial copy below, which would otherwise accept a new unit at an old address.
    DropLostUnits();
    platform::ListQuickSort(ChartButaiList, CompareButaiCamp);
    if (const TColumn* c = ColumnAt(std::begin(kUnitColumns), std::end(kUnitColumns), x))
        platform::ListQuickSort(ChartButaiList, c->Units);
    // The sort moved the unit pointers alone; the serials are read again to bring the two lists
    // back in step.
    for (std::size_t i = 0; i < ChartButaiList.size(); ++i)
        serials_[i] = ChartButaiList[i]->Rec.Serial;
}

void TCharts::SliderDown(int32_t y) {
    // The list turns the pointer position into a row with the current number of entries, so the
    // count is set before the drag begins.
    list_.Count = EntryCount();
    list_.SliderDown(y);
}

void TCharts::MouseMove(int32_t y) {
    list_.DragTo(y);
}

void TCharts::MouseUp() {
    list_.Release();
}

void TCharts::PlaySE(int32_t number) const {
    // Without a main form the sound is simply left out.
    if (MainForm) MainForm->PlaySE(number);
}
