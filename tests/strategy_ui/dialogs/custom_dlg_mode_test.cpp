/*
 * Drives the refit dialog headlessly through the strategy mode, from opening it on a marked unit
 * to the changes it leaves in the world. The fixture fills the small world's tables, lets the mode
 * run one frame, then places the units. Each dialog test opens the dialog, calls its click
 * handlers directly and reads back the player's funds or industry and the units' records, which
 * all live in the shared world.
 */
#include "dialog_fixture.h"
#include "strategy_ui/dialogs/custom_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "support/small_world.h"

namespace {

using namespace small_world;

// Three marked tanks at L0's city, refit to a dearer boat (entry 2) or a cheaper infantry
// (entry 3); entries 0 and 1 name nothing the faction can use.
struct RefitDialog : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        // Blanking the product slots first leaves the boat and the infantry as the faction's only
        // products. The position in the refit list matters: the dialog tags its buttons with it,
        // so the boat is 2 and the infantry 3.
        Fill(mode->World(), [](WorldTables& t) {
            TCampRec& a = t.CampRows[A];
            for (int i = 0; i < MaxProducts; ++i)
                a.Products[i].Set("-1");
            a.Products[0].Set("Boat");
            a.Products[1].Set("Inf");
            const char* const refits[] = {"-1", "Nope", "Boat", "Inf", "-1"};
            for (int i = 0; i < 5; ++i)
                t.ArmsRows[Tank].RefitName[i].Set(refits[i]);
            t.ArmsRows[Boat].ProdFunds = 300;    // (300 - 100 div 2) div 2 = 125 a unit
            t.ArmsRows[Infantry].ProdFunds = 20; // below half the tank's: costs nothing
            t.ArmsRows[Boat].DevState = t.ArmsRows[Infantry].DevState = 1;
        });
        mode->ModeState = mode_state::kRunning;
        Frame();
        TSLGWorld& w = mode->World();
        w.SelectedArea = w.AreaAt(L0);
        w.SelectedInst = w.SelectedArea->Slots[0];
        for (int k = 0; k < 3; ++k) {
            TButai* u = w.NewButai(w.SelectedArea->Slots[0], Tank);
            u->Marked = 1;
            units.push_back(u);
        }
    }
    TCustomDlgMode* Open() {
        // The dialog becomes the current mode only with the next frame. If another mode is
        // current, the cast gives null, which the callers' ASSERT_TRUE catches.
        mode->Dialogs().OpenCustomDialog(*units[0]);
        Frame();
        return dynamic_cast<TCustomDlgMode*>(form->CurrentMode);
    }
    TCampRec& Player() { return *mode->World().PlayerCamp->Row; }
    TSLGMode* mode = nullptr;
    std::vector<TButai*> units;
};

TEST_F(RefitDialog, TheLabelOfAnotherKindIsItsNameUpToTheFullWidthBlank) {
    using platform::operator""_sj;
    // The expected text is the kind's name cut at the blank, with the suffix に改装 ("refit to")
    // added.
    EXPECT_EQ(TCustomDlgMode::KindLabel(0), "戦闘機に改装"_sj);
    EXPECT_EQ(TCustomDlgMode::KindLabel(1), "ﾛｹｯﾄ機に改装"_sj);
    EXPECT_EQ(TCustomDlgMode::KindLabel(7), "ミサイルに改装"_sj); // no blank: whole
    EXPECT_EQ(TCustomDlgMode::KindLabel(11), "砲に改装"_sj);
}

TEST_F(RefitDialog, EveryMarkedUnitMustBeAffordableBeforeTheStartEnables) {
    struct Case {
        int32_t money;
        bool startable;
    };
    // Three units at 125 cost 375, so 250 pays for only two and 375 is exactly enough. The refused
    // case must come first, because the accepted one unmarks the units and puts them in state 1.
    for (const Case c : {Case{250, false}, Case{375, true}}) {
        SCOPED_TRACE(c.money);
        Player().Money = c.money;
        TCustomDlgMode* dlg = Open();
        ASSERT_TRUE(dlg);
        // Entries 0 and 1 are passed over: the boat heads the column with its own entry.
        ASSERT_EQ(dlg->CandidateButtons.size(), 2u);
        EXPECT_EQ(dlg->CandidateButtons[0]->Tag, 2);
        dlg->CandidateClick(2);
        EXPECT_EQ(dlg->Target, Boat);
        EXPECT_EQ(dlg->StartButton->Enabled, c.startable);
        if (!c.startable) {
            dlg->RightClick(nullptr);
            Frame();
            EXPECT_EQ(mode->Result, -1);
            EXPECT_EQ(units[0]->Rec.State, 0);
            continue;
        }
        dlg->StartClick();
        EXPECT_EQ(mode->Result, ResultCustom + 2);
        Frame();
        Frame();
        EXPECT_EQ(Player().Money, 0);
        for (TButai* u : units) {
            EXPECT_EQ(u->Rec.State, 1);
            EXPECT_EQ(u->Rec.RefitTarget, Boat);
            EXPECT_FALSE(u->Marked);
        }
    }
}

TEST_F(RefitDialog, ARefitToACheaperTypeChargesNothing) {
    Player().Money = 0;
    TCustomDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    // Infantry costs 20 against 50 for half the tank, and the negative difference counts as zero,
    // so empty funds still enable the start. Industry is charged all the same, already within the
    // click, as no frame runs before the checks.
    dlg->CandidateClick(3);
    ASSERT_TRUE(dlg->StartButton->Enabled);
    const int32_t indus = Player().Indus;
    dlg->StartClick();
    EXPECT_EQ(Player().Money, 0);
    // Industry: (50 - 25) div 2 = 12 a unit.
    EXPECT_EQ(Player().Indus, indus - 3 * 12);
    EXPECT_EQ(units[2]->Rec.RefitTarget, Infantry);
}

} // namespace
