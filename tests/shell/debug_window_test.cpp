/*
 * Drives the debug window through a fake user interface: a test queues typed numbers, chosen pages
 * and pressed buttons, draws one frame, and reads the outcome from the window's fields or from the
 * globals they control. The window is the global DebugWin and takes over the fake it is given, so
 * the test's own pointer to the fake is good only until the window closes. The world tests put a
 * strategy mode under the main form and call the click handlers directly; the number fields supply
 * the rows and DetailSubject the target. The link checks need no window and compare the lines made
 * from hand-written rows.
 */
#include "shell/debug_window.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/mode.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/headless_window.h"
#include "platform/log.h"
#include "shell/main_form.h"
#include "strategy_ui/combat/world_combat_dlg.h"
#include "support/fake_debug_ui.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

using platform::operator""_sj;

namespace {

class DebugWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DebugMode = 1;
        form = std::make_unique<TMainForm>(window);
        auto fake = std::make_unique<FakeDebugUi>();
        ui = fake.get();
        CreateDebugWin(std::move(fake));
        ASSERT_NE(DebugWin, nullptr);
    }
    void TearDown() override {
        // The window closes before the form goes, the reverse of SetUp. The flags are put back
        // because they are globals that the check box tests change.
        CloseDebugWin();
        form.reset();
        DebugMode = 0;
        HideMessages = 0;
        DebugWipeEnemy = 0;
    }
    // One frame of the window with what the test queued on the fake.
    void Frame() {
        DebugWin->Draw(*ui);
        ui->EndFrame();
    }

    platform::HeadlessWindow window;
    std::unique_ptr<TMainForm> form;
    FakeDebugUi* ui = nullptr;
};

TEST_F(DebugWindowTest, LabelsAreFoundByName) {
    SetDebugLabel("Label9", "TitleMode:2");
    SetDebugLabel("Label2", "120 45");
    SetDebugLabel("NoSuchLabel", "x");
    EXPECT_EQ(DebugWin->LabelCaption("Label9"), "TitleMode:2");
    EXPECT_EQ(DebugWin->LabelCaption("Label2"), "120 45");
    EXPECT_EQ(DebugWin->LabelCaption("NoSuchLabel"), "");
    // Untouched labels keep their own name or their design caption.
    EXPECT_EQ(DebugWin->LabelCaption("Label23"), "Label23");
    EXPECT_EQ(DebugWin->LabelCaption("Label13"), "x100");
    EXPECT_EQ(DebugWin->LabelCaption("Label15"), "施設番号"_sj);

    DebugMode = 0; // the switch off: labels are left alone
    SetDebugLabel("Label9", "AdvMode:1");
    EXPECT_EQ(DebugWin->LabelCaption("Label9"), "TitleMode:2");
}

TEST_F(DebugWindowTest, LogKeepsTheNewestLinesUpToItsCap) {
    DebugLog("first");
    platform::Log("from the platform");
    ASSERT_EQ(DebugWin->MemoLines().size(), 2u);
    EXPECT_EQ(DebugWin->MemoLines()[1], "from the platform");

    for (size_t i = 0; i < TDebugWin::kMemoLineLimit + 1; ++i)
        DebugLog("line " + std::to_string(i));
    const auto& memo = DebugWin->MemoLines();
    ASSERT_EQ(memo.size(), TDebugWin::kMemoLineLimit);
    EXPECT_EQ(memo.front(), "line 1");
    EXPECT_EQ(memo.back(), "line " + std::to_string(TDebugWin::kMemoLineLimit));

    ui->press = {"Button7"}; // "x" hides the log, "log clear" empties it
    Frame();
    EXPECT_FALSE(DebugWin->MemoVisible);
    // Button7 is a toggle, so the second press shows the log again; Button6 empties it in the same
    // frame.
    ui->press = {"Button7", "Button6"};
    Frame();
    EXPECT_TRUE(DebugWin->MemoVisible);
    EXPECT_TRUE(DebugWin->MemoLines().empty());
}

