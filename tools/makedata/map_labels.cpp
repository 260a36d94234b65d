/*
 * Sets the name of each area onto the map picture, cuts names on land out of the region mask, and
 * records per pixel whose name lies there and how much of it is fill colour. A name becomes a
 * small label in one of several looks; candidate spots are listed by cost, and the first that
 * leaves the regions whole takes it. Land names that fit inside their area go first, then those
 * that must reach out, then the seas. The blocked pixels and the region mask change with the names
 * laid, so this order shapes the result. Last, land pixels cut off from the fill starts are
 * closed.
 */
#include "map_labels.h"

#include "engine/bitmap.h"
#include "engine/text_draw.h"
#include "name_lines.h"
#include "platform/cp932.h"
#include "sample_drawing.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <stdexcept>

namespace makedata {
namespace {

using platform::operator""_sj;

// The land outline colour also paints the closed insides of letters, so they look like part of the
// stroke round them.
constexpr Rgb kLandFill{246, 238, 210}, kLandEdge{22, 20, 16};
constexpr Rgb kSeaFill{176, 198, 224}, kSeaEdge{22, 38, 70};

// A name set in the game's face: per pixel its colour, or none.
struct Label {
    int W = 0, H = 0;
    std::vector<int> Colour;   // 0xRRGGBB, -1 where the name leaves the map alone
    std::vector<uint8_t> Fill; // percent of the fill colour in the pixel's colour

    // Does no range check: x and y must lie within W and H.
    bool At(int x, int y) const { return Colour[static_cast<std::size_t>(y) * W + x] >= 0; }
};

// Ink coverage (0..255) of one line, `spacing` pixels between the characters.
std::vector<uint8_t> Ink(const std::string& sjis, int height, int spacing, int& w, int& h) {
    TFont font;
    font.Height = height;
    font.Color = clBlack;
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(sjis[i]));
        // A lead byte takes its trail byte along, so a two-byte character is measured and drawn
        // whole; a lead byte that ends the string stands alone.
        chars.push_back(sjis.substr(i, lead && i + 1 < sjis.size() ? 2 : 1));
        if (lead) ++i;
    }
    int textW = 0;
    for (const auto& c : chars)
        textW += TextWidth(font, c) + spacing;
    // The last character's spacing comes off and two blank pixels are added on either side, which
    // leaves room for the outline. Three characters 11 wide with spacing 2 sum to 39, and 39 - 2 +
    // 4 gives 41.
    w = textW - spacing + 4;
    h = TextHeight(font, sjis) + 4;
    TABitmap scratch;
    scratch.SetSize(w, h);
    scratch.Fill(255, 255, 255, 0);
    int x = 2;
    for (const auto& c : chars) {
        // Characters are drawn one by one at the same advance that was summed above; a single call
        // for the whole line would leave no say over the spacing.
        DrawTextAA(scratch, x, 2, font, c);
        x += TextWidth(font, c) + spacing;
    }
    std::vector<uint8_t> ink(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) {
            uint8_t r = 0, g = 0, b = 0;
            scratch.GetRGB(i, y, r, g, b);
            // The text is black on white, so one channel is enough: white 255 becomes coverage 0,
            // black 0 becomes 255.
            ink[static_cast<std::size_t>(y) * w + i] = static_cast<uint8_t>(255 - r);
        }
    return ink;
}

