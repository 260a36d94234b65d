// The selection and the panels: slot icons, the unit list, the area and installation panels,
// the tool buttons and the hover detail panel.
#include "strategy_ui/screen/strategy_screen.h"
#include "strategy_ui/screen/tool_rules.h"
#include "strategy_ui/widgets/unit_card.h"

#include "engine/app_state.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/draw_helpers.h"
#include "engine/general_routines.h"
#include "engine/image_list.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/quicksort.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

using platform::operator""_sj;

namespace {
// FillUnitRows adds the unit's list index to kRowTag, and DrawSlotIcons adds area * 6 + slot to
// kSlotTag, so a sprite's tag tells what it stands for.
constexpr int32_t kRowTag = 0x30000;
constexpr int32_t kSlotTag = 0x2000;
constexpr int32_t kTransportKind = 20;

// These literals are UTF-8; EnableTool converts them to Shift-JIS before they become a button's
// hint.
const char* const kHintSelectAll = "全選択　　　　　　　部隊を全て選びます";
const char* const kHintSupply = "補充　　　　　　　　選択部隊を補充します";
const char* const kHintBuild = "建設　　　　　　　　建物をアップグレード";
const char* const kHintProduce = "生産　　　　　　　　部隊を生産します";
const char* const kHintDevelop = "開発　　　　　　　　新兵器を開発します";
const char* const kHintDismantle = "解体　　　　　　　　施設を解体します";
const char* const kHintRefit = "改造　　　　　　　　部隊を改造します";
const char* const kHintDisband = "破棄　　　　　　　　部隊を破棄します";
const char* const kHintLoad = "搭載　　　　　　　　部隊を搭載します";

// Callers that want a size in points instead of a pixel height pass 0 and call SetSize on the
// result, as ButaiRowEnter does.
TFont PanelFont(int32_t height, bool gameFont = false) {
    TFont font;
    if (gameFont) font.Name = GameFontName;
    font.Height = height;
    font.Color = clBlack;
    return font;
}

// The sort key of the unit list: the player's units by state, then allied units, then the rest,
// each grouped by faction and kind.
int32_t ListKey(const TSLGWorld& world, const TButai& u) {
    // A missing Arms or Camp counts as 0. The factors act as digits: list index, then kind, then
    // faction. Index 3, kind 2, faction 1 gives 3 + 131070 + 1048575 = 1179648. Faction outweighs
    // kind only while kinds stay below 17.
    const int64_t kind = u.Arms ? u.Arms->Kind : 0;
    const int64_t camp = u.Camp ? u.Camp->Index : 0;
    int64_t key = u.ListIndex + kind * 65535 + camp * 1048575;
    if (u.Camp == world.PlayerCamp)
        key += static_cast<int64_t>(u.Rec.State) * 2097151;
    else if (world.GetRelation(u.Camp, world.PlayerCamp) & 1)
        key += 805306367;
    else
        key += 1073741823;
    // The sum is built in 64 bits so that it cannot overflow on the way; going through uint32_t
    // keeps just the low 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(key)); // wraps as the stored key does
}

std::string InstName(const TInst& inst) {
    return inst.Data.Name.Str();
}
} // namespace

// The unit list hangs on slot 0 of the selected area, whichever slot is selected, so this can
// differ from SelectedInst. Null when no area is selected or slot 0 is empty.
TInst* TStrategyScreen::ShownInst() const {
    TArea* area = mode_.World().SelectedArea;
    return area ? area->Slots[0] : nullptr;
}

// The index is a position in the whole list, not a row on the screen: the two part when the list
// is scrolled or units in production are skipped. Out of range gives null.
TButai* TStrategyScreen::ShownUnit(int32_t listIndex) const {
    TInst* inst = ShownInst();
    if (!inst || listIndex < 0 || listIndex >= inst->Butais.Count()) return nullptr;
    return inst->Butais.Get(listIndex);
}

// The pointer overloads serve callers that reach the screen as TSLGScreen. A null area is ignored
// and leaves the present selection standing.
void TStrategyScreen::ShowSelection(TArea* area, int32_t slot, int32_t keep) {
    if (area) ShowSelection(area->Index, slot, keep);
}