TEST_F(DebugWindowTest, EarlierListenersKeepHearingAndGetTheSinksBack) {
    std::vector<std::string> seen;
    CloseDebugWin();
    // The listener is set while no window is open, so the next window finds it in place and has to
    // pass lines on to it. The old sink must return before the test ends, because the lambda
    // refers to the local seen.
    auto previous = platform::SetLogSink([&](const std::string& line) { seen.push_back(line); });
    CreateDebugWin(nullptr);
    DebugLog("into the window");
    CloseDebugWin();
    DebugLog("after");
    SetDebugLabel("Label9", "nobody listens");
    EXPECT_EQ(seen, (std::vector<std::string>{"into the window", "after"}));
    platform::SetLogSink(std::move(previous));
}

TEST_F(DebugWindowTest, GridShowsOneHundredElementsOfAPage) {
    // Each element gets a different value, so a cell that shows the wrong element cannot pass. On
    // page 3, row 4, column 5 the element is 345 and the cell must read 345 * 3 - 7 = 1028.
    for (int i = 0; i < GameProgressRecord::kSize; ++i)
        GameProgress[i] = i * 3 - 7;
    struct Case {
        const char* how;
        int32_t page;
    };
    for (const Case c :
         {Case{"FLG Load", 0}, Case{"FLG Load", 12}, Case{"radio", 3}, Case{"radio", 9}}) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.page));
        if (std::string(c.how) == "radio") {
            ui->chosen["RadioGroup1"] = c.page;
        } else {
            ui->typed["SpinEdit3"] = c.page;
            ui->press = {"Button4"};
        }
        Frame();
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col)
                ASSERT_EQ(DebugWin->Cell(col, r),
                          std::to_string(GameProgress[c.page * 100 + r * 10 + col]));
    }
    // The page field stops at 12, the last page of the record.
    ui->typed["SpinEdit3"] = 13;
    Frame();
    EXPECT_EQ(DebugWin->SpinEdit3, 12);
}

TEST_F(DebugWindowTest, FlagSetWritesOnlyElementsOfTheRecord) {
    // One element just outside each end, the two end elements themselves, and one in the middle.
    for (const int32_t element : {-1, 1300, 0, 1299, 555}) {
        SCOPED_TRACE(element);
        const GameProgressRecord before = GameProgress;
        ui->typed = {{"SpinEdit4", element}, {"SpinEdit5", 77}};
        ui->press = {"Button5"};
        Frame();
        DebugWin->SpinEdit4 = 0;
        DebugWin->SpinEdit5 = 0;
        // Putting the element back to 0 makes the record equal to the copy, given that it held 0
        // before, so a difference that remains is a write to some other element. For -1 and 1300
        // the record must match without this step.
        if (GameProgressRecord::InRange(element)) {
            EXPECT_EQ(GameProgress[element], 77);
            GameProgress[element] = 0;
        }
        EXPECT_EQ(GameProgress.Values, before.Values);
    }
    ui->typed = {{"SpinEdit2", 31}};
    ui->press = {"Button3"}; // "Day Set"
    Frame();
    EXPECT_EQ(GameProgress[2], 31);
}

TEST_F(DebugWindowTest, CheckBoxesSetTheDebugFlags) {
    // At show the message check box follows the flag, whatever its design state.
    EXPECT_FALSE(DebugWin->CheckBox1);
    CloseDebugWin();
    // Set while the window is closed: creating the window has to read the flag into the box and
    // may not write the box's design state over it. The flag stays 1 through the next reopening,
    // so pressing CheckBox1 below turns it off.
    HideMessages = 1;
    CreateDebugWin(nullptr);
    EXPECT_TRUE(DebugWin->CheckBox1);
    EXPECT_EQ(HideMessages, 1);
    CloseDebugWin();
    auto fake = std::make_unique<FakeDebugUi>();
    ui = fake.get();
    CreateDebugWin(std::move(fake));

    ui->press = {"CheckBox1", "CheckBox4"};
    Frame();
    EXPECT_EQ(HideMessages, 0);
    EXPECT_EQ(DebugWipeEnemy, 1);
    ui->press = {"CheckBox4"};
    Frame();
    EXPECT_EQ(DebugWipeEnemy, 0);
}