// The lines stacked, each centred, with an outline one pixel round every stroke; cut to the
// pixels the name covers.
Label MakeLabel(const std::vector<std::string>& lines, int height, int spacing, Rgb fill,
                Rgb edge) {
    // Lines of single characters stand a little further apart than lines of words.
    const int overlap = lines.size() > 2 ? 3 : 5;
    std::vector<std::vector<uint8_t>> inks;
    std::vector<int> ws, hs;
    int w = 0, h = 0;
    for (const auto& line : lines) {
        int lw = 0, lh = 0;
        inks.push_back(Ink(line, height, spacing, lw, lh));
        ws.push_back(lw);
        hs.push_back(lh);
        w = std::max(w, lw);
        h += lh - (h ? overlap : 0); // the lines share part of their blank margins
    }
    std::vector<uint8_t> ink(static_cast<std::size_t>(w) * h, 0);
    for (std::size_t k = 0, top = 0; k < lines.size(); top += hs[k] - overlap, ++k)
        for (int y = 0; y < hs[k]; ++y)
            for (int x = 0; x < ws[k]; ++x) {
                uint8_t& to = ink[(top + y) * w + x + (w - ws[k]) / 2];
                // The larger value wins because the lines' margins overlap; plain assignment would
                // let a blank margin wipe strokes of the line above.
                to = std::max(to, inks[k][static_cast<std::size_t>(y) * ws[k] + x]);
            }
    // Reads as blank beyond the edges, so the 3 x 3 search below needs no special case at the
    // border.
    const auto inkAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : ink[static_cast<std::size_t>(y) * w + x];
    };
    // The bounds start inside out, so the first covered pixel sets all four and later ones widen
    // them.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    std::vector<int> colour(ink.size(), -1);
    std::vector<uint8_t> fillShare(ink.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = std::max<int>(near, inkAt(x + dx, y + dy));
            const int own = inkAt(x, y);
            // A pixel with any ink of its own is kept. A blank one joins the outline only next to
            // ink of at least 64, so faint smoothing at a stroke's rim does not thicken it.
            if (own == 0 && near < 64) continue;
            // Coverage becomes a percentage of fill over edge: 255 gives 100, 128 gives 50, and an
            // outline pixel with no ink gives 0. The same share is stored, so the colour can be
            // mixed again over another ground.
            const Rgb c = Mix(edge, fill, own * 100 / 255);
            colour[static_cast<std::size_t>(y) * w + x] = (c.r << 16) | (c.g << 8) | c.b;
            fillShare[static_cast<std::size_t>(y) * w + x] = static_cast<uint8_t>(own * 100 / 255);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    Label l;
    l.W = x1 - x0 + 1;
    l.H = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            l.Colour.push_back(colour[static_cast<std::size_t>(y) * w + x]);
            l.Fill.push_back(fillShare[static_cast<std::size_t>(y) * w + x]);
        }
    return l;
}

// One character a line, for a name set downwards along a narrow sea; none when the name has a
// long-vowel mark, which would need turning.
std::vector<std::string> Downwards(const std::string& sjis) {
    if (sjis.find("ー"_sj) != std::string::npos) return {};
    const std::vector<std::size_t> starts = CharStarts(sjis);
    std::vector<std::string> chars;
    // Each piece runs from its start to the next one, the last to the end of the string, so
    // two-byte characters stay whole.
    for (std::size_t k = 0; k < starts.size(); ++k)
        chars.push_back(sjis.substr(
            starts[k], (k + 1 < starts.size() ? starts[k + 1] : sjis.size()) - starts[k]));
    return chars;
}

// One way to set a name: its lines, the face's height and the space between characters.
struct NameLook {
    std::vector<std::string> Lines;
    int Height, Spacing;
};

struct Setting {
    int Height, Spacing;
    bool TwoLines = false;
};

// The settings tried in turn, as looks of one name: a setting on two lines is left out for a
// name of one word, which shrinks instead of being cut.
std::vector<NameLook> Looks(const std::string& name, const std::vector<Setting>& settings) {
    // Empty for a name that cannot be split, which is what drops the two-line settings below. The
    // order of the settings is kept, since the caller takes the first look that fits.
    const std::vector<std::string> two = NameOnTwoLines(name);
    std::vector<NameLook> looks;
    for (const Setting& s : settings)
        if (!s.TwoLines)
            looks.push_back({{name}, s.Height, s.Spacing});
        else if (!two.empty())
            looks.push_back({two, s.Height, s.Spacing});
    return looks;
}

// Keeps one flag per map pixel where no name may lie. The constructor reserves the fixed spots,
// and each name laid is added through Block, so later searches go round it.
class Placer {
  public:
    explicit Placer(const WorldMap& m) : blocked_(m.Owner.size(), 0) {
        // Where the screen fills, writes the range figures and draws port marks.
        for (std::size_t a = 0; a < m.Areas.size(); ++a) {
            Block(m.Areas[a].X - 3, m.Areas[a].Y - 3, 21, 19);
            // A negative PortX means the area has no port mark to keep clear.
            if (m.PortX[a] >= 0) Block(m.PortX[a] - 2, m.PortY[a] - 2, 20, 20);
        }
        for (const auto& [x, y] : FixedSeeds())
            Block(x - 4, y - 4, 9, 9);
    }

