// The map window: owner colours and hatching, placing, centring and dragging, picking, the
// hover mask, the movement range and route overlays, the minimap and the save thumbnail.
#include "strategy_ui/screen/strategy_screen.h"
#include "strategy_ui/widgets/unit_card.h"

#include "engine/app_state.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/draw_helpers.h"
#include "engine/filters.h"
#include "engine/image_list.h"
#include "engine/main_form_base.h"
#include "engine/sprite.h"
#include "engine/text_draw.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/window.h"
#include "world/strategy_mode.h"

#include <cmath>
#include <cstdlib>
#include <span>

using platform::operator""_sj;

namespace {
// Areas with a lower index get no owner colour, hatching or port mark on the map and no fill on
// the minimap.
constexpr int32_t kFirstLand = 28;
// The developer's distance map colours from an earlier first area and hatches the bloc's areas
// only up to a last one.
constexpr int32_t kFirstDistanceMapArea = 19;
constexpr int32_t kLastDistanceMapBlocArea = 85;
// Picked numbers are one above the area index, so 106 stands for index 105.
constexpr int32_t kMaxPickNumber = 106;
// The colour of regions not yet filled. A filled region no longer has it, so a second set of fills
// needs a freshly loaded mask.
constexpr TColor kRegion = RGBColor(1, 1, 1);
// The point of the map window to which CentreMap brings an anchor.
constexpr int32_t kCentreX = 280;
constexpr int32_t kCentreY = 204;
// How far the pointer may go between the press and the release of a click on the map.
constexpr int32_t kClickSlop = 3;

// A further point at which to start a fill for an area whose anchor alone does not reach all that
// is to be coloured. The coordinates belong to the picture being filled, so the minimap has its
// own set.
struct ExtraSeed {
    int32_t Area;
    int32_t X, Y;
};
constexpr ExtraSeed kOwnerSeeds[] = {{61, 1024, 924}, {76, 1468, 987}, {99, 232, 452}};
constexpr ExtraSeed kAllianceSeeds[] = {{61, 1024, 923}, {76, 1467, 986}, {99, 230, 449}};
constexpr ExtraSeed kNonAggressionSeeds[] = {{53, 648, 832}, {68, 1088, 896}};
constexpr ExtraSeed kMinimapSeeds[] = {{61, 297, 267}, {76, 425, 286}, {99, 67, 131}};
constexpr int32_t kMinimapNeverFilled = 98;

void Fill(TABitmap& bitmap, int32_t x, int32_t y, TColor brush) {
    CanvasFloodFill(bitmap, x, y, kRegion, brush);
}

// The three copy modes over whole pictures.
void Combine(TABitmap& dest, const TABitmap& src, TCopyMode mode) {
    CanvasCopyRect(dest, 0, 0, dest.Width(), dest.Height(), src, 0, 0, mode);
}

// Gives a picture of the same size as `like`, covered with repeats of the tile, ready to be
// combined with a whole mask. If the tile has no pixels, nothing is drawn into it.
TABitmap Tiled(const TABitmap& like, const char* tileName) {
    TStgBitmap tile;
    tile.LoadImage(tileName);
    tile.Force32();
    TABitmap h;
    h.SetSize(like.Width(), like.Height());
    if (tile.HasPixels()) TileBitmap(h, tile);
    return h;
}

// An area without an owner is black, which adds nothing when the mask is OR-ed over the map, so
// the map's own picture remains there.
TColor OwnerColour(const TArea& area) {
    return area.Owner ? static_cast<TColor>(area.Owner->Row->Color) & 0xFFFFFF : clBlack;
}

// The region mask as the file has it, every region still in the region colour.
void ReloadMask(TStgBitmap& mask) {
    mask.LoadImage("EuropeMap_I.bmp");
    mask.Force32();
}

// A fresh region mask with the regions of the areas from `first` on, and those of the extra
// seeds, filled with their owners' colours, painted over the map.
void PaintOwnerColours(TABitmap& map, TStgBitmap& mask, TSLGWorld& w, int32_t first,
                       std::span<const ExtraSeed> seeds) {
    const int32_t count = w.Tables().AreaCount;
    ReloadMask(mask);
    for (int32_t i = first; i < count; ++i)
        if (const TArea* area = w.AreaAt(i))
            Fill(mask, area->Row->Anchor.X, area->Row->Anchor.Y, OwnerColour(*area));
    for (const ExtraSeed& s : seeds)
        if (const TArea* area = s.Area < count ? w.AreaAt(s.Area) : nullptr)
            Fill(mask, s.X, s.Y, OwnerColour(*area));
    // OR adds the owner's colour to the map's bits, so lines and shading brighter than the colour
    // stay visible.
    Combine(map, mask, TCopyMode::SrcPaint);
}

bool CapsLockOn() {
    return MainForm && MainForm->Canvas().KeyToggled(platform::kVkCapital);
}
} // namespace

