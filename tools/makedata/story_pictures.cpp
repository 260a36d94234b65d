// The story's pictures: its backgrounds, the rule pictures of its transitions and the picture
// its crossfade passes through.
#include "story_pictures.h"

#include "data_sink.h"
#include "engine/picture_io.h"
#include "sample_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace makedata {
namespace {

// Paints fixed 800 x 600 scenes in code, back to front. A scene takes a Canvas, covers it with
// Sky, lays hills, water, buildings and figures over that from far to near, and ends with
// Vignette. The painters share no state but the canvas, and those that scatter things take a seed,
// so a scene comes out the same on every run. StoryBackground hands scenes out by number, while
// the registered piece archives only the three rule pictures and the crossfade picture.
constexpr int kW = 800, kH = 600;

// Clamping t keeps the result between the two colours, so callers may pass a ratio that
// overshoots. Channels are rounded, not cut: halfway from 0 to 255 gives 128.
Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Points outside the bitmap are dropped here, which lets the painters run shapes over the edges.
// The bytes lie in the order blue, green, red, and the fourth is set to 0.
void Dot(TABitmap& p, int x, int y, Rgb c) {
    if (!p.Contains(x, y)) return;
    uint8_t* px = p.ScanLine(y) + 4 * x;
    px[0] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
    px[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
    px[2] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
    px[3] = 0;
}

Rgb At(const TABitmap& p, int x, int y) {
    uint8_t r, g, b;
    p.GetRGB(x, y, r, g, b);
    return {r, g, b};
}

// Lays a colour over a pixel with a coverage of 0..1.
void Blend(TABitmap& p, int x, int y, Rgb c, double cover) {
    // The bounds test has to come before At, which reads the pixel without a check of its own.
    // Since the old colour is mixed in, repeated blends on one spot build up.
    if (p.Contains(x, y)) Dot(p, x, y, Mix(At(p, x, y), c, cover));
}

// x1 and y1 are exclusive, so fills that share an edge value meet without overlap. The area is
// clipped to the canvas constants, and an empty or reversed range draws nothing.
void Fill(TABitmap& p, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x)
            Dot(p, x, y, c);
}

// A sky graded from its top colour to the horizon's, over rows 0 .. horizon.
void Sky(TABitmap& p, Rgb top, Rgb horizon, int horizonY) {
    for (int y = 0; y < kH; ++y) {
        // The power keeps the top colour longer and hurries the change near the horizon: with
        // horizonY 400, row 200 gives 0.5^1.6, about a third of the way. Rows below the horizon
        // stay at 1 and take the plain horizon colour, so the whole canvas is covered.
        const double t = std::pow(std::min(1.0, double(y) / horizonY), 1.6);
        const Rgb c = Mix(top, horizon, t);
        for (int x = 0; x < kW; ++x)
            Dot(p, x, y, c);
    }
}

// Light spreading from a point: the sun, the moon's halo, a lamp, a fire.
void Glow(TABitmap& p, int cx, int cy, int radius, Rgb c, double strength) {
    for (int y = std::max(0, cy - radius); y < std::min(kH, cy + radius); ++y)
        for (int x = std::max(0, cx - radius); x < std::min(kW, cx + radius); ++x) {
            const double d = std::hypot(x - cx, y - cy) / radius;
            // The squared falloff leaves a quarter of the strength at half the radius and reaches
            // zero at the rim, so no edge shows.
            if (d < 1) Blend(p, x, y, c, strength * (1 - d) * (1 - d));
        }
}

void Disc(TABitmap& p, int cx, int cy, int r, Rgb c) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            // Coverage is full up to half a pixel inside the radius and falls to 0.5 at the radius
            // itself, which softens the rim.
            if (d <= r) Blend(p, x, y, c, std::min(1.0, r - d + 0.5));
        }
}