    // Points from which regions are filled, besides each area's own X and Y. The constructor keeps
    // names off them, and both flood fills in this file start from them, so a name cannot cover a
    // start.
    static std::vector<std::pair<int, int>> FixedSeeds() {
        return {{1024, 924}, {1468, 987}, {232, 452}, {1024, 923},
                {1467, 986}, {230, 449},  {648, 832}, {1088, 896}};
    }

    // Clips to the map, so callers may pass rectangles that hang over its edge.
    void Block(int x, int y, int w, int h) {
        for (int j = std::max(0, y); j < std::min(MapHeight, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(MapWidth, x + w); ++i)
                blocked_[static_cast<std::size_t>(j) * MapWidth + i] = 1;
    }

    struct Place {
        long Cost;
        int X, Y;
        // Equal costs are settled by Y, then X. Without this the order of ties would be up to
        // std::sort, and the same map could come out differently.
        bool operator<(const Place& o) const {
            return Cost != o.Cost ? Cost < o.Cost : Y != o.Y ? Y < o.Y : X < o.X;
        }
    };

    // Free places for a w x h name (and `margin` round it) within `reach` of (tx, ty), the
    // cheapest first: a place costs the square of its centre's distance from (tx, ty) plus the
    // price of its pixels, which `price` gives (-1 where a name may not lie).
    template <class Price>
    std::vector<Place> Find(int w, int h, int margin, int tx, int ty, int reach,
                            const Price& price) const {
        std::vector<Place> found;
        // The window is the reach widened by the name's size and clipped to the map; the tables
        // below cover just this part.
        const int bx = std::max(0, tx - reach - w), by = std::max(0, ty - reach - h);
        const int ex = std::min(MapWidth, tx + reach + w), ey = std::min(MapHeight, ty + reach + h);
        const int sw = ex - bx, sh = ey - by;
        if (sw <= 0 || sh <= 0) return found;
        // Summed prices and refusals, so each candidate costs a few look-ups.
        std::vector<long> cost(static_cast<std::size_t>(sw + 1) * (sh + 1), 0);
        std::vector<int> refused(cost.size(), 0);
        // The tables have an extra row and column of zeros at the top and left, so sums at the
        // window's border need no test.
        const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * (sw + 1) + x; };
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                const int px = bx + x, py = by + y;
                const int p =
                    blocked_[static_cast<std::size_t>(py) * MapWidth + px] ? -1 : price(px, py);
                // A refused pixel adds nothing here; it is counted in the second table, so that
                // its -1 cannot lower the cost of a box.
                cost[at(x + 1, y + 1)] =
                    cost[at(x, y + 1)] + cost[at(x + 1, y)] - cost[at(x, y)] + std::max(p, 0);
                refused[at(x + 1, y + 1)] = refused[at(x, y + 1)] + refused[at(x + 1, y)] -
                                            refused[at(x, y)] + (p < 0 ? 1 : 0);
            }
        const int rw = w + 2 * margin, rh = h + 2 * margin;
        for (int y = 0; y + rh <= sh; ++y)
            for (int x = 0; x + rw <= sw; ++x) {
                // Distance is measured from the middle of the box, margin included, and the test
                // below keeps it within a circle of radius reach. A box 5 right and 3 down costs
                // 34; with 20 pixels priced at 3 the place costs 94.
                const long dx = bx + x + rw / 2 - tx, dy = by + y + rh / 2 - ty;
                const long d = dx * dx + dy * dy;
                if (d > static_cast<long>(reach) * reach) continue;
                const auto box = [&](const auto& v) {
                    return v[at(x + rw, y + rh)] - v[at(x, y + rh)] - v[at(x + rw, y)] +
                           v[at(x, y)];
                };
                // One refused pixel, even in the margin, rules the place out.
                if (box(refused) != 0) continue;
                // The margin is added back, so X and Y are the corner of the name itself.
                found.push_back({d + box(cost), bx + x + margin, by + y + margin});
            }
        std::sort(found.begin(), found.end());
        return found;
    }

  private:
    std::vector<uint8_t> blocked_;
};

// The mean position of an area's pixels, where its name would best sit, and the longer side of its
// mask box as the search distance.
struct AreaShape {
    int CX = 0, CY = 0, Reach = 0;
};

