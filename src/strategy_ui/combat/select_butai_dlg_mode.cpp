/*
 * Lets the player choose the units for a coming battle and, when attacking a held land area, the
 * installation to strike. The first tick collects the candidates by class, builds the sprites and
 * draws the grid. Clicks then edit the player's row of CombatInfo.Front directly, while a unit's
 * Placed mark keeps it out of the grid as long as it stands in a slot. DrawSlots follows each
 * change and ends in UpdateOk, which sets the target and decides whether OK can be pressed.
 * OkClick stores the chosen class and closes the dialog.
 */
#include "strategy_ui/combat/select_butai_dlg_mode.h"

#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/draw_helpers.h"
#include "engine/filters.h"
#include "engine/image_list.h"
#include "engine/main_form_base.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/input.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/combat_info.h"
#include "world/domain_tables.h"
#include "world/strategy_mode.h"
#include "world/weapon_kinds.h"
#include "world/world_tables.h"

#include <algorithm>

using platform::operator""_sj;

namespace {

constexpr int32_t kWindowX = 0, kWindowY = 80;
constexpr int32_t kWinZ = TDialogFrame::kWindowZ;
constexpr int32_t kPlaceSound = 105;
// Classes index Candidates and TopIndex. Tabs run the other way: the tab of a class is 2 minus the
// class, so land is tab 2 and sea is tab 1.
constexpr int32_t kLandClass = 0, kSeaClass = 1;
constexpr int32_t kDragMinimum = 18;
constexpr int32_t kCarrierKind = 18;

// Six slots in two rows of three, slots 0 to 2 in the van and 3 to 5 in the rear. Slot 4 lies at x
// 55, y 254 of the window.
int32_t SlotX(int32_t k) {
    return 11 + 44 * (k % 3);
}
int32_t SlotY(int32_t k) {
    return 198 + 56 * (k / 3);
}

std::string Str(const TArea* a) {
    return a && a->Row ? a->Row->Name.Str() : std::string();
}
std::string Str(const TCamp* c) {
    return c && c->Row ? c->Row->Name.Str() : std::string();
}

TFont Font(int32_t height, TColor colour) {
    TFont f;
    f.Height = height;
    f.Color = colour;
    return f;
}

// An empty name stands for no picture; callers test for it before loading.
std::string IconName(const TButai* u) {
    return u && u->Arms ? DataPictureName("ic_a", u->Arms->Icon.Str(), ".png") : std::string();
}

std::string InstIconName(const TInst* inst) {
    return inst ? DataPictureName("Ic_B", inst->Data.Name.Str(), ".png") : std::string();
}

} // namespace

TSelectButaiDlgMode::TSelectButaiDlgMode(TSLGMode& mode, TCombatInfo& combat)
    : TDialogFrame(&mode, "InfoDlg"), CombatInfo(combat), mode_(mode) {}

// The installation's own area goes before the one stored in the battle info. UpdateOk picks
// targets only within this area, so the answer stays the same when the target changes.
TArea* TSelectButaiDlgMode::TargetArea() const {
    const TCombatInfo& c = CombatInfo;
    return c.TargetInst && c.TargetInst->Area ? c.TargetInst->Area : c.TargetArea;
}

// Asks for an alliance, not for the same camp: an area owned by an ally of the defender counts as
// held. Without an owner or a defending camp it does not.
bool TSelectButaiDlgMode::HeldByDefenders() const {
    const TArea* area = TargetArea();
    return area && area->Owner && CombatInfo.DefenderCamp &&
           (mode_.World().GetRelation(area->Owner, CombatInfo.DefenderCamp) & 1) != 0;
}

// Decides the layout of the whole window: when true, a row of installation icons takes the place
// of the other side's line-up.
bool TSelectButaiDlgMode::PicksTarget() const {
    const TArea* area = TargetArea();
    return !PlayerDefends() && area && area->IsLand() && HeldByDefenders();
}

// Returns a reference into the battle info, so assigning to it changes the line-up itself. An
// index outside the slots is pulled to the nearest one.
TButai*& TSelectButaiDlgMode::SlotUnit(int32_t slot) {
    return CombatInfo.Front[PlayerSide][std::clamp(slot, 0, kSlots - 1)];
}

const std::vector<TButai*>& TSelectButaiDlgMode::Shown() const {
    return Candidates[static_cast<std::size_t>(std::clamp(CurrentClass, 0, 2))];
}