// A line of hills: the ground below a ridge of summed waves, darker towards the bottom.
void Ridge(TABitmap& p, int baseY, int amplitude, unsigned seed, Rgb top, Rgb bottom) {
    std::mt19937 draws(seed);
    std::uniform_real_distribution<double> phase(0, 6.283);
    // The three phases are the only random part, so the seed alone decides the shape of the ridge.
    const double a = phase(draws), b = phase(draws), c = phase(draws);
    for (int x = 0; x < kW; ++x) {
        // The weights add up to 1, so the wave stays within -1..1 and the ridge between baseY -
        // amplitude and baseY: 410 and 70 give rows 340 to 410. Each column is then painted down
        // to the canvas bottom, hiding what was there, so distant ridges must be drawn first.
        const double wave = 0.55 * std::sin(x * 0.006 + a) + 0.3 * std::sin(x * 0.017 + b) +
                            0.15 * std::sin(x * 0.045 + c);
        const int ridge = baseY - static_cast<int>(amplitude * (wave + 1) / 2);
        for (int y = std::max(ridge, 0); y < kH; ++y)
            Dot(p, x, y, Mix(top, bottom, double(y - ridge) / std::max(1, kH - ridge)));
    }
}

void Stars(TABitmap& p, int belowY, int count, unsigned seed) {
    std::mt19937 draws(seed);
    for (int i = 0; i < count; ++i) {
        // belowY is a divisor here and must be above zero.
        const int x = static_cast<int>(draws() % kW), y = static_cast<int>(draws() % belowY);
        const double light = 0.3 + (draws() % 70) / 100.0;
        // Stars fade towards the horizon: the factor falls from 1 at the top to 0.4 near belowY.
        Blend(p, x, y, {255, 255, 240}, light * (1 - double(y) / belowY * 0.6));
    }
}

// Buildings standing on the ground line, a few windows lit.
void Skyline(TABitmap& p, int groundY, unsigned seed, Rgb body, Rgb lamp, int minH, int maxH) {
    // All sizes, gaps and lit windows come from one run of draws, so adding or removing a draw
    // changes every building after it. maxH must be greater than minH, as their difference is used
    // as a divisor.
    std::mt19937 draws(seed);
    for (int x = -10; x < kW;) {
        const int w = 24 + static_cast<int>(draws() % 46);
        const int h = minH + static_cast<int>(draws() % (maxH - minH));
        Fill(p, x, groundY - h, x + w, groundY, body);
        if (draws() % 4 == 0)
            Fill(p, x + w / 2 - 3, groundY - h - 18, x + w / 2 + 3, groundY - h, body);
        // Window rows start 8 below the roof and stop 10 above the ground. A building 40 high on
        // ground 470 gets rows at 438 and 452.
        for (int wy = groundY - h + 8; wy < groundY - 10; wy += 14)
            for (int wx = x + 5; wx < x + w - 8; wx += 11)
                if (draws() % 7 == 0) {
                    Fill(p, wx, wy, wx + 5, wy + 7, lamp);
                    Glow(p, wx + 2, wy + 3, 9, lamp, 0.25);
                }
        x += w + static_cast<int>(draws() % 6);
    }
}

// A negative red in `snow` means a bare tree, which is the default.
void Pine(TABitmap& p, int x, int baseY, int h, Rgb c, Rgb snow = {-1, 0, 0}) {
    for (int y = 0; y < h; ++y) {
        const double t = double(y) / h;
        // The half width grows from 0.08 to 0.42 of the height, and the sine, repeating about
        // every 7 rows, narrows it by up to half to form tiers of branches. Snow uses the same
        // sine, so it lies on the widest rows of each tier.
        const int half =
            static_cast<int>((0.08 + 0.34 * t) * h * (0.75 + 0.25 * std::sin(y * 0.9)));
        for (int dx = -half; dx <= half; ++dx) {
            const bool top = snow.r >= 0 && std::sin(y * 0.9) > 0.7;
            Dot(p, x + dx, baseY - h + y, top ? snow : c);
        }
    }
    // The trunk reaches h / 12 below baseY, so the ground painted beforehand should extend beyond
    // that line.
    Fill(p, x - h / 30 - 1, baseY - 2, x + h / 30 + 2, baseY + h / 12, c);
}

