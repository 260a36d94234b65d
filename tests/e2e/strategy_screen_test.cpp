// The strategy screen played with the mouse from a new game: picking every area by its anchor,
// dragging, the keys and route planning.
#include "strategy_screen_fixture.h"
#include "world/order_states.h"

namespace {

using platform::MouseButton;

// Each area is centred before its click, so the check reaches areas that lie outside the window at
// the start. A wrong pick shows as another index in SelectedArea or in the mask's Tag, which holds
// the index of the area the mask covers.
TEST_F(StrategyScreen, AClickAtEveryAreasAnchorSelectsThatArea) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    for (int32_t a = 0; a < w.Tables().AreaCount; ++a) {
        const TPoint32 anchor = w.AreaAt(a)->Row->Anchor;
        screen.CentreMap(anchor.X, anchor.Y);
        game.Frame();
        // Anchors are map pixels, and MapX and MapY are where the map's top left corner stands on
        // the screen, so the sum is the screen point. The offset is read after CentreMap because
        // that call changes it.
        ClickAt(game, anchor.X + screen.MapX, anchor.Y + screen.MapY);
        ASSERT_TRUE(w.SelectedArea) << "area " << a;
        EXPECT_EQ(w.SelectedArea->Index, a) << "area " << a;
        EXPECT_TRUE(screen.HoverMask->Visible);
        EXPECT_EQ(screen.HoverMask->Tag, a);
    }
}

// The screen's methods are called directly, with no frame or click between them, so the visibility
// checks see just what each call does to the three sprites.
TEST_F(StrategyScreen, TheSelectedAreasMaskWaitsHiddenWhileTheMinimapStandsInForTheMap) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    const int32_t a = w.AreaIndexByName(w.PlayerCamp->Row->Capital.View());
    ASSERT_GE(a, 0);
    screen.ShowHoverMask(a);
    ASSERT_TRUE(screen.HoverMask->Visible);
    // The minimap lies over the map; only the battles take the map away.
    screen.ShowMinimapArea(a);
    EXPECT_TRUE(screen.MinimapSprite->Visible);
    EXPECT_TRUE(screen.MapSprite->Visible);
    EXPECT_FALSE(screen.HoverMask->Visible);
    // With the map taken away under the minimap, the single HideMinimap below has to bring back
    // both the map and the waiting mask. ShowHoverMask is not called again, so the Tag must have
    // outlived the hidden stretch.
    screen.HideMap();
    EXPECT_FALSE(screen.MapSprite->Visible);
    screen.HideMinimap();
    EXPECT_TRUE(screen.MapSprite->Visible);
    EXPECT_FALSE(screen.MinimapSprite->Visible);
    EXPECT_TRUE(screen.HoverMask->Visible);
    EXPECT_EQ(screen.HoverMask->Tag, a);
}

TEST_F(StrategyScreen, TheNextTurnCentresTheMapWithoutTheSelectedAreasMask) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    const TPoint32 anchor = w.AreaAt(w.Tables().AreaCount - 1)->Row->Anchor;
    screen.CentreMap(anchor.X, anchor.Y);
    game.Frame();
    ClickAt(game, anchor.X + screen.MapX, anchor.Y + screen.MapY);
    ASSERT_TRUE(screen.HoverMask->Visible);
    // The first E ends the prepare phase and the second ends the command phase, which plays the
    // rest of turn 1. WaitForPhase returns true only once the strategy mode is current and running
    // with its phase button enabled, so the mask is checked when the player can act again.
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    ASSERT_EQ(GameProgress.Turn(), 2);
    EXPECT_FALSE(screen.HoverMask->Visible);
}

