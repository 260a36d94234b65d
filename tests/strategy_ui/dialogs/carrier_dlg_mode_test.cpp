/*
 * Drives the carrier dialog from the list of units standing at the carrier's installation to the
 * carrier's Carried slots and back. A test places its units, calls Open(), picks a row with
 * CandidateClick or LoadedSlotClick and then calls LoadClick or UnloadClick. Afterwards it
 * compares the lists, the selection and the buttons with the units' own fields. Both lists share
 * one selection, which stays on its row while the units move up beneath it.
 */
#include "dialog_fixture.h"
#include "engine/mode_results.h"
#include "strategy_ui/dialogs/carrier_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "strategy_ui/widgets/unit_card.h"
#include "support/small_world.h"
#include "world/ai_economy.h"

#include <algorithm>

namespace {

using namespace small_world;

// A carrier (capacity 4, takes fighters) at L0's city with fighters standing by there; L0's
// airfield has room for two aircraft.
struct CarrierDialog : DialogTest {
    // The pictures are written before the first frame, and the carrier is put down only after Fill
    // has set up the world it stands in.
    void SetUp() override {
        DialogTest::SetUp();
        WritePicture("Dlg_Carrier.jpg", 370, 310, 120);
        WritePicture("Pnl_Cry.jpg", 138, 42, 200);
        WritePicture("Frm_Cry.jpg", 138, 42, 220);
        WritePicture("Btn_CmbOK.jpg", 320, 32, 100);
        WritePicture("Btn_CryIn.jpg", 152, 48, 100);
        WritePicture("Btn_CryOut.jpg", 152, 48, 100);
        WritePicture("ScBtn_Line144.png", 8, 144, 100);
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        Fill(mode->World(), [](WorldTables&) {});
        mode->ModeState = mode_state::kRunning;
        Frame();
        carrier = Put(W(), L0, 0, Carrier);
    }
    TSLGWorld& W() { return mode->World(); }
    // They stand in slot 0 of L0, beside the carrier, and are returned in the order they were put,
    // which is the order the candidate list is expected to keep.
    std::vector<TButai*> Fighters(int n) {
        std::vector<TButai*> made;
        for (int i = 0; i < n; ++i)
            made.push_back(Put(W(), L0, 0, Fighter));
        return made;
    }
    // Without an argument it opens the fixture's own carrier. It gives null when the current mode
    // after the frame is no carrier dialog, so callers assert the pointer before using it.
    TCarrierDlgMode* Open(TButai* c = nullptr) {
        mode->Dialogs().OpenCarrierDialog(c ? *c : *carrier);
        Frame();
        return dynamic_cast<TCarrierDlgMode*>(form->CurrentMode);
    }
    // What the shown panels of a column stand for, by the units they were drawn from.
    static int Shown(const std::array<TModeSprite*, 4>& panels) {
        // There are four panels a column, so this equals the length of a list only up to four
        // units; a list of five also gives 4.
        return static_cast<int>(std::count_if(panels.begin(), panels.end(),
                                              [](const TModeSprite* p) { return p->Visible; }));
    }
    TSLGMode* mode = nullptr;
    TButai* carrier = nullptr;
};

TEST_F(CarrierDialog, CandidatesAreTheStandingUnitsOfTheCargoKindThatMayBeLoaded) {
    const std::vector<TButai*> wanted = Fighters(2);
    TButai* producing = Put(W(), L0, 0, Fighter);
    // State 3 keeps this fighter off the list, although its kind and its place are right.
    producing->Rec.State = 3;
    Put(W(), L0, 0, Tank);    // another kind
    Put(W(), L0, 2, Fighter); // at the airfield, not the city
    // A fighter that carries a unit itself is never taken aboard.
    W().Tables().ArmsRows[Fighter].CarryCapacity = 1;
    TButai* nested = Put(W(), L0, 0, Fighter);
    nested->Carried[0] = Put(W(), L0, 0, Infantry);
    // Put after the refused units, to show that they are skipped and do not end the list.
    TButai* later = Put(W(), L0, 0, Fighter);
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Candidates, (std::vector<TButai*>{wanted[0], wanted[1], later}));
    EXPECT_EQ(Shown(dlg->CandidatePanels), 3);
    EXPECT_EQ(Shown(dlg->PassengerPanels), 0);
    // Nothing is picked on opening, so both buttons are off although there are candidates and
    // room.
    EXPECT_FALSE(dlg->InButton->Enabled);
    EXPECT_FALSE(dlg->OutButton->Enabled);
    EXPECT_FALSE(dlg->SelectionFrame->Visible);
}

