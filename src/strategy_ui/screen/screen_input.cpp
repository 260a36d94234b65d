// What the mouse and the keys do on the strategy screen: slot icons, marking units, planning
// routes, cancelling, paging, the phase and menu buttons, the tool buttons and their questions.
#include "strategy_ui/screen/strategy_screen.h"
#include "strategy_ui/screen/tool_rules.h"
#include "strategy_ui/widgets/unit_card.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/main_form_base.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"

using platform::operator""_sj;

namespace {
// Sprite tags carry a kind in the high bits and an index in the low twelve. The click handlers
// test the kind first and then mask with 0xFFF, so an index has to stay below 4096.
constexpr int32_t kRowTag = 0x30000;
constexpr int32_t kSlotTag = 0x2000;
constexpr int32_t kClick = 102;
constexpr int32_t kMark = 105;
constexpr int32_t kRefused = 110;
constexpr int32_t kInfantryKind = 14;
constexpr int32_t kAirDomain = 2;
// Start value for the running minimum of the marked units' ranges. It stays in MoveOrderPoints
// when no marked unit contributes a range.
constexpr int32_t kNotPlanning = 9999;

// A busy unit can still be marked by clicking its row, but it blocks route planning and keeps its
// state and mark on a right click. Marking the whole list passes it over.
bool Busy(const TButai& u) {
    return u.Rec.State == order_state::kRefit || u.Rec.State == order_state::kInProduction;
}
} // namespace

void TStrategyScreen::PlaySE(int32_t number) {
    if (MainForm) MainForm->PlaySE(number);
}

void TStrategyScreen::HideTooltipAndClick() {
    if (mode_.Form && mode_.Form->HintSprite) mode_.Form->HintSprite->SetVisible(false);
    PlaySE(kClick);
}

// Called after a dialog has been opened. It overwrites ModeState, so a caller that needs the old
// state has to save it beforehand, as MenuButtonClick does.
void TStrategyScreen::WaitForChild() {
    mode_.ModeState = mode_state::kWaitChild;
}

void TStrategyScreen::UnmarkShownList() {
    if (TInst* inst = ShownInst())
        for (TButai* u : inst->Butais.Items())
            u->Marked = 0;
}

// ---- Slot icons and the unit list

void TStrategyScreen::InstOnClick(TModeSprite* button) {
    TSLGWorld& w = World();
    if (!w.SelectedInst || w.SelectedInst->IsNone()) return;
    platform::Log("InstOnClick");
    // The marks go before DisplayInstInfo is called, while SelectedInst still points at the
    // installation chosen until now. Otherwise its units could stay marked after the list shows
    // another one.
    for (TButai* u : w.SelectedInst->Butais.Items())
        u->Marked = 0;
    w.MoveOrderPoints = 0;
    w.MoveOrderMask = 0;
    w.MoveOrderEnd = -1;
    HideRoute();
    ListTop = 0;
    PlaySE(kMark);
    // The low twelve bits hold a number in base six. Tag 0x2014 holds 20, which splits into 3 and
    // 2 for DisplayInstInfo.
    if (button->Tag & kSlotTag)
        DisplayInstInfo((button->Tag & 0xFFF) / 6, (button->Tag & 0xFFF) % 6);
    if (TInst* inst = ShownInst())
        for (TButai* u : inst->Butais.Items())
            if (w.GetRelation(u->Camp, w.SelectedArea->Owner) & 1) u->Marked = 0;
    ShowInstSelection(w.SelectedArea->Index, w.SelectedInst->SlotNo, 0);
}