TEST_F(StrategyScreen, DraggingTheMapScrollsItWithinTheWindow) {
    TStrategyScreen& screen = Screen();
    const int32_t x0 = screen.MapX, y0 = screen.MapY;
    // One event object serves the whole drag and keeps the fields that are not set again. The
    // release therefore happens at the last moved point, 300 - 80 = 220 across and 300 - 40 = 260
    // down.
    platform::InputEvent e;
    e.type = platform::InputEvent::Type::MouseMove;
    e.x = 300;
    e.y = 300;
    game.Queue(e);
    game.Frame();
    e.type = platform::InputEvent::Type::MouseDown;
    e.button = MouseButton::Left;
    game.Queue(e);
    game.Frame();
    // Each move gets its own frame, so the map follows four separate steps of 20 by 10 pixels
    // instead of one jump.
    for (int step = 1; step <= 4; ++step) {
        e.type = platform::InputEvent::Type::MouseMove;
        e.x = 300 - 20 * step;
        e.y = 300 - 10 * step;
        game.Queue(e);
        game.Frame();
    }
    e.type = platform::InputEvent::Type::MouseUp;
    game.Queue(e);
    game.Frame();
    EXPECT_EQ(screen.MapDragging, 0);
    const int32_t w = screen.MapSprite->Image->Width(), h = screen.MapSprite->Image->Height();
    // The offset runs from window size minus map size, where the far edges meet, up to 0, where
    // the near edges meet. With a lower limit of -100, a start at -50 ends at -100 and not at
    // -130. The limits are in order only while the map is at least as large as the window.
    EXPECT_EQ(screen.MapX, std::clamp(x0 - 80, TStrategyScreen::kMapWindowWidth - w, 0));
    EXPECT_EQ(screen.MapY, std::clamp(y0 - 40, TStrategyScreen::kMapWindowHeight - h, 0));
    // The map and the overlay are separate sprites with their own positions. If one stayed behind,
    // routes would be drawn beside their areas.
    EXPECT_EQ(screen.MapSprite->X, screen.MapX);
    EXPECT_EQ(screen.RouteOverlay->Y, screen.MapY);
}

// The map's drag as seen on the screen: where a press at a screen point begins, which way a drag
// of 30 by 15 pixels can move the map, and that it did.
struct MapDrags : StrategyScreen {
    TModeSprite* PressedSprite(int32_t x, int32_t y) {
        // This only moves the pointer and runs a frame, with no button pressed. The frame is
        // needed for HoverSprite to reflect the new position.
        Send(platform::InputEvent::Type::MouseMove, x, y);
        return game.form->HoverSprite;
    }

    // The screen point of an area's anchor, when it lies well inside the map window.
    bool OnScreen(const TArea& area, int32_t& x, int32_t& y) {
        // Both coordinates are written even when the answer is false, so callers may use them only
        // after a true result. They go stale as soon as the map moves.
        x = area.Row->Anchor.X + Screen().MapX;
        y = area.Row->Anchor.Y + Screen().MapY;
        // The margins leave room for the drag: a start within them, moved by 30 and 15 pixels,
        // stays between 31 and 509 across and between 46 and 514 down. PickAt gives the area's
        // index plus one, hence the + 1.
        return x > 60 && x < 480 && y > 60 && y < 500 && Screen().PickAt(x, y) == area.Index + 1;
    }

    // A drag from (x, y) that the map can follow: the map moved by it, nothing was picked, and
    // the selected area's mask, which hides while the map moves, is back on its area.
    void ExpectADragMovesTheMap(int32_t x, int32_t y) {
        TStrategyScreen& screen = Screen();
        const int32_t w = screen.MapSprite->Image->Width();
        const int32_t h = screen.MapSprite->Image->Height();
        // The drag goes left and up unless that would pass the lower limit, else right and down.
        // With a limit of -200, an offset of -180 would reach -210, so dx becomes 30 and the map
        // ends at -150. No clamping then takes part, and the checks can expect the exact sum,
        // provided the map exceeds the window by some 60 pixels across and 30 down.
        const int32_t dx = screen.MapX - 30 >= TStrategyScreen::kMapWindowWidth - w ? -30 : 30;
        const int32_t dy = screen.MapY - 15 >= TStrategyScreen::kMapWindowHeight - h ? -15 : 15;
        // These are copies taken before the drag, since the drag changes the offset and hides the
        // mask on its way.
        const int32_t mapX = screen.MapX, mapY = screen.MapY;
        const bool masked = screen.HoverMask->Visible;
        const int32_t maskArea = screen.HoverMask->Tag;
        Drag(x, y, dx, dy);
        EXPECT_EQ(screen.MapDragging, 0);
        EXPECT_EQ(screen.MapX, mapX + dx);
        EXPECT_EQ(screen.MapY, mapY + dy);
        EXPECT_EQ(screen.MapSprite->X, screen.MapX);
        EXPECT_EQ(screen.RangeSprite->X, screen.MapX);
        // A failed ASSERT leaves only this helper, not the calling test. It does so before
        // maskArea is used as an index into the position tables below.
        ASSERT_EQ(screen.HoverMask->Visible, masked);
        ASSERT_EQ(screen.HoverMask->Tag, maskArea);
        // Without a visible mask its Tag need not name an area, so the tables are not read.
        if (!masked) return;
        const WorldTables& t = Mode().World().Tables();
        // The tables hold the mask's place in map pixels. Adding the moved offset shows that the
        // mask came back at the new position and not where it stood before the drag.
        EXPECT_EQ(screen.HoverMask->X, t.AreaMaskPosX[maskArea] + screen.MapX);
        EXPECT_EQ(screen.HoverMask->Y, t.AreaMaskPosY[maskArea] + screen.MapY);
    }
};

