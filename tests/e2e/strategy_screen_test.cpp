// The strategy screen played with the mouse from a new game: picking every area by its anchor,
// dragging, the keys and route planning.
#include "strategy_screen_fixture.h"
#include "world/order_states.h"

namespace {

using platform::MouseButton;

TEST_F(StrategyScreen, AClickAtEveryAreasAnchorSelectsThatArea) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    for (int32_t a = 0; a < w.Tables().AreaCount; ++a) {
        const TPoint32 anchor = w.AreaAt(a)->Row->Anchor;
        screen.CentreMap(anchor.X, anchor.Y);
        game.Frame();
        ClickAt(game, anchor.X + screen.MapX, anchor.Y + screen.MapY);
        ASSERT_TRUE(w.SelectedArea) << "area " << a;
        EXPECT_EQ(w.SelectedArea->Index, a) << "area " << a;
        EXPECT_TRUE(screen.HoverMask->Visible);
        EXPECT_EQ(screen.HoverMask->Tag, a);
    }
}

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
    EXPECT_EQ(screen.MapX, std::clamp(x0 - 80, TStrategyScreen::kMapWindowWidth - w, 0));
    EXPECT_EQ(screen.MapY, std::clamp(y0 - 40, TStrategyScreen::kMapWindowHeight - h, 0));
    EXPECT_EQ(screen.MapSprite->X, screen.MapX);
    EXPECT_EQ(screen.RouteOverlay->Y, screen.MapY);
}

TEST_F(StrategyScreen, APressOnTheSelectedAreaHitsItsMaskAndADragElsewhereIsAClickWhereItEnds) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = ClickCapital();
    ASSERT_TRUE(capital);
    ASSERT_EQ(w.SelectedArea, capital);
    ASSERT_TRUE(screen.HoverMask->Visible);
    const TPoint32 home = capital->Row->Anchor;
    platform::InputEvent e;
    auto send = [&](platform::InputEvent::Type type, int32_t x, int32_t y) {
        e.type = type;
        e.button = MouseButton::Left;
        e.x = x;
        e.y = y;
        game.Queue(e);
        game.Frame();
    };
    // The selected area's mask lies over it: a press there hits the mask and drags nothing.
    const int32_t x0 = home.X + screen.MapX, y0 = home.Y + screen.MapY;
    send(platform::InputEvent::Type::MouseMove, x0, y0);
    EXPECT_EQ(game.form->HoverSprite, screen.HoverMask);
    const int32_t mapX = screen.MapX;
    send(platform::InputEvent::Type::MouseDown, x0, y0);
    EXPECT_EQ(screen.MapDragging, 0);
    send(platform::InputEvent::Type::MouseMove, x0 - 30, y0);
    send(platform::InputEvent::Type::MouseUp, x0 - 30, y0);
    EXPECT_EQ(screen.MapX, mapX);
    EXPECT_EQ(w.SelectedArea, capital);

    // Pressed on a neighbour's anchor (a point of the sample map inside that area), the map
    // follows the pointer; the release on the map is a click that picks under the last drag
    // position, the neighbour's anchor again.
    const int32_t mapW = screen.MapSprite->Image->Width(), mapH = screen.MapSprite->Image->Height();
    ASSERT_GE(screen.MapX - 30, TStrategyScreen::kMapWindowWidth - mapW) << "the drag is clamped";
    ASSERT_GE(screen.MapY - 15, TStrategyScreen::kMapWindowHeight - mapH) << "the drag is clamped";
    TArea* neighbour = nullptr;
    for (int k = 0; k < MaxConnections && !neighbour; ++k) {
        TArea* n = w.AreaAt(capital->Row->ConnIndex[k]);
        if (!n) continue;
        const int32_t x = n->Row->Anchor.X + screen.MapX, y = n->Row->Anchor.Y + screen.MapY;
        if (x > 60 && x < 480 && y > 60 && y < 500) neighbour = n;
    }
    ASSERT_TRUE(neighbour);
    const int32_t x1 = neighbour->Row->Anchor.X + screen.MapX;
    const int32_t y1 = neighbour->Row->Anchor.Y + screen.MapY;
    send(platform::InputEvent::Type::MouseMove, x1, y1);
    send(platform::InputEvent::Type::MouseDown, x1, y1);
    EXPECT_EQ(screen.MapDragging, 1);
    for (int step = 1; step <= 3; ++step)
        send(platform::InputEvent::Type::MouseMove, x1 - 10 * step, y1 - 5 * step);
    EXPECT_FALSE(screen.HoverMask->Visible);
    send(platform::InputEvent::Type::MouseUp, x1 - 30, y1 - 15);
    EXPECT_EQ(screen.MapDragging, 0);
    EXPECT_EQ(screen.MapX, mapX - 30);
    EXPECT_EQ(w.SelectedArea, neighbour);
}