TEST_F(DebugWindowTest, StopHoldsAndResumesTheFrames) {
    ASSERT_TRUE(form->FrameTimerEnabled());
    ui->press = {"Button1"};
    Frame();
    EXPECT_FALSE(form->FrameTimerEnabled());
    ui->press = {"Button1"};
    Frame();
    EXPECT_TRUE(form->FrameTimerEnabled());
}

TEST_F(DebugWindowTest, FreeAreaClickPlacesTheWindowBesideTheGame) {
    // The click must put the window 806 to the right of the game's 100, at 906, and keep its
    // height of 40. A frame without a click moves nothing.
    window.position = platform::WindowPoint{100, 40};
    Frame();
    EXPECT_FALSE(ui->movedTo);
    ui->freeClick = true;
    Frame();
    ASSERT_TRUE(ui->movedTo);
    EXPECT_EQ(ui->movedTo->x, 906);
    EXPECT_EQ(ui->movedTo->y, 40);
}

TEST_F(DebugWindowTest, WorldButtonsDoNothingOutsideTheirMode) {
    // The root mode is current: nothing of the strategy page may act or fail.
    const GameProgressRecord before = GameProgress;
    // This frame draws the buttons, so that the fake knows the names pressed below. The three
    // taken out again work in any mode: they would stop the timer, empty the log or hide it.
    Frame();
    ui->press.insert(ui->buttons.begin(), ui->buttons.end());
    ui->press.erase("Button1"); // STOP
    ui->press.erase("Button6"); // log clear
    ui->press.erase("Button7"); // x
    DebugLog("kept");
    Frame();
    EXPECT_EQ(GameProgress.Values, before.Values);
    EXPECT_EQ(DebugWin->MemoLines().size(), 1u);
    EXPECT_TRUE(form->FrameTimerEnabled());
}

TEST_F(DebugWindowTest, SpritePageSelectsAndMovesSpritesOfTheCurrentMode) {
    TMode& mode = *form->RootMode;
    TABitmap picture;
    picture.SetSize(30, 20);
    mode.NewSprite(&picture, 5, 6, 10, 255, false, true);
    TModeSprite* second = mode.NewSprite(&picture, 7, 8, 20, 255, false, false);
    ASSERT_EQ(mode.GetSprite(1), second);

    ui->typed["SpinEdit1"] = 1;
    Frame();
    EXPECT_EQ(DebugWin->SelectedSprite, second);
    EXPECT_EQ(DebugWin->LabelCaption("Label5"), "30x20");
    EXPECT_EQ(DebugWin->SpinEdit13, 7);
    EXPECT_EQ(DebugWin->SpinEdit14, 8);
    EXPECT_EQ(DebugWin->SpinEdit15, 20);
    EXPECT_FALSE(DebugWin->CheckBox2);

    ui->typed["SpinEdit1"] = 2; // no such sprite: the selection stays
    Frame();
    EXPECT_EQ(DebugWin->SelectedSprite, second);

    // Cleared by hand, so that the 1 found after the frame can only come from the changes typed
    // here. CheckBox2 started off for the hidden sprite, and one press shows it.
    form->Compositor->Dirty = 0;
    ui->typed = {{"SpinEdit13", 55}, {"SpinEdit14", 66}};
    ui->press = {"CheckBox2"};
    Frame();
    EXPECT_EQ(second->X, 55);
    EXPECT_EQ(second->Y, 66);
    EXPECT_EQ(second->Visible, 1);
    EXPECT_EQ(form->Compositor->Dirty, 1);

    // A sprite gone from the mode is no longer touched.
    mode.Sprites.pop_back();
    // The sprite just removed was the selected one, so these inputs aim at a selection the mode no
    // longer lists. The window has to look for it among the mode's sprites before writing to it.
    ui->typed = {{"SpinEdit13", 1}, {"SpinEdit15", 2}};
    ui->press = {"CheckBox2"};
    Frame();
    EXPECT_EQ(mode.Sprites.size(), 1u);
}