void TSelectButaiDlgMode::AddCandidate(TButai* u) {
    if (!u || !u->Arms) return;
    if (u->Carrier && u->Arms->Kind == KindInfantry) return; // riders fight with their carrier
    const int32_t cls = AttackClass(u->Domain());
    if (cls < 0 || cls > 3) return;
    auto& list = Candidates[static_cast<std::size_t>(cls)];
    // Collect can come across the same unit by several ways, for example at the installation and
    // again in the world's list; it is listed once.
    if (std::find(list.begin(), list.end(), u) != list.end()) return;
    // Clears a mark left from an earlier choice, which would keep the unit hidden in the grid.
    u->Placed = 0;
    list.push_back(u);
    DebugLog("候補追加："_sj + u->Arms->ShortName.Str());
}

void TSelectButaiDlgMode::Collect() {
    TCombatInfo& c = CombatInfo;
    // The row of Front that the player fills: 0 as attacker, 1 as defender.
    PlayerSide = c.ComAttacker == 1 ? 1 : 0;
    DebugLog(Str(c.Attackers.Count() > 0 ? c.Attackers.Get(0)->Camp : nullptr) + " " +
             std::to_string(c.Attackers.Count()) + " " +
             (c.TargetInst ? c.TargetInst->Data.Name.Str() : std::string()));
    auto ready = [](const TButai* u) { return u && u->Rec.Count > 0 && u->CombatPending; };
    if (!PlayerDefends()) {
        for (TButai* u : c.Attackers.Items()) {
            if (!ready(u)) continue;
            AddCandidate(u);
            // Units aboard a unit of this kind can be chosen in their own right, next to the one
            // that carries them.
            if (u->Arms && u->Arms->Kind == kCarrierKind)
                for (TButai* r : u->Carried)
                    if (ready(r)) AddCandidate(r);
        }
        return;
    }
    TArea* area = TargetArea();
    TCamp* player = mode_.PlayerCamp;
    const int32_t target = area ? area->Index : -1;
    // First the units stationed at the area's slot-0 installation, which may belong to the player
    // or an ally.
    if (area && area->Slots[0])
        for (TButai* u : area->Slots[0]->Butais.Items()) {
            if (!u->Camp || (mode_.World().GetRelation(u->Camp, player) & 1) == 0) continue;
            // A unit with orders takes part only if they point at this area; one in state 0 is
            // free to defend.
            if (u->Rec.State != 0 && u->Rec.Target != target) continue;
            if (u->Rec.Count <= 0) continue;
            AddCandidate(u);
            if (u->Arms && u->Arms->Kind == kCarrierKind)
                for (TButai* r : u->Carried)
                    if (r) AddCandidate(r);
        }
    // Then the player's own units anywhere in the world whose orders point here. Allied units are
    // not taken from this list, and those already found above are dropped by AddCandidate.
    for (TButai* u : mode_.World().ButaiList.Items())
        if (u->Camp == player && u->Rec.Count > 0 && u->Rec.Target == target) AddCandidate(u);
}