// Rebuilds the plan from the marks instead of adjusting it for one unit, so marking and unmarking
// take the same path. The group moves as far as its shortest range: ranges 5 and 3 give 3 points.
// The domain bits are collected with OR. SelectedArea and ShownInst() must not be null here.
void TStrategyScreen::RecountPlanning(TButai* toggled) {
    TSLGWorld& w = World();
    const int32_t here = w.SelectedArea->Index;
    w.MoveOrderPoints = kNotPlanning;
    w.MoveOrderMask = 0;
    SupplyFunds = 0;
    SupplyIndus = 0;
    w.MarkedCount = 0;
    w.MoveOrderLink = 0;
    RouteAllowed = 1;
    w.MarkedArms = -1;
    w.MoveOrderFrom = here;
    w.MoveOrderEnd = -1;
    w.RouteCursor = here;
    if (toggled) toggled->Rec.MovePointsUsed = 0;
    for (TButai* v : ShownInst()->Butais.Items()) {
        if (!v->Marked || !v->Arms) continue;
        // A busy unit forbids a route for the whole group, yet it still counts in the supply costs
        // and in MarkedCount below.
        if (Busy(*v)) {
            RouteAllowed = 0;
        } else {
            w.MoveOrderPoints = std::min(w.MoveOrderPoints, v->Arms->Range);
            w.MoveOrderMask |= DomainBit(v->Arms->Domain);
        }
        // A unit aboard a carrier cannot be routed on its own unless its domain is air. Zero
        // points also hold the group's minimum down, whatever ranges the later units have.
        if (v->Carrier && v->Arms->Domain != kAirDomain) {
            RouteAllowed = 0;
            w.MoveOrderPoints = 0;
        }
        SupplyFunds += v->SupplyCostFunds();
        SupplyIndus += v->SupplyCostIndustry();
        w.MarkedCount += 1;
        // MarkedArms is -1 while nothing has been counted, the common type index while the marked
        // units agree, and -2 once they differ. Indexes 7, 7, 4 give 7, 7, -2.
        if (w.MarkedArms == -1)
            w.MarkedArms = v->Rec.ArmsIndex;
        else if (w.MarkedArms != v->Rec.ArmsIndex)
            w.MarkedArms = -2;
    }
}

void TStrategyScreen::ButaiRowClick(TModeSprite* row) {
    if (!(row->Tag & kRowTag)) return;
    const int32_t i = row->Tag & 0xFFF;
    TButai* u = ShownUnit(i);
    if (!u) return;
    TSLGWorld& w = World();
    // Only the player's own units can be marked. A click on another camp's unit skips this block
    // and just shows its details.
    if (u->Camp == w.PlayerCamp) {
        u->Marked = u->Marked ? 0 : 1;
        RecountPlanning(u);
        // Removing the last mark leaves nothing to plan or to act on, so the route goes in the
        // command phase and the unit tools are disabled in the preparation phase.
        if (w.MarkedCount == 0) {
            if (mode_.Phase == phase::kCommand) HideRoute();
            if (mode_.Phase == phase::kPrepare)
                for (TButtonSprite* tool : UnitTools)
                    tool->SetEnabled(false);
        } else if (mode_.Phase == phase::kCommand && !Busy(*u)) {
            // The overlay is redrawn after the recount because the group's points and domains have
            // just changed. The arrows belong to the clicked unit, even when this click took its
            // mark away.
            DrawMoveOverlay(w.SelectedArea->Index);
            DrawRouteArrows(u);
        }
    }
    if (row->LinkedSprite) {
        TModeSprite& label = *row->LinkedSprite;
        // The label is put back to the empty picture first, so nothing drawn for the earlier mark
        // state shows under the new drawing.
        if (label.NormalImage) *label.NormalImage = BlankUnitLabel;
        DrawButaiList(w, label, *u, 3);
    }
    // ButaiRowRightClick takes its unit from Data, so the row has to point at the unit it shows.
    row->Data = u;
    DisplayButaiDetail(i);
    PlaySE(kMark);
}