// ---- Placing, centring and dragging

void TStrategyScreen::ClampMap() {
    // Without a picture the size counts as zero, so the limits below can still be computed.
    const int32_t w = MapSprite && MapSprite->Image ? MapSprite->Image->Width() : 0;
    const int32_t h = MapSprite && MapSprite->Image ? MapSprite->Image->Height() : 0;
    // An open chart covers the lower part of the window; the map may then move up by the chart's
    // height, so that its southern edge can still be brought into view.
    const int32_t chart = ChartOpen() ? kChartHeight : 0;
    if (MapX > 0) MapX = 0;
    if (MapY > 0) MapY = 0;
    // The lower bounds last, so a map narrower than the window stays at the window's right.
    if (MapX < kMapWindowWidth - w) MapX = kMapWindowWidth - w;
    // The least Y at which the map's lower edge still reaches the bottom of the window, or the top
    // of an open chart.
    if (MapY < kMapWindowHeight - h - chart) MapY = kMapWindowHeight - h - chart;
}

// Moves the map and everything lying on it to MapX and MapY together. Callers run ClampMap first,
// as no limits are checked here.
void TStrategyScreen::MoveMapSprites() {
    if (!MapSprite) return;
    for (TModeSprite* s : {MapSprite, RangeSprite, RouteOverlay}) {
        s->SetX(MapX);
        s->SetY(MapY);
    }
    TSLGWorld& w = World();
    // The mask's Tag is the area it shows, recorded by ShowHoverMask. Each mask picture has its
    // own offset on the map, so it cannot simply take the map's position.
    const int32_t a = HoverMask->Tag;
    if (a >= 0 && a < w.Tables().AreaCount) {
        HoverMask->SetX(w.Tables().AreaMaskPosX[a] + MapX);
        HoverMask->SetY(w.Tables().AreaMaskPosY[a] + MapY);
    }
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::ShowMapAgain() {
    if (!MapSprite) return;
    MinimapSprite->SetVisible(false);
    MapSprite->SetVisible(true);
    // The mask returns only if ShowMinimapArea had hidden it; one hidden for another reason stays
    // hidden.
    if (hoverMaskWaiting_) HoverMask->SetVisible(true);
    hoverMaskWaiting_ = false;
}

void TStrategyScreen::PlaceMap() {
    if (!MapSprite) return;
    ShowMapAgain();
    MapSprite->SetX(MapX);
    MapSprite->SetY(MapY);
    RangeSprite->SetX(MapSprite->X);
    RangeSprite->SetY(MapSprite->Y);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::CentreMap(int32_t anchorX, int32_t anchorY) {
    // An anchor at (1024, 924) gives MapX = 280 - 1024 = -744 and MapY = 204 - 924 = -720.
    // ClampMap then corrects this near the edges, where the area ends up off centre.
    MapX = kCentreX - anchorX;
    MapY = kCentreY - anchorY;
    ClampMap();
    PlaceMap();
    // The selected area's mask stays on its area, where a press would hit it.
    MoveMapSprites();
}

void TStrategyScreen::MapMouseDown(int32_t x, int32_t y) {
    MapDragging = 1;
    // MouseX and MouseY follow the pointer during the drag, while pressX_ and pressY_ keep the
    // starting point for telling a click from a drag.
    MouseX = x;
    MouseY = y;
    pressX_ = x;
    pressY_ = y;
    mapDragged_ = false;
    maskBeforeDrag_ = HoverMask && HoverMask->Visible;
}

void TStrategyScreen::MapMouseUp() {
    // The mask leaves while the map moves; once the map stops, the selected area, which the
    // panels still show, is highlighted again where it now lies.
    if (MapDragging && maskBeforeDrag_ && HoverMask && !hoverMaskWaiting_) {
        HoverMask->SetVisible(true);
        if (mode_.Compositor) mode_.Compositor->Dirty = 1;
    }
    // mapDragged_ is left set until the next press, so a click reported after this release still
    // knows that the map was dragged.
    MapDragging = 0;
    maskBeforeDrag_ = false;
}

void TStrategyScreen::MouseMove(int32_t x, int32_t y) {
    SetDebugLabel("Label2", std::to_string(x) + " " + std::to_string(y));
    // Without a drag in progress just the debug label changes; MouseX and MouseY keep their last
    // values.
    if (!MapDragging || !MapSprite) return;
    // Looking around is no order: once the pointer has gone further than a hand's tremble from
    // the press, its release picks nothing.
    if (std::abs(x - pressX_) > kClickSlop || std::abs(y - pressY_) > kClickSlop)
        mapDragged_ = true;
    // The map moves by the step since the last call. The pointer position is stored even when
    // ClampMap holds the map back, so the map follows at once when the pointer turns round. Small
    // moves within the click limit shift the map too: 3 pixels from the press is still a click, 4
    // is a drag, and returning to the start does not undo it.
    MapX += x - MouseX;
    MapY += y - MouseY;
    MouseX = x;
    MouseY = y;
    ClampMap();
    MoveMapSprites();
    HoverMask->SetVisible(false);
}

// ---- Picking

int32_t TStrategyScreen::PickAt(int32_t screenX, int32_t screenY) const {
    // Reads the area from the colour of a hidden picture laid out like the map. The three channels
    // form one number, which is divided by 16: red 32, green 1 and blue 0 give 288, so area number
    // 18, index 17. The channels start at zero, which picks nothing. Returns 0 for no area,
    // otherwise index plus one.
    uint8_t r = 0, g = 0, b = 0;
    PickImage.GetRGB(screenX - MapX, screenY - MapY, r, g, b);
    const int32_t value = r + 256 * g + 65536 * b;
    const int32_t n = value / 16;
    // Only numbers of areas the tables hold pick anything.
    if (n < 1 || n > kMaxPickNumber || n > mode_.World().Tables().AreaCount) return 0;
    return n;
}

// Either plans a route or selects the area. In the command phase, one marked unit in the
// installation shown is enough to make the click a route order. A drag, a held Shift key or a
// point outside the areas does nothing.
void TStrategyScreen::MapClick(TModeSprite* sprite) {
    if (mapDragged_) return;
    if (MainForm && MainForm->Canvas().KeyHeld(platform::kVkShift)) return;
    const int32_t n = PickAt(MouseX, MouseY);
    if (n == 0) return;
    TInst* shown = ShownInst();
    bool marked = false;
    if (shown)
        for (const TButai* u : shown->Butais.Items())
            if (u->Marked) marked = true;
    if (mode_.Phase == phase::kCommand && marked) {
        // PlanRoute receives the number counted from one, unlike the calls below, which take the
        // index.
        PlanRoute(n);
        return;
    }
    // A click that arrives through another sprite, such as the highlight lying on the map, can
    // plan a route but does not change the selection.
    if (sprite != MapSprite) return;
    ListTop = 0;
    const int32_t a = n - 1;
    ShowHoverMask(a);
    ShowSelection(a, 0, 0);
}

void TStrategyScreen::HideHoverMask() {
    if (!HoverMask) return;
    HoverMask->SetVisible(false);
    // Also cancels a pending return, otherwise ShowMapAgain would bring back a mask that was meant
    // to be gone.
    hoverMaskWaiting_ = false;
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::ShowHoverMask(int32_t a) {
    TSLGWorld& w = World();
    if (!HoverMask || !MapSprite || a < 0 || a >= w.Tables().AreaCount) return;
    const int32_t x = w.Tables().AreaMaskPosX[a] + MapSprite->X;
    const int32_t y = w.Tables().AreaMaskPosY[a] + MapSprite->Y;
    // Area 5 loads mask005.jpg. The position is the mask's offset on the map plus the place where
    // the map sprite now stands.
    mode_.ReplaceSpriteImage(HoverMask, platform::Format("mask%0.3d.jpg", {a}), x, y, -1, 255,
                             false, true);
    HoverMask->Tag = a;
}

// ---- Colouring

void TStrategyScreen::RecolourMap() {
    // Repaints the map from its file in layers: owner colours first, then two kinds of hatching
    // for the areas in relation with the player, then the port marks. Starting from the file
    // matters because each layer changes the picture itself; painting over an earlier result would
    // mix old and new owners' colours.
    if (!MapSprite) return;
    const uint32_t started = platform::GetTickCount();
    mode_.ReplaceSpriteImage(MapSprite, "EuropeMap.bmp", -1, -1, -1, 255, true, true);
    TABitmap& map = *MapSprite->Image;
    map.Force32();
    TSLGWorld& w = World();
    const int32_t count = w.Tables().AreaCount;
    const auto relation = [&](const TArea* area) {
        return area ? w.GetRelation(area->Owner, w.PlayerCamp) : 0;
    };

    PaintOwnerColours(map, RegionMask, w, kFirstLand, kOwnerSeeds);

    ReloadMask(RegionMask);
    // The second mask is copied before any region turns white, so each hatching marks its own
    // areas.
    TABitmap m = RegionMask;
    for (int32_t i = kFirstLand; i < count; ++i)
        if (const TArea* area = w.AreaAt(i); area && (relation(area) & 1))
            Fill(RegionMask, area->Row->Anchor.X, area->Row->Anchor.Y, clWhite);
    for (const ExtraSeed& s : kAllianceSeeds)
        if (s.Area < count && relation(w.AreaAt(s.Area)) == 1) Fill(RegionMask, s.X, s.Y, clWhite);
    // A white region takes on the tile's pattern, while a region left in its near-black colour
    // stays almost black, whatever the tile holds.
    Combine(RegionMask, Tiled(RegionMask, "tile01.png"), TCopyMode::SrcAnd);

    for (int32_t i = kFirstLand; i < count; ++i)
        if (const TArea* area = w.AreaAt(i); area && relation(area) == 2)
            Fill(m, area->Row->Anchor.X, area->Row->Anchor.Y, clWhite);
    for (const ExtraSeed& s : kNonAggressionSeeds)
        if (s.Area < count && relation(w.AreaAt(s.Area)) == 2) Fill(m, s.X, s.Y, clWhite);
    Combine(m, Tiled(m, "tile02.png"), TCopyMode::SrcAnd);

    // Joins both hatchings in one mask and inverts it. The AND onto the map then turns white tile
    // pixels black and leaves the map under black ones as it was; in regions without hatching at
    // most the lowest bit of a channel changes.
    Combine(RegionMask, m, TCopyMode::SrcPaint);
    InvertRect(0, 0, RegionMask.Width(), RegionMask.Height(), RegionMask);
    Combine(map, RegionMask, TCopyMode::SrcAnd);

    TStgBitmap port;
    port.LoadImage("MK_port.png");
    // Drawn after the hatching, so that no strokes run across the marks. An X of -1 means the area
    // has no port mark.
    for (int32_t i = kFirstLand; i < count; ++i)
        if (const TArea* area = w.AreaAt(i); area && area->Row->PortMark.X != -1)
            port.DrawAlpha(area->Row->PortMark.X, area->Row->PortMark.Y, port.Width(),
                           port.Height(), 0, 0, map);
    DebugLog("time[MapCl] :" + std::to_string(platform::GetTickCount() - started));
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

// ---- Movement range and route arrows

void TStrategyScreen::DrawMoveOverlay(int32_t from) {
    // Paints the areas that the current move order can reach from `from` white and writes a
    // distance on each area that has an anchor. It uses the order's link, points, mask and
    // starting area from the world, so these must be set before the call.
    TSLGWorld& w = World();
    const WorldTables& t = w.Tables();
    TArea* origin = w.AreaAt(from);
    if (!origin || !RangeSprite) return;
    bool reachable[MaxAreas] = {};
    ReloadMask(RegionMask);
    for (int32_t i = 0; i < t.AreaCount; ++i) {
        if (!w.CanMoveTo(from, i, w.MoveOrderLink, w.MoveOrderPoints, w.MoveOrderMask,
                         w.MoveOrderFrom))
            continue;
        const TArea* area = w.AreaAt(i);
        if (!area) continue;
        DebugLog("進攻可能："_sj + area->Row->Name.Str());
        reachable[i] = true;
        Fill(RegionMask, area->Row->Anchor.X, area->Row->Anchor.Y, clWhite);
    }
    TABitmap& range = *RangeSprite->Image;
    range = RegionMask;
    // The distance comes from the table, except between direct neighbours when the order has a
    // link value; there the area's own link value replaces the 1.
    const auto distance = [&](const TArea& a, int32_t i) {
        int32_t d = t.AreaDist[a.Index][i];
        if (d == 1 && w.MoveOrderLink != 0) d = a.LinkValue(i);
        return d;
    };
    TArea* start = w.AreaAt(w.MoveOrderFrom);
    for (int32_t i = 0; i < t.AreaCount; ++i) {
        const TArea* area = w.AreaAt(i);
        if (!area) continue;
        const int32_t d = distance(*origin, i);
        int32_t e = 0;
        // An order with mask 4 needs an air base and one with mask 16 a port. If the player has
        // none in the area, the distance from the order's starting area is added for the way back:
        // 2 there, 3 back and a link value of 1 are written as 6.
        const bool noAirfield = w.MoveOrderMask == 4 && area->FindAirBaseSlot(w.PlayerCamp) == -1;
        const bool noPort = w.MoveOrderMask == 16 && area->FindPortSlot(w.PlayerCamp) == -1;
        if ((noAirfield || noPort) && start) e = distance(*start, i);
        if (area->Row->Anchor.X == -1) continue;
        TFont font;
        font.Height = 12;
        // Black stands out on the white of reachable areas, white on the dark of the others.
        font.Color = reachable[i] ? clBlack : clWhite;
        DrawTextHard(range, area->Row->Anchor.X, area->Row->Anchor.Y, font,
                     std::to_string(d + e + w.MoveOrderLink));
    }
    // Partly transparent, so that the map can still be seen through the range.
    RangeSprite->Alpha = 96;
    RangeSprite->ColorKeyed = 1;
    RangeSprite->SetVisible(true);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::DrawRouteArrows(TButai* u) {
    // Draws the unit's route leg by leg on a transparent layer over the map, and adds inverted
    // arrows for a return when the unit cannot stay at its target. The layer is cleared first, so
    // the arrows of the previous unit disappear.
    if (!u || !RouteOverlay || !RouteOverlay->Image) return;
    TSLGWorld& w = World();
    TABitmap& overlay = *RouteOverlay->Image;
    overlay.Fill(0, 0, 0, 0);
    // The layer is map-sized but holds only the arrows: the frame draws just the box round them.
    TRect drawn{0, 0, 0, 0};
    const auto drawArrow = [&](const TABitmap& arrow, const TAreaArrow& at) {
        arrow.DrawAlpha(at.X, at.Y, arrow.Width(), arrow.Height(), 0, 0, overlay);
        const TRect box{at.X, at.Y, at.X + arrow.Width(), at.Y + arrow.Height()};
        // The box starts empty, and the first arrow replaces it. Joining with the empty box would
        // stretch the area to the map's top left corner.
        if (drawn.Right <= drawn.Left)
            drawn = box;
        else
            drawn = {std::min(drawn.Left, box.Left), std::min(drawn.Top, box.Top),
                     std::max(drawn.Right, box.Right), std::max(drawn.Bottom, box.Bottom)};
    };
    const auto arrowFor = [&](const TArea& from, int32_t j) -> const TABitmap* {
        // Directions 1 to 9 match nine consecutive pictures, so direction 1 is the picture at
        // ArrowImages itself.
        const int32_t dir = from.Row->Arrow[j].Dir;
        if (dir < 1 || dir > 9 || ArrowImages < 0) return nullptr; // no arrow of its own
        return &mode_.Images.Items(ArrowImages + dir - 1);
    };
    // The route ends at the first -1 or at its full length. The first leg starts in the unit's own
    // area, each later one in the area of the entry before it.
    for (int32_t k = 0; k < RouteLength && u->Rec.Route[k] != -1; ++k) {
        const TArea* to = w.AreaAt(u->Rec.Route[k]);
        const TArea* from =
            w.AreaAt(k == 0 ? (u->Area ? u->Area->Index : -1) : u->Rec.Route[k - 1]);
        if (!to || !from) break; // a route entry from a save that names no area
        int32_t j = -1;
        for (int32_t c = 0; c < MaxConnections; ++c)
            if (!(from->Row->ConnName[c] == "-1") && from->Row->ConnName[c] == to->Row->Name.View())
                j = c;
        // A leg between areas without a connection gets no arrow, but the legs after it are still
        // drawn.
        if (j < 0) continue;
        RouteOverlay->SetX(RangeSprite->X);
        RouteOverlay->SetY(RangeSprite->Y);
        if (const TABitmap* arrow = arrowFor(*from, j)) drawArrow(*arrow, from->Row->Arrow[j]);
    }
    // A unit of domain 2 needs an air base of its camp at the target, one of domain 4 a port.
    // Without it the way back is drawn as well.
    const TArea* target = w.AreaAt(u->Rec.Target);
    const bool back = target && ((u->Domain() == 2 && target->FindAirBaseSlot(u->Camp) == -1) ||
                                 (u->Domain() == 4 && target->FindPortSlot(u->Camp) == -1));
    if (back && u->Area) {
        std::vector<std::string> names;
        w.GetRouteNames(names, u->Area->Index, u->RouteLast());
        for (std::size_t k = 0; k + 1 < names.size(); ++k) {
            const TArea* from = w.AreaAt(w.AreaIndexByName(names[k]));
            const int32_t j = from ? from->ConnIndexOf(names[k + 1]) : -1;
            if (j < 0) break;
            const TABitmap* arrow = arrowFor(*from, j);
            if (!arrow) continue;
            // The inversion works on a copy, because the picture in the mode's image list is
            // shared by every arrow of that direction.
            TABitmap inverted = *arrow;
            InvertRect(0, 0, 32, 32, inverted);
            drawArrow(inverted, from->Row->Arrow[j]);
        }
    }
    // With no arrow drawn this box is empty, matching the cleared layer.
    RouteOverlay->ContentRect = drawn;
    RouteOverlay->SetVisible(true);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::HideRoute() {
    if (RangeSprite) RangeSprite->SetVisible(false);
    if (RouteOverlay) RouteOverlay->SetVisible(false);
}

// ---- Minimap and the debug view

void TStrategyScreen::ShowMinimapArea(int32_t a) {
    // Puts the minimap in the map's place with one area in its owner's full colour, the same
    // owner's other areas in a darker shade and the remaining ones white. The picture is loaded
    // anew for each area, since the fills of the last call have used up the region colour.
    TSLGWorld& w = World();
    const TArea* shown = w.AreaAt(a);
    if (!MinimapSprite || !shown) return;
    if (mode_.Compositor) mode_.Compositor->BackColor = clBlack;
    // The selected area's mask belongs to the map: it waits hidden while the minimap stands in,
    // instead of lying over the minimap or on the black beside it.
    if (HoverMask && HoverMask->Visible) {
        HoverMask->SetVisible(false);
        // Set only when a visible mask is hidden here, so calling this for one area after another
        // keeps the mark until ShowMapAgain uses it.
        hoverMaskWaiting_ = true;
    }
    mode_.ReplaceSpriteImage(MinimapSprite, "EuropeMapMini_o.bmp", -1, -1, -1, 255, false, true);
    TABitmap& mini = *MinimapSprite->Image;
    mini.Force32();
    const TColor c = OwnerColour(*shown);
    // Four fifths of each channel, rounded: 255 becomes 204 and 200 becomes 160.
    const auto shade = [](uint8_t v) { return static_cast<uint8_t>(std::nearbyint(0.8L * v)); };
    const TColor dim = RGBColor(shade(ColorRed(c)), shade(ColorGreen(c)), shade(ColorBlue(c)));
    for (int32_t i = kFirstLand; i < w.Tables().AreaCount; ++i) {
        const TArea* area = w.AreaAt(i);
        if (!area) continue;
        const TPoint32 p = area->Row->MiniAnchor;
        if (i == a) {
            Fill(mini, p.X, p.Y, c);
            for (const ExtraSeed& s : kMinimapSeeds)
                if (s.Area == a) Fill(mini, s.X, s.Y, c);
        } else if (i != kMinimapNeverFilled) {
            // Areas without an owner count as having the same owner, so when one of them is shown
            // the others turn black rather than white.
            Fill(mini, p.X, p.Y, area->Owner == shown->Owner ? dim : clWhite);
        }
    }
    const int32_t y = mini.Height() - 15;
    // Clears a strip 120 pixels wide and 15 high in the lower left corner, so the caption is
    // readable over the picture.
    CanvasFillRect(mini, 0, y, 120, y + 15, clBlack);
    mini.Font.Name = GameFontName;
    mini.Font.Height = 12;
    mini.Font.Color = clWhite;
    CanvasTextOut(mini, 0, y, shown->Row->Name.Str() + "思考中"_sj);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::ShowPlanningArea(int32_t a) {
    // With Caps Lock on, the planning areas are neither drawn nor rendered.
    if (CapsLockOn()) return;
    ShowMinimapArea(a);
    // The player watches the areas being worked through.
    if (mode_.Form) mode_.Form->Render();
}

void TStrategyScreen::HideMinimap() {
    ShowMapAgain();
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::HideMap() {
    if (!MapSprite) return;
    MapSprite->SetVisible(false);
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::DrawDistanceMap(int32_t a) {
    // Developer's view: repaints the map with owner colours, hatches the areas of the player's
    // bloc and writes on each area its table distance from area `a`. It overwrites the normal map
    // picture, which stays that way until RecolourMap loads it again.
    TSLGWorld& w = World();
    if (!MapSprite || !w.AreaAt(a) || !w.PlayerCamp) return;
    mode_.ReplaceSpriteImage(MapSprite, "EuropeMap.bmp", -1, -1, -1, 255, true, true);
    TABitmap& map = *MapSprite->Image;
    map.Force32();
    const int32_t count = w.Tables().AreaCount;
    PaintOwnerColours(map, RegionMask, w, kFirstDistanceMapArea, kNonAggressionSeeds);
    ReloadMask(RegionMask);
    // The bloc is a set of bits, and an owner belongs to it when it has all the bits of the
    // player's: with 5 for the player, 7 matches and 4 does not.
    const int32_t bloc = w.PlayerCamp->Row->Doumei;
    for (int32_t i = kFirstDistanceMapArea; i <= kLastDistanceMapBlocArea && i < count; ++i)
        if (const TArea* area = w.AreaAt(i);
            area && area->Owner && (area->Owner->Row->Doumei & bloc) == bloc)
            Fill(RegionMask, area->Row->Anchor.X, area->Row->Anchor.Y, clWhite);
    Combine(RegionMask, Tiled(RegionMask, "tile01.png"), TCopyMode::SrcAnd);
    // The hatching is OR-ed without being inverted, so its strokes brighten the map here, whereas
    // RecolourMap's darken it.
    Combine(map, RegionMask, TCopyMode::SrcPaint);
    TFont font;
    font.Height = 12;
    font.Color = clBlack;
    for (int32_t i = 0; i < count; ++i)
        if (const TArea* area = w.AreaAt(i))
            DrawTextHard(map, area->Row->Anchor.X, area->Row->Anchor.Y, font,
                         std::to_string(w.Tables().AreaDist[a][i]));
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::DrawMapThumbnail() {
    // Takes the map's picture rather than the screen, so the thumbnail shows the whole map however
    // it is scrolled, even while the sprite is hidden.
    if (!MapThumbnail || !MapSprite || !MapSprite->Image) return;
    MapThumbnail->SetSize(130, 100);
    // AND-ing the ~12x12 source blocks would turn every hatched area black: each block holds a
    // hatch stroke. Keeping one pixel per block shows the owner colour with its hatching.
    CanvasStretchDraw(*MapThumbnail, 0, 0, 130, 100, *MapSprite->Image, TStretchMode::DeleteScans);
}