TEST_F(MapDrags, APreparationDragFromTheSelectedAreaOrAnotherSelectsNothingAndAStillClickPicks) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = ClickCapital();
    ASSERT_TRUE(capital);
    ASSERT_EQ(w.SelectedArea, capital);
    // The marked unit is a second witness beside SelectedArea: picking another area clears the
    // marks, as the last check of this test shows, so a mark that survives means no pick took
    // place.
    TButai* marked = nullptr;
    for (TButtonSprite* r : screen.UnitRows)
        if (auto* u = static_cast<TButai*>(r->Data);
            r->Visible && u && u->Camp == w.PlayerCamp && u->Rec.State == order_state::kStandby) {
            ClickSprite(*r);
            marked = u;
            break;
        }
    ASSERT_TRUE(marked);
    ASSERT_TRUE(marked->Marked);
    ASSERT_TRUE(screen.HoverMask->Visible);

    // From the selected area, under its mask.
    int32_t x = 0, y = 0;
    ASSERT_TRUE(OnScreen(*capital, x, y));
    // The mask lies over the selected area and receives the pointer there, while other areas
    // receive it through the map sprite. A drag has to work from both, so each start checks which
    // sprite it begins on.
    ASSERT_EQ(PressedSprite(x, y), screen.HoverMask);
    ExpectADragMovesTheMap(x, y);
    EXPECT_EQ(w.SelectedArea, capital);
    EXPECT_TRUE(marked->Marked);

    // From every neighbour in sight: the release picks neither it nor the area under the release.
    int32_t drags = 0;
    TArea* neighbour = nullptr;
    for (int k = 0; k < MaxConnections; ++k) {
        TArea* n = w.AreaAt(capital->Row->ConnIndex[k]);
        // Connections that give no area and neighbours out of sight are skipped. OnScreen also
        // renews x and y in each round, because the drag before it moved the map.
        if (!n || !OnScreen(*n, x, y)) continue;
        ASSERT_EQ(PressedSprite(x, y), screen.MapSprite) << n->Index;
        ExpectADragMovesTheMap(x, y);
        EXPECT_EQ(w.SelectedArea, capital) << n->Index;
        EXPECT_TRUE(marked->Marked) << n->Index;
        ++drags;
        neighbour = n;
    }
    // This keeps the loop from passing without a single drag, and guarantees that neighbour is set
    // before it is dereferenced below.
    ASSERT_GT(drags, 0);

    // A press whose pointer trembles by a pixel or two is still a click where it went down.
    ASSERT_TRUE(OnScreen(*neighbour, x, y));
    // Drag divides in whole numbers, so its three steps move the pointer by (0, 0), (1, 0) and (2,
    // -1) from the press. Real movement is reported, yet it must stay below what counts as a drag.
    Drag(x, y, 2, -1);
    EXPECT_EQ(w.SelectedArea, neighbour);
    EXPECT_FALSE(marked->Marked);
}