TEST_F(CarrierDialog, ACarrierOfItsOwnCargoKindIsNotItsOwnCandidate) {
    // With these two settings both carriers are fit to be cargo, and they differ only in which one
    // the dialog was opened for.
    W().Tables().ArmsRows[Carrier].CargoKind = W().Tables().ArmsRows[Carrier].Kind;
    W().Tables().ArmsRows[Carrier].Loadable = 1;
    TButai* other = Put(W(), L0, 0, Carrier);
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Candidates, (std::vector<TButai*>{other}));
}

TEST_F(CarrierDialog, InLoadsThePickedCandidateAndTheSelectionFollowsTheFrame) {
    const std::vector<TButai*> f = Fighters(3);
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    dlg->CandidateClick(1);
    EXPECT_EQ(dlg->Selected, f[1]);
    EXPECT_TRUE(dlg->InButton->Enabled);
    dlg->LoadClick();
    EXPECT_EQ(carrier->Carried[0], f[1]);
    EXPECT_EQ(f[1]->Rec.State, 5);
    // The tie is kept twice, as a serial in the record and as a pointer, and loading has to set
    // both.
    EXPECT_EQ(f[1]->Rec.CarrierSerial, carrier->Rec.Serial);
    EXPECT_EQ(f[1]->Carrier, carrier);
    EXPECT_EQ(f[1]->Inst, carrier->Inst); // still listed at the installation
    EXPECT_EQ(dlg->Candidates, (std::vector<TButai*>{f[0], f[2]}));
    // The frame stays on row 1, which now shows the third fighter.
    EXPECT_EQ(dlg->Selected, f[2]);
    // No new click is needed, as the selection has already moved on to f[2]. Loading it leaves one
    // candidate, so row 1 gives way to row 0.
    dlg->LoadClick();
    EXPECT_EQ(carrier->Carried[1], f[2]);
    // Row 1 is gone: the frame moves to the last shown candidate.
    EXPECT_EQ(dlg->Selected, f[0]);
    EXPECT_EQ(dlg->SelectionFrame->Y, dlg->CandidatePanels[0]->Y);
    dlg->LoadClick();
    // The last candidate loaded: nothing left to pick.
    EXPECT_TRUE(dlg->Candidates.empty());
    EXPECT_EQ(dlg->Selected, nullptr);
    EXPECT_FALSE(dlg->SelectionFrame->Visible);
    // Three of the four places are taken, so In is off for want of a candidate and not for want of
    // room.
    EXPECT_FALSE(dlg->InButton->Enabled);
    EXPECT_FALSE(dlg->OutButton->Enabled);
    EXPECT_EQ(Shown(dlg->CandidatePanels), 0);
    EXPECT_EQ(Shown(dlg->PassengerPanels), 3);
}

TEST_F(CarrierDialog, OutUnloadsAndThePassengersCloseUpInTheirOrder) {
    const std::vector<TButai*> f = Fighters(4);
    for (TButai* u : f)
        ASSERT_TRUE(LoadButai(*carrier, *u));
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Shown(dlg->PassengerPanels), 4);
    dlg->LoadedSlotClick(0);
    EXPECT_EQ(dlg->Selected, f[0]);
    EXPECT_FALSE(dlg->InButton->Enabled);
    ASSERT_TRUE(dlg->OutButton->Enabled); // L0's airfield holds two, none there yet
    dlg->UnloadClick();
    EXPECT_EQ(f[0]->Rec.State, 0);
    EXPECT_EQ(f[0]->Rec.CarrierSerial, -1);
    EXPECT_EQ(f[0]->Carrier, nullptr);
    EXPECT_EQ(f[0]->Inst, carrier->Inst);
    // The gap at slot 0 is closed from behind: f[1], f[2] and f[3] each move down one slot and the
    // empty slot ends up last.
    EXPECT_EQ((std::vector<TButai*>(carrier->Carried, carrier->Carried + 4)),
              (std::vector<TButai*>{f[1], f[2], f[3], nullptr}));
    EXPECT_EQ(dlg->Candidates, (std::vector<TButai*>{f[0]}));
    EXPECT_EQ(dlg->Selected, f[1]); // the frame's row holds the next passenger
    EXPECT_EQ(Shown(dlg->PassengerPanels), 3);
    dlg->LoadedSlotClick(1);
    EXPECT_EQ(dlg->Selected, f[2]);
    // Two aircraft stand at L0 now: the airfield is full, so nothing more comes off.
    dlg->UnloadClick();
    // Row 1 held f[2]; with f[1] and f[3] left aboard, the same row now stands for f[3].
    EXPECT_EQ(dlg->Selected, f[3]);
    EXPECT_FALSE(dlg->OutButton->Enabled);
    // Picking a passenger afresh does not turn Out on again, because the limit lies in the room at
    // L0 and not in the selection.
    dlg->LoadedSlotClick(1);
    EXPECT_FALSE(dlg->OutButton->Enabled);
}