// A triangle with its tip at the top, widening to about w just above baseY: w 90 and h 58 end in a
// row 89 pixels wide. WinterVillage also uses it for roofs.
void Tent(TABitmap& p, int x, int baseY, int w, int h, Rgb c) {
    for (int y = 0; y < h; ++y) {
        const int half = w * y / (2 * h);
        Fill(p, x - half, baseY - h + y, x + half + 1, baseY - h + y + 1, c);
    }
}

void Ship(TABitmap& p, int x, int waterY, int length, Rgb c) {
    // Every part is sized from the length: a ship of 150 has a hull 16 high and stands 48 above
    // waterY. Nothing is drawn below waterY.
    const int hull = length / 9;
    for (int y = 0; y < hull; ++y) {
        // The left end is set in by a tenth of the length at the top row and hardly at all at the
        // waterline; the right end slopes half as much.
        const int inset = (hull - y) * length / (hull * 10);
        Fill(p, x + inset, waterY - hull + y, x + length - inset / 2, waterY - hull + y + 1, c);
    }
    Fill(p, x + length * 3 / 10, waterY - hull * 2, x + length * 6 / 10, waterY - hull, c);
    Fill(p, x + length * 4 / 10, waterY - hull * 3, x + length * 5 / 10, waterY - hull * 2, c);
    Fill(p, x + length / 6, waterY - hull * 3 / 2 - 1, x + length / 6 + length / 6,
         waterY - hull * 3 / 2 + 1, c); // a gun
}

// A body of water from its top line down, with streaks of the sky's light.
void Water(TABitmap& p, int topY, Rgb near, Rgb far, Rgb light, unsigned seed) {
    std::mt19937 draws(seed);
    for (int y = topY; y < kH; ++y) {
        // The top row takes `far` and the bottom one `near`. topY must lie above the canvas
        // bottom, since the distance between them is the divisor. Everything below topY is
        // overwritten, so ships and piers come after the water.
        const Rgb c = Mix(far, near, double(y - topY) / (kH - topY));
        for (int x = 0; x < kW; ++x)
            Dot(p, x, y, c);
    }
    for (int i = 0; i < 900; ++i) {
        // The power crowds the streaks towards the top line: a draw of 0.5 lands only about 29% of
        // the way down. Lower streaks are longer and fainter, which gives the surface its depth.
        const int y =
            topY + static_cast<int>(std::pow((draws() % 1000) / 1000.0, 1.8) * (kH - topY));
        const int x = static_cast<int>(draws() % kW);
        const int len = 6 + static_cast<int>((y - topY) / 6) + static_cast<int>(draws() % 20);
        const double cover = 0.15 + 0.35 * (1 - double(y - topY) / (kH - topY));
        for (int k = 0; k < len; ++k)
            Blend(p, x + k, y, light, cover);
    }
}

void Snowfall(TABitmap& p, int count, unsigned seed) {
    std::mt19937 draws(seed);
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(draws() % kW), y = static_cast<int>(draws() % kH);
        // Flakes are squares of 1 to 3 pixels; those that cross the right or bottom edge are
        // trimmed by Blend.
        const int size = 1 + static_cast<int>(draws() % 3);
        const double cover = 0.4 + (draws() % 50) / 100.0;
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx)
                Blend(p, x + dx, y + dy, {245, 248, 255}, cover);
    }
}

// The edges darkened, so the eye goes to the middle.
void Vignette(TABitmap& p, double strength) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Distance is measured in half widths and half heights, so the darkening follows the
            // picture's shape. The middle of an edge is at 1 and gets about 43% of the strength; a
            // corner, at 1.41, reaches the cap. It darkens whatever is already painted and
            // therefore comes last.
            const double d = std::hypot((x - kW / 2.0) / (kW / 2.0), (y - kH / 2.0) / (kH / 2.0));
            if (d > 0.7) Blend(p, x, y, {0, 0, 0}, strength * std::min(1.0, (d - 0.7) / 0.7));
        }
}