TEST_F(MapDrags, WithUnitsMarkedADragFromAnyAreaMovesTheMapAndLeavesTheirRouteAsItWas) {
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = ClickCapital();
    ASSERT_TRUE(capital);
    TButtonSprite* row = ReadyLandCard();
    ASSERT_TRUE(row);
    auto* unit = static_cast<TButai*>(row->Data);
    ClickSprite(*row);
    ASSERT_TRUE(unit->Marked);
    ASSERT_TRUE(screen.RangeSprite->Visible);
    ASSERT_TRUE(screen.HoverMask->Visible);

    // The route state is read from the world at each call, so the answer changes with the plan.
    // Before the first leg it tells what the unit can reach from its start, and afterwards what it
    // can reach from the route's end.
    const auto reachable = [&](int32_t i) {
        return w.CanMoveTo(w.RouteCursor, i, w.MoveOrderLink, w.MoveOrderPoints, w.MoveOrderMask,
                           w.MoveOrderFrom);
    };
    // One leg to a neighbour, planned with a click.
    int32_t to = -1;
    for (int32_t i = 0; i < w.Tables().AreaCount && to < 0; ++i) {
        int32_t x = 0, y = 0;
        // The order of the tests matters: OnScreen fills x and y, which PressedSprite then uses.
        // The last test makes sure the click will land on the range sprite that lies over the map
        // while units are marked.
        if (i != capital->Index && w.Tables().AreaDist[capital->Index][i] == 1 && reachable(i) &&
            OnScreen(*w.AreaAt(i), x, y) && PressedSprite(x, y) == screen.RangeSprite)
            to = i;
    }
    ASSERT_GE(to, 0);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(OnScreen(*w.AreaAt(to), x, y));
    ClickAt(game, x, y);
    // The two fields count differently: Route holds the plain area index and MoveOrderEnd the
    // index plus one. For area 7 they are 7 and 8.
    ASSERT_EQ(unit->Rec.Route[0], to);
    ASSERT_EQ(w.MoveOrderEnd, to + 1);

    // The route is a built-in array, so std::to_array makes a copy that keeps its values through
    // the drags and can be compared element by element.
    const auto route = std::to_array(unit->Rec.Route);
    const int32_t end = w.MoveOrderEnd, cursor = w.RouteCursor, points = w.MoveOrderPoints;
    auto expectTheRouteAsItWas = [&](const char* from) {
        EXPECT_TRUE(unit->Marked) << from;
        // OrderMark stays 0 while the route is only planned and becomes 1 when it is confirmed. A
        // drag from the route's end that was taken for a click would show here.
        EXPECT_EQ(unit->Rec.OrderMark, 0) << from;
        EXPECT_EQ(std::to_array(unit->Rec.Route), route) << from;
        EXPECT_EQ(w.MoveOrderEnd, end) << from;
        EXPECT_EQ(w.RouteCursor, cursor) << from;
        EXPECT_EQ(w.MoveOrderPoints, points) << from;
        EXPECT_EQ(w.SelectedArea, capital) << from;
    };

    // From the selected area under its mask, from the route's end, then from an area the units
    // may reach and from one they may not.
    ASSERT_TRUE(OnScreen(*capital, x, y));
    ASSERT_EQ(PressedSprite(x, y), screen.HoverMask);
    ExpectADragMovesTheMap(x, y);
    expectTheRouteAsItWas("the selected area");
    ASSERT_TRUE(OnScreen(*w.AreaAt(to), x, y));
    ExpectADragMovesTheMap(x, y);
    expectTheRouteAsItWas("the route's end");
    bool near = false, far = false;
    for (int32_t i = 0; i < w.Tables().AreaCount && !(near && far); ++i) {
        if (i == to || i == capital->Index || !OnScreen(*w.AreaAt(i), x, y)) continue;
        const bool r = reachable(i);
        // Once a reachable or an unreachable area has been dragged from, further ones of that kind
        // are skipped. The loop ends when both kinds are done.
        if ((r ? near : far) || PressedSprite(x, y) != screen.RangeSprite) continue;
        (r ? near : far) = true;
        ExpectADragMovesTheMap(x, y);
        expectTheRouteAsItWas(r ? "a reachable area" : "an unreachable area");
    }
    // Both kinds must have turned up in sight, or the loop would have left one of them unchecked
    // without a failure.
    EXPECT_TRUE(near);
    EXPECT_TRUE(far);

    // A click on the route's end that did not move confirms it, as before the drags.
    ASSERT_TRUE(OnScreen(*w.AreaAt(to), x, y));
    // The point was computed anew just above because the drags moved the map. This is the second
    // click on the same area, which is what turns the plan into an order.
    ClickAt(game, x, y);
    EXPECT_FALSE(unit->Marked);
    EXPECT_EQ(unit->Rec.OrderMark, 1);
    EXPECT_EQ(unit->Rec.Route[0], to);
}

TEST_F(StrategyScreen, KeyEEndsThePhaseAndOtherLettersDoNothing) {
    game.Key('Q');
    game.Frames(3);
    // The phase is read after a fixed few frames rather than with WaitForPhase, since the point is
    // that nothing happens.
    EXPECT_EQ(Mode().Phase, phase::kPrepare);
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    EXPECT_EQ(GameProgress.Turn(), 2);
}

