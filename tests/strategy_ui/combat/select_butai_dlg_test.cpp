// The force selection on the small world: who may be chosen, where the chosen go, the tabs,
// the scrolling by rows of three, and when OK can be pressed.
#include "engine/app_state.h"
#include "platform/picture.h"
#include "strategy_ui/combat/select_butai_dlg_mode.h"
#include "support/small_world.h"
#include "support/temp_game_folder.h"
#include "world/combat_info.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace small_world;

// The dialog with its window's place and its slider at hand.
struct SelectDlg : TSelectButaiDlgMode {
    using TDialogFrame::SliderButton;
    using TDialogFrame::WindowX;
    using TDialogFrame::WindowY;
    using TSelectButaiDlgMode::TSelectButaiDlgMode;
};

class SelectButai : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        mode = std::make_unique<TSLGMode>(nullptr);
        Fill(mode->World(), [](WorldTables&) {});
    }

    TSLGWorld& W() { return mode->World(); }
    TButai* Put(Area area, Camp camp, Arms arms, int32_t count = 5) {
        TButai* u = W().NewButai(W().AreaAt(area)->Slots[0], arms);
        u->SetCamp(W().CampAt(camp));
        u->Rec.Count = count;
        return u;
    }
    // The player's attack from L1 on L2, which faction C holds.
    TButai* Attacker(Arms arms = Tank) {
        TButai* u = Put(L1, A, arms);
        u->CombatPending = 1;
        c.Attackers.Add(u);
        return u;
    }
    void Attack(Area to = L2, Camp defender = C, int32_t formation = 0) {
        c.ComAttacker = 0;
        c.AttackerCamp = W().CampAt(A);
        c.DefenderCamp = W().CampAt(defender);
        c.Formation[0] = formation;
        c.TargetArea = W().AreaAt(to);
        c.TargetInst = c.TargetArea->Slots[0];
    }
    // Faction D attacks the player's L1.
    void Defend(Area at = L1) {
        TButai* enemy = Put(L2, D, Tank);
        c.ComAttacker = 1;
        c.AttackerCamp = W().CampAt(D);
        c.DefenderCamp = W().CampAt(A);
        c.Attackers.Add(enemy);
        c.Front[0][0] = enemy;
        c.TargetArea = W().AreaAt(at);
        c.TargetInst = c.TargetArea->Slots[0];
    }
    SelectDlg& Open() {
        dlg = new SelectDlg(*mode, c);
        dlg->Tick(nullptr, 0);
        EXPECT_EQ(dlg->State, 2);
        return *dlg;
    }
    // The grid keeps each candidate in its cell: a placed one leaves its cell empty.
    void ClickFirstCandidate() {
        for (int32_t i = 0; i < TSelectButaiDlgMode::kCells; ++i)
            if (dlg->CandidateButtons[static_cast<std::size_t>(i)]->Visible) {
                dlg->CandidateClick(i);
                return;
            }
        ADD_FAILURE() << "no candidate shown";
    }
    int VisibleCells() const {
        int n = 0;
        for (const TButtonSprite* b : dlg->CandidateButtons)
            if (b->Visible) ++n;
        return n;
    }
    void TearDown() override {
        c.ClearUnits();
        TempGameFolder::TearDown();
    }
    // The three tab pictures, one grey each.
    void WriteTabs(uint8_t grey) {
        platform::Picture p;
        p.Resize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                p.Row(y)[4 * x] = p.Row(y)[4 * x + 1] = p.Row(y)[4 * x + 2] = grey;
        for (int i = 0; i < 3; ++i)
            Write("graph/Pnl_cp_tag" + std::to_string(i) + ".jpg", platform::EncodeJpeg(p, 95));
    }

    std::unique_ptr<TSLGMode> mode;
    TCombatInfo c;
    SelectDlg* dlg = nullptr;
};