// Works as a toggle. With two of three ready units marked, the first press marks the third and the
// next press clears all three.
void TStrategyScreen::MarkAllButai() {
    TSLGWorld& w = World();
    TInst* inst = ShownInst();
    if (!w.SelectedArea || !inst) return;
    w.MarkedCount = 0;
    // Stays true when the player has no ready unit here, so such a list takes the unmarking
    // branch. That branch also clears busy units, which the marking branch leaves as they are.
    bool all = true;
    for (const TButai* u : inst->Butais.Items())
        if (u->Camp == w.PlayerCamp && !Busy(*u) && !u->Marked) all = false;
    for (TButai* u : inst->Butais.Items()) {
        if (u->Camp != w.PlayerCamp) continue;
        if (all)
            u->Marked = 0;
        else if (!Busy(*u))
            u->Marked = 1;
    }
    SupplyFunds = 0;
    SupplyIndus = 0;
    for (TButai* u : inst->Butais.Items()) {
        if (!u->Marked) continue;
        SupplyFunds += u->SupplyCostFunds();
        SupplyIndus += u->SupplyCostIndustry();
        w.MarkedCount += 1;
    }
    // A new plan starts from the selected area only when units have just been marked in the
    // command phase. After unmarking there is nothing to plan, and HideRoute below removes the old
    // drawing.
    if (mode_.Phase == phase::kCommand && !all) {
        const int32_t here = w.SelectedArea->Index;
        w.MoveOrderPoints = kNotPlanning;
        w.MoveOrderMask = 0;
        w.MoveOrderEnd = -1;
        w.MoveOrderLink = 0;
        RouteAllowed = 1;
        w.MoveOrderFrom = here;
        w.RouteCursor = here;
        for (TButai* u : inst->Butais.Items()) {
            if (!u->Marked || !u->Arms) continue;
            // A busy unit may still carry a mark from a click on its row. It then forbids the
            // route, and no overlay is drawn.
            if (Busy(*u)) {
                RouteAllowed = 0;
                continue;
            }
            w.MoveOrderPoints = std::min(w.MoveOrderPoints, u->Arms->Range);
            w.MoveOrderMask |= DomainBit(u->Arms->Domain);
        }
        if (RouteAllowed) DrawMoveOverlay(here);
    }
    PlaySE(kMark);
    if (w.MarkedCount == 0) HideRoute();
    ShowSelection(w.SelectedArea->Index, 0, 1);
}

// ---- Route planning

bool TStrategyScreen::RouteTarget(int32_t t) const {
    TSLGWorld& w = mode_.World();
    TArea* area = w.AreaAt(t);
    if (!area) return false;
    // One of these conditions is enough for the area to end a route. A mask with bit 4 or bit 16
    // passes whatever the capacity. Otherwise it takes room for the mask, a relation of 0 with the
    // owner, hostile units in slot 0, or a sea route from the selected area.
    return area->HasCapacity(w.MoveOrderMask) || (w.MoveOrderMask & 4) || (w.MoveOrderMask & 16) ||
           w.GetRelation(area->Owner, w.PlayerCamp) == 0 ||
           (area->Slots[0] && area->Slots[0]->HasHostileButai(w.PlayerCamp)) ||
           (w.SelectedArea && area->IsSeaRoute(w.SelectedArea));
}

