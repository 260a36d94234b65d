// The strategy screen's buttons clicked from a new game: the phase button over whole turns, the
// slot icons and tool buttons, and the menu button.
#include "strategy_screen_fixture.h"

#include "engine/image_list.h"
#include "world/order_states.h"

#include <algorithm>

namespace {

using platform::MouseButton;

// Whether the rectangle of a picture holds the same pixels as the same rectangle of another.
bool SameRect(const TABitmap& a, const TABitmap& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.GetColor(x, y) != b.GetColor(x, y)) return false;
    return true;
}

// The overview's calendar: turn t is in year 1942 + (t + 19) div 24, month
// ((t + 19) mod 24) div 2 + 1, in the first half when t + 19 is even.
struct Date {
    int32_t year, month, half;
};
Date DateOfTurn(int32_t t) {
    return {1942 + (t + 19) / 24, ((t + 19) % 24) / 2 + 1, (t + 19) % 2};
}

TEST_F(StrategyScreen, ThreeTurnsPlayedWithThePhaseButtonAdvanceTheDate) {
    QuickBattles();
    for (int turn = 0; turn < 3; ++turn) {
        const int32_t t = GameProgress.Turn();
        EXPECT_EQ(t, turn + 1);
        const Date d = DateOfTurn(t);
        const std::string year = std::to_string(d.year);
        const std::string text = DateText(t);
        EXPECT_EQ(text.substr(0, 4), year) << "turn " << t;
        EXPECT_NE(text.find((d.month < 10 ? " " : "") + std::to_string(d.month)),
                  std::string::npos);
        EXPECT_NE(
            text.find(d.half == 0 ? platform::Utf8ToSjis("上旬") : platform::Utf8ToSjis("下旬")),
            std::string::npos);

        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kCommand)) << "turn " << t;
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kPrepare)) << "turn " << t;
        EXPECT_EQ(GameProgress.Turn(), t + 1);
    }
}

TEST_F(StrategyScreen, TheDateIsDrawnWhollyInsideItsPanel) {
    QuickBattles();
    TStgBitmap blank;
    ASSERT_TRUE(blank.LoadImage("Pnl_Top.jpg"));
    for (int half = 0; half < 2; ++half) {
        const TABitmap& panel = *Screen().TopPanel->Image;
        ASSERT_EQ(panel.Width(), blank.Width());
        // Nothing drawn in the margin at the right edge, the month and its half just left of it.
        int changedRight = 0, changedMargin = 0;
        for (int32_t y = 0; y < panel.Height(); ++y)
            for (int32_t x = panel.Width() - 60; x < panel.Width(); ++x)
                if (panel.GetColor(x, y) != blank.GetColor(x, y))
                    ++(x >= panel.Width() - 8 ? changedMargin : changedRight);
        EXPECT_EQ(changedMargin, 0) << "turn " << GameProgress.Turn();
        EXPECT_GT(changedRight, 20) << "turn " << GameProgress.Turn();
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kCommand));
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    }
}

TEST_F(StrategyScreen, ASlotIconClickEnablesTheInstallationToolsItsRulesAllow) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    screen.ShowSelection(capital->Index, 0, 0);
    int checked = 0;
    for (int32_t s = 0; s < SlotCount; ++s) {
        TButtonSprite& icon = *screen.SlotIcons[static_cast<std::size_t>(s)];
        if (!icon.Visible) continue;
        ClickSprite(icon);
        ASSERT_EQ(w.SelectedInst, capital->Slots[s]);
        const TInstTools rules = InstToolsFor(w, phase::kPrepare, *capital, *capital->Slots[s]);
        EXPECT_EQ(screen.InstTools[0]->Enabled, rules.Build) << s;
        EXPECT_EQ(screen.InstTools[1]->Enabled, rules.Produce || rules.Develop) << s;
        EXPECT_EQ(screen.InstTools[2]->Enabled, rules.Dismantle) << s;
        ++checked;
    }
    EXPECT_GT(checked, 1);
}