TEST_F(SelectButai, AttackingAHeldLandAreaNeedsAUnitAndAClickedInstallation) {
    TButai* tank = Attacker();
    Attacker(Fighter);
    Attack();
    TSelectButaiDlgMode& d = Open();
    EXPECT_EQ(d.ModeName, "InfoDlg");
    EXPECT_TRUE(d.PicksTarget());
    EXPECT_EQ(d.Candidates[0].size(), 1u);
    EXPECT_EQ(d.Candidates[2].size(), 1u);
    EXPECT_FALSE(d.Tabs[1]->Enabled); // no sea candidate
    EXPECT_TRUE(d.Tabs[0]->Enabled && d.Tabs[2]->Enabled);
    // City, port and airfield of L2; the city lies in ruins and cannot be picked.
    for (int s = 0; s < 3; ++s)
        ASSERT_NE(d.InstIcons[static_cast<std::size_t>(s)], nullptr);
    EXPECT_FALSE(d.InstIcons[0]->Enabled);
    EXPECT_TRUE(d.InstIcons[1]->Enabled && d.InstIcons[2]->Enabled);
    EXPECT_FALSE(d.OkButton->Enabled);
    d.CandidateClick(0);
    EXPECT_EQ(c.Front[0][0], tank);
    EXPECT_EQ(tank->Placed, 1);
    EXPECT_EQ(d.CurrentSlot, 1);
    EXPECT_FALSE(d.OkButton->Enabled);
    d.InstClick(2);
    EXPECT_TRUE(d.OkButton->Enabled);
    EXPECT_EQ(c.TargetInst, W().AreaAt(L2)->Slots[2]);
    c.Formation[0] = 2;
    d.OkClick();
    EXPECT_EQ(c.Formation[0], 0); // the class the player fought in
    EXPECT_EQ(mode->Result, ResultSelectButai);
    EXPECT_EQ(d.State, TDialogFrame::kClosing);
}

// A target clicked with the pointer shows its picture with the white outline at once, though
// the pointer stays on it: its hover picture has no outline and looks like any hovered icon.
TEST_F(SelectButai, AClickedTargetShowsItsOutlineUnderThePointer) {
    Attacker();
    Attack();
    TSelectButaiDlgMode& d = Open();
    TButtonSprite* airfield = d.InstIcons[2];
    ASSERT_TRUE(airfield && airfield->Enabled && airfield->NormalImage && airfield->HoverImage);
    ASSERT_NE(airfield->NormalImage, airfield->HoverImage);
    airfield->MouseEnter();
    EXPECT_EQ(airfield->Image, airfield->HoverImage);
    airfield->MouseDown(airfield, TMouseButton::Left, {}, 0, 0);
    airfield->MouseUp(airfield, TMouseButton::Left, {}, 0, 0);
    airfield->Click();
    EXPECT_EQ(d.TargetSlot, 2);
    EXPECT_EQ(airfield->Image, airfield->NormalImage);
    const TButtonSprite* port = d.InstIcons[1];
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->Image, port->NormalImage);
}

TEST_F(SelectButai, PlacingWrapsRoundTheSixSlotsAndATabEmptiesThem) {
    std::vector<TButai*> tanks;
    for (int i = 0; i < 7; ++i)
        tanks.push_back(Attacker());
    Attacker(Fighter);
    Attack(L2, C);
    TSelectButaiDlgMode& d = Open();
    for (int i = 0; i < 6; ++i)
        ClickFirstCandidate();
    EXPECT_EQ(VisibleCells(), 1);
    EXPECT_EQ(d.CurrentSlot, 0);
    // A seventh unit replaces the one in the current slot, which goes back to the grid.
    ClickFirstCandidate();
    EXPECT_EQ(c.Front[0][0], tanks[6]);
    EXPECT_EQ(tanks[0]->Placed, 0);
    EXPECT_EQ(VisibleCells(), 1);
    // A click on another slot while the current one is empty moves its unit there; a click on
    // the current slot takes its unit out.
    d.SlotRightClick(1);
    EXPECT_EQ(c.Front[0][1], nullptr);
    d.SlotClick(4);
    EXPECT_EQ(c.Front[0][1], tanks[4]);
    EXPECT_EQ(c.Front[0][4], nullptr);
    EXPECT_EQ(d.CurrentSlot, 4);
    ClickFirstCandidate(); // tanks[0] into slot 4, slot 5 current
    EXPECT_EQ(c.Front[0][4], tanks[0]);
    d.SlotClick(5);
    EXPECT_EQ(c.Front[0][5], nullptr);
    EXPECT_EQ(tanks[5]->Placed, 0);
    EXPECT_EQ(VisibleCells(), 2);
    d.TabClick(0); // air
    EXPECT_EQ(d.CurrentClass, 2);
    for (TButai* u : c.Front[0])
        EXPECT_EQ(u, nullptr);
    for (TButai* t : tanks)
        EXPECT_EQ(t->Placed, 0);
    EXPECT_EQ(VisibleCells(), 1);
    EXPECT_EQ(d.Tabs[0]->Z, TDialogFrame::kWindowZ + 105);
}

