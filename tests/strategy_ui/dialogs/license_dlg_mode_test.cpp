/*
 * Covers the pricing of licence offers and the dialog in which the player buys one. The offers are
 * names in the global OfferList, which the dialog shows as rows after a notice has been confirmed;
 * a click picks a row, and buying moves funds between two factions and adds a product. The fixture
 * stacks a plain mode, standing for the story, on the strategy mode: the dialog opens over it and
 * leaves its result there. OfferList and GameProgress are globals, so the fixture clears them
 * around each test.
 */
#include "dialog_fixture.h"
#include "engine/app_state.h"
#include "engine/mode_results.h"
#include "strategy_ui/dialogs/license_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "support/small_world.h"
#include "world/world_tables.h"

namespace {

using namespace small_world;

TEST(OfferPrice, TheDevelopmentCostWeighsLessAsTheTurnsGoBy) {
    TArmsRec type{};
    type.DevCost = 2;
    type.ProdFunds = 100;
    // At turn 0 the development cost is divided by 1, giving (2 / 1 + 1) * 100 = 300. One turn
    // later the divisor is 101 and the fraction is cut off.
    EXPECT_EQ(OfferPrice(type, 0), 300);
    EXPECT_EQ(OfferPrice(type, 1), 101); // trunc((2 / 101 + 1) * 100)
    type.DevCost = 0;
    EXPECT_EQ(OfferPrice(type, 0), 100);
    type.DevCost = 2000000;
    type.ProdFunds = 5000;
    // (2000000 + 1) * 5000 is about ten thousand million, far beyond a 32-bit integer, so the
    // price stops at the largest value.
    EXPECT_EQ(OfferPrice(type, 0), 2147483647); // saturates
}

// The offer dialog over a mode standing for the story, with the strategy mode of the small
// world behind it. B (allied with A, the player) designs the tank and the fighter, C the boat.
struct OfferDialog : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        WritePicture("Dlg_License.jpg", 560, 300, 120);
        WritePicture("DlPnl_LicList.jpg", 505, kListHeight, 60);
        WritePicture("Btn_LicOK.jpg", 600, 36, 100);
        WritePicture("Btn_LicClose.jpg", 600, 36, 100);
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        Fill(mode->World(), [](WorldTables& t) {
            // The designer is recorded by camp name, so the name is copied from the camp's own
            // row, and a purchase can find whom to pay.
            for (int k : {Tank, Fighter})
                t.ArmsRows[k].OwnerCamp = t.CampRows[B].Name;
            t.ArmsRows[Boat].OwnerCamp = t.CampRows[C].Name;
            t.ArmsRows[Tank].DevCost = 2; // 300 at turn 0
            for (TName32& p : t.CampRows[A].Products)
                p.Set("-1");
            t.CampRows[A].Products[0].Set("Inf");
        });
        mode->ModeState = mode_state::kRunning;
        Frame();
        story = new TMode(mode);
        // Turn 0 is what makes the tank cost 300, the price the purchase tests count on.
        GameProgress.Turn() = 0;
        OfferList.Clear();
    }
    void TearDown() override {
        OfferList.Clear();
        GameProgress = {};
        DialogTest::TearDown();
    }
    TLicenseDlgMode* Open(std::initializer_list<const char*> offers) {
        for (const char* name : offers)
            OfferList.Add(name);
        mode->Dialogs().OpenLicenseDialog(*story);
        // Opening alone already puts the story in state -1, before any frame has run.
        EXPECT_EQ(story->State, -1);
        Frame();
        return dynamic_cast<TLicenseDlgMode*>(form->CurrentMode);
    }
    // Past the notice, with the list shown.
    TLicenseDlgMode* OpenList(std::initializer_list<const char*> offers) {
        TLicenseDlgMode* dlg = Open(offers);
        // The null check lets a failed open reach the test's ASSERT_TRUE instead of crashing here.
        if (dlg) dlg->NoticeOkClick();
        return dlg;
    }
    // The pointer's Y in the middle of row r of the list.
    static int32_t RowY(const TLicenseDlgMode& dlg, int32_t r) {
        return dlg.ListPanel->Y + TLicenseDlgMode::kRowHeight * r + 12;
    }
    TCampRec& Camp(int c) { return *mode->World().CampAt(c)->Row; }
    bool Owns(int c, const char* name) {
        for (const TName32& p : Camp(c).Products)
            if (p.View() == name) return true;
        return false;
    }
    // SetUp draws the panel picture with this height: 216 is nine rows of 24. A test that changes
    // it must write the picture again before opening, because SetUp has already run.
    int32_t kListHeight = 216;
    TSLGMode* mode = nullptr;
    TMode* story = nullptr;
};