// Adds one leg to the route of the marked units. The parameter n counts areas from 1 while the
// tables count from 0, so n = 8 means area index 7. MoveOrderEnd keeps the 1-based form.
void TStrategyScreen::PlanRoute(int32_t n) {
    TSLGWorld& w = World();
    const int32_t t = n - 1;
    const int32_t here = w.SelectedArea->Index;
    // This is a copy of the pointers, so the loops below do not depend on the installation's own
    // list staying unchanged.
    std::vector<TButai*> units = ShownInst()->Butais.Items();
    // A second click on the area that already ends the route confirms it. MoveOrderEnd was set to
    // n when that leg was planned, and a cleared plan holds -1.
    if (n == w.MoveOrderEnd && RouteTarget(t)) {
        w.MoveOrderPoints = 0;
        w.MoveOrderMask = 0;
        PlaySE(kClick);
        for (TButai* v : units) {
            if (!v->Marked) continue;
            v->Marked = 0;
            // Marks the orders as confirmed. The next leg planned for this unit sees the 1 and
            // starts a fresh route instead of extending this one.
            v->Rec.OrderMark = 1;
            if (v->Arms && AttackClass(v->Arms->Domain) == 2)
                v->MoveReserve(static_cast<uint8_t>(t), 0, 2);
        }
        ShowSelection(here, 0, 0);
    }
    // The check is made once for the group, with its shared points and domains. A failure plays
    // the refusal sound and leaves the existing legs untouched.
    if (!w.CanMoveTo(w.RouteCursor, t, w.MoveOrderLink, w.MoveOrderPoints, w.MoveOrderMask,
                     w.MoveOrderFrom) ||
        !RouteAllowed) {
        PlaySE(kRefused);
        return;
    }
    // The area can be reached but is no valid end for a route, so the click is dropped without a
    // sound.
    if (!RouteTarget(t)) return;
    TButai* last = nullptr;
    int32_t lastD = 0;
    for (TButai* v : units) {
        if (!v->Marked || !v->Arms) continue;
        // Infantry in the carried state gets no leg of its own, even when it is marked.
        if (v->Arms->Kind == kInfantryKind && v->Rec.State == order_state::kCarried) continue;
        if (v->Rec.OrderMark == 1) {
            platform::Log("TRUE");
            v->Rec.MovePointsUsed = 0;
            v->ClearOrders();
        } else {
            platform::Log("FALSE");
        }
        const int32_t from = v->RouteLast();
        // The bounds test protects the distance table when RouteLast() gives no valid area. The
        // leg then costs 0.
        int32_t d = from >= 0 && from < MaxAreas ? w.Tables().AreaDist[from][t] : 0;
        // A table distance of 1 means a direct neighbour, and the cost comes from the link itself.
        // A neighbour with link value 2 costs 2 points, while a distance of 3 costs 3.
        if (d == 1) d = w.AreaAt(from)->LinkValue(t);
        v->Rec.MovePointsUsed += d;
        v->Rec.OrderMark = 0;
        // Units of attack class 2 reserve their target instead of taking a move order. The last
        // argument is 1 while planning and 2 on confirmation.
        if (AttackClass(v->Arms->Domain) == 2)
            v->MoveReserve(static_cast<uint8_t>(t), 0, 1);
        else
            v->OrderMove(t, 0);
        w.RouteCursor = t;
        last = v;
        lastD = d;
    }
    PlaySE(kClick);
    if (!last) return;
    // The group pays the cost of the last unit handled. With 5 points and a leg of 2, 3 remain for
    // the next click, and MoveOrderLink takes that unit's total so far.
    w.MoveOrderPoints -= lastD;
    w.MoveOrderLink = last->Rec.MovePointsUsed;
    platform::Log("既移動分 "_sj + std::to_string(w.MoveOrderLink) + " 移動分 "_sj +
                  std::to_string(lastD));
    DrawMoveOverlay(t);
    DrawRouteArrows(last);
    w.MoveOrderEnd = n;
}

// ---- Cancelling and paging

void TStrategyScreen::ButaiRowRightClick(TModeSprite* row) {
    auto* u = static_cast<TButai*>(row->Data);
    TSLGWorld& w = World();
    // Row data may be empty or belong to a hidden row. Orders can be cancelled only for the
    // player's units and only in the command phase.
    if (!u || !row->Visible || u->Camp != w.PlayerCamp || mode_.Phase != phase::kCommand) return;
    if (u->Rec.State != order_state::kOrdered && u->Rec.State != order_state::kOrderedCarried)
        return;
    u->ClearOrders();
    u->Rec.MovePointsUsed = 0;
    std::fill(std::begin(u->Rec.Route), std::end(u->Rec.Route), -1);
    // A unit aboard a carrier goes back to state 5, any other unit to 0. RightClick uses the same
    // pair.
    u->Rec.State = u->Carrier ? 5 : 0;
    u->Rec.OrderMark = 0;
    ShowSelection(w.SelectedArea->Index, 0, 0);
}

