/*
 * Follows the report box from its layout through its pages to the answer it leaves in the root
 * mode. A report takes its text from the global MessageLines, so each test fills that list before
 * opening the dialog and then presses OK until the dialog is no longer current. The \"A\" and
 * \"B\" pictures have different greys, which lets one pixel tell which of them is shown.
 */
#include "dialog_fixture.h"
#include "strategy_ui/dialogs/info_dlg_mode.h"

#include <vector>

namespace {

struct InfoDialog : DialogTest {
    TInfoDlgMode* Open(int32_t resultBase = ResultInfoDlg) {
        auto* dlg = new TInfoDlgMode(&Root());
        // ResultBase and SubCode must be set before the frame runs, because that frame builds the
        // page. Their sum is the result the parent gets at the end.
        dlg->ResultBase = resultBase;
        dlg->SubCode = message_box::kReport;
        Frame(); // builds and shows the first page
        return dlg;
    }
    // Presses OK and runs the frame that follows; false once the report has closed.
    bool PressOk(TInfoDlgMode* dlg) {
        dlg->OkButton->Click();
        Frame();
        // The pointer is only compared here, not read, since the dialog may have closed during the
        // frame.
        return form->CurrentMode == dlg;
    }
    void NumberedLines(int n) {
        MessageLines.Clear();
        for (int i = 1; i <= n; ++i)
            MessageLines.Add("line " + std::to_string(i));
    }
    // The window picture's grey at a point with no text.
    static int Grey(TInfoDlgMode* dlg) { return dlg->Window->Image->GetColor(470, 230) & 0xFF; }
};

TEST_F(InfoDialog, BuildsOverTheDimmedScreenWithItsOkAndThePointerOnIt) {
    TInfoDlgMode* dlg = Open();
    EXPECT_EQ(dlg->ModeName, "InfoDlg");
    ASSERT_NE(dlg->Overlay, nullptr);
    EXPECT_EQ(dlg->Overlay->Z, 99);
    EXPECT_EQ(dlg->Overlay->Alpha, 128);
    EXPECT_FALSE(dlg->Overlay->ColorKeyed);
    // 156 is (800 - 488) / 2, which centres the window across an 800-wide screen.
    EXPECT_EQ(dlg->Window->X, 156);
    EXPECT_EQ(dlg->Window->Y, 275);
    EXPECT_EQ(dlg->Window->Z, 100);
    EXPECT_EQ(dlg->OkButton->X, 156 + 488 - 152);
    EXPECT_EQ(dlg->OkButton->Y, 275 + 180);
    EXPECT_EQ(dlg->OkButton->Z, 101);
    EXPECT_EQ(dlg->OkButton->Image->Width(), 140);
    EXPECT_EQ(window.cursorPos.x, 156 + 488 - 75);
    EXPECT_EQ(window.cursorPos.y, 504 - window.CaptionHeight());
}

TEST_F(InfoDialog, PagesThreeLinesThenSixAPageAndTheLastOkClearsTheListAndAnswers) {
    struct Case {
        int lines;
        int pages;
    };
    // An empty list still shows one page. Nine lines fit on two pages (3 + 6), and the tenth needs
    // a third.
    for (const Case c : {Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{9, 2}, Case{10, 3}}) {
        SCOPED_TRACE(c.lines);
        NumberedLines(c.lines);
        TInfoDlgMode* dlg = Open();
        // A first page with more to follow removes its three lines at once, so 4 lines leave 1. A
        // report of up to three keeps them in the list until the closing OK.
        EXPECT_EQ(MessageLines.Count(), c.lines > 3 ? c.lines - 3 : c.lines);
        EXPECT_NEAR(Grey(dlg), 60, 3); // the "A" picture
        int pages = 1;
        ClearSE();
        while (PressOk(dlg)) {
            ++pages;
            EXPECT_NEAR(Grey(dlg), 70, 3); // the "B" picture
            EXPECT_EQ(LastSE(), 102);
        }
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(MessageLines.Count(), 0);
        EXPECT_EQ(Root().Result, ResultInfoDlg + message_box::kReport);
    }
}

TEST_F(InfoDialog, TheFirstPageDrawsItsLinesOnTheWindowPicture) {
    Lines({"AAAA", "BBBB", "CCCC"});
    TInfoDlgMode* dlg = Open();
    TABitmap& pic = *dlg->Window->Image;
    auto inked = [&](int x0, int y0) {
        for (int y = y0; y < y0 + 14; ++y)
            for (int x = x0; x < x0 + 30; ++x)
                if ((pic.GetColor(x, y) & 0xFF) > 200) return true;
        return false;
    };
    // Lines stand 36 apart, at 86, 122 and 158. The last check looks at 194, where a fourth line
    // would be and the page must be bare.
    EXPECT_TRUE(inked(192, 86));
    EXPECT_TRUE(inked(192, 86 + 72));
    EXPECT_FALSE(inked(192, 86 + 108));
}

TEST_F(InfoDialog, TheNinthFactionsReportBaseShowsItsOwnPictures) {
    for (int32_t index : {3, 4, 7, 8}) {
        SCOPED_TRACE(index);
        // Four lines make two pages, so each index shows both its \"A\" and its \"B\" picture
        // before closing.
        NumberedLines(4);
        TInfoDlgMode* dlg = Open(ResultInfoDlg + index - 3);
        EXPECT_EQ(dlg->PictureBase, index == 8 ? "dlg_rep06" : "dlg_rep01");
        EXPECT_NEAR(Grey(dlg), index == 8 ? 80 : 60, 3);
        ASSERT_TRUE(PressOk(dlg));
        EXPECT_NEAR(Grey(dlg), index == 8 ? 90 : 70, 3);
        EXPECT_FALSE(PressOk(dlg));
        EXPECT_EQ(Root().Result, ResultInfoDlg + index - 3 + message_box::kReport);
    }
}

TEST_F(InfoDialog, CapsLockRunsThroughOnePageAFrameAndSpacePressesOk) {
    NumberedLines(16); // 3 + 6 + 6 + 1
    TInfoDlgMode* dlg = Open();
    window.toggled.insert(platform::kVkCapital);
    int frames = 0;
    // Open has already shown the first page, so three frames turn to the others and the fourth
    // closes. The limit of 10 ends the loop if the report never closes.
    while (form->CurrentMode == dlg && frames < 10) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(Root().Result, ResultInfoDlg + message_box::kReport);

    // With Caps Lock still on, the second report would close without the space key.
    window.toggled.clear();
    NumberedLines(2);
    dlg = Open();
    uint16_t space = platform::kVkSpace;
    dlg->KeyDown(nullptr, space, 0);
    Frame();
    EXPECT_NE(form->CurrentMode, dlg);
}

} // namespace