void TStrategyScreen::DisplayInstDetail(TArea* area, int32_t slot) {
    if (area) DisplayInstDetail(area->Index, slot);
}

// ShowInstSelection can return early and leave an older selection, or select an empty slot. The
// area panel is therefore redrawn only after checking that area a is now selected with a real
// installation.
void TStrategyScreen::ShowSelection(int32_t a, int32_t s, int32_t keep) {
    if (mode_.Phase == phase::kFaction) return;
    ShowInstSelection(a, s, keep);
    TSLGWorld& w = World();
    if (w.SelectedArea && w.SelectedArea->Index == a && w.SelectedInst && !w.SelectedInst->IsNone())
        DisplayAreaInfo(a);
}

void TStrategyScreen::ShowInstSelection(int32_t a, int32_t s, int32_t keep) {
    if (mode_.Phase == phase::kFaction) return;
    TSLGWorld& w = World();
    TArea* area = w.AreaAt(a);
    if (!area || s < 0 || s >= SlotCount || !MapSprite) return;
    // Marks belong to the list on show. They are cleared while SelectedArea still points to the
    // old area; after the assignment below that list could no longer be reached from here.
    if (w.SelectedArea && w.SelectedArea != area && w.SelectedArea->Slots[0])
        for (TButai* u : w.SelectedArea->Slots[0]->Butais.Items())
            u->Marked = 0;
    // The selection changes even when the slot proves empty; in that case the icons, the rows and
    // the sort order stay as they were.
    w.SelectedArea = area;
    w.SelectedInst = area->Slots[s];
    if (!w.SelectedInst || w.SelectedInst->IsNone()) {
        platform::Log("Inst is nil");
        return;
    }
    DrawSlotIcons(a);
    // FillUnitRows shows just the rows it fills, so all are hidden first; otherwise a shorter list
    // would leave cards of the previous area below its own.
    for (int32_t r = 0; r < kUnitRows; ++r) {
        UnitRows[static_cast<std::size_t>(r)]->SetVisible(false);
        UnitLabels[static_cast<std::size_t>(r)]->SetVisible(false);
    }
    if (area->Slots[0]) {
        // The sort reorders the installation's own list, not a copy. List indices taken before
        // this point may name other units afterwards, which is why the row tags are written again
        // by FillUnitRows.
        std::vector<TButai*>& units = area->Slots[0]->Butais.Items();
        for (TButai* u : units)
            u->ActionKey = ListKey(w, *u);
        platform::ListQuickSort(units, [](const TButai* x, const TButai* y) {
            return x->ActionKey < y->ActionKey ? -1 : (x->ActionKey > y->ActionKey ? 1 : 0);
        });
    }
    // A nonzero keep redraws the selection without dropping the move order being planned; zero
    // resets its points, mask and end and hides the route.
    if (!keep) {
        w.MoveOrderPoints = 9999;
        w.MoveOrderMask = 0;
        w.MoveOrderEnd = -1;
        HideRoute();
    }
    FillUnitRows(*area);
    EnableSelectAndSupply(a);
}