std::vector<AreaShape> Shapes(const WorldMap& m) {
    const std::size_t n = m.Areas.size();
    std::vector<long> sx(n, 0), sy(n, 0), count(n, 0);
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x)
            if (const int a = m.OwnerAt(x, y); a >= 0 && m.Inside(a, x, y)) {
                sx[a] += x, sy[a] += y, ++count[a];
            }
    std::vector<AreaShape> s(n);
    for (std::size_t a = 0; a < n; ++a) {
        // An area without pixels keeps its zeros, which also avoids a division by zero.
        if (!count[a]) continue;
        s[a] = {static_cast<int>(sx[a] / count[a]), static_cast<int>(sy[a] / count[a]),
                std::max(m.MaskW[a], m.MaskH[a])};
    }
    return s;
}

void Paint(platform::Picture& p, int x, int y, int rgb) {
    uint8_t* px = p.Row(y) + static_cast<std::size_t>(x) * 4;
    // Bytes lie blue, green, red, while rgb is 0xRRGGBB. The caller must keep x and y inside the
    // picture.
    px[0] = static_cast<uint8_t>(rgb & 255);
    px[1] = static_cast<uint8_t>((rgb >> 8) & 255);
    px[2] = static_cast<uint8_t>((rgb >> 16) & 255);
    px[3] = 0;
}

// A region pixel holds 1 in all three colours, so painting 0 takes it out of the region.
bool IsRegion(const platform::Picture& region, int x, int y) {
    const uint8_t* px = region.Row(y) + static_cast<std::size_t>(x) * 4;
    return px[0] == 1 && px[1] == 1 && px[2] == 1;
}

// Region pixels of a land area that its fills no longer reach (the inside of a letter) take the
// outline's colour and leave the mask, so no dark hole shows under an owner's colour.
void CloseLetterHoles(const WorldMap& m, platform::Picture& map, platform::Picture& region,
                      NameLayer& names) {
    std::vector<uint8_t> reached(m.Owner.size(), 0);
    std::deque<std::pair<int, int>> queue;
    // Marks a pixel when it is queued, not when it is taken out, so none is queued twice. It does
    // not check the map's edge; the loop below does that before each step.
    const auto seed = [&](int x, int y) {
        if (!IsRegion(region, x, y) || reached[static_cast<std::size_t>(y) * MapWidth + x]) return;
        reached[static_cast<std::size_t>(y) * MapWidth + x] = 1;
        queue.push_back({x, y});
    };
    for (const auto& a : m.Areas)
        seed(a.X, a.Y);
    for (const auto& [x, y] : Placer::FixedSeeds())
        seed(x, y);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        if (x > 0) seed(x - 1, y);
        if (y > 0) seed(x, y - 1);
        if (x + 1 < MapWidth) seed(x + 1, y);
        if (y + 1 < MapHeight) seed(x, y + 1);
    }
    const int edge = (kLandEdge.r << 16) | (kLandEdge.g << 8) | kLandEdge.b;
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            const int a = m.OwnerAt(x, y);
            // Sea pixels are left as they are, even where the fill did not reach them.
            if (a < 0 || m.Areas[static_cast<std::size_t>(a)].Kind == AreaKind::Sea) continue;
            if (!IsRegion(region, x, y) || reached[static_cast<std::size_t>(y) * MapWidth + x])
                continue;
            Paint(map, x, y, edge);
            Paint(region, x, y, 0);
            // The fill share stays 0, so the pixel counts as pure outline of the area it lies in.
            names.Area[static_cast<std::size_t>(y) * MapWidth + x] = static_cast<int16_t>(a);
        }
}

} // namespace