TEST_F(SelectButai, TheGridScrollsByRowsOfThreeUntilTheLastThreeRowsShow) {
    struct Case {
        int candidates, bottom;
    };
    // With seven to nine candidates there is nothing to scroll and no division by zero.
    for (const Case k : {Case{7, 0}, Case{11, 3}, Case{21, 12}}) {
        SCOPED_TRACE(k.candidates);
        c.ClearUnits();
        for (int i = 0; i < k.candidates; ++i)
            Attacker();
        Attack(L2, C);
        TSelectButaiDlgMode& d = Open();
        for (int i = 0; i < 10; ++i) {
            bool handled = false;
            d.MouseWheelDown(nullptr, 0, {0, 0}, handled);
        }
        EXPECT_EQ(d.TopIndex[0], k.bottom);
        EXPECT_EQ(VisibleCells(), std::min(18, k.candidates - k.bottom));
        for (int i = 0; i < 10; ++i) {
            bool handled = false;
            d.MouseWheelUp(nullptr, 0, {0, 0}, handled);
        }
        EXPECT_EQ(d.TopIndex[0], 0);
        mode->OwnedModes().front()->Free();
    }
}

TEST_F(SelectButai, TheSlotFrameFollowsPlacingAndSlotClicksEachByItsOwnRule) {
    for (int i = 0; i < 8; ++i)
        Attacker();
    Attack(L2, C);
    SelectDlg& d = Open();
    const int32_t wx = d.WindowX(), wy = d.WindowY();
    EXPECT_EQ(d.Frame->X, wx + 11 - 2);
    EXPECT_EQ(d.Frame->Y, wy + 198 - 2);
    // A placed unit moves the frame onto the next slot one pixel right of a slot click's place.
    for (int n = 1; n <= 7; ++n) {
        ClickFirstCandidate();
        const int32_t slot = n % 6;
        EXPECT_EQ(d.CurrentSlot, slot);
        EXPECT_EQ(d.Frame->X, wx + 10 + 44 * (slot % 3)) << n;
        EXPECT_EQ(d.Frame->Y, wy + 196 + 56 * (slot / 3)) << n;
    }
    for (int32_t slot : {4, 2}) {
        d.SlotClick(slot);
        EXPECT_EQ(d.Frame->X, d.Slots[static_cast<std::size_t>(slot)]->X - 2);
        EXPECT_EQ(d.Frame->Y, d.Slots[static_cast<std::size_t>(slot)]->Y - 2);
    }
    d.SlotRightClick(3);
    EXPECT_EQ(d.Frame->X, d.Slots[3]->X - 2);
}

TEST_F(SelectButai, TheSliderDragAndItsReleaseTruncate) {
    // Twenty-one candidates: seven rows, four of them past the grid's three.
    for (int i = 0; i < 21; ++i)
        Attacker();
    Attack(L2, C);
    SelectDlg& d = Open();
    TButtonSprite& slider = *d.SliderButton;
    auto dragTo = [&](int32_t y) {
        slider.OnMouseDown(nullptr, TMouseButton::Left, {}, 0, slider.Y);
        d.MouseMove(nullptr, {}, 0, y);
        const int32_t top = d.TopIndex[0];
        d.MouseUp(nullptr, TMouseButton::Left, {}, 0, y);
        return top;
    };
    const int32_t top = slider.Y;
    dragTo(top + 10000);
    const int32_t span = slider.Y - top;
    ASSERT_GT(span, 40);
    struct Case {
        int percent, topIndex;
    };
    for (const Case k : {Case{0, 0}, Case{24, 0}, Case{26, 3}, Case{40, 3}, Case{49, 3},
                         Case{51, 6}, Case{74, 6}, Case{76, 9}, Case{99, 9}, Case{100, 12}}) {
        SCOPED_TRACE(k.percent);
        dragTo(top + span * k.percent / 100);
        EXPECT_EQ(d.TopIndex[0], k.topIndex);
        // The grid starts at that candidate; the slider snaps to the row's place, truncated.
        EXPECT_EQ(d.CandidateButtons[0]->Data,
                  d.Candidates[0][static_cast<std::size_t>(k.topIndex)]);
        EXPECT_EQ(slider.Y, top + (k.topIndex / 3) * span / 4);
    }
}