// Gives the bitmap its size only; the scenes rely on Sky, and Rule on its own loop, to set every
// pixel.
TABitmap Canvas() {
    TABitmap p;
    p.SetSize(kW, kH);
    return p;
}

// 開戦前夜: dusk over the capital, the sun going down behind the hills.
TABitmap EveOfWar() {
    TABitmap p = Canvas();
    Sky(p, {28, 34, 78}, {236, 142, 72}, 400);
    Glow(p, 560, 395, 260, {255, 196, 120}, 0.7);
    // The sun spans rows 366 to 418 and is painted before the hills, whose ridge never lies below
    // row 410, so its lower part is always hidden.
    Disc(p, 560, 392, 26, {255, 226, 170});
    Ridge(p, 410, 70, 11, {120, 84, 104}, {80, 58, 80});
    Ridge(p, 440, 50, 12, {74, 54, 70}, {50, 38, 52});
    Skyline(p, 470, 3, {30, 24, 34}, {255, 206, 120}, 40, 150);
    Fill(p, 0, 470, kW, kH, {24, 20, 26});
    Vignette(p, 0.45);
    return p;
}

// The night before the march: the camp under the moon, fires in front of the tents.
TABitmap NightCamp() {
    TABitmap p = Canvas();
    Sky(p, {6, 10, 28}, {44, 62, 96}, 380);
    Stars(p, 360, 500, 21);
    Glow(p, 180, 110, 130, {190, 200, 230}, 0.35);
    Disc(p, 180, 110, 22, {236, 236, 220});
    Ridge(p, 380, 60, 22, {34, 44, 62}, {24, 30, 44});
    Ridge(p, 450, 40, 23, {26, 32, 30}, {14, 18, 16});
    for (int i = 0; i < 7; ++i)
        Tent(p, 90 + i * 105, 430 + (i % 2) * 12, 90, 58, {18, 22, 18});
    // The fires come after the tents so that their glow falls on the canvas sides. Each flame is
    // drawn over its own glow to stay bright.
    for (int x : {240, 520}) {
        Glow(p, x, 455, 120, {255, 150, 60}, 0.55);
        Disc(p, x, 455, 7, {255, 200, 110});
    }
    Vignette(p, 0.5);
    return p;
}

// The morning of the advance: fields in layers of haze, telegraph poles along the road.
TABitmap MorningRoad() {
    TABitmap p = Canvas();
    Sky(p, {92, 132, 178}, {236, 222, 184}, 330);
    Glow(p, 120, 320, 300, {255, 236, 190}, 0.5);
    Ridge(p, 340, 40, 31, {150, 156, 140}, {128, 136, 112});
    Ridge(p, 380, 50, 32, {112, 120, 80}, {96, 104, 64});
    Ridge(p, 440, 40, 33, {86, 96, 56}, {60, 70, 40});
    for (int y = 440; y < kH; ++y) { // the road narrowing to the horizon
        // The half width grows from 6 at row 440 to 244 at the last row, and the colour darkens
        // over the same 160 rows.
        const int half = 6 + (y - 440) * 3 / 2;
        Fill(p, 430 - half, y, 430 + half, y + 1,
             Mix({150, 140, 110}, {118, 106, 80}, (y - 440) / 160.0));
    }
    for (int i = 0; i < 6; ++i) {
        // The gaps between poles widen towards the viewer: x runs 470, 504, 566, 656. Each foot is
        // 20 lower and each pole 22 taller than the one before, so the tops stay almost level,
        // rising 2 pixels a step from row 410.
        const int x = 470 + i * i * 14 + i * 20, h = 30 + i * 22;
        Fill(p, x, 440 + i * 20 - h, x + 2 + i, 440 + i * 20, {52, 46, 40});
        Fill(p, x - 6 - i * 2, 440 + i * 20 - h + 4, x + 8 + i * 3, 440 + i * 20 - h + 6 + i / 2,
             {52, 46, 40});
    }
    Vignette(p, 0.3);
    return p;
}