// The caller must have checked that area a exists, as the result of AreaAt is dereferenced at
// once.
void TStrategyScreen::DrawSlotIcons(int32_t a) {
    TArea& area = *World().AreaAt(a);
    for (int32_t i = 0; i < SlotCount; ++i) {
        TButtonSprite& icon = *SlotIcons[static_cast<std::size_t>(i)];
        icon.Hint.clear();
        TInst* inst = area.Slots[i];
        if (!inst || inst->IsNone()) {
            icon.SetVisible(false);
            continue;
        }
        // Loading the four state pictures afresh also removes the overlays of the last call, so
        // markers do not pile up. The hint was cleared above and returns only for the player's own
        // areas.
        LoadButtonCells(icon, DataPictureName("Ic_B", InstName(*inst), ".png"));
        if (area.Owner == World().PlayerCamp) icon.Hint = inst->Data.Caption.Str();
        const int32_t first = icon.ImageIndex;
        if (inst->Data.Countdown != 0) mode_.Images.DrawOnFourSlots(first, "Lb_Built.png");
        // The marker goes on all four state pictures, 26 pixels down.
        if (area.SharedSlot[i])
            for (int32_t k = 0; k < 4; ++k)
                DrawImageFile(mode_.Images.Items(first + k), 0, 26, "ss_Mkr.png");
        // Zero HP is tested first, so a destroyed installation shows the broken overlay even if
        // its development bit is set.
        const char* overlay = inst->Data.HP == 0                     ? "Ic_Break.png"
                              : (inst->Data.Activity & 0x10000) != 0 ? "Lb_Develop.png"
                                                                     : nullptr;
        // Normal, hover and pressed; the current picture is one of them or the disabled one.
        if (overlay) {
            for (int32_t k = 0; k < 3; ++k)
                DrawImageFile(mode_.Images.Items(first + k), 0, 0, overlay);
            if (icon.Image == icon.DisabledImage) DrawImageFile(*icon.Image, 0, 0, overlay);
        }
        // Area 12, slot 3 gives 0x2000 + 75. The factor 6 keeps the tags of neighbouring areas
        // apart as long as slots stay below 6.
        icon.Tag = kSlotTag + a * 6 + i;
        icon.SetVisible(true);
    }
}