void TSelectButaiDlgMode::Build() {
    AddDimming();
    // The window comes first, because the texts and the hit points in BuildTargets are painted
    // into its image. BuildTabs has to follow Collect, as it reads which classes have candidates.
    AddWindow("Dlg_Combat.jpg", kWindowX, kWindowY, true);
    DrawWindowTexts();
    BuildTabs();
    BuildTargets();
    BuildGrid();
    const int32_t x = WindowX(), y = WindowY();
    for (int32_t k = 0; k < kSlots; ++k) {
        TButtonSprite* slot =
            AddButton("Ic_ANull.png", x + SlotX(k), y + SlotY(k), kWinZ + 10, true, k, nullptr);
        slot->HoverEffect = 0;
        slot->OnClick = [this, k](TObject*) { SlotClick(k); };
        slot->OnRightClick = [this, k](TObject*) { SlotRightClick(k); };
        Slots[static_cast<std::size_t>(k)] = slot;
    }
    // The other side's line-up, as far as it is known.
    const int32_t otherRow = PlayerDefends() ? 0 : PicksTarget() ? -1 : 1;
    // The row is the attackers' when the player defends, none when a target is to be picked, and
    // otherwise the defenders'. It is mirrored against the player's slots: units 0 to 2 lie lower,
    // at y 92, and 3 to 5 above at y 36, so the two vans face each other.
    for (int32_t k = 0; otherRow >= 0 && k < kSlots; ++k) {
        const TButai* u = CombatInfo.Front[otherRow][k];
        const std::string name = IconName(u);
        if (name.empty()) continue;
        OtherSide[static_cast<std::size_t>(k)] =
            AddSprite(new TModeSprite, AddImage(name, 4, 1), x + 12 + 44 * (k % 3),
                      y + 92 - 56 * (k / 3), kWinZ + 10, 255, false, true);
    }
    Frame = AddSprite(new TModeSprite, AddImage("DlPnl_BuFrm.png", 0, 0), x + SlotX(0) - 2,
                      y + SlotY(0) - 2, kWinZ + 12, 255, true, true);
    Frame->KeyColor = clWhite;
    // The frame covers the current slot; without this it would catch the clicks meant for the slot
    // below.
    Frame->HitTest = 0;
    OkButton =
        AddButton("Btn_CmbOK.jpg", x + 200, y + 371, kWinZ + 1, false, 0, [this] { OkClick(); });
    // Switched on by UpdateOk at the end of the first DrawSlots, once the line-up has been looked
    // at.
    OkButton->SetEnabled(false);
    list_.Truncates = true;
    AddScrollParts(list_, x + 501, y + 48, y + 328, "ScBtn_Line_CP.png");
    // Lifts the scroll parts above the grid, whose cells and cards are at 200 and 250 over the
    // window.
    for (TModeSprite* part :
         {static_cast<TModeSprite*>(UpButton), static_cast<TModeSprite*>(DownButton),
          static_cast<TModeSprite*>(SliderButton)})
        part->Z = kWinZ + 321;
    if (Track) {
        Track->Z = kWinZ + 320;
        // The track starts right under the up button, overlapping it by 2 pixels so that no gap
        // shows.
        Track->SetY(UpButton->Y + (UpButton->Image ? UpButton->Image->Height() : 0) - 2);
    }
    // The slider is dragged only over a list longer than the grid.
    SliderButton->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t Y) {
        if (static_cast<int32_t>(Shown().size()) > kDragMinimum) list_.SliderDown(Y);
    };
    list_.OnRedraw = [this] {
        // The scroll list counts rows while TopIndex counts units: row 2 starts at unit 6. The
        // place is kept per class and is found again when its tab is chosen.
        TopIndex[static_cast<std::size_t>(CurrentClass)] = list_.TopIndex * 3;
        DrawSlots(true);
    };
    // Z values were changed directly above, so the sprites are put in order again.
    SortSprites();
    PointAt(OkButton->X + 32, OkButton->Y + 48);
}

void TSelectButaiDlgMode::DrawWindowTexts() {
    if (!Window || !Window->Image) return;
    TABitmap& w = *Window->Image;
    // With a target to pick, the upper part holds the icon strip and the player's headings stand 6
    // pixels higher than in the line-up layout.
    if (PicksTarget()) {
        DrawImageFile(w, 7, 37, "Pnl_cp_TGI.jpg");
        DrawImageFile(w, 11, 180, "Pnl_cb_Pl_Van.png");
        DrawImageFile(w, 11, 236, "Pnl_cb_Pl_Rear.png");
    } else {
        DrawImageFile(w, 11, 80, "Pnl_cb_En_Rear.png");
        DrawImageFile(w, 11, 134, "Pnl_cb_En_Van.png");
        DrawImageFile(w, 11, 186, "Pnl_cb_Pl_Van.png");
        DrawImageFile(w, 11, 242, "Pnl_cb_Pl_Rear.png");
        const TInst* inst = CombatInfo.TargetInst;
        if (PlayerDefends() && HeldByDefenders() && inst) {
            DrawImageFile(w, 53, 296, "Pnl_cb_DefInst.png");
            const TFont f = Font(10, clWhite);
            const std::string text = inst->Data.Name.Str() + "  " + std::to_string(inst->Data.HP) +
                                     "/" + std::to_string(inst->Data.MaxHP);
            // Centred on x 76: a text 60 pixels wide starts at 46.
            DrawTextHard(w, 76 - TextWidth(f, text) / 2, 354, f, text);
        }
    }
    DrawTextHard(w, 8, 4, Font(20, clBlack), Str(TargetArea()) + "戦の戦闘準備！"_sj);
}

