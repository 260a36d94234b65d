/*
 * Checks which designs the development dialog offers, the chart it draws around a chosen one, and
 * what starting or refusing a development does to the world. The fixture extends the small world's
 * weapon table with extra rows, each made to pass or fail one condition of the offer or to fill
 * the chart. Tests open the dialog for L0's first slot, choose by row number through RowClick, and
 * compare the dialog's fields, the weapon rows and the player's funds. The strategy mode below
 * takes the dialog's result in the frames after it closes.
 */
#include "dialog_fixture.h"
#include "strategy_ui/dialogs/develop_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "support/small_world.h"

#include <array>

namespace {

using namespace small_world;

// Rows added to the small world's weapons: T2 follows the developed tank, New starts a line of
// seven children, F2 follows a fighter still in development, Alien is another faction's design
// and Orphan names a predecessor no row has.
enum Extra { T2 = ArmsTotal, F2, Alien, New, C1, C2, C3, C4, C5, C6, C7, Orphan, Rows };

struct DevelopDialog : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        Fill(mode->World(), [](WorldTables& t) {
            // The extra rows are numbered from ArmsTotal on, directly after the small world's own,
            // so the count has to grow to Rows for them to belong to the table.
            t.ArmsCount = Rows;
            const struct {
                int32_t index;
                const char *name, *parent, *owner;
            } extra[] = {
                {T2, "T2", "Tank", "A"}, {F2, "F2", "Ftr", "A"}, {Alien, "Alien", "-1", "B"},
                {New, "New", "-1", "A"}, {C1, "C1", "New", "A"}, {C2, "C2", "New", "A"},
                {C3, "C3", "New", "A"},  {C4, "C4", "New", "A"}, {C5, "C5", "New", "A"},
                {C6, "C6", "New", "A"},  {C7, "C7", "New", "A"}, {Orphan, "Orphan", "Ghost", "A"}};
            for (const auto& e : extra) {
                SetArms(t.ArmsRows[e.index], e.index, e.name, 0, 1, 10, {30, 70, 0, 0, 0});
                t.ArmsRows[e.index].Parent.Set(e.parent);
                t.ArmsRows[e.index].OwnerCamp.Set(e.owner);
            }
            // One pass sets the common state: the original rows become developed designs of A
            // without a predecessor, the added ones stay undeveloped and keep the parent and owner
            // set above. The exceptions that follow must come after it, since it overwrites every
            // row's DevState and refit names.
            for (int32_t a = 0; a < Rows; ++a) {
                TArmsRec& r = t.ArmsRows[a];
                for (TName32& n : r.RefitName)
                    n.Set("-1");
                if (a < ArmsTotal) {
                    r.Parent.Set("-1");
                    r.OwnerCamp.Set("A");
                }
                r.DevState = a < ArmsTotal ? 1 : 0;
                r.DevCost = 30;
                r.DevTurns = 3;
            }
            t.ArmsRows[Fighter].DevState = 2;
            // Entry 0 stays "-1" on purpose, so that the chart test can tell whether refit targets
            // keep their entry position.
            t.ArmsRows[New].RefitName[1].Set("C2");
            t.ArmsRows[New].RefitName[2].Set("Msl");
            const char* const products[] = {"-1",  "T2",     "Nope", "F2", "Alien",
                                            "New", "Orphan", "Tank", "Ftr"};
            TCampRec& a = t.CampRows[A];
            for (TName32& p : a.Products)
                p.Set("-1");
            // The order matters, as the candidates are expected in product order. Unusable names
            // stand between the good ones to show that the search goes on past them.
            for (std::size_t i = 0; i < std::size(products); ++i)
                a.Products[i].Set(products[i]);
        });
        mode->ModeState = mode_state::kRunning;
        Frame();
        site = mode->World().AreaAt(L0)->Slots[0];
    }
    TDevelopDlgMode* Open() {
        mode->Dialogs().OpenDevelopDialog(*mode->World().PlayerCamp, L0, 0);
        Frame();
        return dynamic_cast<TDevelopDlgMode*>(form->CurrentMode);
    }
    TArmsRec& Row(int32_t a) {
        return mode->World().Tables().ArmsRows[static_cast<std::size_t>(a)];
    }
    TCampRec& Player() { return *mode->World().PlayerCamp->Row; }
    // Turns the icons' Visible flags into plain bools, so that a whole row of five can be compared
    // in one expectation.
    static std::array<bool, 5> Shown(const std::array<TModeSprite*, 5>& icons) {
        std::array<bool, 5> shown{};
        for (std::size_t i = 0; i < icons.size(); ++i)
            shown[i] = icons[i]->Visible != 0;
        return shown;
    }
    TSLGMode* mode = nullptr;
    TInst* site = nullptr;
};