void TStrategyScreen::FillUnitRows(TArea& area) {
    TSLGWorld& w = World();
    TInst* main = area.Slots[0];
    const int32_t count = main ? main->Butais.Count() : 0;
    int32_t r = 0;
    // i walks the list and r the rows. With ListTop 0 and unit 1 in production, row 0 shows unit 0
    // and row 1 shows unit 2 with tag kRowTag + 2.
    for (int32_t i = ListTop; i < count && r < kUnitRows; ++i) {
        TButai* u = main->Butais.Get(i);
        if (u->Rec.State == order_state::kInProduction) continue;
        TButtonSprite& row = *UnitRows[static_cast<std::size_t>(r)];
        TModeSprite& label = *UnitLabels[static_cast<std::size_t>(r)];
        row.Tag = kRowTag + i;
        // Copying the blank label over the picture erases the previous unit's text and marks
        // before the new card is drawn on it.
        if (label.NormalImage) *label.NormalImage = BlankUnitLabel;
        label.SetImage(label.NormalImage);
        DrawButaiList(w, label, *u, u->Camp == w.PlayerCamp ? kCardMarks | kCardCount : kCardCount);
        row.Data = u;
        row.SetVisible(true);
        label.SetVisible(true);
        ++r;
    }
    // The arrows go by the whole list, including units in production: 18 units leave them off, 19
    // turn them on.
    const bool paged = count > kUnitRows;
    ListUp->SetEnabled(paged);
    ListDown->SetEnabled(paged);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

// Puts a tool back to the blank picture and drops its hint and handler, so no click meant for an
// earlier selection survives. EnableTool sets all four again.
void TStrategyScreen::ResetTool(TButtonSprite& tool) {
    LoadButtonCells(tool, "Btn_tl000.jpg");
    tool.Hint.clear();
    tool.SetEnabled(false);
    tool.OnClick = nullptr;
}

void TStrategyScreen::EnableTool(TButtonSprite& tool, const std::string& picture, const char* hint,
                                 std::function<void()> click) {
    LoadButtonCells(tool, picture);
    tool.Hint = platform::Utf8ToSjis(hint);
    tool.SetEnabled(true);
    // OnClick passes the sender, which the tools do not need, so the handler is wrapped to discard
    // it.
    tool.OnClick = [click = std::move(click)](TObject*) { click(); };
}

// All five tools are blanked, but only select all and perhaps supply come back here. Refit,
// disband and load wait until DisplayButaiDetail shows a unit.
void TStrategyScreen::EnableSelectAndSupply(int32_t a) {
    for (TButtonSprite* tool : UnitTools)
        ResetTool(*tool);
    EnableTool(*UnitTools[0], "Btn_tl_Sel.jpg", kHintSelectAll, [this] { MarkAllButai(); });
    UnitTools[0]->Tag = a;
    TArea* area = World().AreaAt(a);
    if (area && SupplyEnabled(World(), mode_.Phase, *area, SupplyFunds, SupplyIndus)) {
        EnableTool(*UnitTools[1], "Btn_tl_Sply.jpg", kHintSupply, [this] { SupplyMarkedButai(); });
        UnitTools[1]->Tag = a;
    }
}

// ownerY also tells which panel is being drawn: 4 is the area panel, 3 the installation panel.
// Changing the 4 passed by DisplayAreaInfo would also change the faction name, cold wave and
// capital rules below.
void TStrategyScreen::DrawFlagAndNames(TArea& area, int32_t ownerY, int32_t nameY) {
    TABitmap& panel = *AreaPanel->Image;
    const std::string flag = DataPictureName("IC_N", area.Row->OwnerName.Str(), ".png");
    if (!flag.empty()) DrawImageCell(panel, 12, 12, 0, 1, 4, flag);
    // The area panel leaves the first three factions unnamed; the installation panel names all.
    if (area.Owner && (ownerY != 4 || area.Owner->Index > 2))
        DrawTextHard(panel, 82, ownerY, PanelFont(12), area.Owner->Row->Name.Str());
    // The mark needs both a cold wave in the game and one in this area, and appears on the area
    // panel only.
    if (ownerY == 4 && GameState.ColdWave > 0 && area.Row->ColdWave > 0) {
        TFont cold = PanelFont(10);
        cold.Color = RGBColor(64, 64, 255);
        DrawTextHard(panel, 204, 4, cold, "*寒波*"_sj);
    }
    std::string name = area.Row->Name.Str();
    if (ownerY == 4 && area.Owner && area.Owner->Row->Capital == area.Row->Name.View())
        name += "  [首都]"_sj;
    DrawTextHard(panel, 82, nameY, PanelFont(12, true), name);
}

void TStrategyScreen::DrawCountLine(TArea& area) {
    // The counts are refreshed first, since the line below reads them straight from the area.
    // Three land, two of five sea and none of four air units read 03/--, 02/05 and 00/04; land has
    // no limit to show.
    area.Recount();
    const std::string line =
        platform::Format("陸：%.2d/-- "_sj, {area.ButaiCount[0]}) +
        platform::Format("海：%.2d/%.2d "_sj, {area.ButaiCount[1], area.Capacity[1]}) +
        platform::Format("空：%.2d/%.2d "_sj, {area.ButaiCount[2], area.Capacity[2]});
    TABitmap& panel = *UnitPanel->Image;
    // The unit panel's picture is not reloaded here, so the old line is painted over with the
    // colour found just left of it; otherwise the new digits would land on the old ones.
    CanvasFillRect(panel, 72, 359, 72 + 172, 359 + 12, panel.GetColor(71, 360));
    DrawTextHard(panel, 72, 359, PanelFont(10), line);
}

void TStrategyScreen::DisplayAreaInfo(int32_t a) {
    TArea* area = World().AreaAt(a);
    if (!area || !AreaPanel) return;
    // With the area as the subject, DetailUnit returns null until a unit is shown again.
    DetailSubject = area;
    mode_.ReplaceSpriteImage(AreaPanel, "Pnl_Area.jpg", -1, -1, -1, 255, false, true);
    DrawFlagAndNames(*area, 4, 17);
    if (!area->IsSea())
        DrawTextHard(*AreaPanel->Image, 130, 49, PanelFont(12),
                     "支配率"_sj + platform::Format("%3d", {area->ControlRate()}) + "%");
    DrawCountLine(*area);
    for (TButtonSprite* tool : InstTools)
        ResetTool(*tool);
}

// Turns away empty slots before passing on; DisplayInstDetail itself checks only for a null slot.
void TStrategyScreen::DisplayInstInfo(int32_t a, int32_t s) {
    platform::Log("DisplayInstInfo " + platform::Format("%d %d", {a, s}));
    TArea* area = World().AreaAt(a);
    TInst* inst = area && s >= 0 && s < SlotCount ? area->Slots[s] : nullptr;
    if (!inst || inst->IsNone()) {
        platform::Log("Inst is nil");
        return;
    }
    DisplayInstDetail(a, s);
}

void TStrategyScreen::DisplayInstDetail(int32_t a, int32_t s) {
    platform::Log("DisplayInstDetail " + platform::Format("%d %d", {a, s}));
    TSLGWorld& w = World();
    TArea* area = w.AreaAt(a);
    TInst* inst = area && s >= 0 && s < SlotCount ? area->Slots[s] : nullptr;
    if (!inst || !AreaPanel) return;
    DetailSubject = inst;
    w.SelectedInst = inst;
    // Resetting first matters because the tools are then only switched on, never off, by the tests
    // below.
    for (TButtonSprite* tool : InstTools)
        ResetTool(*tool);
    const TInstTools tools = InstToolsFor(w, mode_.Phase, *area, *inst);
    if (tools.Build)
        EnableTool(*InstTools[0], "Btn_tl_Blt.jpg", kHintBuild, [this] { ToolBuildClick(); });
    // Developing and producing share one button, and developing wins when both are possible.
    if (tools.Develop)
        EnableTool(*InstTools[1], "Btn_tl_Devl.jpg", kHintDevelop, [this] { ToolDevelopClick(); });
    else if (tools.Produce)
        EnableTool(*InstTools[1], "Btn_tl_Prod.jpg", kHintProduce, [this] { ToolProductClick(); });
    if (tools.Dismantle)
        EnableTool(*InstTools[2], "Btn_tl_Destr.jpg", kHintDismantle,
                   [this] { ConfirmDismantleInst(); });
    mode_.ReplaceSpriteImage(AreaPanel, "Pnl_Area.jpg", -1, -1, -1, 255, false, true);
    DrawFlagAndNames(*area, 3, 16);
    TABitmap& panel = *AreaPanel->Image;
    const TInstRec& d = inst->Data;
    // HP is left out while a countdown runs; the remaining turns are drawn at nearly the same
    // place further down.
    if (d.Countdown == 0)
        DrawTextHard(panel, 136, 48, PanelFont(12), platform::Format("%3d/%3d", {d.HP, d.MaxHP}));
    if (inst->HasHostileAirStrike()) DrawImageFile(panel, 184, 50, "mk_inf.png");
    const std::string name = InstName(*inst);
    const bool vacant = name == "空き地"_sj;
    const bool building = name == "建設中"_sj || d.Countdown != 0;
    std::string status;
    if (!vacant && !building) {
        status = d.SiteName.Str();
        // Bit 0x10000 marks development, with the weapon's row number in what remains: 0x10005
        // means row 5. The range check guards the table lookup. Bit 0x20000 marks production and
        // shows units in work against capacity.
        const int32_t arms = d.Activity - 0x10000;
        if ((d.Activity & 0x10000) && arms >= 0 && arms < w.Tables().ArmsCount) {
            const TArmsRec& row = w.Tables().ArmsRows[static_cast<std::size_t>(arms)];
            status += " (" + UnescapeText(row.ShortName.Str()) + ")" +
                      std::to_string(row.DevCountdown) + "ﾀｰﾝ"_sj;
        } else if (d.Activity & 0x20000) {
            status += " 生産中("_sj + std::to_string(inst->ProducingCount()) + "/" +
                      std::to_string(d.Capacity) + ")";
        }
    } else if (vacant && !building) {
        status = name;
    } else {
        std::string target;
        // A target outside the table leaves the name empty, so the brackets are drawn with nothing
        // in them.
        if (d.UpgradeTarget >= 0 && d.UpgradeTarget < w.Tables().InstTypeCount)
            target = w.Tables().InstTypeRows[static_cast<std::size_t>(d.UpgradeTarget)].Name.Str();
        status = name + "（"_sj + target + "）"_sj;
        DrawTextHard(panel, 125, 49, PanelFont(11),
                     "残"_sj + std::to_string(d.Countdown) + "ターン"_sj);
    }
    DrawTextHard(panel, 82, 29, PanelFont(12, true), status);
}

// Answers only while the unit is still the detail subject, so showing an area or installation ends
// it. The search compares pointers and does not read the unit, which may no longer exist.
TButai* TStrategyScreen::DetailUnit() const {
    TInst* inst = ShownInst();
    if (!inst || !detailUnit_ || DetailSubject != detailUnit_) return nullptr;
    // A unit disbanded meanwhile has left the list.
    return inst->Butais.IndexOf(detailUnit_) >= 0 ? detailUnit_ : nullptr;
}

// Redraws the detail of the current unit. Its index is looked up anew because sorting or removals
// may have moved it since it was shown.
void TStrategyScreen::DisplayButaiDetail() {
    TInst* inst = ShownInst();
    TButai* unit = DetailUnit();
    if (inst && unit) DisplayButaiDetail(inst->Butais.IndexOf(unit));
}

void TStrategyScreen::DisplayButaiDetail(int32_t i) {
    platform::Log("DisplayButaiDetail " + platform::Format("%d", {i}));
    TButai* u = ShownUnit(i);
    if (!u) return;
    DetailSubject = u;
    detailUnit_ = u;
    ResetTool(*InstTools[0]);
    ResetTool(*InstTools[1]);
    // Switching these off first is what leaves a refused tool disabled, since offer only changes
    // the picture in that case.
    for (int32_t t = 2; t < 5; ++t)
        UnitTools[static_cast<std::size_t>(t)]->SetEnabled(false);
    const TUnitTools tools = UnitToolsFor(World(), mode_.Phase, *u);
    // These three show their own pictures, greyed while they cannot be used.
    auto offer = [this](TButtonSprite& tool, const char* picture, const char* hint, bool enabled,
                        std::function<void()> click) {
        if (enabled)
            EnableTool(tool, picture, hint, std::move(click));
        else
            LoadButtonCells(tool, picture);
    };
    offer(*UnitTools[2], "Btn_tl_Cust.jpg", kHintRefit, tools.Refit, [this] { ToolCustomClick(); });
    offer(*UnitTools[3], "Btn_tl_Trash.jpg", kHintDisband, tools.Disband,
          [this] { ConfirmDisbandButai(); });
    offer(*UnitTools[4], "Btn_tl_Trans.jpg", kHintLoad, tools.Load,
          [this] { OpenCarrierDialog(); });
    TArea* area = World().SelectedArea;
    if (area && SupplyEnabled(World(), mode_.Phase, *area, SupplyFunds, SupplyIndus)) {
        EnableTool(*UnitTools[1], "Btn_tl_Sply.jpg", kHintSupply, [this] { SupplyMarkedButai(); });
        UnitTools[1]->Tag = i;
    }
}

// The buttons are disabled rather than made invisible, and null entries are skipped so the call
// works before the sprites exist.
void TStrategyScreen::HideUnitTools() {
    for (TButtonSprite* tool : UnitTools)
        if (tool) tool->SetEnabled(false);
}

void TStrategyScreen::ButaiRowEnter(TModeSprite* row) {
    if (ChartOpen() || (mode_.Phase != phase::kPrepare && mode_.Phase != phase::kCommand)) return;
    // Once the phase button has ended the player's phase the phase number lags behind while the
    // story's event runs: a card entered then would keep its panel up over the computer turn.
    if (!PhaseButton || !PhaseButton->Enabled) return;
    // FillUnitRows stores the unit here and ForgetHover clears it, so a row without a unit is
    // simply ignored.
    auto* u = static_cast<TButai*>(row->Data);
    if (!u || !u->Arms || !DetailPanel || !DetailPanel->Image) return;
    TSLGWorld& w = World();
    // A screen opened over this one forgets the hover without a leave: the unit is drawn on the
    // bare panel, never over the one it showed before.
    mode_.ReplaceSpriteImage(DetailPanel, "Pnl_BtiDetail.jpg", -1, -1, -1, 0, false, true);
    TABitmap& panel = *DetailPanel->Image;
    const std::string illustration = DataPictureName("Il_A", u->Arms->Icon.Str(), ".jpg");
    if (!illustration.empty()) DrawImageFile(panel, 4, 4, illustration);
    // A prototype is shown by its kind behind a prefix, in place of its weapon name.
    std::string name = u->Rec.Proto == 1 ? "試作"_sj + KindNames(u->Arms->Kind)
                                         : UnescapeText(u->Arms->Name.Str());
    // A transport also names the weapon in OwnArms in brackets; a negative or too large number
    // adds nothing.
    if (u->Arms->Kind == kTransportKind && u->Rec.OwnArms >= 0 &&
        u->Rec.OwnArms < w.Tables().ArmsCount)
        name += "(" +
                UnescapeText(
                    w.Tables().ArmsRows[static_cast<std::size_t>(u->Rec.OwnArms)].ShortName.Str()) +
                ")";
    TFont big = PanelFont(0);
    big.SetSize(11);
    DrawTextHard(panel, 140, 6, big, name);
    TFont small = PanelFont(0);
    small.SetSize(10);
    DrawTextHard(panel, 284, 8, small, KindNames(u->Arms->Kind));
    // Digits12 starts at -1, and the figures are skipped while it is negative. The five attack
    // values stand 16 pixels apart, at y 26, 42, 58, 74 and 90.
    if (Digits12 >= 0) {
        const TABitmap& strip = mode_.Images.Items(Digits12);
        for (int32_t k = 0; k < 5; ++k)
            DrawDigits(panel, 187, 26 + 16 * k, strip, platform::Format("%3d", {u->Arms->Atk[k]}));
        DrawDigits(panel, 291, 26, strip, platform::Format("%3d", {u->Arms->Defence}));
        DrawDigits(panel, 291, 42, strip, platform::Format("%3d", {u->Arms->Evasion}));
        DrawDigits(panel, 291, 58, strip, platform::Format("%3d", {u->Arms->Range}));
    }
    // Every occupied carried slot, in order: the slots may have gaps.
    int32_t line = 0;
    for (const TButai* cargo : u->Carried) {
        if (!cargo || !cargo->Arms) continue;
        DrawTextHard(panel, 262, 82 + 12 * line, small, cargo->Arms->ShortName.Str());
        ++line;
    }
    // The caption depends on the lines actually drawn, so a unit whose slots are all empty gets
    // none.
    if (line > 0) DrawImageFile(panel, 236, 82, "lbl_tousai.jpg");
    if (u->Carrier && u->Carrier->Arms)
        DrawTextHard(panel, 144, 112, small, u->Carrier->Arms->ShortName.Str() + "に搭載中"_sj);
    DetailPanel->FadeTo(0, 255, 500);
}

void TStrategyScreen::ButaiRowLeave() {
    if (!DetailPanel) return;
    DetailPanel->FadeTo(255, 0, 100);
    mode_.ReplaceSpriteImage(DetailPanel, "Pnl_BtiDetail.jpg", -1, -1, -1, 0, false, false);
}

void TStrategyScreen::ForgetHover() {
    if (TModeForm* form = mode_.Form) {
        TModeSprite* hover = form->HoverSprite;
        // The hover is dropped only if the sprite belongs to this mode; a sprite of another mode
        // keeps it. MouseLeave runs before the pointer is cleared, so the sprite still gets its
        // leave.
        if (hover && hover->OwnerMode == &mode_) {
            hover->MouseLeave();
            form->HoverSprite = nullptr;
        }
        if (form->HintSprite) form->HintSprite->SetVisible(false);
    }
    if (DetailPanel) {
        // A fade still under way is stopped along with hiding the panel.
        DetailPanel->Fading = 0;
        DetailPanel->SetVisible(false);
    }
    // The cards still name units of the game before: the selection fills them again.
    for (TButtonSprite* row : UnitRows)
        if (row) row->Data = nullptr;
}