// Fills the three lists up to 12 entries with "-1", -1 and 0, so a test writes out just the links
// it needs. The name "-1" ends a row, so the filling adds no links to check.
TLinkCheckRow Row(std::string name, std::vector<std::string> conn, std::vector<int32_t> index,
                  std::vector<int32_t> value) {
    conn.resize(12, "-1");
    index.resize(12, -1);
    value.resize(12, 0);
    return TLinkCheckRow{std::move(name), std::move(conn), std::move(index), std::move(value)};
}

TEST(LinkCheck, ReportsMissingAndUnequalWaysBack) {
    const std::vector<TLinkCheckRow> rows = {
        // A: to B (3), to C (1), to a name that is no area, then the end of the row; the entry
        // after the end is not checked itself, yet it is A's last way back to B.
        Row("A", {"B", "C", "Zed", "-1", "B"}, {1, 2, -1, -1, 1}, {3, 1, 0, 0, 9}),
        Row("B", {"A", "C"}, {0, 2}, {4, 2}),
        Row("C", {"B"}, {1}, {2}),
    };
    // A gives 3 for B and B gives 4 back, hence the first line. C has no entry for A, and Zed has
    // index -1, so both count as missing. B's 4 is then held against A's last entry for B, the 9.
    // B and C agree on 2 and produce no line.
    EXPECT_EQ(LinkCheckLines(rows), (std::vector<std::string>{
                                        "Not Equal A:3 > B:4",
                                        "Missing A > C",
                                        "Missing A > Zed",
                                        "Not Equal B:4 > A:9",
                                    }));
}

TEST(LinkCheck, TheWayBackIsTheLastMatchingEntry) {
    const std::vector<TLinkCheckRow> rows = {
        Row("A", {"B"}, {1}, {5}),
        Row("B", {"A", "A"}, {0, 0}, {6, 5}),
    };
    // A's 5 meets B's last entry for A, which is also 5, so A is silent. B's own entries are each
    // checked against A's 5: the 6 is reported, the 5 is not.
    EXPECT_EQ(LinkCheckLines(rows), (std::vector<std::string>{"Not Equal B:6 > A:5"}));
}

TEST(LinkCheck, LongNamesAreCutToTheLineBuffers) {
    const std::string longA(50, 'a'), longB(50, 'b');
    const std::vector<TLinkCheckRow> missing = {Row(longA, {longB}, {1}, {1}),
                                                Row(longB, {}, {}, {})};
    const std::string m = LinkCheckLines(missing).at(0);
    // "Missing " takes 8 characters, which leaves 32 of the first name in the 40. With " > " and
    // 32 of the second name that makes 40 + 3 + 32 = 75.
    EXPECT_EQ(m, ("Missing " + longA).substr(0, 40) + " > " + longB.substr(0, 32));
    EXPECT_EQ(m.size(), 75u);

    const std::vector<TLinkCheckRow> unequal = {Row(longA, {longB}, {1}, {1}),
                                                Row(longB, {longA}, {0}, {2})};
    const std::string u = LinkCheckLines(unequal).at(0);
    // The first name fills its buffer of 42 and the ":" its 43: each later step that appends a
    // separator is cut back to 43, so only the last value survives after it.
    EXPECT_EQ(u, ("Not Equal " + longA).substr(0, 42) + ":" + "2");
}

} // namespace

namespace {

// The "Comm" page over a strategy mode on the sample world.
class DebugWorldPage : public DebugWindowTest {
  protected:
    void SetUp() override {
        DebugWindowTest::SetUp();
        platform::SetGameRoot(GAME_DATA_DIR);
        IsRestoring = 0;
        // Its parent is the form's root mode, so the base SetUp must have built the form. The mode
        // is handed to the form after Start has loaded the world.
        slg = new TSLGMode(form->RootMode.get());
        ASSERT_TRUE(slg->Start());
        slg->PlayerCamp = W().CampAt(3);
        form->SLGMode = slg;
        area = W().AreaAt(W().AreaIndexByName("ベルリン"_sj));
        ASSERT_NE(area, nullptr);
        slg->DetailSubject = area;
    }
    void TearDown() override {
        // The form lets go of the mode before it is deleted, and the mode goes before the base
        // TearDown destroys the form and with it the parent.
        form->SLGMode = nullptr;
        delete slg;
        DebugWindowTest::TearDown();
    }
    TSLGWorld& W() { return slg->World(); }
    // Calls the handler without drawing a frame, so a test sets the number fields itself
    // beforehand.
    void Click(const char* name) { DebugWin->CommButtonClick(name); }