// 北方の海: the fleet on a grey northern sea, light breaking through the clouds.
TABitmap NorthernSea() {
    TABitmap p = Canvas();
    Sky(p, {70, 80, 92}, {176, 184, 190}, 300);
    Glow(p, 600, 150, 240, {240, 240, 226}, 0.45);
    Water(p, 300, {22, 34, 46}, {84, 100, 112}, {200, 210, 214}, 41);
    // The waterlines sit just below the horizon at row 300. The longest ship is lowest and darkest
    // and so looks nearest.
    Ship(p, 90, 302, 150, {58, 64, 72});
    Ship(p, 330, 304, 210, {46, 52, 60});
    Ship(p, 620, 301, 110, {70, 76, 84});
    Vignette(p, 0.4);
    return p;
}

// The harbour at dawn: cranes and warehouses against a pale sky, the light on the water.
TABitmap Harbour() {
    TABitmap p = Canvas();
    Sky(p, {100, 110, 150}, {238, 198, 160}, 340);
    Glow(p, 420, 340, 260, {255, 220, 170}, 0.5);
    Skyline(p, 340, 51, {54, 52, 64}, {250, 210, 140}, 20, 70);
    // Each crane is a mast, an arm across its top and a cable hanging from the arm. The masts end
    // at row 340, where the water painted next begins.
    for (int i = 0; i < 3; ++i) { // cranes
        const int x = 140 + i * 230;
        Fill(p, x, 180, x + 8, 340, {40, 40, 50});
        Fill(p, x - 60, 180, x + 90, 188, {40, 40, 50});
        Fill(p, x + 70, 188, x + 72, 250, {40, 40, 50});
    }
    Water(p, 340, {30, 40, 60}, {150, 140, 150}, {255, 220, 170}, 52);
    Ship(p, 480, 352, 240, {34, 36, 46});
    Fill(p, 0, 380, 260, 400, {40, 36, 40}); // the pier
    Vignette(p, 0.4);
    return p;
}

// 冬の前線: a snowfield under a low sky, pines fading into the falling snow.
TABitmap WinterFront() {
    TABitmap p = Canvas();
    Sky(p, {120, 130, 146}, {208, 212, 220}, 330);
    Ridge(p, 340, 30, 61, {214, 220, 230}, {200, 208, 222});
    // The remainders vary height and footing without a generator. These far pines are 40 to 63
    // high and pale; the near ones below are 110 to 159, dark and snowy. Snowfall follows both
    // rows so that flakes pass in front of them.
    for (int i = 0; i < 22; ++i)
        Pine(p, 20 + i * 37, 336 + (i * 7) % 10, 40 + (i * 13) % 24, {130, 140, 150});
    Ridge(p, 420, 40, 62, {236, 240, 248}, {196, 206, 224});
    for (int i = 0; i < 9; ++i)
        Pine(p, 40 + i * 92 + (i % 2) * 30, 430 + (i % 3) * 6, 110 + (i * 17) % 50, {44, 56, 52},
             {230, 236, 244});
    Snowfall(p, 1400, 63);
    Vignette(p, 0.3);
    return p;
}

// A village behind the line at night: lit windows in the snow.
TABitmap WinterVillage() {
    TABitmap p = Canvas();
    Sky(p, {10, 16, 40}, {50, 70, 110}, 360);
    Stars(p, 300, 300, 71);
    Ridge(p, 400, 50, 72, {160, 176, 206}, {120, 136, 170});
    for (int i = 0; i < 6; ++i) {
        const int x = 70 + i * 120, base = 430 + (i % 2) * 20, w = 80, h = 50;
        Fill(p, x, base - h, x + w, base, {40, 38, 50});
        // The roof's base lies on the wall's top edge, and the extra 24 makes eaves of about 12 on
        // each side.
        Tent(p, x + w / 2, base - h, w + 24, 40, {200, 210, 230}); // a snowy roof
        Fill(p, x + 28, base - 30, x + 44, base - 14, {255, 200, 110});
        Glow(p, x + 36, base - 22, 60, {255, 180, 90}, 0.45);
    }
    Ridge(p, 480, 20, 73, {190, 200, 226}, {140, 150, 186});
    Snowfall(p, 500, 74);
    Vignette(p, 0.45);
    return p;
}