TEST_F(StrategyScreen, DisbandingRefundsHalfTheIndustryOfWhatIsLeftEvenWithoutAFullStrength) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    screen.ShowSelection(capital->Index, 0, 0);
    std::vector<TButtonSprite*> rows;
    for (TButtonSprite* r : screen.UnitRows) {
        auto* u = static_cast<TButai*>(r->Data);
        if (r->Visible && u && u->Camp == w.PlayerCamp && u->Rec.State == order_state::kStandby)
            rows.push_back(r);
    }
    ASSERT_GE(rows.size(), 2u);
    auto* first = static_cast<TButai*>(rows[0]->Data);
    auto* second = static_cast<TButai*>(rows[1]->Data);
    ClickSprite(*rows[0]);
    ClickSprite(*rows[1]);
    ASSERT_TRUE(first->Marked && second->Marked);
    ASSERT_TRUE(screen.UnitTools[3]->Enabled);
    ClickSprite(*screen.UnitTools[3]);
    ASSERT_EQ(MessageLines.Count(), 1);
    EXPECT_EQ(MessageLines.Strings[0], platform::Utf8ToSjis("部隊を破棄しますか"));
    ASSERT_TRUE(Mode().ConfirmYesHandler);

    // The second unit's type has lost its full strength: it gives nothing back.
    TArmsRec& typeOfFirst = *first->Arms;
    const int64_t refund = first->Arms == second->Arms
                               ? 0
                               : static_cast<int64_t>(typeOfFirst.ProdIndus) * first->Rec.Count /
                                     (static_cast<int64_t>(typeOfFirst.FullCount) * 2);
    second->Arms->FullCount = 0;
    const int32_t indus = w.PlayerCamp->Row->Indus;
    const int32_t before = capital->Slots[0]->Butais.Count();
    Mode().ConfirmYesHandler();
    EXPECT_EQ(capital->Slots[0]->Butais.Count(), before - 2);
    EXPECT_EQ(w.PlayerCamp->Row->Indus, indus + refund);
}

TEST_F(StrategyScreen, TheUnitChartStaysOpenWhileUnitsAreDisbandedAndTurnsPassAndReadsNoneOfThem) {
    // Under the sanitizer build any read of a freed unit ends the test.
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    auto live = [&w](const std::vector<TButai*>& list) {
        const std::vector<TButai*> units = w.ButaiList.Items();
        for (TButai* u : list)
            if (std::find(units.begin(), units.end(), u) == units.end()) return false;
        return true;
    };
    ClickSprite(*screen.UnitChartButton);
    TCharts& charts = *screen.Charts;
    ASSERT_TRUE(charts.IsOpen());
    ASSERT_EQ(charts.ChartKind, TCharts::kUnits);
    ASSERT_FALSE(charts.ChartButaiList.empty());

    // Two units the chart lists, disbanded with the tool and the Y key.
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    screen.ShowSelection(capital->Index, 0, 0);
    int marked = 0;
    for (TButtonSprite* r : screen.UnitRows) {
        auto* u = static_cast<TButai*>(r->Data);
        if (marked < 2 && r->Visible && u && u->Camp == w.PlayerCamp &&
            u->Rec.State == order_state::kStandby) {
            ClickSprite(*r);
            ++marked;
        }
    }
    ASSERT_EQ(marked, 2);
    const std::size_t before = charts.ChartButaiList.size();
    ASSERT_TRUE(screen.UnitTools[3]->Enabled);
    ClickSprite(*screen.UnitTools[3]);
    game.Frames(2);
    game.Key('Y');
    game.Frames(4);
    ASSERT_TRUE(charts.IsOpen());
    // The rows still show what they showed; a click reads only units still there.
    ClickSprite(*charts.Rows[0]);
    EXPECT_EQ(charts.ChartButaiList.size(), before - 2);
    EXPECT_TRUE(live(charts.ChartButaiList));

    // Whole turns with the chart open: the move phase frees units too, and so do the battles,
    // which run here without their pauses.
    QuickBattles();
    for (int turn = 0; turn < 2; ++turn) {
        ClickSprite(*screen.PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kCommand));
        ClickSprite(*screen.PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kPrepare));
        ASSERT_TRUE(charts.IsOpen()) << "turn " << GameProgress.Turn();
        EXPECT_TRUE(live(charts.ChartButaiList)) << "turn " << GameProgress.Turn();
        charts.SortClick(charts.Window->X + 30);
        ClickSprite(*charts.Rows[0]);
        EXPECT_TRUE(live(charts.ChartButaiList));
    }
}