void TStrategyScreen::RightClick() {
    TSLGWorld& w = World();
    if (!w.SelectedInst || !MapSprite) return;
    // A "none" selection has no units to reset and nothing to redraw, but the planning values and
    // the route are still cleared below.
    const bool real = !w.SelectedInst->IsNone();
    if (real) {
        if (TInst* inst = ShownInst())
            for (TButai* u : inst->Butais.Items()) {
                if (!u->Marked || Busy(*u)) continue;
                u->Marked = 0;
                // Outside the command phase a right click takes away only the mark. In it the
                // orders go as well, and those of the units carried aboard, whose slots may be
                // null.
                if (mode_.Phase == phase::kCommand) {
                    u->Rec.State = u->Carrier ? 5 : 0;
                    u->ClearOrders();
                    for (TButai* cargo : u->Carried)
                        if (cargo) cargo->ClearOrders();
                    u->Rec.MovePointsUsed = 0;
                }
                // Tool 0, the one that key A tests for marking the list, is left as it is.
                for (int32_t t = 1; t < 5; ++t)
                    UnitTools[static_cast<std::size_t>(t)]->SetEnabled(false);
            }
    }
    w.MoveOrderPoints = 0;
    w.MoveOrderMask = 0;
    w.MoveOrderLink = 0;
    w.MoveOrderEnd = -1;
    HideRoute();
    if (real) ShowSelection(w.SelectedArea->Index, w.SelectedInst->SlotNo, 0);
}

void TStrategyScreen::ButaiListUp() {
    TSLGWorld& w = World();
    if (!w.SelectedArea || !w.SelectedInst) return;
    const int32_t before = ListTop;
    // The clamp keeps a partial page from going below the first unit. On the first page ListTop
    // does not change and nothing is redrawn.
    ListTop = std::max(0, ListTop - kUnitRows);
    if (ListTop != before) ShowSelection(w.SelectedArea->Index, w.SelectedInst->SlotNo, 1);
}

void TStrategyScreen::ButaiListDown() {
    TSLGWorld& w = World();
    TInst* inst = ShownInst();
    if (!w.SelectedArea || !w.SelectedInst || !inst) return;
    // Stops when the current page reaches the end. If a page holds 18 units and the list 40,
    // ListTop goes 0, 18, 36 and stays there, since 36 + 18 is past 40.
    if (ListTop + kUnitRows >= inst->Butais.Count()) return;
    ListTop += kUnitRows;
    ShowSelection(w.SelectedArea->Index, w.SelectedInst->SlotNo, 1);
}

void TStrategyScreen::MouseWheel(bool up, bool& handled) {
    handled = true;
    // An open chart takes the wheel, and the unit list behind it does not move.
    if (ChartOpen()) {
        if (up)
            Charts->ScrollUp(true);
        else
            Charts->ScrollDown(true);
        return;
    }
    TButtonSprite* list = up ? ListUp : ListDown;
    // The wheel follows the paging buttons, so SetButtonsEnabled(false) stops it too.
    if (!list || !list->Enabled) return;
    if (up)
        ButaiListUp();
    else
        ButaiListDown();
}

void TStrategyScreen::KeyDown(uint16_t key) {
    // BuildScreen creates PhaseButton after the unit tools, so a non-null PhaseButton also means
    // that the UnitTools entries read below exist.
    if (!PhaseButton || key < 'A' || key > 'Z') return;
    switch (key) {
    case 'A':
        if (UnitTools[0]->Enabled) MarkAllButai();
        break;
    case 'C':
        OpenConfig();
        break;
    case 'E':
        if (PhaseButton->Enabled) PhaseButtonClick();
        break;
    case 'F':
    case 'L':
        OpenLoad();
        break;
    case 'R':
        if (UnitTools[1]->Enabled) SupplyMarkedButai();
        break;
    case 'S':
        OpenSave();
        break;
    case 'X':
    case 'Z': {
        TButtonSprite* button = key == 'X' ? UnitChartButton : ArmsChartButton;
        if (!button || !button->Enabled || !Charts) break;
        // Either key closes an open chart, whichever of the two it is. Only with no chart open do
        // X and Z differ.
        if (ChartOpen())
            CloseChart();
        else if (key == 'X')
            Charts->OpenButaiChart();
        else
            Charts->OpenArmsChart();
        break;
    }
    default:
        break;
    }
}

// ---- Phase and menu buttons