// The ruins of a town in the snow, smoke rising.
TABitmap Ruins() {
    TABitmap p = Canvas();
    Sky(p, {86, 88, 96}, {170, 160, 150}, 360);
    std::mt19937 draws(81);
    for (int i = 0; i < 5; ++i) { // smoke
        const int x = 150 + i * 140;
        // Each column is 50 faint puffs, whose radius grows from 30 at the bottom to 79 at the
        // top. The low strength matters because they overlap and add up; the sine makes the column
        // sway, shifted by i so that no two match.
        for (int y = 360; y > 60; y -= 6)
            Glow(p, x + static_cast<int>(std::sin(y * 0.03 + i) * 30), y, 30 + (360 - y) / 6,
                 {60, 58, 60}, 0.12);
    }
    for (int x = 0; x < kW;) { // broken walls
        const int w = 30 + static_cast<int>(draws() % 70), h = 40 + static_cast<int>(draws() % 150);
        for (int dx = 0; dx < w; ++dx) {
            // Only every ninth column is cut, by 0 to 29 rows, but a number is drawn for each
            // column, so the wall widths that follow depend on these draws too.
            const int jag = static_cast<int>((draws() % 30) * (dx % 9 == 0));
            Fill(p, x + dx, 400 - h + jag, x + dx + 1, 400, {44, 40, 44});
        }
        x += w + static_cast<int>(draws() % 40);
    }
    Ridge(p, 410, 16, 82, {226, 228, 234}, {170, 176, 190});
    Glow(p, 640, 380, 90, {255, 120, 40}, 0.5); // a fire still burning
    Snowfall(p, 600, 83);
    Vignette(p, 0.45);
    return p;
}

// A frozen river at sunset.
TABitmap FrozenRiver() {
    TABitmap p = Canvas();
    Sky(p, {60, 54, 96}, {246, 170, 136}, 320);
    Glow(p, 300, 320, 280, {255, 190, 150}, 0.55);
    Ridge(p, 330, 40, 91, {96, 80, 110}, {80, 66, 96});
    Water(p, 330, {170, 180, 210}, {220, 200, 210}, {255, 236, 226}, 92);
    // Each pine stands 14 lower and 12 taller than the last, so the row comes towards the viewer
    // along the right bank.
    for (int i = 0; i < 8; ++i)
        Pine(p, 560 + i * 32, 360 + i * 14, 70 + i * 12, {40, 36, 54});
    Vignette(p, 0.35);
    return p;
}

// What the crossfade passes through: a dark field with the army's brass emblem.
TABitmap CrossfadePicture() {
    TABitmap p = Canvas();
    Sky(p, {40, 44, 36}, {20, 22, 18}, kH);
    Glow(p, 400, 300, 300, {90, 96, 70}, 0.5);
    for (int r = 0; r < 8; ++r)
        for (int a = 0; a < 720; ++a) {
            // Steps of half a degree are at most 0.9 pixel apart on the outermost of the eight
            // circles, close enough to read as a solid ring.
            const double t = a * 3.14159 / 360;
            Dot(p, 400 + static_cast<int>((96 + r) * std::cos(t)),
                300 + static_cast<int>((96 + r) * std::sin(t)), {186, 150, 70});
        }
    for (int k = 0; k < 4; ++k) // a four-pointed star inside the ring
        for (int d = 0; d < 80; ++d) {
            // Each arm narrows from 13 pixels either side at the centre to a single pixel at its
            // tip, 79 out and inside the ring's 96. The offset s runs across the arm: vertically
            // for the left and right arms, horizontally for the other two.
            const int w = (80 - d) / 6;
            const int dx[4] = {d, -d, 0, 0}, dy[4] = {0, 0, d, -d};
            for (int s = -w; s <= w; ++s)
                Dot(p, 400 + dx[k] + (dy[k] ? s : 0), 300 + dy[k] + (dx[k] ? s : 0),
                    {206, 172, 90});
        }
    Vignette(p, 0.6);
    return p;
}