TEST_F(OfferDialog, TheNoticeComesFirstAndItsOkShowsTheList) {
    TLicenseDlgMode* dlg = Open({"Tank", "Ftr"});
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->Notice->Visible);
    EXPECT_TRUE(dlg->NoticeOk->Visible);
    // The list's sprites exist from the start and are only hidden, so the notice's OK has just to
    // switch visibility.
    for (const TModeSprite* s :
         {dlg->Window, dlg->ListPanel, static_cast<TModeSprite*>(dlg->BuyButton),
          static_cast<TModeSprite*>(dlg->CloseButton)})
        EXPECT_FALSE(s->Visible);
    ClearSE();
    dlg->NoticeOk->Click();
    EXPECT_EQ(LastSE(), 102);
    EXPECT_FALSE(dlg->Notice->Visible);
    EXPECT_TRUE(dlg->Window->Visible);
    EXPECT_TRUE(dlg->ListPanel->Visible);
    EXPECT_TRUE(dlg->CloseButton->Enabled);
    EXPECT_FALSE(dlg->BuyButton->Enabled);
    EXPECT_EQ(dlg->Choice, -1);
}

TEST_F(OfferDialog, BuyingMovesThePriceToTheDesignerAndAddsTheType) {
    TLicenseDlgMode* dlg = OpenList({"Ftr", "Tank"});
    ASSERT_TRUE(dlg);
    const int32_t money = Camp(A).Money, designer = Camp(B).Money;
    // Rows follow the order of the offers, so row 1 is the tank. Choice holds the weapon type, not
    // the row.
    dlg->ListMouseDown(RowY(*dlg, 1));
    EXPECT_EQ(dlg->Choice, Tank);
    ASSERT_TRUE(dlg->BuyButton->Enabled);
    dlg->BuyButton->Click();
    EXPECT_EQ(Camp(A).Money, money - 300);
    EXPECT_EQ(Camp(B).Money, designer + 300);
    EXPECT_TRUE(Owns(A, "Tank"));
    EXPECT_TRUE(Owns(A, "Inf"));
    // One purchase ends the offer; the story takes result 1.
    Frame();
    EXPECT_EQ(form->CurrentMode, story);
    EXPECT_EQ(story->Result, ResultLicenseClosed);
}

