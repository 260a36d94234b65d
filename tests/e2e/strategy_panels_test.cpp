// What the strategy screen's popups show over whole turns: the unit detail panel of the card
// under the pointer, and the tooltip.
#include "strategy_screen_fixture.h"

#include "engine/canvas.h"
#include "engine/image_list.h"
#include "engine/text_draw.h"

namespace {

using platform::MouseButton;

// How many pixels of the shown detail panel differ from the card's unit drawn alone on the bare
// panel picture.
int32_t PixelsOffTheCardAlone(TStrategyScreen& screen, TButtonSprite& card) {
    const TABitmap shown = *screen.DetailPanel->Image;
    LoadImageCell("Pnl_BtiDetail.jpg", *screen.DetailPanel->Image, 1, 1, 0);
    screen.ButaiRowEnter(&card);
    const TABitmap& alone = *screen.DetailPanel->Image;
    if (shown.Width() != alone.Width() || shown.Height() != alone.Height()) return -1;
    int32_t differ = 0;
    for (int32_t j = 0; j < alone.Height(); ++j)
        for (int32_t i = 0; i < alone.Width(); ++i)
            differ += shown.GetColor(i, j) != alone.GetColor(i, j);
    return differ;
}

TEST_F(StrategyScreen, TheDetailPanelStaysHiddenFromThePhasesEndToThePlayersNextPhase) {
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    TStrategyScreen& screen = Screen();
    ASSERT_TRUE(ClickCapital());
    const TButtonSprite& card = *screen.UnitRows[0];
    ASSERT_TRUE(card.Visible);
    const int32_t x = card.X + 20, y = card.Y + 20;
    game.MoveMouse(x, y);
    game.Frames(3);
    ASSERT_TRUE(screen.DetailPanel->Visible);

    // E ends the phase with the pointer resting on the card; the keys read the turn's dialogs.
    game.Key('E');
    int32_t shown = 0, frames = 0, turn = GameProgress.Turn();
    for (; frames < 40000; ++frames) {
        const int32_t p = Mode().Phase;
        const bool players = (p == phase::kPrepare || p == phase::kCommand) &&
                             screen.PhaseButton->Enabled && GameProgress.Turn() == turn;
        if (!players && screen.DetailPanel->Visible && screen.DetailPanel->Alpha > 0) ++shown;
        if (WaitForPhase(phase::kPrepare, 1) && GameProgress.Turn() > turn) break;
    }
    ASSERT_LT(frames, 40000);
    EXPECT_EQ(shown, 0) << "frames with the panel up outside the player's phases";

    // In the next turn another card shows its own unit alone, as drawn on the bare panel.
    TButtonSprite& other = *screen.UnitRows[1];
    ASSERT_TRUE(other.Visible);
    game.MoveMouse(other.X + 20, other.Y + 20);
    game.Frames(40);
    ASSERT_TRUE(screen.DetailPanel->Visible);
    EXPECT_EQ(PixelsOffTheCardAlone(screen, other), 0);
}

TEST_F(StrategyScreen, ACardEnteredAfterADialogClosedShowsItsOwnUnitAlone) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = ClickCapital();
    ASSERT_TRUE(capital);
    TButtonSprite& card = *screen.UnitRows[0];
    ASSERT_TRUE(card.Visible);
    const TArmsRec* before = static_cast<TButai*>(card.Data)->Arms;
    game.MoveMouse(card.X + 20, card.Y + 20);
    game.Frames(3);
    ASSERT_TRUE(screen.DetailPanel->Visible);
    // The settings opened by key over the panel and closed with a right click on the map.
    game.Key('C');
    game.Frames(3);
    ASSERT_EQ(game.Current()->ModeName, "ConfigMode");
    ClickAt(game, 300, 300, MouseButton::Right);
    game.Frames(3);
    ASSERT_EQ(game.Current(), &Mode());
    // Another area whose first card holds another kind of unit.
    TArea* other = nullptr;
    for (int32_t a = 0; a < w.Tables().AreaCount && !other; ++a) {
        if (a == capital->Index) continue;
        screen.ShowSelection(a, 0, 0);
        const auto* u = static_cast<const TButai*>(card.Data);
        if (card.Visible && u && u->Arms != before) other = w.AreaAt(a);
    }
    ASSERT_TRUE(other);
    game.MoveMouse(card.X + 20, card.Y + 20);
    game.Frames(3);
    ASSERT_TRUE(screen.DetailPanel->Visible);
    EXPECT_EQ(PixelsOffTheCardAlone(screen, card), 0);
}

TEST_F(StrategyScreen, ATooltipShowsEveryCharacterOfBothLines) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    // A slot icon of the player's whose first line of ten full-width characters is wider than
    // the tooltip's box as it was made.
    TFont font;
    font.Height = 10;
    const TButtonSprite* hinted = nullptr;
    for (int32_t a = 0; a < w.Tables().AreaCount && !hinted; ++a) {
        if (w.AreaAt(a)->Owner != w.PlayerCamp) continue;
        screen.ShowSelection(a, 0, 0);
        for (const TButtonSprite* icon : screen.SlotIcons)
            if (icon->Visible && TextWidth(font, icon->Hint.substr(0, 20)) + 4 > 96) {
                hinted = icon;
                break;
            }
    }
    ASSERT_TRUE(hinted) << "no long tooltip among the player's installations";
    game.MoveMouse(hinted->X + 4, hinted->Y + 4);
    game.Frames(2);
    const TModeSprite& tip = *game.form->HintSprite;
    ASSERT_TRUE(tip.Visible);
    const TABitmap& box = *tip.Image;
    EXPECT_LE(tip.X + box.Width(), 800);
    // The same lines written into a box wide enough: every pixel of their ink is in the tooltip.
    TABitmap wide;
    wide.SetSize(400, box.Height());
    CanvasFillRect(wide, 0, 0, wide.Width(), wide.Height(), clWhite);
    wide.Font = box.Font;
    CanvasTextOut(wide, 2, 2, hinted->Hint.substr(0, 20));
    if (hinted->Hint.size() > 20) CanvasTextOut(wide, 2, 12, hinted->Hint.substr(20, 20));
    int32_t ink = 0, lost = 0;
    for (int32_t j = 1; j < wide.Height() - 1; ++j)
        for (int32_t i = 1; i < wide.Width(); ++i) {
            if (wide.GetColor(i, j) == clWhite) continue;
            ++ink;
            if (i >= box.Width() - 1 || box.GetColor(i, j) != wide.GetColor(i, j)) ++lost;
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(lost, 0) << hinted->Hint;
}

} // namespace