TEST_F(StrategyScreen, KeysCSAndLOpenTheSettingsSaveAndLoadScreensOverTheMap) {
    struct Case {
        uint16_t key;
        const char* screen;
    };
    for (const Case c : {Case{'C', "ConfigMode"}, Case{'S', "SaveLoadMode"},
                         Case{'L', "SaveLoadMode"}, Case{'F', "SaveLoadMode"}}) {
        // The thumbnail is blackened before each key, so any other colour found after S must have
        // been drawn by this very press and not by an earlier one.
        MapThumbnail->Fill(0, 0, 0, 255);
        game.Key(c.key);
        game.Frames(3);
        ASSERT_EQ(game.Current()->ModeName, c.screen) << c.key;
        if (c.key == 'S') {
            // The map, shrunk into the save's thumbnail before the screen opened.
            EXPECT_EQ(MapThumbnail->Width(), 130);
            // The point is the middle of a thumbnail of 130 by 100 pixels.
            EXPECT_NE(MapThumbnail->GetColor(65, 50), clBlack);
        }
        // A right click closes whichever screen is open, and each round must end back in the same
        // running strategy mode, because the next key is meant for it.
        ClickAt(game, 700, 500, MouseButton::Right);
        game.Frames(3);
        EXPECT_EQ(game.Current(), &Mode()) << c.key;
        EXPECT_EQ(Mode().ModeState, mode_state::kRunning) << c.key;
    }
}

TEST_F(StrategyScreen, TheSaveThumbnailShowsThePlayersHatchedAreasInTheirColours) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    screen.DrawMapThumbnail();
    const TABitmap& map = *screen.MapSprite->Image;
    int32_t inPlayers = 0, coloured = 0, strokes = 0;
    for (int32_t j = 0; j < 100; ++j)
        for (int32_t i = 0; i < 130; ++i) {
            // This maps a thumbnail pixel back to the map pixel it was taken from. Multiplying
            // first keeps the precision: on a map 1300 wide, column 65 gives 65 * 1300 / 130 =
            // 650, while dividing first would give 0.
            const int32_t x = i * map.Width() / 130, y = j * map.Height() / 100;
            // PickAt expects a screen point, so the map's offset is added, and it returns the
            // index plus one, so one is taken off. Points that belong to no area or to another
            // owner are skipped.
            const TArea* area = w.AreaAt(screen.PickAt(x + screen.MapX, y + screen.MapY) - 1);
            if (!area || area->Owner != w.PlayerCamp) continue;
            ++inPlayers;
            const TColor shown = MapThumbnail->GetColor(i, j);
            // Black is counted as hatching before the comparison with the map, so a black pixel
            // never counts as the owner's colour, even where the map is black too.
            if (shown == clBlack) {
                ++strokes;
                continue;
            }
            // The owner's colour as the map has it under this thumbnail pixel.
            if (shown == map.GetColor(x, y)) ++coloured;
        }
    ASSERT_GT(inPlayers, 20);
    // Half is enough because the strokes take their share of the area's pixels, and some pixels
    // may match neither the strokes nor the map.
    EXPECT_GT(coloured, inPlayers / 2);
    EXPECT_GT(strokes, 0) << "the hatching is kept";
}

TEST_F(StrategyScreen, KeyAMarksThePlayersUnitsOfTheShownArea) {
    TSLGWorld& w = Mode().World();
    // The capital is selected at the start: the player's units stand there.
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    Screen().ShowSelection(capital->Index, 0, 0);
    ASSERT_TRUE(Screen().UnitTools[0]->Enabled);
    game.Key('A');
    game.Frames(2);
    int marked = 0, own = 0;
    for (const TButai* u : capital->Slots[0]->Butais.Items()) {
        // Units in refit or in production are left out of both counts. The later check of
        // MarkedCount against own is the one that would notice a mark on any of them.
        if (u->Camp != w.PlayerCamp || u->Rec.State == order_state::kRefit ||
            u->Rec.State == order_state::kInProduction)
            continue;
        ++own;
        marked += u->Marked;
    }
    EXPECT_GT(own, 0);
    EXPECT_EQ(marked, own);
    EXPECT_EQ(w.MarkedCount, own);
}