TEST_F(DevelopDialog, OffersTheFactionsOwnUndevelopedDesignsWhosePredecessorIsDeveloped) {
    // Not offered: the developed tank, the fighter in development, F2 (its predecessor is still
    // in development), Alien (another faction's design), Orphan (an unknown predecessor).
    TDevelopDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Candidates, (std::vector<int32_t>{T2, New}));
    EXPECT_EQ(dlg->RowButtons[0]->Tag, T2);
    EXPECT_EQ(dlg->RowButtons[1]->Tag, New);
    // Rows beyond the last candidate carry the tag -1, and a click on one chooses nothing, so the
    // start stays disabled.
    EXPECT_EQ(dlg->RowButtons[2]->Tag, -1);
    dlg->RowClick(2);
    EXPECT_FALSE(dlg->StartButton->Enabled);
}

TEST_F(DevelopDialog, TheChartShowsFiveSuccessorsInRowOrderTheRefitTargetsAndThePredecessor) {
    TDevelopDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    dlg->RowClick(1); // New: seven children, C2 among its refit targets
    // C2 is left out because it already stands among the refit targets. The other children close
    // up in row order, C1, C3, C4, C5, C6, which fills the five places and leaves none for C7.
    EXPECT_EQ(dlg->Successors, (std::array<int32_t, 5>{C1, C3, C4, C5, C6}));
    EXPECT_EQ(Shown(dlg->SuccessorIcons), (std::array<bool, 5>{true, true, true, true, true}));
    // Unlike the successors, refit targets are not closed up: entry 1 (C2) and entry 2 (the
    // rocket, named "Msl") stay at their own positions, with -1 in the empty ones.
    EXPECT_EQ(dlg->RefitTargets, (std::array<int32_t, 5>{-1, C2, Rocket, -1, -1}));
    EXPECT_EQ(Shown(dlg->RefitIcons), (std::array<bool, 5>{false, true, true, false, false}));
    EXPECT_EQ(dlg->Predecessor, -1);
    EXPECT_FALSE(dlg->PredecessorIcon->Visible);

    // Choosing T2 in the same dialog also shows that the chart of New is cleared: successors and
    // refit icons left from the first click would fail here.
    dlg->RowClick(0); // T2: the tank before it, nothing after it
    EXPECT_EQ(dlg->Predecessor, Tank);
    EXPECT_TRUE(dlg->PredecessorIcon->Visible);
    EXPECT_EQ(dlg->Successors, (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(Shown(dlg->SuccessorIcons), (std::array<bool, 5>{}));
    EXPECT_EQ(Shown(dlg->RefitIcons), (std::array<bool, 5>{}));
}

// The names under the chart's small icons are set smoothed, so the few pixels of their strokes
// keep the shapes that tell one letter from another: besides the black of the ink, their edges
// blend into the paper.
TEST_F(DevelopDialog, TheNamesUnderTheChartsIconsAreSetSmoothed) {
    // The paper is grey 230, above the 200 limit used below, so bare paper counts neither as ink
    // nor as edge. The picture has to be written before the dialog opens and loads it.
    WritePicture("Dlg_Develop.jpg", 320, 400, 230);
    TDevelopDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    dlg->RowClick(0); // T2: the tank before it, whose name stands under the predecessor icon
    ASSERT_TRUE(dlg->PredecessorIcon->Visible);
    const TABitmap& picture = *dlg->Window->Image;
    // Sprite positions are on the screen while the pixels are read from the window's picture, so
    // the window's origin is subtracted. The 40 by 16 box starts 4 to the left of the icon and 22
    // below its top, where the name is drawn.
    const int32_t x0 = dlg->PredecessorIcon->X - dlg->Window->X - 4;
    const int32_t y0 = dlg->PredecessorIcon->Y - dlg->Window->Y + 22;
    int ink = 0, edge = 0;
    for (int32_t y = y0; y < y0 + 16; ++y)
        for (int32_t x = x0; x < x0 + 40; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            picture.GetRGB(x, y, r, g, b);
            const int grey = (r + g + b) / 3;
            ink += grey < 64;
            edge += grey >= 64 && grey < 200;
        }
    // Both counts are needed: ink alone would also pass for hard-edged text, whose pixels are
    // either black or paper and give no greys between 64 and 199.
    EXPECT_GE(ink, 8);
    EXPECT_GE(edge, 8);
}

TEST_F(DevelopDialog, StartingChargesTheFactionAndPutsTheTypeInDevelopmentAtTheSite) {
    Player().Money = 1000;
    Player().Devel = 500;
    TDevelopDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    dlg->RowClick(0);
    ASSERT_TRUE(dlg->StartButton->Enabled);
    ClearSE();
    dlg->StartClick();
    EXPECT_EQ(LastSE(), 102);
    EXPECT_EQ(Row(T2).DevState, 2);
    EXPECT_EQ(Row(T2).DevCountdown, 3);
    EXPECT_EQ(Row(T2).DevArea, L0);
    EXPECT_EQ(Row(T2).DevSlot, 0);
    EXPECT_EQ(site->Data.Activity, 0x10000 + T2);
    // The start costs 100 in funds (1000 to 900) and DevCost, 30, in development points (500 to
    // 470). The refusal cases below sit one under these two amounts.
    EXPECT_EQ(Player().Money, 900);
    EXPECT_EQ(Player().Devel, 470);
    // No frame has run since the first click, so the dialog still exists and its handler can be
    // called again.
    dlg->StartClick(); // closing: a second start does nothing
    EXPECT_EQ(Player().Money, 900);
    Frame();
    Frame();
    EXPECT_EQ(form->CurrentMode, mode);
    EXPECT_EQ(mode->ModeState, mode_state::kRunning); // the result 0x70000 was taken
}

TEST_F(DevelopDialog, RefusalsLeaveTheWorldAsItWasAndARightClickLeavesNoResult) {
    struct Case {
        const char* what;
        int32_t money, devel;
        bool noCandidate;
    };
    // The last case must stay last: it marks T2 and New as developed in the shared tables, and
    // they are not set back.
    for (const Case c : {Case{"funds short by one", 99, 500, false},
                         Case{"development points short by one", 1000, 29, false},
                         Case{"no candidate", 1000, 500, true}}) {
        SCOPED_TRACE(c.what);
        Player().Money = c.money;
        Player().Devel = c.devel;
        if (c.noCandidate) Row(T2).DevState = Row(New).DevState = 1;
        TDevelopDlgMode* dlg = Open();
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Candidates.empty(), c.noCandidate);
        dlg->RowClick(0);
        EXPECT_FALSE(dlg->StartButton->Enabled);
        // Called directly although the button is disabled, so the handler itself has to refuse,
        // also when there is no candidate at all.
        dlg->StartClick();
        dlg->RightClick(nullptr);
        Frame();
        Frame();
        EXPECT_EQ(form->CurrentMode, mode);
        EXPECT_EQ(mode->Result, -1);
        // Without a result the strategy mode goes on waiting for its child. The loop therefore
        // sets it back to running by hand before the next case opens a dialog.
        EXPECT_EQ(mode->ModeState, mode_state::kWaitChild);
        EXPECT_EQ(Player().Money, c.money);
        EXPECT_EQ(Player().Devel, c.devel);
        EXPECT_EQ(site->Data.Activity, 0);
        EXPECT_EQ(Row(T2).DevState, c.noCandidate ? 1 : 0);
        mode->ModeState = mode_state::kRunning;
    }
}

} // namespace