    TSLGMode* slg = nullptr;
    TArea* area = nullptr;
};

TEST_F(DebugWorldPage, NumberFieldsNameTheirRows) {
    // Assigning a field does not start its change handler, so each handler is called by hand after
    // the assignment.
    DebugWin->SpinEdit7 = area->Index;
    DebugWin->SpinEdit7Change();
    EXPECT_EQ(DebugWin->LabelCaption("Label6"), "ベルリン"_sj);
    DebugWin->SpinEdit8 = 4;
    DebugWin->SpinEdit8Change();
    EXPECT_EQ(DebugWin->LabelCaption("Label12"), W().CampAt(4)->Row->Name.Str());
    DebugWin->SpinEdit9 = 0;
    DebugWin->SpinEdit9Change();
    EXPECT_EQ(DebugWin->LabelCaption("Label8"), W().Tables().ArmsRows[0].ShortName.Str());
    DebugWin->SpinEdit6 = 0;
    DebugWin->SpinEdit6Change();
    EXPECT_EQ(DebugWin->LabelCaption("Label4"), W().Tables().InstTypeRows[0].Name.Str());
    DebugWin->SpinEdit8 = 999; // no such faction: the label keeps its text
    DebugWin->SpinEdit8Change();
    EXPECT_EQ(DebugWin->LabelCaption("Label12"), W().CampAt(4)->Row->Name.Str());
}

TEST_F(DebugWorldPage, AreaRowActsOnTheSubjectArea) {
    DebugWin->SpinEdit8 = 4;
    DebugWin->SpinEdit9 = 0;
    const int32_t units = W().ButaiList.Count();
    Click("SpeedButton6");
    EXPECT_EQ(W().ButaiList.Count(), units + 1);
    Click("SpeedButton8");
    TButai* made = W().ButaiList.Get(W().ButaiList.Count() - 1);
    EXPECT_EQ(made->Camp, W().CampAt(4));
    EXPECT_EQ(made->Area, area);
    Click("SpeedButton10");
    EXPECT_EQ(area->Owner, W().CampAt(4));
    Click("SpeedButton7");
    for (const TInst* inst : area->Slots)
        EXPECT_EQ(inst->Data.HP, 0);
    Click("SpeedButton13");
    EXPECT_TRUE(area->MainUnits().empty());
    Click("Button12");
    EXPECT_EQ(DebugWin->SpinEdit7, area->Index);
    // A faction field outside the table changes nobody's side.
    DebugWin->SpinEdit8 = 99;
    TArea* other = W().AreaAt(W().AreaIndexByName("ローマ"_sj));
    const TCamp* owner = other->Owner;
    slg->DetailSubject = other;
    Click("SpeedButton10");
    EXPECT_EQ(other->Owner, owner);
}

TEST_F(DebugWorldPage, UnitAndInstallationRows) {
    TButai* unit = area->MainUnits().front();
    slg->DetailSubject = unit;
    DebugWin->SpinEdit8 = 5;
    Click("SpeedButton12");
    EXPECT_EQ(unit->Camp, W().CampAt(5));
    // The same button filled SpinEdit7 for an area; for a unit it fills SpinEdit10, so it goes by
    // the kind of the subject.
    Click("Button12");
    EXPECT_EQ(DebugWin->SpinEdit10, unit->ListIndex);
    // The unit is only marked as freed, so it can still be asked about it. Its memory may go in
    // CollectFreedButai below; from there on unit must not be used.
    Click("SpeedButton11");
    EXPECT_TRUE(unit->IsFreed());
    Click("SpeedButton12"); // a deleted subject is no subject
    W().CollectFreedButai();

    TInst* inst = area->Slots[0];
    slg->DetailSubject = inst;
    Click("SpeedButton9");
    EXPECT_EQ(inst->Data.HP, 0);
    DebugWin->SpinEdit6 = W().InstTypeIndexByName("空き地"_sj);
    Click("Button13");
    EXPECT_EQ(inst->Data.Name.View(), "空き地"_sj);
}

TEST_F(DebugWorldPage, FactionAndPlayerButtons) {
    const int32_t money = slg->PlayerCamp->Row->Money;
    Click("Button21");
    EXPECT_EQ(slg->PlayerCamp->Row->Money, money + 10000);
    DebugWin->SpinEdit9 = 0;
    // Set to 0 first, so that the 1 found after the click is the button's work and not the
    // sample's own value.
    W().Tables().ArmsRows[0].DevState = 0;
    Click("SpeedButton5");
    EXPECT_EQ(W().Tables().ArmsRows[0].DevState, 1);
    DebugWin->SpinEdit8 = 3;
    Click("SpeedButton15");
    for (const TButai* u : W().ButaiList.Items()) {
        if (u->Camp == W().CampAt(3)) {
            EXPECT_EQ(u->Rec.Count, 0);
        }
    }
    // The link check of the sample's area table finds every way back.
    DebugWin->SpeedButton16Click();
    // The check reports into the log. rfind with position 0 tests whether a line starts with the
    // word, so other lines that merely contain it do no harm.
    for (const std::string& line : DebugWin->MemoLines()) {
        EXPECT_EQ(line.rfind("Missing", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("Not Equal", 0), std::string::npos) << line;
    }
}

// The "Comm" page's battle switch and button in a battle fought over the sample world.
TEST_F(DebugWorldPage, TheWipeSwitchAndButtonEmptyTheOtherSideOfARealBattle) {
    TCamp* enemy = W().CampAt(4);
    TSLGMode& m = *slg;
    // Fights one battle: the player attacks from side 0, the enemy stands on side 1, each with one
    // unit of 5. Both ways of wiping must bring the enemy to 0 and leave the player's 5, so a
    // battle fought out normally would not do. The lists are cleared before and after, so no unit
    // carries over into the next run.
    auto line = [&](bool viaButton) {
        TCombatInfo& c = m.CurrentCombat;
        c.ClearUnits();
        TButai* own = W().NewButai(area->Slots[0], 0);
        own->SetCamp(m.PlayerCamp);
        TButai* other = W().NewButai(area->Slots[0], 0);
        other->SetCamp(enemy);
        own->Rec.Count = other->Rec.Count = 5;
        c.ComAttacker = 0;
        c.AttackerCamp = m.PlayerCamp;
        c.DefenderCamp = enemy;
        c.TargetArea = area;
        c.TargetInst = area->Slots[0];
        c.Front[0][0] = own;
        c.Front[1][0] = other;
        auto* dlg = new TWorldCombatDlgMode(m, c, false);
        dlg->Fast = 1;
        dlg->Tick(nullptr, 0); // the line-up, the screen, the switch
        // Clicked after the first Tick, because the line-up the button acts on is made there.
        if (viaButton) Click("Button19");
        // The guard keeps a battle that does not end from hanging the test; the check after the
        // loop then fails.
        for (int guard = 0; guard < 1000 && !dlg->OkEnabled; ++guard)
            dlg->Tick(nullptr, 0);
        EXPECT_TRUE(dlg->OkEnabled);
        dlg->OkClick();
        dlg->Tick(nullptr, 0); // closes and frees itself
        // The dialog has freed itself in the last Tick, so dlg is not touched again and the
        // strategy mode's list is asked instead.
        EXPECT_TRUE(m.OwnedModes().empty());
        EXPECT_EQ(other->Rec.Count, 0);
        EXPECT_EQ(own->Rec.Count, 5);
        c.ClearUnits();
    };
    ui->press = {"CheckBox4"};
    Frame();
    ASSERT_EQ(DebugWipeEnemy, 1);
    line(false);
    // The switch goes off before the second battle, so that only the button can empty the enemy's
    // side there.
    ui->press = {"CheckBox4"};
    Frame();
    ASSERT_EQ(DebugWipeEnemy, 0);
    line(true);
}

} // namespace