void TStrategyScreen::PhaseButtonClick() {
    PlaySE(kClick);
    SetButtonsEnabled(false);
    for (TButai* u : World().ButaiList.Items())
        u->Marked = 0;
    if (mode_.Form && mode_.Form->HintSprite) mode_.Form->HintSprite->SetVisible(false);
    if (DetailPanel) {
        DetailPanel->Fading = 0;
        DetailPanel->SetVisible(false);
    }
    // The sprites are drawn once more here, so the back buffer already shows the disabled buttons
    // and hidden panels before the mode's own handler runs.
    if (mode_.Compositor) {
        mode_.Compositor->Dirty = 1;
        mode_.DrawSprites(mode_.Compositor->BackBuffer);
    }
    mode_.PhaseButtonClick();
}

void TStrategyScreen::MenuButtonClick() {
    PlaySE(kClick);
    // Has to come before WaitForChild, which replaces ModeState.
    mode_.SavedModeState = mode_.ModeState;
    mode_.Dialogs().OpenGameMenu();
    WaitForChild();
}

void TStrategyScreen::OpenConfig() {
    mode_.Dialogs().OpenConfig();
    WaitForChild();
}

void TStrategyScreen::OpenSave() {
    if (!mode_.CanSave()) return;
    // The dialogs draw the thumbnail first (DrawMapThumbnail), whoever opens the save screen.
    mode_.Dialogs().OpenSave();
    WaitForChild();
}

void TStrategyScreen::OpenLoad() {
    mode_.Dialogs().OpenLoad();
    WaitForChild();
}

// ---- Tools

void TStrategyScreen::SupplyMarkedButai() {
    TSLGWorld& w = World();
    if (mode_.Form && mode_.Form->HintSprite) mode_.Form->HintSprite->SetVisible(false);
    PlaySE(kClick);
    TInst* inst = ShownInst();
    if (!inst || !w.SelectedInst) return;
    for (TButai* u : inst->Butais.Items()) {
        // Bit 0 of the relation with the area's owner decides whether a unit can be supplied here.
        // Units without it are skipped and keep their marks.
        if (!u->Marked || !(w.GetRelation(u->Camp, w.SelectedArea->Owner) & 1)) continue;
        u->Supply();
        u->Marked = 0;
    }
    SupplyFunds = 0;
    SupplyIndus = 0;
    ShowSelection(w.SelectedArea->Index, w.SelectedInst->SlotNo, 0);
    DrawBottomBar();
}

void TStrategyScreen::ToolBuildClick() {
    TInst* inst = World().SelectedInst;
    if (!inst) return;
    HideTooltipAndClick();
    mode_.Dialogs().OpenBuildDialog(*inst);
    WaitForChild();
}

void TStrategyScreen::ToolProductClick() {
    TInst* inst = World().SelectedInst;
    if (!inst) return;
    HideTooltipAndClick();
    mode_.Dialogs().OpenProductDialog(*inst);
    WaitForChild();
}

void TStrategyScreen::ToolDevelopClick() {
    TSLGWorld& w = World();
    if (!w.SelectedInst || !w.PlayerCamp) return;
    HideTooltipAndClick();
    mode_.Dialogs().OpenDevelopDialog(*w.PlayerCamp, w.SelectedInst->AreaNo,
                                      w.SelectedInst->SlotNo);
    WaitForChild();
}

void TStrategyScreen::ToolCustomClick() {
    if (TInst* inst = ShownInst())
        for (TButai* u : inst->Butais.Items())
            if (u->Marked) {
                // The first marked unit in list order takes precedence over the one in the detail
                // panel. With no mark, the unit from DetailUnit() is used.
                DetailSubject = u;
                detailUnit_ = u;
                break;
            }
    TButai* unit = DetailUnit();
    if (!unit) return;
    HideTooltipAndClick();
    mode_.Dialogs().OpenCustomDialog(*unit);
    WaitForChild();
}

void TStrategyScreen::OpenCarrierDialog() {
    TButai* carrier = DetailUnit();
    if (!carrier) return;
    HideTooltipAndClick();
    mode_.Dialogs().OpenCarrierDialog(*carrier);
    WaitForChild();
}