void TSelectButaiDlgMode::BuildTabs() {
    const int32_t x = WindowX() + 178, y = WindowY() + 36;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t cells = AddImage("Pnl_cp_tag" + std::to_string(i) + ".jpg", 0, 0);
        auto* tab = new TButtonSprite;
        AddSprite(tab, cells, x, y, kWinZ + 2 + i, 255, false, true);
        SetButtonCells(*this, *tab, cells, 0, 0, 0, 0);
        tab->Tag = i;
        tab->OnClick = [this, i](TObject*) { TabClick(i); };
        Tabs[static_cast<std::size_t>(i)] = tab;
    }
    // A tab that cannot be used is shown 128 levels darker.
    auto darken = [this](int32_t i) {
        TButtonSprite* tab = Tabs[static_cast<std::size_t>(i)];
        if (tab->Image) AdjustBrightness(*tab->Image, -128);
        tab->SetEnabled(false);
    };
    if (PlayerDefends()) {
        // Land is tab 2, which was added with the highest Z, so the stack is already right and
        // StackTabs is not needed before the return below.
        CurrentClass = kLandClass;
        const TInst* inst = CombatInfo.TargetInst;
        // Ships can only set out from a port, so any other installation, or none, closes the sea
        // tab.
        if (!inst || !inst->IsPort()) {
            darken(2 - kSeaClass);
            Tabs[2 - kSeaClass]->Hint = "港ではないので、　　海軍は出撃できません"_sj;
        }
        return;
    }
    // An attacker can use only the classes that have candidates.
    for (int32_t i = 0; i < 3; ++i)
        if (Candidates[static_cast<std::size_t>(2 - i)].empty()) darken(i);
    // Opens on the class already set for the attackers, limited to the three tabs.
    CurrentClass = std::clamp(CombatInfo.Formation[0], 0, 2);
    StackTabs(2 - CurrentClass);
}

void TSelectButaiDlgMode::StackTabs(int32_t tab) {
    // The row is the chosen tab and the column the tab to place. The chosen one gets 105 and the
    // others 103 or 101, so for tab 1 they are 103, 105, 101. All stay below the grid at 200.
    static constexpr int32_t kStack[3][3] = {{105, 103, 101}, {103, 105, 101}, {101, 103, 105}};
    for (int32_t i = 0; i < 3; ++i)
        if (Tabs[static_cast<std::size_t>(i)])
            Tabs[static_cast<std::size_t>(i)]->Z = kWinZ + kStack[std::clamp(tab, 0, 2)][i];
    SortSprites();
}

void TSelectButaiDlgMode::BuildTargets() {
    TArea* area = TargetArea();
    const int32_t x = WindowX(), y = WindowY();
    // Without a choice of target there is at most one icon, and it has no click action. It is
    // shown only to a defender.
    if (!PicksTarget()) {
        const std::string name = InstIconName(CombatInfo.TargetInst);
        if (name.empty()) return;
        TButtonSprite* icon =
            AddButton(name, x + 55, y + 310, kWinZ + 10, false, kInstTag, nullptr);
        icon->HoverEffect = 0;
        icon->SetVisible(PlayerDefends());
        InstIcons[0] = icon;
        return;
    }
    // Goes by the class the attack was set up with, not by the tab chosen later in this dialog.
    const bool seaAttack = CombatInfo.Formation[0] == kSeaClass;
    bool portEnabled = false;
    for (int32_t s = 0; s < 5; ++s) {
        TInst* inst = area->Slots[s];
        if (!SlotUsed(inst)) continue;
        TButtonSprite* icon = AddButton(InstIconName(inst), x + 10 + 46 * s, y + 49, kWinZ + 10,
                                        false, kInstTag + s, nullptr);
        InstIcons[static_cast<std::size_t>(s)] = icon;
        const bool vacant = inst->IsVacant();
        bool enabled = !vacant;
        if (!vacant && Window && Window->Image)
            DrawTextHard(*Window->Image, 10 + 46 * s, 111, Font(10, clWhite),
                         platform::Format("%3d/%3d", {inst->Data.HP, inst->Data.MaxHP}));
        // An installation at 0 hit points cannot be struck again, except for a port, which stays
        // open as a target.
        if (inst->Data.HP <= 0 && !inst->IsPort()) {
            enabled = false;
            // The mark goes into all four cells of the icon, so it also shows when the pointer is
            // over it or the button is disabled.
            for (int32_t k = 0; k < 4; ++k)
                DrawImageFile(Images.Items(icon->ImageIndex + k), 0, 0, "Ic_Break.png");
        }
        if (seaAttack) {
            // A sea attack replaces the decision made above: only the first port of the area can
            // be chosen. With ports in slots 1 and 3, slot 1 is enabled and 3 is not.
            enabled = !portEnabled && inst->IsPort();
            portEnabled = portEnabled || enabled;
        }
        icon->SetEnabled(enabled);
        if (enabled) icon->OnClick = [this, s](TObject*) { InstClick(s); };
        // Saved after the break mark is painted, so that InstClick can remove its outline without
        // losing the mark.
        if (icon->NormalImage) instPictures_[static_cast<std::size_t>(s)] = *icon->NormalImage;
    }
}