// Changes both pictures in place and returns the layer, with -1 where no name lies. When a name
// finds no place it throws, and names laid before that are already painted.
NameLayer DrawAreaNames(const WorldMap& m, platform::Picture& map, platform::Picture& region) {
    Placer placer(m);
    NameLayer names{std::vector<int16_t>(m.Owner.size(), -1),
                    std::vector<uint8_t>(m.Owner.size(), 0)};
    const std::vector<AreaShape> shapes = Shapes(m);
    const auto sea = [&](int a) {
        return m.Areas[static_cast<std::size_t>(a)].Kind == AreaKind::Sea;
    };
    const auto land = [&](int x, int y) {
        const int a = m.OwnerAt(x, y);
        return a >= 0 && !sea(a);
    };
    // A name on land takes its pixels out of the regions; it must not cut a piece of any area
    // off from that area's seeds (the inside of a letter is all it may enclose).
    const auto keepsRegions = [&](const Label& l, int x0, int y0) {
        std::vector<uint8_t> carved(static_cast<std::size_t>(l.W) * l.H, 0);
        // Only areas that would lose pixels to this label need the flood below.
        std::vector<int> touched;
        for (int y = 0; y < l.H; ++y)
            for (int x = 0; x < l.W; ++x)
                if (l.At(x, y) && land(x0 + x, y0 + y) && IsRegion(region, x0 + x, y0 + y)) {
                    carved[static_cast<std::size_t>(y) * l.W + x] = 1;
                    const int a = m.OwnerAt(x0 + x, y0 + y);
                    if (std::find(touched.begin(), touched.end(), a) == touched.end())
                        touched.push_back(a);
                }
        const auto isCarved = [&](int x, int y) {
            return x >= x0 && y >= y0 && x < x0 + l.W && y < y0 + l.H &&
                   carved[static_cast<std::size_t>(y - y0) * l.W + x - x0];
        };
        for (int a : touched) {
            const std::size_t ua = static_cast<std::size_t>(a);
            // Tests the region as it would be with the label laid, while the picture itself stays
            // unchanged until put.
            const auto open = [&](int x, int y) {
                return m.OwnerAt(x, y) == a && IsRegion(region, x, y) && !isCarved(x, y);
            };
            std::vector<uint8_t> seen(static_cast<std::size_t>(m.MaskW[ua]) * m.MaskH[ua], 0);
            const auto mark = [&](int x, int y) -> uint8_t& {
                return seen[static_cast<std::size_t>(y - m.MaskY[ua]) * m.MaskW[ua] + x -
                            m.MaskX[ua]];
            };
            std::deque<std::pair<int, int>> queue;
            // The box test must come first: mark indexes an array the size of the area's mask box
            // and would run outside it otherwise.
            const auto visit = [&](int x, int y) {
                if (x < m.MaskX[ua] || y < m.MaskY[ua] || x >= m.MaskX[ua] + m.MaskW[ua] ||
                    y >= m.MaskY[ua] + m.MaskH[ua] || !open(x, y) || mark(x, y))
                    return;
                mark(x, y) = 1;
                queue.push_back({x, y});
            };
            visit(m.Areas[ua].X, m.Areas[ua].Y);
            for (const auto& [x, y] : Placer::FixedSeeds())
                if (m.OwnerAt(x, y) == a) visit(x, y);
            while (!queue.empty()) {
                const auto [x, y] = queue.front();
                queue.pop_front();
                visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
            }
            // Counts the area's open pixels that no start reaches, holes left by earlier names
            // included. Up to 12 pass as insides of letters: holes of 5 and 4 make 9 and are
            // accepted, 13 are not.
            int lost = 0;
            for (int y = m.MaskY[ua]; y < m.MaskY[ua] + m.MaskH[ua]; ++y)
                for (int x = m.MaskX[ua]; x < m.MaskX[ua] + m.MaskW[ua]; ++x)
                    lost += open(x, y) && !mark(x, y);
            if (lost > 12) return false;
        }
        return true;
    };
    const auto put = [&](std::size_t a, const Label& l, int x0, int y0) {
        for (int y = 0; y < l.H; ++y)
            for (int x = 0; x < l.W; ++x)
                if (l.At(x, y)) {
                    const std::size_t k = static_cast<std::size_t>(y) * l.W + x;
                    Paint(map, x0 + x, y0 + y, l.Colour[k]);
                    // Over water the region mask is left alone; only land pixels are cut out.
                    if (land(x0 + x, y0 + y)) Paint(region, x0 + x, y0 + y, 0);
                    const std::size_t i = static_cast<std::size_t>(y0 + y) * MapWidth + x0 + x;
                    // Stores the named area, not the pixel's owner; the two differ where a name
                    // reaches over a neighbour.
                    names.Area[i] = static_cast<int16_t>(a);
                    names.Fill[i] = l.Fill[k];
                }
        // Two blocked pixels round the name and the margin of 1 in the next search keep names at
        // least three pixels apart.
        placer.Block(x0 - 2, y0 - 2, l.W + 4, l.H + 4);
    };
    // Tries the looks in turn; each at the cheapest place that keeps the regions whole.
    const auto place = [&](std::size_t a, const std::vector<NameLook>& looks, int reach, Rgb fill,
                           Rgb edge, const auto& price) {
        // The order of looks outranks cost: a later, smaller look is tried only when the earlier
        // ones found no place, even if it could sit nearer the centre.
        for (const NameLook& k : looks) {
            const Label l = MakeLabel(k.Lines, k.Height, k.Spacing, fill, edge);
            const auto places = placer.Find(l.W, l.H, 1, shapes[a].CX, shapes[a].CY, reach, price);
            // Each try may flood whole areas, so only the 400 cheapest places are tested before
            // the next look.
            for (std::size_t i = 0; i < places.size() && i < 400; ++i)
                if (keepsRegions(l, places[i].X, places[i].Y)) {
                    put(a, l, places[i].X, places[i].Y);
                    return true;
                }
        }
        return false;
    };
    // Names that do not fit inside wait until the others are laid, so they do not take room that a
    // neighbour needs for its own name.
    std::vector<std::size_t> crowded;
    for (std::size_t a = 0; a < m.Areas.size(); ++a) {
        if (sea(static_cast<int>(a))) continue;
        const std::string name = platform::Utf8ToSjis(m.Areas[a].Name);
        // Inside the area each pixel is free and elsewhere refused, so only the distance from the
        // centre ranks the places.
        const auto inside = [&](int x, int y) {
            return m.Inside(static_cast<int>(a), x, y) ? 0 : -1;
        };
        if (!place(a, Looks(name, {{11, 0}, {10, 0}, {10, 0, true}, {9, 0}}), shapes[a].Reach,
                   kLandFill, kLandEdge, inside))
            crowded.push_back(a);
    }
    // Small areas: the name reaches over the water or a neighbour's edge, as near as it can.
    for (std::size_t a : crowded) {
        const std::string name = platform::Utf8ToSjis(m.Areas[a].Name);
        // Nothing is refused here but blocked pixels. Ten pixels over a neighbour's land cost 80,
        // about as much as moving the name 9 pixels from the centre (81), so it shifts a little
        // before it covers foreign land.
        const auto price = [&](int x, int y) {
            const int o = m.OwnerAt(x, y);
            if (o == static_cast<int>(a)) return m.Inside(o, x, y) ? 0 : 4;
            return o < 0 || sea(o) ? 3 : 8;
        };
        if (!place(a, Looks(name, {{10, 0}, {10, 0, true}, {9, 0}}), shapes[a].Reach + 40,
                   kLandFill, kLandEdge, price))
            throw std::runtime_error("map names: no place for " + m.Areas[a].Name);
    }
    for (std::size_t a = 0; a < m.Areas.size(); ++a) {
        if (!sea(static_cast<int>(a))) continue;
        const std::string name = platform::Utf8ToSjis(m.Areas[a].Name);
        // A sea name may spill into other water at a price but not onto land, so it cuts nothing
        // out of the land regions.
        const auto price = [&](int x, int y) {
            if (land(x, y)) return -1;
            return m.Inside(static_cast<int>(a), x, y) ? 0 : 3;
        };
        const auto own = [&](int x, int y) { return m.Inside(static_cast<int>(a), x, y) ? 0 : -1; };
        // Wide spacing is tried first; the name is then tightened, split and shrunk in turn.
        const std::vector<NameLook> across =
            Looks(name, {{11, 2}, {11, 0}, {11, 1, true}, {10, 0, true}, {10, 0}, {9, 0}});
        const std::vector<NameLook> down = {{Downwards(name), 11, 0}, {Downwards(name), 10, 0}};
        // Across inside the sea comes first, then downwards, then across with spill into other
        // water, nearer the centre: a reach of 100 becomes 70. The empty test keeps a name that
        // cannot be set downwards from being built as a label without lines.
        if (!place(a, across, shapes[a].Reach, kSeaFill, kSeaEdge, own) &&
            (Downwards(name).empty() ||
             !place(a, down, shapes[a].Reach, kSeaFill, kSeaEdge, own)) &&
            !place(a, across, shapes[a].Reach / 2 + 20, kSeaFill, kSeaEdge, price))
            throw std::runtime_error("map names: no place for " + m.Areas[a].Name);
    }
    // Has to wait for the land names, since their cuts in the region decide which pixels are shut
    // off.
    CloseLetterHoles(m, map, region, names);
    return names;
}

} // namespace makedata