// Rule pictures: the darker a pixel, the sooner the new picture shows there.
TABitmap Rule(int kind) {
    TABitmap p = Canvas();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double v = 0;
            if (kind == 0) v = double(x) / kW;                                 // wipe
            // 500 is the distance from the centre to a corner (400 and 300 as sides), so the iris
            // reaches white exactly there.
            if (kind == 1) v = std::hypot(x - kW / 2.0, y - kH / 2.0) / 500.0; // iris
            // Each band of 50 rows opens from its top down, with the left side slightly ahead: x
            // 400, y 75 gives 0.4 + 0.1, grey 127.
            if (kind == 2) v = ((y % 50) / 50.0) * 0.8 + double(x) / kW * 0.2; // blinds
            const int g = std::clamp(static_cast<int>(v * 255), 0, 255);
            Dot(p, x, y, {g, g, g});
        }
    return p;
}

void MakeStoryPictures(const std::filesystem::path&, DataSink& sink) {
    // The gallery piece writes the backgrounds with its picture rows.
    const char* rules[] = {"rule_wipe.bmp", "rule_iris.bmp", "rule_blinds.bmp"};
    // The position of a name in the array is the kind passed to Rule, so the two must be kept in
    // the same order.
    for (int k = 0; k < 3; ++k)
        sink.Archive("Graph.nsr", rules[k], EncodeBitmapBmp(Rule(k), 24));
    sink.Archive("Graph.nsr", "rule001.jpg", EncodeBitmapJpeg(CrossfadePicture(), 90));
}

} // namespace

// The scene is painted afresh on each call, so a caller that needs it repeatedly should keep the
// result. Unknown numbers give an empty optional.
std::optional<TABitmap> StoryBackground(int number) {
    switch (number) {
    case 101:
        return EveOfWar();
    case 102:
        return NightCamp();
    case 103:
        return MorningRoad();
    case 201:
        return NorthernSea();
    case 202:
        return Harbour();
    case 301:
        return WinterFront();
    case 302:
        return WinterVillage();
    case 303:
        return Ruins();
    case 304:
        return FrozenRiver();
    default:
        return std::nullopt;
    }
}

// Keys must match exactly. The numbers returned are all ones that StoryBackground knows, and a new
// one needs a case there as well.
std::optional<int> SceneBackground(const std::string& eventKey) {
    if (eventKey == "op") return 101;
    if (eventKey == "ev01") return 303;
    if (eventKey == "ev02") return 202;
    return std::nullopt;
}

TABitmap Shrink(const TABitmap& source, int width, int height) {
    TABitmap out;
    out.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each target pixel averages its own block of the source: from 800 to 200 wide, x 1
            // covers columns 4 to 7. A block ends where the next begins, so when shrinking no
            // source pixel is skipped or counted twice. The max keeps at least one pixel in a
            // block, so n is never zero, even if the target is larger than the source.
            const int x0 = x * source.Width() / width,
                      x1 = std::max(x0 + 1, (x + 1) * source.Width() / width);
            const int y0 = y * source.Height() / height,
                      y1 = std::max(y0 + 1, (y + 1) * source.Height() / height);
            long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const Rgb c = At(source, sx, sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            Dot(out, x, y,
                {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
        }
    return out;
}

} // namespace makedata

namespace {
// Stands outside makedata and passes the call on to the function in that namespace's unnamed part,
// which can be reached only within this source file.
void MakeStoryPicturesPiece(const std::filesystem::path& dataDir, makedata::DataSink& sink) {
    makedata::MakeStoryPictures(dataDir, sink);
}
} // namespace

MAKEDATA_PIECE("story_pictures", MakeStoryPicturesPiece);
