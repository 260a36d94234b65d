/*
 * Turns weapon kinds and installation names into emblems and draws an emblem as a one-colour
 * silhouette with smooth edges. Outline describes each emblem as a list of simple parts on a grid
 * of 40 by 40 units with y running down, and some emblems reuse the shapes of others, moved and
 * shrunk. DrawEmblem lays that grid over the picture, tests sample points of each pixel against
 * the parts with Inside, and blends the colour in by the share of points that hit. The parts act
 * as a union, so their order and overlaps do not matter.
 */
#include "silhouettes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace makedata {
namespace {

struct Pt {
    double x, y;
};

// One part of an outline, in grid units.
struct Prim {
    // The kind decides which fields Inside reads: pts for all four, r for all but Poly, w for Ring
    // alone.
    enum Kind { Poly, Disc, Bar, Ring } kind;
    std::vector<Pt> pts; // polygon corners, or a bar's two ends, or a disc's centre
    double r = 0;        // disc radius, half the bar's width, ring radius
    double w = 0;        // ring width
};

using Shape = std::vector<Prim>;

// The corners may run either way round, and the last one joins back to the first by itself.
Prim P(std::initializer_list<Pt> pts) {
    return {Prim::Poly, pts};
}
Prim D(double x, double y, double r) {
    return {Prim::Disc, {{x, y}}, r};
}
// Takes the full width but stores half of it. The ends are round and reach that half beyond the
// end points: B(20, 7, 20, 34, 4) covers y from 5 to 36.
Prim B(double x0, double y0, double x1, double y1, double width) {
    return {Prim::Bar, {{x0, y0}, {x1, y1}}, width / 2};
}
// Top left corner and size, kept as a polygon so that Inside needs no extra kind.
Prim R(double x, double y, double w, double h) {
    return P({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}
// r is the outer radius and the width goes inward: O(20, 8, 4, 2.2) covers distances from 1.8 to
// 4.
Prim O(double x, double y, double r, double width) {
    return {Prim::Ring, {{x, y}}, r, width};
}

// Counts how many edges a ray to the right of the point crosses; an odd count means inside. This
// handles concave outlines too, but an outline that crosses itself gets holes.
bool InPoly(const std::vector<Pt>& v, double x, double y) {
    bool in = false;
    // j trails i by one corner and starts at the last, which closes the outline. With no corners
    // the loop never runs, so the wrapped v.size() - 1 is not used.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
        if ((v[i].y > y) != (v[j].y > y) &&
            x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            in = !in;
    return in;
}

bool Inside(const Prim& p, double x, double y) {
    switch (p.kind) {
    case Prim::Poly:
        return InPoly(p.pts, x, y);
    case Prim::Disc:
        return std::hypot(x - p.pts[0].x, y - p.pts[0].y) <= p.r;
    case Prim::Ring: {
        const double d = std::hypot(x - p.pts[0].x, y - p.pts[0].y);
        return d <= p.r && d >= p.r - p.w;
    }
    case Prim::Bar: {
        const Pt a = p.pts[0], b = p.pts[1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // t is where the point falls along the bar, 0 at one end and 1 at the other. A bar of no
        // length keeps t at 0 and acts as a disc.
        double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
        // Holding t within the bar is what rounds the ends. For B(20, 7, 20, 34, 4) the point (20,
        // 36) has t = 29/27, held to 1, and lies exactly 2 from the end, so it is still inside.
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) <= p.r;
    }
    }
    return false;
}

// Scales about the grid's origin, then shifts, so a smaller shape slides to the upper left unless
// dx and dy bring it back. With k = 0.9 and dx = 2 the middle column stays put: 20 * 0.9 + 2 = 20.
Shape Moved(const Shape& s, double dx, double dy, double k) {
    Shape out = s;
    for (Prim& p : out) {
        for (Pt& q : p.pts)
            q = {q.x * k + dx, q.y * k + dy};
        // Radii and ring widths shrink with the points, or small copies would look swollen.
        p.r *= k;
        p.w *= k;
    }
    return out;
}

// s must be another shape than to, since a vector may not insert a range of its own elements.
void Append(Shape& to, const Shape& s) {
    to.insert(to.end(), s.begin(), s.end());
}

Shape Outline(Emblem e);

// Seen from above with the nose up, mirrored about x = 20. Five emblems are built on it, so a
// change here shows in the carrier plane, the airfield, the air base and the aircraft factory as
// well.
Shape Fighter() {
    return {B(20, 7, 20, 34, 4), D(20, 7, 2.4), P({{5, 17}, {35, 17}, {34, 22}, {6, 22}}),
            P({{14, 31}, {26, 31}, {25, 34.5}, {15, 34.5}}), B(17, 5, 23, 5, 1.2)};
}

// The upright drops from y 14 to 21 make the saw-tooth roof. The tank, aircraft and special
// factories use shrunken copies.
Shape Factory() {
    return {P({{3, 35}, {3, 21}, {11, 14}, {11, 21}, {19, 14}, {19, 21}, {27, 14}, {27, 35}}),
            R(29, 6, 5, 29), R(28, 5, 7, 2)};
}

// The ring ends at y 12, where the upright bar begins, so the two join without a gap. The port and
// the naval base use this shape as well.
Shape Anchor() {
    return {O(20, 8, 4, 2.2),
            B(20, 12, 20, 32, 2.6),
            B(13, 15, 27, 15, 2.2),
            B(20, 32, 10, 25, 2.6),
            B(20, 32, 30, 25, 2.6),
            P({{7, 21}, {13, 26}, {7, 28}}),
            P({{33, 21}, {27, 26}, {33, 28}})};
}

// The neck reaches y 16 and the body starts at 15; the overlap keeps them joined after shrinking.
Shape Flask() {
    return {R(16, 5, 8, 2), R(17, 6, 6, 10), P({{17, 15}, {23, 15}, {33, 34}, {7, 34}})};
}

// Builds the parts anew on each call. Two cases call back into it, for Tank and Missile; those two
// are plain lists, and they must not come to refer to the factories in turn, or the calls would
// never end.
Shape Outline(Emblem e) {
    switch (e) {
    case Emblem::Fighter:
        return Fighter();
    case Emblem::RocketFighter:
        // The wing is one polygon of six corners whose rear edge folds in to (20, 24), which makes
        // it swept back.
        return {B(20, 7, 20, 30, 5), P({{20, 11}, {36, 27}, {34, 31}, {20, 24}, {6, 31}, {4, 27}}),
                P({{18, 22}, {20, 14}, {22, 22}})};
    case Emblem::Attack:
        // Seen from the side. The two bars of the wing share the end (18, 25.5), and their round
        // ends close the bend.
        return {P({{5, 18}, {30, 15.5}, {35, 19}, {30, 22}, {8, 21.5}}),
                P({{5, 18.5}, {7, 10}, {10.5, 10}, {11, 18.5}}),
                B(13, 21, 18, 25.5, 2.6),
                B(18, 25.5, 27, 21, 2.6),
                B(26, 21.5, 27, 28, 1.8),
                D(27, 29.5, 2),
                D(20, 26.5, 2.2),
                B(36.5, 12.5, 36.5, 25.5, 1.6)};
    case Emblem::Bomber:
        // Left and right parts mirror about x = 20: the bars at 12 and 28 are both 8 away from it.
        return {B(20, 4, 20, 35, 4.6), P({{2, 16}, {38, 16}, {37, 21.5}, {3, 21.5}}),
                B(12, 11, 12, 22, 3.8), B(28, 11, 28, 22, 3.8),
                P({{12, 32}, {28, 32}, {27, 35.5}, {13, 35.5}})};
    case Emblem::FlyingBoat:
        return {P({{4, 24}, {30, 21.5}, {37, 26}, {30, 29.5}, {8, 28.5}}),
                P({{4, 24.5}, {6, 12}, {9.5, 12}, {11, 23}}),
                B(9, 15, 33, 15, 2.6),
                B(16, 15, 16, 23, 1.6),
                B(24, 15, 24, 22.5, 1.6),
                D(18, 15, 2.4),
                D(26, 15, 2.4),
                B(2, 31, 12, 31, 1.2),
                B(26, 31.5, 38, 31.5, 1.2)};
    case Emblem::CarrierPlane: {
        // The fighter moves up so that its lowest point is 36 * 0.9 - 2 = 30.4, clear of the deck
        // line, which starts at 35.4.
        Shape s = Moved(Fighter(), 2, -2, 0.9);
        Append(s, {B(3, 36.5, 37, 36.5, 2.2), B(20, 30, 23, 35, 1.2)});
        return s;
    }
    case Emblem::AirTransport:
        return {B(20, 5, 20, 34, 6.5),  P({{2, 15}, {38, 15}, {37, 21}, {3, 21}}),
                D(20, 5, 3.2),          B(11, 10, 11, 19, 3.6),
                B(29, 10, 29, 19, 3.6), P({{11, 31}, {29, 31}, {28, 35.5}, {12, 35.5}})};
    case Emblem::Tank:
        // The wide bar with its round ends forms the running gear, from x 4.25 to 35.75.
        // TankFactory draws this list again at 0.6 of its size.
        return {B(8, 29.5, 32, 29.5, 7.5), P({{5, 21}, {34, 21}, {37, 25.5}, {3, 25.5}}),
                P({{12, 14}, {25, 14}, {27.5, 21}, {10, 21}}), B(25, 16.8, 38.5, 16.8, 2.2),
                R(15, 11.5, 5, 2.5)};
    case Emblem::AssaultGun:
        // The same running gear as the tank's, but with the gun in a low hull and no turret, which
        // is what tells the two apart at small sizes.
        return {B(8, 29.5, 32, 29.5, 7.5),
                P({{4, 19}, {27, 17.5}, {34, 22.5}, {35, 25.5}, {4, 25.5}}),
                B(28, 20.5, 39, 19.2, 2.4), R(7, 15.5, 9, 3.5)};
    case Emblem::AAGun:
        return {P({{7, 32}, {33, 32}, {31, 35}, {9, 35}}),
                P({{14, 24}, {26, 24}, {28, 32}, {12, 32}}),
                B(20, 27, 33, 5, 2.8),
                P({{19, 17}, {26, 14}, {28, 21}, {21, 24}}),
                D(10, 34, 3),
                D(30, 34, 3)};
    case Emblem::Artillery:
        return {D(16, 28, 6.5), B(16, 28, 3, 35, 2.8), B(12, 26, 37, 16.5, 3.2),
                P({{12, 17}, {20, 15}, {21, 27}, {13, 28}})};
    case Emblem::Mortar:
        // The tube and both legs: the legs start at (24.5, 15), a point within the tube's width,
        // so they stay attached to it.
        return {P({{9, 33}, {27, 33}, {25, 36}, {11, 36}}), B(17, 33, 27, 6, 3.8),
                B(24.5, 15, 32, 35, 1.6), B(24.5, 15, 20, 34, 1.2), R(22, 12, 6, 2)};
    case Emblem::Rocket:
        // The two launch bars run parallel with only about 1.2 units between them. At small scales
        // that gap fades to a lighter streak instead of vanishing at once.
        return {D(14, 31, 4.2),
                D(27, 31, 4.2),
                R(7, 26, 26, 3.5),
                B(10, 23.5, 31, 12.5, 3.2),
                B(10, 18.5, 31, 7.5, 3.2),
                B(9, 28, 2, 35, 2)};
    case Emblem::Infantry:
        return {D(20, 9, 3.6),
                P({{14.5, 8}, {25.5, 8}, {24, 4.5}, {16, 4.5}}),
                P({{15.5, 12.5}, {24.5, 12.5}, {25.5, 24.5}, {14.5, 24.5}}),
                B(17.5, 24, 14.5, 35.5, 3.4),
                B(22.5, 24, 25.5, 35.5, 3.4),
                B(27, 4, 29.5, 31, 1.5),
                B(24, 14, 28, 20, 2.6)};
    case Emblem::MechInfantry:
        // The heads reach down to y 19.2 and the hull begins at 19, so the riders sit in it
        // without a gap.
        return {D(31, 29.5, 3.8),
                B(6, 30, 22, 30, 6.5),
                P({{3, 19}, {29, 19}, {36, 24}, {36, 27.5}, {3, 27.5}}),
                D(10.5, 16, 3.2),
                D(18.5, 16, 3.2),
                P({{7, 15.5}, {14, 15.5}, {13, 12.5}, {8, 12.5}}),
                P({{15, 15.5}, {22, 15.5}, {21, 12.5}, {16, 12.5}})};
    case Emblem::Destroyer:
        return {P({{2, 25}, {38.5, 22.5}, {35, 30}, {5, 30}}),
                P({{18, 18}, {26, 18}, {27, 23.5}, {18, 23.5}}),
                P({{12.5, 15.5}, {17, 15.5}, {17, 23.5}, {12.5, 23.5}}),
                B(23, 8, 23, 18, 1.3),
                R(29, 20.5, 4.5, 2.5),
                R(5.5, 21, 4.5, 2.5),
                B(33, 21, 37, 20, 1.1)};
    case Emblem::Battleship:
        // The gun bars point outward, one to the right and one to the left, while the tower stands
        // between them.
        return {P({{1, 26}, {39.5, 23.5}, {36, 32}, {4, 32}}),
                P({{13, 17}, {27, 17}, {28, 24.5}, {12, 24.5}}),
                P({{18.5, 8}, {24, 8}, {25, 17}, {17.5, 17}}),
                P({{13, 13}, {17, 13}, {17, 18}, {13, 18}}),
                P({{29, 20}, {34, 20}, {35, 24}, {29, 24}}),
                B(33, 21, 39, 19.5, 1.3),
                P({{5.5, 20.5}, {10.5, 20.5}, {10.5, 24.5}, {4.5, 24.5}}),
                B(6, 21.5, 1, 20.5, 1.3),
                B(21, 3, 21, 8, 1)};
    case Emblem::Carrier:
        // The flight deck uses the full grid width, from 0 to 40; a wider one would be cut off by
        // DrawEmblem.
        return {P({{3, 26}, {37, 26}, {34, 32.5}, {6, 32.5}}),
                P({{0, 21.5}, {40, 21.5}, {39, 26}, {1, 26}}),
                P({{26, 13}, {31.5, 13}, {31.5, 21.5}, {26, 21.5}}), B(28.7, 7, 28.7, 13, 1.1),
                R(29, 16, 6, 2)};
    case Emblem::Freighter:
        return {P({{2, 24}, {38.5, 23}, {35, 31.5}, {5, 31.5}}),
                P({{22, 15}, {29.5, 15}, {29.5, 23.5}, {22, 23.5}}),
                R(24, 10.5, 3.5, 4.5),
                B(10, 9, 10, 23.5, 1.4),
                B(10, 10, 18, 17, 1.1),
                R(6, 19, 11, 4.5),
                R(31, 19.5, 5, 3.5),
                B(33.5, 12, 33.5, 19.5, 1.1)};
    case Emblem::Submarine:
        return {B(3, 26, 37, 26, 6.5),    P({{16.5, 17.5}, {24, 17.5}, {25.5, 23.5}, {15.5, 23.5}}),
                B(21, 10, 21, 17.5, 1.3), B(27, 22, 31.5, 21, 1.3),
                B(0, 31.5, 14, 31.5, 1),  B(24, 31.5, 40, 31.5, 1)};
    case Emblem::Boat:
        return {P({{4, 24}, {33, 20.5}, {38.5, 21.5}, {33, 28}, {7, 28}}),
                P({{15, 16.5}, {25, 16.5}, {27.5, 21}, {14, 21.5}}),
                B(19, 11, 19, 16.5, 1.1),
                B(0.5, 25, 5, 27, 1.2),
                B(0.5, 29.5, 6, 29.5, 1.2),
                B(1, 33, 10, 31.5, 1.1)};
    case Emblem::Missile:
        // SpecialFactory draws this list again at 0.7 of its size above its roof.
        return {B(6, 24, 33, 24, 5.4),
                D(34, 24, 2.6),
                B(3, 16, 20, 16, 3.6),
                B(18.5, 17, 19, 21.5, 1.6),
                P({{15.5, 24}, {24.5, 24}, {21, 32}, {17, 32}}),
                P({{5, 22}, {8, 13}, {11, 13}, {10.5, 22}})};
    case Emblem::City:
        // All the buildings end at y 35, so they share one ground line.
        return {R(5, 20, 8, 15), R(13, 13, 6, 22),
                P({{19, 35}, {19, 18}, {22, 7}, {25, 18}, {25, 35}}), R(25, 22, 10, 13),
                R(27, 18, 6, 4)};
    case Emblem::Port: {
        Shape s = Anchor();
        Append(s, {B(3, 36, 37, 36, 1.6)});
        return s;
    }
    case Emblem::NavalBase: {
        // Shrinking to 0.85 brings the anchor's right edge to 33 * 0.85 = 28.05 and leaves room
        // for the flagpole at x 32.
        Shape s = Moved(Anchor(), 0, 3, 0.85);
        Append(s, {R(3, 34.5, 34, 2.5), B(32, 3, 32, 16, 1.3), P({{32, 3}, {39, 6}, {32, 9}})});
        return s;
    }
    case Emblem::Anchorage:
        // Each wave is a chain of bars, every bar starting where the one before ended.
        return {P({{14, 22}, {26, 22}, {23, 14}, {17, 14}}),
                B(20, 6, 20, 14, 1.6),
                D(20, 6, 2.2),
                B(4, 29, 12, 27, 2),
                B(12, 27, 20, 29, 2),
                B(20, 29, 28, 27, 2),
                B(28, 27, 36, 29, 2),
                B(8, 34, 16, 32, 2),
                B(16, 32, 24, 34, 2),
                B(24, 34, 32, 32, 2)};
    case Emblem::Airfield: {
        // The shrunken fighter ends at 36 * 0.6 - 1 = 20.6, above the runway that starts at y 26.
        Shape s = Moved(Fighter(), 8, -1, 0.6);
        Append(s, {P({{2, 36}, {12, 26}, {28, 26}, {38, 36}}), B(34, 8, 34, 22, 1.2),
                   P({{34, 8}, {39, 9.5}, {39, 12}, {34, 12}})});
        return s;
    }
    case Emblem::AirBase: {
        // At 0.4 the fighter ends at 36 * 0.4 - 2 = 12.4 and floats over the hangar roof, whose
        // top is at y 15.
        Shape s = Moved(Fighter(), 12, -2, 0.4);
        Append(s, {P({{3, 36},
                      {3, 26},
                      {8, 19},
                      {14, 16},
                      {20, 15},
                      {26, 16},
                      {32, 19},
                      {37, 26},
                      {37, 36}}),
                   B(0, 37.5, 40, 37.5, 1.4)});
        return s;
    }
    case Emblem::Factory:
        return Factory();
    case Emblem::TankFactory: {
        // The factory ends at 35 * 0.7 - 3 = 21.5 and the tank begins at 11.5 * 0.6 + 16 = 22.9,
        // so the two stand one above the other without touching.
        Shape s = Moved(Factory(), 0, -3, 0.7);
        Append(s, Moved(Outline(Emblem::Tank), 8, 16, 0.6));
        return s;
    }
    case Emblem::Shipyard:
        return {B(9, 35, 9, 5, 2.8),
                B(9, 7, 35, 7, 2.2),
                B(9, 13, 18, 7, 1.4),
                B(31, 7, 31, 17, 1.1),
                P({{27, 17}, {35, 17}, {33, 19}, {29, 19}}),
                P({{13, 27}, {38.5, 26}, {35.5, 33}, {15, 33}}),
                R(24, 22, 6, 4)};
    case Emblem::AircraftFactory: {
        // The factory moves down by 6 to make room for the plane. The two still overlap near the
        // chimney and merge there into one outline.
        Shape s = Moved(Factory(), 0, 6, 0.75);
        Append(s, Moved(Fighter(), 16, -3, 0.6));
        return s;
    }
    case Emblem::Lab: {
        Shape s = Flask();
        Append(s, {D(27, 9, 2), D(31, 4, 1.5), B(3, 36, 37, 36, 1.4)});
        return s;
    }
    case Emblem::WeaponsLab: {
        // The flask moves left and ends at 33 * 0.95 - 4 = 27.35, short of the upright shape
        // beside it, which begins at 28.5.
        Shape s = Moved(Flask(), -4, 0, 0.95);
        Append(s, {B(32, 12, 32, 32, 5), D(32, 12, 2.5), R(28.5, 31, 7, 3)});
        return s;
    }
    case Emblem::SpecialFactory: {
        // The missile's lowest point is 32 * 0.7 - 6 = 16.4, just over the roof's teeth at 14 *
        // 0.75 + 6 = 16.5.
        Shape s = Moved(Factory(), 0, 6, 0.75);
        Append(s, Moved(Outline(Emblem::Missile), 2, -6, 0.7));
        return s;
    }
    case Emblem::OilField:
        return {B(11, 35, 19, 5, 2.2),  B(27, 35, 19, 5, 2.2),
                B(13, 27, 25, 27, 1.6), B(15, 18, 23, 18, 1.6),
                B(13, 27, 23, 18, 1.2), R(7, 34, 24, 2.5),
                D(33, 30, 3.2),         P({{30.5, 29}, {33, 23}, {35.5, 29}})};
    case Emblem::Mine:
        return {B(8, 34, 30, 12, 2.6),
                P({{20, 7}, {30, 8}, {37, 15}, {34, 16}, {28, 12}, {21, 10}}),
                B(32, 34, 12, 14, 2.6), P({{6, 8}, {14, 9}, {15, 16}, {9, 17}, {5, 12}})};
    case Emblem::Fortress:
        // The wall's top is at y 18, where the four blocks stand. The gaps between them are 3, 3
        // and 2 units, so that the last block ends flush with the wall at x 36.
        return {R(4, 18, 32, 17), R(4, 12, 6, 6), R(13, 12, 6, 6),   R(22, 12, 6, 6),
                R(30, 12, 6, 6),  R(16, 3, 8, 9), B(20, 0, 20, 3, 1)};
    case Emblem::Construction:
        return {B(8, 35, 8, 5, 2.2), B(8, 6, 32, 6, 2),    B(8, 12, 15, 6, 1.2),
                B(28, 6, 28, 15, 1), R(24, 15, 8, 3),      R(16, 26, 20, 9),
                R(16, 21, 9, 5),     B(3, 36, 37, 36, 1.4)};
    case Emblem::Farm:
        return {
            B(20, 35, 20, 12, 1.6), B(20, 35, 12, 14, 1.6), B(20, 35, 28, 14, 1.6), D(20, 9, 3),
            D(11.5, 11, 2.6),       D(28.5, 11, 2.6),       D(16, 7, 2.2),          D(24, 7, 2.2),
            R(15, 24, 10, 2.5)};
    case Emblem::Island:
        // The leaves all start at (24, 10), the top of the trunk, so moving the trunk means moving
        // that corner in each of them.
        return {P({{3, 31}, {11, 24}, {23, 22}, {37, 31}}),
                B(21, 23, 24, 10, 1.8),
                P({{24, 10}, {33, 12}, {35, 16}, {27, 12}}),
                P({{24, 10}, {14, 12}, {12, 16}, {21, 12}}),
                P({{24, 10}, {29, 5}, {33, 5}, {26, 10}}),
                B(1, 35, 12, 35, 1.6),
                B(28, 35, 39, 35, 1.6)};
    case Emblem::Sea:
        // Three waves of four bars each, 9 units apart; the middle one is shifted by 2 to break up
        // the pattern.
        return {B(3, 13, 11, 10, 2),  B(11, 10, 19, 13, 2), B(19, 13, 27, 10, 2),
                B(27, 10, 35, 13, 2), B(5, 22, 13, 19, 2),  B(13, 19, 21, 22, 2),
                B(21, 22, 29, 19, 2), B(29, 19, 37, 22, 2), B(3, 31, 11, 28, 2),
                B(11, 28, 19, 31, 2), B(19, 31, 27, 28, 2), B(27, 28, 35, 31, 2)};
    case Emblem::Star:
        // Outer and inner corners alternate, so no edges cross. A star drawn as five crossing
        // lines would come out with a hole in the middle, because InPoly counts crossings.
        return {P({{20.0, 2.0},
                   {24.2, 14.2},
                   {37.1, 14.4},
                   {26.8, 22.2},
                   {30.6, 34.6},
                   {20.0, 27.2},
                   {9.4, 34.6},
                   {13.2, 22.2},
                   {2.9, 14.4},
                   {15.8, 14.2}})};
    case Emblem::Vacant:
        return {B(20, 14, 20, 33, 1.6), P({{20, 14}, {28, 17}, {20, 20}}),
                B(6, 33, 8, 29, 1.1),   B(8, 33, 10, 28, 1.1),
                B(30, 34, 32, 29, 1.1), B(32, 34, 34, 30, 1.1),
                B(4, 35, 36, 35, 1.2)};
    }
    // Reached only by a value outside the cases; DrawEmblem then draws nothing.
    return {};
}

} // namespace

// The literals are plain UTF-8, not the _sj form used for drawn text, so both arguments must be
// UTF-8 too; CP932 text would match nothing and end in the fallback.
Emblem WeaponEmblem(const std::string& domain, const std::string& kind) {
    // These two domains have a single emblem each and ignore the kind. "艇" is a domain here but
    // also a kind in the air table, where it means the flying boat.
    if (domain == "ミ") return Emblem::Missile;
    if (domain == "艇") return Emblem::Boat;
    static const std::map<std::string, Emblem> air = {
        {"戦", Emblem::Fighter},     {"呂", Emblem::RocketFighter}, {"攻", Emblem::Attack},
        {"爆", Emblem::Bomber},      {"艇", Emblem::FlyingBoat},    {"載", Emblem::CarrierPlane},
        {"送", Emblem::AirTransport}};
    static const std::map<std::string, Emblem> sea = {{"母", Emblem::Carrier},
                                                      {"潜", Emblem::Submarine},
                                                      {"艦", Emblem::Battleship},
                                                      {"輸", Emblem::Freighter},
                                                      {"駆", Emblem::Destroyer}};
    static const std::map<std::string, Emblem> land = {
        {"装", Emblem::Tank},      {"突", Emblem::AssaultGun},  {"対", Emblem::AAGun},
        {"砲", Emblem::Artillery}, {"臼", Emblem::Mortar},      {"ロ", Emblem::Rocket},
        {"兵", Emblem::Infantry},  {"歩", Emblem::MechInfantry}};
    // Any domain other than air and sea is looked up as land.
    const auto& table = domain == "空" ? air : domain == "海" ? sea : land;
    const auto it = table.find(kind);
    if (it != table.end()) return it->second;
    // An unknown kind still gets a picture fitting its domain rather than an error.
    return domain == "空" ? Emblem::Fighter : domain == "海" ? Emblem::Destroyer : Emblem::Infantry;
}

// Matches the whole name, in UTF-8, so "軍港" never falls back to "港". A name not in the table shows
// the vacant emblem.
Emblem InstallationEmblem(const std::string& name) {
    static const std::map<std::string, Emblem> byName = {{"都市", Emblem::City},
                                                         {"港", Emblem::Port},
                                                         {"軍港", Emblem::NavalBase},
                                                         {"泊地", Emblem::Anchorage},
                                                         {"飛行場", Emblem::Airfield},
                                                         {"航空基地", Emblem::AirBase},
                                                         {"工場", Emblem::Factory},
                                                         {"戦車工場", Emblem::TankFactory},
                                                         {"造船所", Emblem::Shipyard},
                                                         {"航空工場", Emblem::AircraftFactory},
                                                         {"研究所", Emblem::Lab},
                                                         {"兵器研究所", Emblem::WeaponsLab},
                                                         {"特殊兵器工場", Emblem::SpecialFactory},
                                                         {"油田", Emblem::OilField},
                                                         {"鉱山", Emblem::Mine},
                                                         {"要塞", Emblem::Fortress},
                                                         {"建設中", Emblem::Construction},
                                                         {"農地", Emblem::Farm},
                                                         {"島", Emblem::Island},
                                                         {"海", Emblem::Sea}};
    const auto it = byName.find(name);
    return it == byName.end() ? Emblem::Vacant : it->second;
}

Ground GroundOf(Emblem e) {
    switch (e) {
    case Emblem::Fighter:
    case Emblem::RocketFighter:
    case Emblem::Attack:
    case Emblem::Bomber:
    case Emblem::FlyingBoat:
    case Emblem::CarrierPlane:
    case Emblem::AirTransport:
    case Emblem::Missile:
        return Ground::Sky;
    case Emblem::Destroyer:
    case Emblem::Battleship:
    case Emblem::Carrier:
    case Emblem::Freighter:
    case Emblem::Submarine:
    case Emblem::Boat:
        return Ground::Sea;
    // Every installation lands here along with the land weapons, so a new aircraft or ship must be
    // added to the lists above or it will stand on land.
    default:
        return Ground::Land;
    }
}

// (x, y) is the grid's upper left corner in pixels and may be fractional. The emblem covers 40 *
// scale pixels each way, and scale must be above zero because sample positions are divided by it.
void DrawEmblem(TABitmap& p, double x, double y, double scale, Emblem e, Rgb c) {
    const Shape s = Outline(e);
    // Rounded outward so that pixels touched only in part are visited: x = 10.5 at scale 0.5 gives
    // the columns 10 to 30.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const int x1 = static_cast<int>(std::ceil(x + 40 * scale)),
              y1 = static_cast<int>(std::ceil(y + 40 * scale));
    // 4 by 4 samples a pixel, so an edge has 16 steps between bare ground and full colour.
    constexpr int kSub = 4;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            if (!p.Contains(px, py)) continue;
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit in the middle of their sub-cells. With x = 10 and scale 0.5, the
                    // first sample of pixel 12 is at (12.125 - 10) / 0.5 = 4.25 grid units.
                    const double gx = (px + (sx + 0.5) / kSub - x) / scale;
                    const double gy = (py + (sy + 0.5) / kSub - y) / scale;
                    for (const Prim& q : s)
                        if (Inside(q, gx, gy)) {
                            ++hits;
                            // One hit is enough. Without the break, overlapping parts would count
                            // a sample twice and push the share above 16.
                            break;
                        }
                }
            if (!hits) continue;
            uint8_t r = 0, g = 0, b = 0;
            p.GetRGB(px, py, r, g, b);
            // 16 hits give 256, the full colour, and 8 hits give 128: a ground of 100 under a
            // colour of 246 becomes 100 + 146 * 128 / 256 = 173.
            const int a = hits * 256 / (kSub * kSub);
            p.SetPixel(px, py,
                       RGBColor(ClampByte(r + (c.r - r) * a / 256),
                                ClampByte(g + (c.g - g) * a / 256),
                                ClampByte(b + (c.b - b) * a / 256)));
        }
}

} // namespace makedata