void TStrategyScreen::ConfirmDismantleInst() {
    HideTooltipAndClick();
    MessageLines.Clear();
    MessageLines.Add("この施設を解体しますか"_sj);
    // The handler is only stored here and runs when the question is answered. It therefore reads
    // the selection and the player again instead of keeping pointers from now.
    mode_.ConfirmYesHandler = [this] {
        TSLGWorld& w = World();
        TInst* inst = w.SelectedInst;
        if (!inst || !w.PlayerCamp || !w.SelectedArea) return;
        // Half the industry cost comes back, rounded down: a cost of 75 returns 37. It is read
        // before StartBuild(0), while Data still describes the installation being dismantled.
        w.PlayerCamp->Row->Indus =
            platform::WrapAdd(w.PlayerCamp->Row->Indus, inst->Data.IndusCost / 2);
        inst->StartBuild(0);
        ShowSelection(w.SelectedArea->Index, 0, 0);
        DrawBottomBar();
    };
    // An empty handler replaces whatever an earlier question may have left for the No answer.
    mode_.ConfirmNoHandler = [] {};
    mode_.Dialogs().OpenQuestionDialog();
    WaitForChild();
}

void TStrategyScreen::ConfirmDisbandButai() {
    HideTooltipAndClick();
    MessageLines.Clear();
    MessageLines.Add("部隊を破棄しますか"_sj);
    mode_.ConfirmYesHandler = [this] {
        TSLGWorld& w = World();
        TInst* inst = ShownInst();
        if (!inst || !w.PlayerCamp) return;
        // Delete() may change the installation's list, so the loop walks a copy.
        const std::vector<TButai*> units = inst->Butais.Items();
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            TButai* u = *it;
            if (!u->Marked || u->IsFreed() || !u->Arms) continue;
            // A unit at full strength returns half its industry cost, a weakened one
            // proportionally less. Cost 100 with 30 of 50 men gives 100 * 30 / 100 = 30. The
            // product is formed in 64 bits so that it cannot overflow.
            const int64_t full = static_cast<int64_t>(u->Arms->FullCount) * 2;
            // Nothing comes back from a type without a full strength.
            if (full > 0)
                w.PlayerCamp->Row->Indus = platform::WrapAdd(
                    w.PlayerCamp->Row->Indus,
                    static_cast<int32_t>(static_cast<int64_t>(u->Arms->ProdIndus) * u->Rec.Count /
                                         full));
            u->Delete();
        }
        ShowSelection(w.SelectedArea->Index, 0, 0);
        DrawBottomBar();
    };
    mode_.ConfirmNoHandler = [] {};
    mode_.Dialogs().OpenQuestionDialog();
    WaitForChild();
}

// ---- Charts

bool TStrategyScreen::ChartOpen() const {
    return Charts && Charts->IsOpen();
}

void TStrategyScreen::CloseChart() {
    if (Charts) Charts->CloseChart();
}

void TStrategyScreen::DrawChart() {
    if (Charts) Charts->DrawChart();
}

void TStrategyScreen::ChartClosed() {
    // The map may now reach lower; every map-following sprite moves with it.
    const int32_t h = MapSprite && MapSprite->Image ? MapSprite->Image->Height() : 0;
    // MapY is zero or negative while the map is scrolled down. For a map 1000 high the limit is
    // -400, so a MapY of -450 is pulled back to -400.
    if (MapSprite && MapY < 600 - h) {
        MapY = 600 - h;
        MoveMapSprites();
    }
    // The mask's tag holds its area index. It is checked against the table before the mask is
    // shown again at the map's present position.
    const int32_t a = HoverMask ? HoverMask->Tag : -1;
    if (a >= 0 && a < World().Tables().AreaCount) ShowHoverMask(a);
}

void TStrategyScreen::ShowChartUnit(TButai& unit) {
    TInst* inst = unit.Inst;
    // A unit outside any installation is located by its own area, and the selection below then
    // falls back to slot 0.
    TArea* area = inst ? inst->Area : unit.Area;
    if (!area || !area->Row) return;
    // Centred above the chart: the clamp keeps the chart's height free while it is open.
    CentreMap(area->Row->Anchor.X, area->Row->Anchor.Y);
    ShowHoverMask(area->Index);
    ShowSelection(area->Index, inst ? inst->SlotNo : 0, 0);
}