void TSelectButaiDlgMode::BuildGrid() {
    const int32_t x = WindowX(), y = WindowY();
    for (int32_t i = 0; i < kCells; ++i) {
        // Three columns, 80 by 52 pixels apart: cell 4 lies at x 331, y 98 of the window.
        const int32_t cx = x + 251 + 80 * (i % 3), cy = y + 46 + 52 * (i / 3);
        TButtonSprite* cell = AddButton("Pnl_ButaiTag.jpg", cx, cy, kWinZ + 200, false, i, nullptr);
        cell->OnClick = [this, i](TObject*) { CandidateClick(i); };
        cell->SetVisible(false);
        TModeSprite* panel = AddSprite(new TModeSprite, AddImage("Pnl_Tag0.jpg", 4, 1), cx, cy,
                                       kWinZ + 250, 255, true, false);
        // The card lies above its button, so it must let clicks through to the button, which
        // carries the unit and the action.
        panel->HitTest = 0;
        CandidateButtons[static_cast<std::size_t>(i)] = cell;
        CandidatePanels[static_cast<std::size_t>(i)] = panel;
    }
}

// With reload the cards and hints are painted anew, as needed after scrolling or a change of tab.
// Without it only visibility, the units behind the cells and the slot pictures are updated.
void TSelectButaiDlgMode::DrawSlots(bool reload) {
    TSLGWorld& world = mode_.World();
    const auto& list = Shown();
    const int32_t top = TopIndex[static_cast<std::size_t>(std::clamp(CurrentClass, 0, 2))];
    for (int32_t i = 0; i < kCells; ++i) {
        TButtonSprite* cell = CandidateButtons[static_cast<std::size_t>(i)];
        TModeSprite* panel = CandidatePanels[static_cast<std::size_t>(i)];
        cell->SetVisible(false);
        panel->SetVisible(false);
        // Emptied first, so a cell that stays hidden has no unit and CandidateClick ignores it.
        cell->Data = nullptr;
        const int32_t n = top + i;
        if (n < 0 || n >= static_cast<int32_t>(list.size())) continue;
        TButai* u = list[static_cast<std::size_t>(n)];
        // A placed unit leaves a gap instead of pulling the rest forward, so the other cards keep
        // their places while the player is choosing.
        if (u->Placed != 0 || !u->Arms) continue;
        if (reload && panel->Image) {
            // A fresh base picture removes the card painted for the unit shown here before.
            LoadImageCell("Pnl_Tag0.jpg", *panel->Image, 4, 1, 0);
            DrawButaiList(world, *panel, *u, kCardCount);
            const TArmsRec& a = *u->Arms;
            cell->Hint = KindNames(a.Kind) +
                         platform::Format(" 防%3d 避%3d"_sj, {a.Defence, a.Evasion}) +
                         platform::Format("%3d/%3d/%3d/%3d/%3d",
                                          {a.Atk[0], a.Atk[1], a.Atk[2], a.Atk[3], a.Atk[4]});
        }
        cell->Data = u;
        panel->Data = u;
        cell->SetVisible(true);
        panel->SetVisible(true);
    }
    for (int32_t k = 0; k < kSlots; ++k) {
        TButtonSprite* slot = Slots[static_cast<std::size_t>(k)];
        if (!slot) continue;
        const TButai* u = SlotUnit(k);
        // A defender's slot whose unit is of another class than the open tab is drawn as empty,
        // though the unit remains in the slot.
        const bool otherClass =
            u && PlayerDefends() && u->Arms && AttackClass(u->Domain()) != CurrentClass;
        const std::string name = u && !otherClass ? IconName(u) : std::string();
        // Loads into the slot's existing image, so the button need not be made again.
        Images.LoadGridInto(slot->ImageIndex, name.empty() ? "Ic_ANull.png" : name, 4, 1);
    }
    UpdateOk();
    if (Compositor) Compositor->Dirty = 1;
}