TEST_F(StrategyScreen, KeyAAndTheSelectAllToolMarkEveryUnitUnlessAllAreMarked) {
    TSLGWorld& w = Mode().World();
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    Screen().ShowSelection(capital->Index, 0, 0);
    ASSERT_EQ(Mode().Phase, phase::kPrepare);
    auto marked = [&] {
        int n = 0;
        // No state is filtered here, unlike in own below. A mark on a unit that is not on standby
        // would push this count above own and fail the comparison.
        for (const TButai* u : capital->Slots[0]->Butais.Items())
            if (u->Camp == w.PlayerCamp) n += u->Marked;
        return n;
    };
    const auto& units = capital->Slots[0]->Butais.Items();
    const int own =
        static_cast<int>(std::count_if(units.begin(), units.end(), [&](const TButai* u) {
            return u->Camp == w.PlayerCamp && u->Rec.State == order_state::kStandby;
        }));
    // At least two units are needed, or marking one card would already mark everything and the
    // first select-all would clear the marks instead of completing them.
    ASSERT_GT(own, 1);
    // The key's round ends with no unit marked, which the tool's round relies on: its first click
    // on a card must again give exactly one mark. Each round goes from 1 to own to 0.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key A" : "tool");
        auto selectAll = [&] {
            if (byKey) {
                game.Key('A');
                game.Frames(2);
            } else {
                ClickSprite(*Screen().UnitTools[0]);
            }
        };
        // One card marked: every unit gets marked; all marked: the marks go.
        ClickSprite(*Screen().UnitRows[0]);
        ASSERT_EQ(marked(), 1);
        selectAll();
        EXPECT_EQ(marked(), own);
        EXPECT_EQ(w.MarkedCount, own);
        selectAll();
        EXPECT_EQ(marked(), 0);
    }
}

TEST_F(StrategyScreen, ARoutePlannedWithTwoClicksIsConfirmedAndItsArrowsLeaveTheMapVisible) {
    game.Key('E');
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    TStrategyScreen& screen = Screen();
    // The computer players' minimap made way for the map again.
    EXPECT_TRUE(screen.MapSprite->Visible);
    EXPECT_FALSE(screen.MinimapSprite->Visible);
    TSLGWorld& w = Mode().World();
    TArea* capital = ClickCapital();
    ASSERT_TRUE(capital);
    ASSERT_EQ(w.SelectedArea, capital);
    TButtonSprite* row = ReadyLandCard();
    ASSERT_TRUE(row);
    auto* unit = static_cast<TButai*>(row->Data);
    ClickSprite(*row);
    ASSERT_TRUE(unit->Marked);
    EXPECT_TRUE(screen.RangeSprite->Visible);
    // A neighbour the unit may move to.
    int32_t to = -1;
    for (int32_t i = 0; i < w.Tables().AreaCount && to < 0; ++i)
        if (i != capital->Index && w.Tables().AreaDist[capital->Index][i] == 1 &&
            w.CanMoveTo(w.RouteCursor, i, w.MoveOrderLink, w.MoveOrderPoints, w.MoveOrderMask,
                        w.MoveOrderFrom))
            to = i;
    ASSERT_GE(to, 0);
    const TPoint32 there = w.AreaAt(to)->Row->Anchor;
    ClickAt(game, there.X + screen.MapX, there.Y + screen.MapY);
    EXPECT_EQ(unit->Rec.Route[0], to);
    EXPECT_EQ(w.MoveOrderEnd, to + 1);
    ASSERT_TRUE(screen.RouteOverlay->Visible);

    // A table's arrow direction that picks none of the nine arrows draws none.
    const int32_t j = capital->ConnIndexOf(w.AreaAt(to)->Row->Name.View());
    ASSERT_GE(j, 0);
    // The loop below edits the loaded table in place, so the true direction is kept here and put
    // back before the route is used again.
    const int32_t dir = capital->Row->Arrow[j].Dir;
    for (int32_t none : {0, 12}) {
        capital->Row->Arrow[j].Dir = none;
        screen.DrawRouteArrows(unit);
        // An empty content rectangle, with its right edge not beyond its left, means that nothing
        // was drawn. Drawing again with the true direction afterwards shows that the direction
        // alone made the difference.
        EXPECT_LE(screen.RouteOverlay->ContentRect.Right, screen.RouteOverlay->ContentRect.Left)
            << none;
    }
    capital->Row->Arrow[j].Dir = dir;
    screen.DrawRouteArrows(unit);
    EXPECT_GT(screen.RouteOverlay->ContentRect.Right, screen.RouteOverlay->ContentRect.Left);

    // The overlay is see-through away from its arrows: the frame is the same without it.
    game.Frame();
    // The back buffer is copied because the next frame draws over it.
    const TABitmap with = game.BackBuffer();
    screen.RouteOverlay->SetVisible(false);
    game.Frame();
    const TABitmap without = game.BackBuffer();
    screen.RouteOverlay->SetVisible(true);
    int32_t same = 0;
    // Every seventh pixel is compared, 78 columns by 81 rows or 6318 samples. The threshold is 77
    // * 80 * 9 / 10 = 5544, which leaves room for the arrows themselves but not for an overlay
    // that covers the map.
    for (int32_t y = 0; y < 563; y += 7)
        for (int32_t x = 0; x < 544; x += 7)
            same += with.GetColor(x, y) == without.GetColor(x, y);
    EXPECT_GT(same, (544 / 7) * (563 / 7) * 9 / 10);

    ClickAt(game, there.X + screen.MapX, there.Y + screen.MapY); // the route's end again
    EXPECT_FALSE(unit->Marked);
    EXPECT_EQ(unit->Rec.OrderMark, 1);
    EXPECT_EQ(unit->Rec.Route[0], to);
}