TEST_F(OfferDialog, RefusalsBuyNothing) {
    struct Case {
        const char* what;
        int32_t money;
        int32_t pickRow; // -1: a click on the panel's top edge
        bool fullProducts;
        bool buyEnabled;
    };
    // The offers are \"Nope\" in row 0 and the tank in row 1, so row 2 is already below the last.
    // At a price of 300, funds of 299 are one short. The full list differs from the rest: the
    // button is enabled, and only the purchase itself finds no free slot.
    const Case cases[] = {
        {"not enough funds", 299, 1, false, false},
        {"a click below the last offer", 100000, 2, false, false},
        {"a click on the panel's edge", 100000, -1, false, false},
        {"a name of no type", 100000, 0, false, false},
        {"a full product list", 100000, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camp(A).Money = c.money;
        const int32_t designer = Camp(B).Money;
        // Every slot is rewritten for each case, either all taken by \"Boat\" or all free, so no
        // case inherits products from the one before.
        for (TName32& p : Camp(A).Products)
            p.Set(c.fullProducts ? "Boat" : "-1");
        TLicenseDlgMode* dlg = OpenList({"Nope", "Tank"});
        ASSERT_TRUE(dlg);
        // The panel's top line itself counts as outside the list, although it is the first pixel
        // row of the panel.
        dlg->ListMouseDown(c.pickRow < 0 ? dlg->ListPanel->Y : RowY(*dlg, c.pickRow));
        EXPECT_EQ(dlg->BuyButton->Enabled, c.buyEnabled);
        if (c.buyEnabled)
            dlg->BuyClick();
        else
            dlg->CloseClick();
        Frame();
        EXPECT_EQ(form->CurrentMode, story);
        EXPECT_EQ(story->Result, ResultLicenseClosed);
        EXPECT_EQ(Camp(A).Money, c.money);
        EXPECT_EQ(Camp(B).Money, designer);
        EXPECT_FALSE(Owns(A, "Tank"));
        // Open appends to the list, so names left over from this case would shift the rows of the
        // next.
        OfferList.Clear();
    }
}

TEST_F(OfferDialog, ARightClickLeavesTheOfferOpenWithoutAResult) {
    TLicenseDlgMode* dlg = OpenList({"Tank"});
    ASSERT_TRUE(dlg);
    dlg->RightClick(nullptr);
    Frame();
    // A right click does not close this dialog, so the story gets its result only from the Close
    // button.
    EXPECT_EQ(form->CurrentMode, dlg);
    EXPECT_EQ(story->Result, -1);
    dlg->CloseButton->Click();
    Frame();
    EXPECT_EQ(story->Result, ResultLicenseClosed);
}

TEST_F(OfferDialog, APanelTallerThanTheRowsPicksNothingBelowTheLastDrawnRow) {
    // 240 leaves space for a tenth row of 24, but only nine are drawn. With twelve offers an entry
    // 9 does exist, so the click must be refused because of the row and not for want of an offer.
    kListHeight = 240;
    WritePicture("DlPnl_LicList.jpg", 505, kListHeight, 60);
    std::vector<std::string> names(12, "Ftr");
    for (const std::string& n : names)
        OfferList.Add(n);
    TLicenseDlgMode* dlg = OpenList({});
    ASSERT_TRUE(dlg);
    dlg->ListMouseDown(RowY(*dlg, 8));
    EXPECT_EQ(dlg->Choice, Fighter);
    // Cleared by hand, because a refused click would otherwise leave the fighter from the click
    // before and look like a pick.
    dlg->Choice = -1;
    dlg->ListMouseDown(RowY(*dlg, 9));
    EXPECT_EQ(dlg->Choice, -1);
}

TEST_F(OfferDialog, ScrollingKeepsTheChoiceAndPicksFromTheNewTop) {
    for (int i = 0; i < 11; ++i)
        OfferList.Add("Ftr");
    TLicenseDlgMode* dlg = OpenList({"Tank"}); // entry 11
    ASSERT_TRUE(dlg);
    dlg->ListMouseDown(RowY(*dlg, 0));
    EXPECT_EQ(dlg->Choice, Fighter);
    // Two steps more than the list can move: 12 offers less 9 rows gives 3 as the last top index,
    // where scrolling stops.
    for (int i = 0; i < 5; ++i)
        dlg->Scroll.ScrollDown();
    EXPECT_EQ(dlg->Scroll.TopIndex, 3); // 12 offers, 9 rows
    EXPECT_EQ(dlg->Scroll.Slider->Y, dlg->Scroll.SliderBottom);
    EXPECT_EQ(dlg->Choice, Fighter);
    // Top index 3 plus row 8 is entry 11, the tank, the only offer that is not a fighter. A pick
    // that ignored the scrolling would take entry 8, a fighter.
    dlg->ListMouseDown(RowY(*dlg, 8));
    EXPECT_EQ(dlg->Choice, Tank);
    // The wheel does not scroll this list.
    bool handled = false;
    // The wheel is turned up because the list is at its end: a working wheel would change the top
    // index, while a turn down could not show the difference.
    dlg->MouseWheelUp(nullptr, 0, TPoint{}, handled);
    EXPECT_EQ(dlg->Scroll.TopIndex, 3);
}

} // namespace