// Hidden icons do not count: the single icon of an attack without a choice of target is built but
// invisible.
bool TSelectButaiDlgMode::AnyEnabledInstIcon() const {
    return std::any_of(InstIcons.begin(), InstIcons.end(), [](const TButtonSprite* icon) {
        return icon && icon->Visible && icon->Enabled;
    });
}

bool TSelectButaiDlgMode::AnyCandidateUnderEnabledTab() const {
    for (int32_t i = 0; i < 3; ++i) {
        const TButtonSprite* tab = Tabs[static_cast<std::size_t>(i)];
        // Tab i shows class 2 - i, so a class with candidates counts only while its own tab is
        // enabled.
        if (tab && tab->Enabled && !Candidates[static_cast<std::size_t>(2 - i)].empty())
            return true;
    }
    return false;
}

void TSelectButaiDlgMode::UpdateOk() {
    TCombatInfo& c = CombatInfo;
    int32_t placed = 0;
    for (const TButai* u : c.Front[PlayerSide])
        if (u) ++placed;
    bool ok = placed > 0;
    TArea* area = TargetArea();
    if (!PlayerDefends() && HeldByDefenders()) {
        // Without any installation to click, the one the battle was set up against stays.
        const bool needTarget = !area->IsSea() && AnyEnabledInstIcon();
        // An attacker needs a unit, and also a clicked installation wherever one can be clicked.
        ok = placed > 0 && (TargetSlot != -1 || !needTarget);
        // A clicked slot becomes the target. Before any click, slot 0 stands in when a choice is
        // needed, but OK stays off meanwhile if the line above refused it.
        if (TargetSlot >= 0 && TargetSlot < SlotCount && area->Slots[TargetSlot])
            c.TargetInst = area->Slots[TargetSlot];
        else if (needTarget && area->Slots[0])
            c.TargetInst = area->Slots[0];
    } else if (PlayerDefends() && HeldByDefenders()) {
        ok = true; // with no unit placed the installation defends alone
    }
    // A choice no tab can offer must not lock the game.
    if (!AnyCandidateUnderEnabledTab()) ok = true;
    if (OkButton) OkButton->SetEnabled(ok);
}

void TSelectButaiDlgMode::Tick(TObject* Sender, int32_t Lag) {
    TMode::Tick(Sender, Lag);
    switch (State) {
    case 1:
        // Collect must come before Build, and both before the list is sized: the tabs depend on
        // the candidates and Shown on the class that BuildTabs selects.
        Collect();
        Build();
        // Units are counted in rows of three, rounded up: 7 units need 3 rows.
        list_.Count = (static_cast<int32_t>(Shown().size()) + 2) / 3;
        list_.TopIndex = TopIndex[static_cast<std::size_t>(CurrentClass)] / 3;
        DrawSlots(true);
        State = 2;
        break;
    case kClosing:
        Free();
        break;
    default:
        break;
    }
}

void TSelectButaiDlgMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    // The space bar obeys the same condition as the button.
    if (Key == platform::kVkSpace && OkButton && OkButton->Enabled) OkClick();
}

// Puts the unit back among the candidates by clearing its mark. An empty slot is fine. Nothing is
// redrawn here; the callers do that.
void TSelectButaiDlgMode::TakeOut(int32_t slot) {
    TButai*& u = SlotUnit(slot);
    if (u) u->Placed = 0;
    u = nullptr;
}

// dx is the sideways offset from the slot's corner, while the vertical offset is fixed at 2 pixels
// above it.
void TSelectButaiDlgMode::MoveFrame(int32_t slot, int32_t dx) {
    if (!Frame) return;
    Frame->SetX(WindowX() + SlotX(slot) + dx);
    Frame->SetY(WindowY() + SlotY(slot) - 2);
    if (Compositor) Compositor->Dirty = 1;
}