TEST_F(StrategyScreen, ADoubleClickOnACardPlacesItAndKeepsItAndAClickOnTheTabTakesItOut) {
    TStrategyScreen& screen = Screen();
    ClickSprite(*screen.PhaseButton);
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    ClickSprite(*screen.PhaseButton);
    TSelectButaiDlgMode* d = nullptr;
    for (int i = 0; i < 20000 && !d; ++i) {
        TMode* current = game.Current();
        d = dynamic_cast<TSelectButaiDlgMode*>(current);
        // A selection dialog in another state counts as not found, so the loop goes on and Space
        // is sent to it as well. No frame is run once the dialog is ready, which leaves it
        // untouched for the clicks.
        if (d && d->State != 2) d = nullptr;
        if (!d && current && current != &Mode() && i % 4 == 0) game.Key(32);
        if (!d) game.Frame();
    }
    ASSERT_TRUE(d) << "no force selection in the first turn";
    const TButtonSprite* cell = nullptr;
    for (const TButtonSprite* c : d->CandidateButtons)
        if (c->Visible) {
            cell = c;
            break;
        }
    ASSERT_TRUE(cell);
    // The unit and the click point are read before the first click, since placing the unit takes
    // its card away from this spot.
    TButai* unit = static_cast<TButai*>(cell->Data);
    const int32_t x = cell->X + 30, y = cell->Y + 20;
    game.MoveMouse(x, y);
    game.Frame();
    // The clicks are sent at one point with a single frame between them, so that the second
    // arrives as the other half of a double click.
    game.Click(x, y);
    game.Frame();
    game.Click(x, y);
    game.Frames(2);
    // The second click lands where the card was, on no tab: the unit stays placed.
    EXPECT_EQ(Mode().CurrentCombat.Front[d->PlayerSide][0], unit);
    EXPECT_EQ(unit->Placed, 1);
    EXPECT_TRUE(d->OkButton->Enabled);

    // A click on the shown tab's own ear takes it out again.
    const TButtonSprite* tab = d->Tabs[static_cast<std::size_t>(2 - d->CurrentClass)];
    ASSERT_TRUE(tab->Image);
    const TABitmap& ears = *tab->Image;
    const int32_t earX = ears.Width() / 2;
    int32_t earY = -1;
    // The search goes down the middle column to the first opaque row, which is the top of the ear.
    // Pixels take four bytes and the fourth is tested, so column 50 reads byte 203; zero means
    // opaque here.
    for (int32_t row = 0; row < ears.Height() && earY < 0; ++row)
        if (ears.ScanLine(row)[4 * earX + 3] == 0) earY = row; // opaque
    ASSERT_GE(earY, 0);
    // Ten pixels below that row puts the click inside the ear and not on its edge.
    game.MoveMouse(tab->X + earX, tab->Y + earY + 10);
    game.Frame();
    game.Click(tab->X + earX, tab->Y + earY + 10);
    game.Frames(2);
    EXPECT_EQ(Mode().CurrentCombat.Front[d->PlayerSide][0], nullptr);
    EXPECT_EQ(unit->Placed, 0);
}

} // namespace