TEST_F(StrategyScreen, KeyEEndsThePhaseAndOtherLettersDoNothing) {
    game.Key('Q');
    game.Frames(3);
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
        MapThumbnail->Fill(0, 0, 0, 255);
        game.Key(c.key);
        game.Frames(3);
        ASSERT_EQ(game.Current()->ModeName, c.screen) << c.key;
        if (c.key == 'S') {
            // The map, shrunk into the save's thumbnail before the screen opened.
            EXPECT_EQ(MapThumbnail->Width(), 130);
            EXPECT_NE(MapThumbnail->GetColor(65, 50), clBlack);
        }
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
            const int32_t x = i * map.Width() / 130, y = j * map.Height() / 100;
            const TArea* area = w.AreaAt(screen.PickAt(x + screen.MapX, y + screen.MapY) - 1);
            if (!area || area->Owner != w.PlayerCamp) continue;
            ++inPlayers;
            const TColor shown = MapThumbnail->GetColor(i, j);
            if (shown == clBlack) {
                ++strokes;
                continue;
            }
            // The owner's colour as the map has it under this thumbnail pixel.
            if (shown == map.GetColor(x, y)) ++coloured;
        }
    ASSERT_GT(inPlayers, 20);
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
        for (const TButai* u : capital->Slots[0]->Butais.Items())
            if (u->Camp == w.PlayerCamp) n += u->Marked;
        return n;
    };
    const auto& units = capital->Slots[0]->Butais.Items();
    const int own =
        static_cast<int>(std::count_if(units.begin(), units.end(), [&](const TButai* u) {
            return u->Camp == w.PlayerCamp && u->Rec.State == order_state::kStandby;
        }));
    ASSERT_GT(own, 1);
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
    // The first land unit of the player's that is ready.
    TButtonSprite* row = nullptr;
    for (TButtonSprite* r : screen.UnitRows) {
        auto* u = static_cast<TButai*>(r->Data);
        if (r->Visible && u && u->Camp == w.PlayerCamp && u->Rec.State == order_state::kStandby &&
            u->Domain() == 0) {
            row = r;
            break;
        }
    }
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
    const int32_t dir = capital->Row->Arrow[j].Dir;
    for (int32_t none : {0, 12}) {
        capital->Row->Arrow[j].Dir = none;
        screen.DrawRouteArrows(unit);
        EXPECT_LE(screen.RouteOverlay->ContentRect.Right, screen.RouteOverlay->ContentRect.Left)
            << none;
    }
    capital->Row->Arrow[j].Dir = dir;
    screen.DrawRouteArrows(unit);
    EXPECT_GT(screen.RouteOverlay->ContentRect.Right, screen.RouteOverlay->ContentRect.Left);

    // The overlay is see-through away from its arrows: the frame is the same without it.
    game.Frame();
    const TABitmap with = game.BackBuffer();
    screen.RouteOverlay->SetVisible(false);
    game.Frame();
    const TABitmap without = game.BackBuffer();
    screen.RouteOverlay->SetVisible(true);
    int32_t same = 0;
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
    TButai* unit = static_cast<TButai*>(cell->Data);
    const int32_t x = cell->X + 30, y = cell->Y + 20;
    game.MoveMouse(x, y);
    game.Frame();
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
    for (int32_t row = 0; row < ears.Height() && earY < 0; ++row)
        if (ears.ScanLine(row)[4 * earX + 3] == 0) earY = row; // opaque
    ASSERT_GE(earY, 0);
    game.MoveMouse(tab->X + earX, tab->Y + earY + 10);
    game.Frame();
    game.Click(tab->X + earX, tab->Y + earY + 10);
    game.Frames(2);
    EXPECT_EQ(Mode().CurrentCombat.Front[d->PlayerSide][0], nullptr);
    EXPECT_EQ(unit->Placed, 0);
}

} // namespace
