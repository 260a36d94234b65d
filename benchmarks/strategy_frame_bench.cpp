// One full frame of the strategy screen composed by the compositor: the map scrolled to the
// middle, every panel, 18 unit cards, the hover mask, the route overlay with its arrows, the
// bottom bar and the date, reached the way a player reaches them (a new game, the command phase,
// an area's units marked and a route planned), against a memcpy of the 800x600x4 buffer timed
// alternately with it.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_game.h"
#include "bench_registry.h"
#include "engine/compositor.h"
#include "engine/sprite.h"
#include "frame_copy.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "world/slg_world.h"
#include "world/strategy_mode.h"

namespace {

// The player's area whose slot-0 units are fewest short of a full list, with a neighbour that
// a marked unit may be sent to.
struct Stage {
    int32_t area = -1;
    int32_t target = -1;
};

// Fills the slot-0 list of the area up to the 18 cards with copies of its first unit.
void FillCards(TSLGWorld& w, TArea& area) {
    TInst* inst = area.Slots[0];
    if (!inst || inst->Butais.Count() == 0) return;
    const int32_t arms = inst->Butais.Items().front()->Arms->Index;
    while (inst->Butais.Count() < TStrategyScreen::kUnitRows)
        if (!w.NewButai(inst, arms)) break;
}

bool PlanRoute(TStrategyScreen& screen, TSLGWorld& w, int32_t area) {
    TArea* here = w.AreaAt(area);
    for (int32_t c = 0; c < MaxConnections; ++c) {
        const int32_t t = here->Row->ConnIndex[c];
        if (t < 0 || t >= w.Tables().AreaCount || t == area) continue;
        screen.ShowSelection(area, 0, 0);
        screen.MarkAllButai();
        const TPoint32 anchor = w.AreaAt(t)->Row->Anchor;
        screen.CentreMap(anchor.X, anchor.Y);
        screen.MouseX = anchor.X + screen.MapX;
        screen.MouseY = anchor.Y + screen.MapY;
        screen.MapClick(screen.MapSprite);
        if (w.MoveOrderEnd == t + 1) return true;
    }
    return false;
}

void StrategyFrame() {
    bench::BenchGame game;
    if (!game.StartNewGame()) {
        std::printf("strategy-frame/memcpy: the strategy screen was not reached\n");
        return;
    }
    auto& mode = *static_cast<TSLGMode*>(game.form->SLGMode);
    auto& screen = static_cast<TStrategyScreen&>(mode.Screen());
    screen.PhaseButtonClick();
    for (int i = 0;
         i < 3000 && !(mode.Phase == phase::kCommand && mode.ModeState == mode_state::kRunning &&
                       game.form->CurrentMode == &mode);
         ++i) {
        if (game.form->CurrentMode != &mode && i % 4 == 0) game.Key(32);
        game.Frame();
    }
    TSLGWorld& w = mode.World();
    bool routed = false;
    for (int32_t a = 0; a < w.Tables().AreaCount && !routed; ++a) {
        TArea* area = w.AreaAt(a);
        if (!area || area->Owner != w.PlayerCamp || !area->Slots[0] ||
            area->Slots[0]->Butais.Count() == 0)
            continue;
        FillCards(w, *area);
        routed = PlanRoute(screen, w, a);
        if (routed) screen.ShowHoverMask(a);
    }
    const int32_t mapW = screen.MapSprite->Image->Width(), mapH = screen.MapSprite->Image->Height();
    screen.CentreMap(mapW / 2, mapH / 2);
    // Centring moves the map and the range overlay; the route and the hover mask follow, as
    // after a drag.
    screen.RouteOverlay->SetX(screen.MapX);
    screen.RouteOverlay->SetY(screen.MapY);
    if (routed && w.SelectedArea) screen.ShowHoverMask(w.SelectedArea->Index);
    int32_t cards = 0;
    for (const TButtonSprite* row : screen.UnitRows)
        if (row && row->Visible) ++cards;

    TABmpSprite& compositor = *game.form->Compositor;
    auto frame = [&] {
        compositor.Dirty = 1;
        compositor.Render(game.window);
        bench::KeepAlive(compositor.BackBuffer.ScanLine(0));
    };
    const auto copy = bench::FrameCopy();
    for (int i = 0; i < 5; ++i)
        frame(), copy();
    // A change that should leave the picture alone shows here as a different number.
    const TABitmap& back = compositor.BackBuffer;
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < back.Height(); ++y)
        for (size_t x = 0; x < back.RowBytes(); ++x)
            hash = (hash ^ back.ScanLine(y)[x]) * 1099511628211ull;
    std::printf("  the frame's bytes hash to %016llx (FNV-1a)\n",
                static_cast<unsigned long long>(hash));
    const auto medians = bench::MedianNanoseconds(201, {frame, copy});
    std::printf("strategy screen frame (map, panels, %d unit cards, hover mask, %s): %.1f us "
                "median\n",
                cards, routed ? "route overlay with arrows" : "no route", medians[0] / 1000.0);
    // Made once before the timed frames: nothing of the map or its range changes in them.
    std::printf("  the map and its movement range flattened %d time(s) in all\n",
                compositor.Layers.Builds());
    std::printf("strategy-frame/memcpy = %.2f\n", medians[1] > 0 ? medians[0] / medians[1] : 0.0);
    // The frame after the range or the map changed, which flattens the pair again first.
    const auto changed = bench::MedianNanoseconds(21, {[&] {
                                                      screen.RangeSprite->Image->ScanLine(0);
                                                      frame();
                                                  }});
    std::printf("  a frame after the range changed: %.1f us median\n", changed[0] / 1000.0);
}

} // namespace

GAME_BENCH("strategy frame", 900, StrategyFrame);
