/*
 * Drives the war's dialogs through a real mode stack and checks both what opens and what the
 * strategy mode does with the answer. The fixture puts a strategy mode on the form's root,
 * installs the dialogs and swaps in services that keep posted messages in a list. A test sets
 * ModeState to kWaitChild, opens a box and runs frames: one brings the box up, one closes it after
 * the click and one lets the mode take its result. A report or message that has been answered
 * shows up as a posted WM_SLGCOMMAND, a yes as a call of ConfirmYesHandler.
 */
#include "engine/mode_results.h"
#include "strategy_ui/dialogs/confirm_dlg_mode.h"
#include "strategy_ui/dialogs/dialog_fixture.h"
#include "strategy_ui/dialogs/info_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "world/slg_services.h"

#include <vector>

namespace {

// A strategy mode with the war's dialogs over the form's root; its posted messages are kept.
struct WarDialogs : DialogTest {
    class KeptPosts : public TNullSLGServices {
      public:
        KeptPosts(TSLGMode& mode, std::vector<uint32_t>& posted)
            : TNullSLGServices(mode), posted_(posted) {}
        void Post(uint32_t message) override { posted_.push_back(message); }

      private:
        std::vector<uint32_t>& posted_;
    };
    void SetUp() override {
        DialogTest::SetUp();
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        mode->SetServices(std::make_unique<KeptPosts>(*mode, posted));
        Frame();
    }
    TSLGMode* mode = nullptr;
    std::vector<uint32_t> posted;
};

// The expected bases are index - 3, held at zero: 8 gives 5 and 4 gives 1, while 0 and 2 would go
// below and change the sub code when added.
TEST_F(WarDialogs, TheReportBaseNeverBorrowsFromTheSubCode) {
    for (const auto& [index, base] : {std::pair{0, ResultInfoDlg},
                                      {2, ResultInfoDlg},
                                      {3, ResultInfoDlg},
                                      {4, ResultInfoDlg + 1},
                                      {8, ResultInfoDlg + 5}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(TWarDialogs::ReportBase(index), base);
        EXPECT_EQ((TWarDialogs::ReportBase(index) + message_box::kReport) &
                      (result_part::kClass | result_part::kSubCode),
                  ResultInfoDlg + message_box::kReport);
    }
}

TEST_F(WarDialogs, WithTheFirstFactionPlayingTheReportsOkLetsTheTurnGoOn) {
    // "-auto" plays the first faction: its report closes as a report and the phase moves on.
    TCamp first;
    first.Index = 0;
    mode->PlayerCamp = &first;
    mode->Phase = phase::kInfo;
    mode->ModeState = mode_state::kWaitChild;
    Lines({"report"});
    mode->Dialogs().ShowInfoDialog();
    Frame();
    auto* report = dynamic_cast<TInfoDlgMode*>(form->CurrentMode);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->DrawParent, 1);
    EXPECT_EQ(report->ResultBase, ResultInfoDlg);
    report->OkButton->Click();
    Frame(); // the report closes
    Frame(); // the mode takes its result
    EXPECT_EQ(form->CurrentMode, mode);
    EXPECT_EQ(mode->Phase, phase::kBeforePrepare);
    EXPECT_EQ(posted, std::vector<uint32_t>{WM_SLGCOMMAND});
    // The camp is a local, so the mode, which lives on until the teardown, must let go of it here.
    mode->PlayerCamp = nullptr;
}

TEST_F(WarDialogs, TheMessageAndQuestionBoxesOpenWithTheirKinds) {
    Lines({"a", "b"});
    mode->ModeState = mode_state::kWaitChild;
    mode->Dialogs().OpenMessageDialog(message_box::kSystemLines, true);
    Frame();
    auto* box = dynamic_cast<TConfirmDlgMode*>(form->CurrentMode);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Kind, ResultConfirmOk);
    EXPECT_EQ(box->SubCode, message_box::kSystemLines);
    EXPECT_EQ(box->Paged, 1);
    // The box is paged over two lines and needs two clicks: the first leaves it open, the second
    // closes it.
    box->OkButton->Click();
    Frame();
    box->OkButton->Click();
    Frame();
    Frame();
    EXPECT_EQ(form->CurrentMode, mode);
    EXPECT_EQ(posted, std::vector<uint32_t>{WM_SLGCOMMAND});

    int yes = 0;
    mode->ConfirmYesHandler = [&yes] { ++yes; };
    mode->ModeState = mode_state::kWaitChild;
    Lines({"この施設を解体しますか"});
    mode->Dialogs().OpenQuestionDialog();
    Frame();
    auto* question = dynamic_cast<TConfirmDlgMode*>(form->CurrentMode);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Kind, ResultConfirmYesNo);
    EXPECT_EQ(question->Paged, 0);
    question->PressYes();
    Frame();
    Frame();
    EXPECT_EQ(yes, 1);
}

} // namespace