TEST_F(SelectButai, EveryTabClickEmptiesTheSlotsTheShownTabsOwnToo) {
    // A transport's attack on a sea zone, a fighter beside it.
    TButai* transport = Attacker(Transport);
    TButai* fighter = Attacker(Fighter);
    Attack(S1, C, 1);
    SelectDlg& d = Open();
    const auto placed = [&] {
        return std::count_if(std::begin(c.Front[0]), std::end(c.Front[0]),
                             [](const TButai* u) { return u != nullptr; });
    };
    ASSERT_EQ(d.CurrentClass, 1);
    ASSERT_FALSE(d.OkButton->Enabled);
    ClickFirstCandidate();
    ASSERT_EQ(c.Front[0][0], transport);
    ASSERT_TRUE(d.OkButton->Enabled);
    d.TabClick(1); // the sea tab, already shown
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(transport->Placed, 0);
    EXPECT_EQ(d.CurrentClass, 1);
    EXPECT_FALSE(d.OkButton->Enabled);
    EXPECT_EQ(d.CandidateButtons[0]->Data, transport); // back in the grid
    ClickFirstCandidate();
    ASSERT_EQ(placed(), 1);
    d.TabClick(0); // air: the slots empty
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(transport->Placed, 0);
    EXPECT_EQ(d.CurrentClass, 2);
    ClickFirstCandidate();
    ASSERT_EQ(fighter->Placed, 1);
    d.TabClick(0); // and the air tab again
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(fighter->Placed, 0);
}

TEST_F(SelectButai, DefendingAnOwnInstallationWithoutAPortLeavesTheSeaTabDarkAndOkOpen) {
    WriteTabs(200);
    Defend(L1);
    TButai* own = Put(L1, A, Tank);
    TButai* ship = Put(L1, A, Destroyer);
    TSelectButaiDlgMode& d = Open();
    EXPECT_TRUE(d.PlayerDefends());
    EXPECT_EQ(d.CurrentClass, 0);
    EXPECT_FALSE(d.Tabs[1]->Enabled);
    EXPECT_FALSE(d.Tabs[1]->Hint.empty());
    // The sea tab is 128 levels darker than the land tab, not tinted.
    ASSERT_TRUE(d.Tabs[0]->Image && d.Tabs[1]->Image);
    const uint8_t land = d.Tabs[0]->Image->ScanLine(4)[16];
    EXPECT_NEAR(land, 200, 2);
    EXPECT_EQ(d.Tabs[1]->Image->ScanLine(4)[16], land - 128);
    EXPECT_TRUE(d.OkButton->Enabled); // the installation may defend alone
    EXPECT_EQ(d.Candidates[0], std::vector<TButai*>{own});
    EXPECT_EQ(d.Candidates[1], std::vector<TButai*>{ship});
    ClickFirstCandidate();
    EXPECT_EQ(c.Front[1][0], own);
    EXPECT_EQ(c.Front[0][0], c.Attackers.Get(0)); // the attackers' line stays
    d.OkClick();
    EXPECT_EQ(c.Formation[1], 0);
}

TEST_F(SelectButai, RidersAreNoCandidatesAndNoChoiceLocksTheGame) {
    // Sea attackers against a land area with no port: no installation icon can be clicked,
    // so the installation the battle was set up against stands.
    TButai* ship = Attacker(Destroyer);
    Attack(L3, D, 1);
    TInst* before = c.TargetInst;
    TSelectButaiDlgMode& d = Open();
    EXPECT_TRUE(d.PicksTarget());
    EXPECT_FALSE(d.InstIcons[0]->Enabled);
    ClickFirstCandidate();
    EXPECT_EQ(c.Front[0][0], ship);
    EXPECT_TRUE(d.OkButton->Enabled);
    EXPECT_EQ(c.TargetInst, before);
    d.OkClick();
    mode->OwnedModes().front()->Tick(nullptr, 0);
    c.ClearUnits();

    // Defending elsewhere with only ships while the sea tab is shut: OK opens anyway.
    Defend(L3);
    c.DefenderCamp = W().CampAt(A);
    TButai* boat = Put(L3, A, Destroyer);
    TButai* tank = Put(L3, A, Tank);
    TButai* rider = Put(L3, A, Infantry);
    rider->Carrier = tank; // riding, as a transport's cargo would
    tank->Rec.Count = 0;
    TSelectButaiDlgMode& e = Open();
    EXPECT_FALSE(e.HeldByDefenders());
    EXPECT_TRUE(e.Candidates[0].empty());
    EXPECT_EQ(e.Candidates[1], std::vector<TButai*>{boat});
    EXPECT_TRUE(e.OkButton->Enabled);
    rider->Carrier = nullptr;
}

} // namespace