void TSelectButaiDlgMode::CandidateClick(int32_t cell) {
    if (cell < 0 || cell >= kCells) return;
    auto* u = static_cast<TButai*>(CandidateButtons[static_cast<std::size_t>(cell)]->Data);
    if (!u) return;
    // A unit already in the current slot goes back to the list before the new one takes its place;
    // otherwise its mark would keep it hidden.
    if (SlotUnit(CurrentSlot)) {
        TakeOut(CurrentSlot);
        DebugLog("配置部隊を元に戻す"_sj);
    }
    SlotUnit(CurrentSlot) = u;
    u->Placed = 1;
    // Moves on to the next slot, from 5 back to 0, whether or not it is filled. Six clicks in a
    // row fill the line-up, and a seventh replaces the unit in slot 0.
    CurrentSlot = (CurrentSlot + 1) % kSlots;
    // Placing leaves the frame one pixel right of where a slot click puts it.
    MoveFrame(CurrentSlot, -1);
    if (MainForm) MainForm->PlaySE(kPlaceSound);
    DrawSlots(false);
}

void TSelectButaiDlgMode::SlotClick(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    bool changed = false;
    // Three cases: a click on the current slot empties it, a click on another filled slot while
    // the current one is empty moves that unit over, and otherwise only the selection changes.
    // With empty slot 0 current, clicking filled slot 3 moves its unit to 0 and makes 3 current.
    if (slot == CurrentSlot && SlotUnit(slot)) {
        TakeOut(slot);
        changed = true;
    } else if (slot != CurrentSlot && SlotUnit(slot) && !SlotUnit(CurrentSlot)) {
        // The unit stays in the line-up, so its Placed mark is left alone.
        SlotUnit(CurrentSlot) = SlotUnit(slot);
        SlotUnit(slot) = nullptr;
        changed = true;
    }
    if (changed) DrawSlots(false);
    CurrentSlot = slot;
    MoveFrame(slot);
}

void TSelectButaiDlgMode::SlotRightClick(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    CurrentSlot = slot;
    if (SlotUnit(slot)) {
        // Removes the unit at once, without the slot having to be the current one first.
        TakeOut(slot);
        DrawSlots(true);
    }
    MoveFrame(slot);
}

void TSelectButaiDlgMode::TabClick(int32_t tab) {
    if (tab < 0 || tab > 2) return;
    DebugLog("TabOnClick " + std::to_string(tab));
    // Changing the tab clears the line-up, so units of two classes are not mixed by hand. A click
    // on the tab already open clears it too.
    for (int32_t k = 0; k < kSlots; ++k)
        TakeOut(k);
    StackTabs(tab);
    CurrentClass = 2 - tab;
    list_.Count = (static_cast<int32_t>(Shown().size()) + 2) / 3;
    // The remembered unit index is turned back into a row and held within the range of the new
    // list.
    list_.TopIndex =
        std::clamp(TopIndex[static_cast<std::size_t>(CurrentClass)] / 3, 0, list_.Range());
    DrawSlots(true);
}

void TSelectButaiDlgMode::InstClick(int32_t slot) {
    if (slot < 0 || slot >= 5) return;
    for (int32_t s = 0; s < 5; ++s) {
        TButtonSprite* icon = InstIcons[static_cast<std::size_t>(s)];
        // Each icon gets its saved picture back before the chosen one is outlined, so the outline
        // of an earlier choice disappears.
        if (!icon || !icon->NormalImage) continue;
        *icon->NormalImage = instPictures_[static_cast<std::size_t>(s)];
        if (s != slot) continue;
        DrawRectOutline(*icon->NormalImage, 0, 0, 39, 39, clWhite);
        // The click left the pointer on the icon, which shows its hover cell: the outline would
        // only appear once the pointer leaves, and until then the target looks merely hovered.
        icon->ShowNormalIfHover();
    }
    TargetSlot = slot;
    // Needed for UpdateOk, which makes the clicked slot the battle's target and may now enable OK.
    DrawSlots(false);
}

void TSelectButaiDlgMode::OkClick() {
    // Index 1 is the defenders' formation and 0 the attackers', as with the rows of Front. The
    // line-up and target were stored as they were chosen, so only the class is left to record.
    CombatInfo.Formation[PlayerDefends() ? 1 : 0] = CurrentClass;
    PlayClick();
    CloseWith(ResultBase + SubCode);
}