TEST_F(StrategyScreen, TheMenuButtonOpensTheInGameMenuAndARightClickResumes) {
    ClickSprite(*Screen().MenuButton);
    game.Frames(3);
    ASSERT_EQ(game.Current()->ModeName, "GameMenuMode");
    ClickAt(game, 700, 500, MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    ASSERT_TRUE(WaitForPhase(phase::kPrepare, 10));
}

TEST_F(StrategyScreen, TheToolHintLeavesWithTheGame) {
    TSLGWorld& w = Mode().World();
    const int32_t capital = w.AreaIndexByName(w.PlayerCamp->Row->Capital.View());
    ASSERT_GE(capital, 0);
    Screen().ShowSelection(capital, 0, 0);
    game.Frame();
    const TButtonSprite* hinted = nullptr;
    for (const TButtonSprite* icon : Screen().SlotIcons)
        if (icon && icon->Visible && !icon->Hint.empty() && !hinted) hinted = icon;
    ASSERT_TRUE(hinted);
    game.MoveMouse(hinted->X + 4, hinted->Y + 4);
    game.Frames(2);
    ASSERT_TRUE(game.form->HintSprite->Visible);
    // The game ends while the pointer rests on the icon, as when the game-over notice is read.
    Mode().ModeState = mode_state::kLeave;
    ASSERT_TRUE(ReachTitleMenu(game));
    EXPECT_FALSE(game.form->HintSprite->Visible);
}

TEST_F(StrategyScreen,
       AUnitCardClickShowsTheRefitDisbandAndLoadToolsInTheirOwnPicturesUsableOrNot) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    screen.ShowSelection(capital->Index, 0, 0);
    const char* pictures[3] = {"Btn_tl_Cust.jpg", "Btn_tl_Trash.jpg", "Btn_tl_Trans.jpg"};
    int greyed = 0, usable = 0;
    for (int r = 0; r < 4; ++r) {
        TButtonSprite& row = *screen.UnitRows[static_cast<std::size_t>(r)];
        if (!row.Visible) break;
        ClickSprite(row);
        for (int t = 0; t < 3; ++t) {
            const TButtonSprite& tool = *screen.UnitTools[static_cast<std::size_t>(t + 2)];
            // Enabled it shows its normal cell (the pointer is on the card), else its greyed one.
            TABitmap cell;
            LoadImageCell(pictures[t], cell, 4, 1, tool.Enabled ? 0 : 3);
            ASSERT_TRUE(tool.Image && cell.HasPixels());
            ASSERT_EQ(tool.Image->Width(), cell.Width());
            EXPECT_TRUE(SameRect(*tool.Image, cell, 0, 0, cell.Width(), cell.Height()))
                << pictures[t] << " row " << r;
            ++(tool.Enabled ? usable : greyed);
        }
    }
    EXPECT_GT(greyed, 0);
    EXPECT_GT(usable, 0);
}

TEST_F(StrategyScreen, TheInstallationPanelNamesEveryOwnerAndTheAreaPanelAllButTheFirstThree) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* sea = w.AreaAt(w.AreaIndexByName(platform::Utf8ToSjis("北海南部")));
    ASSERT_TRUE(sea && sea->Owner);
    ASSERT_LE(sea->Owner->Index, 2);
    TABitmap plain;
    LoadImageCell("Pnl_Area.jpg", plain, 1, 1, 0);
    screen.ShowSelection(sea->Index, 0, 0);
    // The owner's name would stand right of the flag, on the panel's first line.
    EXPECT_TRUE(SameRect(*screen.AreaPanel->Image, plain, 82, 4, 200, 15));
    ClickSprite(*screen.SlotIcons[0]);
    ASSERT_EQ(w.SelectedInst, sea->Slots[0]);
    EXPECT_FALSE(SameRect(*screen.AreaPanel->Image, plain, 82, 3, 200, 15));
}

} // namespace
