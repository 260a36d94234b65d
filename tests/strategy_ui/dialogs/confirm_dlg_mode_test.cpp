/*
 * Checks the message box that shows the waiting lines and answers with a single number in
 * Root().Result: its Kind plus its SubCode plus 0 for OK, 1 for Yes or 2 for No. An unpaged box
 * leaves the lines in the list until it closes, while a paged one takes them off one by one. The
 * tests press buttons or keys and run a frame before they read the answer.
 */
#include "dialog_fixture.h"
#include "engine/mode_results.h"
#include "strategy_ui/dialogs/confirm_dlg_mode.h"

namespace {

struct ConfirmDialog : DialogTest {
    // Kind decides which buttons the box has, so the fields are set before the frame that brings
    // it up.
    TConfirmDlgMode* Open(int32_t kind, int32_t subCode, bool paged) {
        auto* dlg = new TConfirmDlgMode(&Root());
        dlg->Kind = kind;
        dlg->SubCode = subCode;
        dlg->Paged = paged ? 1 : 0;
        Frame();
        return dlg;
    }
    // Compares the pointer without following it, so it may be asked about a box that has already
    // closed.
    bool Open_(TConfirmDlgMode* dlg) const { return form->CurrentMode == dlg; }
};

TEST_F(ConfirmDialog, EachButtonAnswersKindPlusSubCodePlusItsTag) {
    struct Case {
        int32_t kind;
        const char* button;
        int32_t answer;
    };
    for (const Case c : {Case{ResultConfirmOk, "ok", 0}, Case{ResultConfirmYesNo, "yes", 1},
                         Case{ResultConfirmYesNo, "no", 2}}) {
        SCOPED_TRACE(c.button);
        Lines({"one", "two"});
        TConfirmDlgMode* dlg = Open(c.kind, message_box::kPlayerDefends, false);
        EXPECT_EQ(MessageLines.Count(), 2); // all lines at once, none taken off
        TButtonSprite* b = c.answer == 0   ? dlg->OkButton
                           : c.answer == 1 ? dlg->YesButton
                                           : dlg->NoButton;
        ASSERT_NE(b, nullptr);
        ClearSE();
        b->Click();
        EXPECT_EQ(LastSE(), 102);
        Frame();
        EXPECT_FALSE(Open_(dlg));
        // Yes to the player-defends question, for example, arrives as ResultConfirmYesNo +
        // kPlayerDefends + 1.
        EXPECT_EQ(Root().Result, c.kind + message_box::kPlayerDefends + c.answer);
        EXPECT_EQ(MessageLines.Count(), 0);
    }
}

TEST_F(ConfirmDialog, TheOkBoxPutsThePointerOnOkAndTheQuestionLeavesItWhereItIs) {
    TConfirmDlgMode* dlg = Open(ResultConfirmOk, 0, false);
    EXPECT_EQ(dlg->Window->X, 140);
    EXPECT_EQ(dlg->Window->Y, 380);
    EXPECT_EQ(dlg->Window->Image->Height(), 90); // "Dlg_Confirm.jpg"
    EXPECT_EQ(dlg->OkButton->X, 263);
    EXPECT_EQ(dlg->OkButton->Y, 428);
    EXPECT_EQ(dlg->YesButton, nullptr);
    // The pointer goes 32 right of and 48 below the button's corner, less the caption height, so x
    // is 295.
    EXPECT_EQ(window.cursorPos.x, 263 + 32);
    EXPECT_EQ(window.cursorPos.y, 428 + 48 - window.CaptionHeight());
    dlg->OkButton->Click();
    Frame();

    // A place outside the window as a marker: if x is still -1 afterwards, the question has not
    // moved the pointer.
    window.cursorPos = {-1, -1};
    dlg = Open(ResultConfirmYesNo, 0, false);
    EXPECT_EQ(dlg->Window->Image->Height(), 92); // "Dlg_ConfirmYN.jpg"
    EXPECT_EQ(dlg->YesButton->X, 166);
    EXPECT_EQ(dlg->NoButton->X, 354);
    EXPECT_EQ(dlg->YesButton->Y, 428);
    EXPECT_EQ(dlg->OkButton, nullptr);
    EXPECT_EQ(window.cursorPos.x, -1);
}

TEST_F(ConfirmDialog, APagedBoxOfNLinesClosesAtTheNthOk) {
    Lines({"one", "two", "three"});
    TConfirmDlgMode* dlg = Open(ResultConfirmOk, message_box::kSystemLines, true);
    // Opening took the first line off. Two presses bring up the other two lines, and the third
    // finds none left and closes the box.
    EXPECT_EQ(MessageLines.Count(), 2);
    int presses = 0;
    while (Open_(dlg) && presses < 10) {
        dlg->OkButton->Click();
        Frame();
        ++presses;
    }
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(Root().Result, ResultConfirmOk + message_box::kSystemLines);
}

TEST_F(ConfirmDialog, TheKeysAnswerOnlyWhereTheirButtonIsShown) {
    // Y and N, as the main form routes them, answer the question like its buttons.
    for (const bool yes : {true, false}) {
        TConfirmDlgMode* dlg = Open(ResultConfirmYesNo, 0, false);
        TYesNoDialog& question = *dlg;
        ASSERT_TRUE(question.YesButtonVisible());
        ASSERT_TRUE(question.NoButtonVisible());
        yes ? question.PressYes() : question.PressNo();
        Frame();
        EXPECT_EQ(Root().Result, ResultConfirmYesNo + (yes ? 1 : 2));
    }
    // An OK box has neither; the space bar presses its OK, not a question's.
    TConfirmDlgMode* ok = Open(ResultConfirmOk, 0, false);
    EXPECT_FALSE(static_cast<TYesNoDialog&>(*ok).YesButtonVisible());
    EXPECT_FALSE(static_cast<TYesNoDialog&>(*ok).NoButtonVisible());
    uint16_t space = platform::kVkSpace;
    // The question opens over the OK box, which stays alive beneath it and gets the space bar once
    // No has closed the question.
    TConfirmDlgMode* question = Open(ResultConfirmYesNo, 0, false);
    question->KeyDown(nullptr, space, 0);
    Frame();
    EXPECT_TRUE(Open_(question));
    question->NoButton->Click();
    Frame();
    ok->KeyDown(nullptr, space, 0);
    Frame();
    EXPECT_FALSE(Open_(ok));
    EXPECT_EQ(Root().Result, ResultConfirmOk);
}

TEST_F(ConfirmDialog, CapsLockReadsAPagedBoxToItsEndButAQuestionWaits) {
    window.toggled.insert(platform::kVkCapital);
    Lines({"one", "two", "three", "four"});
    TConfirmDlgMode* dlg = Open(ResultConfirmOk, message_box::kQueuedLines, true);
    int frames = 0;
    // Nothing is pressed here: the toggled key alone carries the box on by one line a frame. The
    // limit of 10 turns a box that never closes into a failure instead of an endless loop.
    while (Open_(dlg) && frames < 10) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(Root().Result, ResultConfirmOk + message_box::kQueuedLines);

    TConfirmDlgMode* question = Open(ResultConfirmYesNo, 0, false);
    // Five frames are more than the four-line box needed, so a question that is still open has
    // ignored the key.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(Open_(question));
}

TEST_F(ConfirmDialog, AnEmptyListGivesAnEmptyWindowThatOkClosesAtOnce) {
    // No Lines() call comes before this, so the paged box has no first line to take and must cope
    // with an empty list.
    TConfirmDlgMode* dlg = Open(ResultConfirmOk, message_box::kFactionEnd, true);
    dlg->OkButton->Click();
    Frame();
    EXPECT_FALSE(Open_(dlg));
    EXPECT_EQ(Root().Result, ResultConfirmOk + message_box::kFactionEnd);
}

} // namespace