TEST_F(CarrierDialog, PassengersAreListedAcrossEmptySlots) {
    const std::vector<TButai*> f = Fighters(2);
    for (TButai* u : f)
        ASSERT_TRUE(LoadButai(*carrier, *u));
    // Moves the second passenger from slot 1 to slot 3 by hand, which leaves a gap of two slots
    // between the passengers.
    carrier->Carried[3] = carrier->Carried[1];
    carrier->Carried[1] = nullptr;
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Passengers(), f);
    EXPECT_EQ(Shown(dlg->PassengerPanels), 2);
    // The row counts passengers and not slots: row 1 is f[1], which sits in slot 3, and unloading
    // must empty that slot.
    dlg->LoadedSlotClick(1);
    EXPECT_EQ(dlg->Selected, f[1]);
    dlg->UnloadClick();
    EXPECT_EQ(carrier->Carried[3], nullptr);
    EXPECT_EQ(dlg->Selected, f[0]); // the last passenger left
    dlg->UnloadClick();
    EXPECT_EQ(carrier->CarriedCount(), 0);
    EXPECT_EQ(dlg->Selected, nullptr);
    EXPECT_FALSE(dlg->SelectionFrame->Visible);
    EXPECT_FALSE(dlg->OutButton->Enabled);
}

TEST_F(CarrierDialog, RefusalsLeaveTheCarrierAsItWas) {
    // The first `loaded` units go aboard before the dialog opens and the `standing` ones stay as
    // candidates. The lambdas capture nothing, so they convert to the plain function pointer.
    struct Case {
        const char* what;
        int loaded, standing;
        void (*act)(TCarrierDlgMode&);
    };
    const Case cases[] = {
        {"no candidate", 0, 0, [](TCarrierDlgMode& d) { d.CandidateClick(0); }},
        {"nothing picked for In", 0, 2, [](TCarrierDlgMode& d) { d.LoadClick(); }},
        {"nothing picked for Out", 2, 0, [](TCarrierDlgMode& d) { d.UnloadClick(); }},
        {"a passenger picked for In", 1, 1,
         [](TCarrierDlgMode& d) {
             // The carrier has room for three more, so the refusal comes from the selection being
             // a passenger already.
             d.LoadedSlotClick(0);
             d.LoadClick();
         }},
        {"a candidate picked for Out", 1, 1,
         [](TCarrierDlgMode& d) {
             d.CandidateClick(0);
             d.UnloadClick();
         }},
        {"no capacity", 4, 1,
         [](TCarrierDlgMode& d) {
             // LoadClick is called although the button is off, so the handler has to refuse by
             // itself.
             d.CandidateClick(0);
             EXPECT_FALSE(d.InButton->Enabled);
             d.LoadClick();
         }},
        {"a panel without a unit", 1, 1,
         [](TCarrierDlgMode& d) {
             // One passenger and one candidate fill row 0 of each column, so these rows have no
             // unit behind them.
             d.LoadedSlotClick(2);
             d.CandidateClick(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new carrier at L1, away from the one SetUp put at L0, so that the
        // candidates are this case's units alone.
        carrier = Put(W(), L1, 0, Carrier);
        std::vector<TButai*> f;
        for (int i = 0; i < c.loaded + c.standing; ++i)
            f.push_back(Put(W(), L1, 0, Fighter));
        for (int i = 0; i < c.loaded; ++i)
            ASSERT_TRUE(LoadButai(*carrier, *f[static_cast<std::size_t>(i)]));
        const std::vector<TButai*> before(carrier->Carried, carrier->Carried + 4);
        TCarrierDlgMode* dlg = Open();
        ASSERT_TRUE(dlg);
        c.act(*dlg);
        EXPECT_EQ(std::vector<TButai*>(carrier->Carried, carrier->Carried + 4), before);
        EXPECT_EQ(static_cast<int>(dlg->Candidates.size()), c.standing);
        // The dialog is closed, with a frame to finish it, before the units it points to are
        // deleted.
        dlg->OkClick();
        Frame();
        carrier->Delete(); // with its passengers
        // Passengers went with the carrier and must not be deleted a second time; the standing
        // fighters are still there and would turn up as candidates in the next case.
        for (TButai* u : f)
            if (!u->IsFreed()) u->Delete();
    }
}

TEST_F(CarrierDialog, ALoadFromTheScrolledListKeepsTheRowsWithinTheShorterList) {
    const std::vector<TButai*> f = Fighters(6);
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    // Six candidates on four rows allow a TopIndex from 0 to 2, so two steps reach the end of the
    // list.
    dlg->Scroll.ScrollDown();
    dlg->Scroll.ScrollDown();
    ASSERT_EQ(dlg->Scroll.TopIndex, 2);
    // Row 3 below a TopIndex of 2 is candidate 2 + 3 = 5, the last one.
    dlg->CandidateClick(3);
    EXPECT_EQ(dlg->Selected, f[5]);
    dlg->LoadClick();
    // Five left: the list shows f[1]..f[4], and the frame's row holds the last of them.
    EXPECT_EQ(dlg->Scroll.TopIndex, 1);
    EXPECT_EQ(dlg->Selected, f[4]);
    // A TopIndex of 1 is the largest for five candidates, so the slider must still stand at its
    // lowest place.
    EXPECT_EQ(dlg->Scroll.Slider->Y, dlg->Scroll.SliderBottom);
    EXPECT_EQ(Shown(dlg->CandidatePanels), 4);
}

TEST_F(CarrierDialog, TheCarriersDomainChoosesBetweenTheDamageWordAndTheCount) {
    TButai* f = Fighters(1)[0];
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    struct Case {
        int32_t count;
        std::string text;
    };
    // Fighters count 10 at full strength.
    for (const Case& c : {Case{10, PanelDamageNames[4]}, Case{6, PanelDamageNames[2]},
                          Case{3, PanelDamageNames[1]}}) {
        // The expected names fit count * 4 / 10 cut to a whole number: 10 gives 4, 6 gives 2 and 3
        // gives 1.
        f->Rec.Count = c.count;
        EXPECT_EQ(dlg->StrengthText(*f), c.text) << c.count;
    }
    dlg->OkClick();
    Frame();
    // A land carrier shows the count.
    TButai* tank = Put(W(), L0, 0, Tank);
    TButai* infantry = Put(W(), L0, 0, Infantry);
    infantry->Rec.Count = 7;
    dlg = Open(tank);
    ASSERT_TRUE(dlg);
    // The fighter at the same city is missing here, since the candidates follow the cargo kind of
    // the unit the dialog was opened for.
    EXPECT_EQ(dlg->Candidates, (std::vector<TButai*>{infantry}));
    EXPECT_EQ(dlg->StrengthText(*infantry), "x7");
}

TEST_F(CarrierDialog, OkAndARightClickBothCloseWithTheCarrierResult) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        TCarrierDlgMode* dlg = Open();
        ASSERT_TRUE(dlg);
        EXPECT_EQ(mode->ModeState, mode_state::kWaitChild);
        ClearSE();
        if (right)
            dlg->RightClick(nullptr);
        else
            dlg->OkClick();
        EXPECT_EQ(LastSE(), right ? 0 : 102);
        // The click only asks for the closing; the strategy mode is current again after this
        // frame.
        Frame();
        EXPECT_EQ(form->CurrentMode, mode);
        EXPECT_EQ(mode->Result, ResultCarrier);
        // The strategy mode takes the result on its next turn of the machine.
        Frame();
        EXPECT_EQ(mode->ModeState, mode_state::kRunning);
    }
}

} // namespace
