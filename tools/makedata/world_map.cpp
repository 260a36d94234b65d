/*
 * Turns the area, coast and crossing tables into one WorldMap. Each map pixel first gets an owning
 * area from the nearest point on its own side of the coast, and repair passes then tidy the
 * regions. Neighbours are read off the shared borders; distances, arrows and port marks follow
 * from those, and the minimap is sampled from the finished owners. The steps depend on their
 * order: Border must be rebuilt after Owner changes, and the port sea must be the last neighbour
 * entry. Input that breaks a rule throws with a message naming the place.
 */
#include "world_map.h"

#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace makedata {
namespace {

// Matches the twelve neighbour places that world_data.cpp writes per area; raising it alone would
// let lists grow past that table.
constexpr int MaxEntries = 12;
constexpr int MaxSharedPorts = 4; // free slots 1..4 of a sea area
constexpr int MinTouch = 3;       // border pixel pairs that make two areas neighbours

// Seeds the strategy screen fills at fixed places: (area, x, y, second region).
struct FixedSeed {
    // Second tells whether the seed must lie in a region other than the one around the area's
    // anchor. Area counts the areas.csv rows that make an area, from 0, so inserting such a row
    // earlier changes which area is meant.
    int Area, X, Y;
    bool Second;
};
// These do not shape the map. BuildWorldMap tests them against the finished regions and throws if
// a border has moved across one.
const FixedSeed kMapSeeds[] = {{61, 1024, 924, true}, {76, 1468, 987, true}, {99, 232, 452, true},
                               {61, 1024, 923, true}, {76, 1467, 986, true}, {99, 230, 449, true},
                               {53, 648, 832, false}, {68, 1088, 896, false}};
// These do shape the result: they steer where the minimap is placed and start the fills of second
// regions on it.
const FixedSeed kMiniSeeds[] = {{61, 297, 267, true}, {76, 425, 286, true}, {99, 67, 131, true}};

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("world map: " + what);
}

// The whole cell must be a decimal number: "12" and "-1" pass, while "12x", "12 " and an empty
// cell throw.
int ToInt(const std::string& s) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') Fail("not a number: \"" + s + "\"");
    return static_cast<int>(v);
}

// Keypad direction of the step from a to b (8 up, 6 right, 2 down, 4 left).
int KeypadDirection(int ax, int ay, int bx, int by) {
    // Map y grows downward, so the y difference is reversed to make up positive. A step from
    // (100,100) to (100,50) has a quarter-turn angle, octant 2, and gives 8.
    const double angle = std::atan2(static_cast<double>(ay - by), static_cast<double>(bx - ax));
    // The mask folds negative octants into 0 to 7: -1 becomes 7, and -4 and 4 both mean left.
    const int octant = static_cast<int>(std::lround(angle / (M_PI / 4))) & 7;
    static const int dirs[8] = {6, 9, 8, 7, 4, 1, 2, 3};
    return dirs[octant];
}

// Flood-fills each connected region of one owner, stepping to the four direct neighbours. Border
// and unowned pixels keep label -1. Labels count from 0 in scan order, and componentArea[label]
// holds the owner. The border array must match the owners.
void LabelComponents(const std::vector<int16_t>& owner, const std::vector<uint8_t>& border, int w,
                     int h, std::vector<int>& label, std::vector<int>& componentArea) {
    label.assign(owner.size(), -1);
    componentArea.clear();
    std::deque<int> queue;
    for (int start = 0; start < w * h; ++start) {
        if (owner[start] < 0 || border[start] || label[start] >= 0) continue;
        const int id = static_cast<int>(componentArea.size());
        componentArea.push_back(owner[start]);
        label[start] = id;
        queue.push_back(start);
        while (!queue.empty()) {
            const int p = queue.front();
            queue.pop_front();
            const int x = p % w, y = p / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int q = n[1] * w + n[0];
                if (label[q] < 0 && !border[q] && owner[q] == owner[start]) {
                    // Labelling when queued, rather than when taken out, keeps a pixel from
                    // entering the queue twice.
                    label[q] = id;
                    queue.push_back(q);
                }
            }
        }
    }
}

// Marks both sides of a change of owner, so the row 5 5 7 7 gives 0 1 1 0. An unowned -1 counts as
// a different owner; the edge of the picture does not.
void MarkBorders(const std::vector<int16_t>& owner, int w, int h, std::vector<uint8_t>& border) {
    border.assign(owner.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int p = y * w + x;
            const int16_t o = owner[p];
            if ((x + 1 < w && owner[p + 1] != o) || (x > 0 && owner[p - 1] != o) ||
                (y + 1 < h && owner[p + w] != o) || (y > 0 && owner[p - w] != o))
                border[p] = 1;
        }
}

// Coastlines: the outlines of data/world/coast.csv filled row by row (even-odd rule).
std::vector<uint8_t> LandMask(const std::filesystem::path& dataDir) {
    // Outlines of one kind share a mask, and the masks are combined at the end: water cuts into
    // land, and islands are put back on top, so an island in a lake survives.
    std::vector<uint8_t> inLand(static_cast<std::size_t>(MapWidth) * MapHeight, 0);
    std::vector<uint8_t> inWater(inLand.size(), 0), inIsland(inLand.size(), 0);
    for (const auto& r : ReadSourceRows(dataDir / "world" / "coast.csv")) {
        if (r.size() != 3) Fail("coast.csv row of " + std::to_string(r.size()) + " columns");
        std::vector<std::pair<double, double>> poly;
        std::stringstream ss(r[2]);
        std::string pt;
        while (std::getline(ss, pt, ';')) {
            const auto sp = pt.find(' ');
            if (sp == std::string::npos) Fail("bad coast point \"" + pt + "\"");
            // A "geo" row holds longitude and latitude: "10 50" lands at x = 995, y = 544. Other
            // rows hold map pixels as they are.
            const double a = std::stod(pt.substr(0, sp)), b = std::stod(pt.substr(sp + 1));
            // Europe is drawn in a plain projection of longitude and latitude.
            poly.push_back(r[1] == "geo" ? std::pair{900 + a * 9.5, (72 - b) * 22 + 60}
                                         : std::pair{a, b});
        }
        std::vector<uint8_t>& target = r[0] == "W" ? inWater : r[0] == "I" ? inIsland : inLand;
        for (int y = 0; y < MapHeight; ++y) {
            const double cy = y + 0.5;
            std::vector<double> xs;
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const auto [x0, y0] = poly[i];
                // The index wraps round, so an outline closes itself and need not repeat its first
                // point.
                const auto [x1, y1] = poly[(i + 1) % poly.size()];
                // Counting an end point on the line as one side gives a vertex there the right
                // number of crossings. Level edges fail the test, so y1 - y0 is not zero in the
                // division.
                if ((y0 <= cy) != (y1 <= cy)) xs.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
            }
            std::sort(xs.begin(), xs.end());
            // Crossings pair up as entry and exit, and a pixel is filled when its centre lies
            // between them: crossings at 2.2 and 5.1 fill pixels 2, 3 and 4.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
                     x < MapWidth && x + 0.5 < xs[i + 1]; ++x)
                    target[static_cast<std::size_t>(y) * MapWidth + x] ^= 1;
        }
    }
    for (std::size_t i = 0; i < inLand.size(); ++i)
        inLand[i] = (inLand[i] && !inWater[i]) || inIsland[i];
    return inLand;
}

// Pieces of an area cut off from all its points (a strip of water behind a headland) join the
// neighbour they touch most, so that every area is one region around its points.
void MergeStrayPieces(WorldMap& m) {
    // Pieces are told apart by owner alone, without regard to borders. All points must lie on the
    // map, which BuildWorldMap checks before calling this.
    const int w = MapWidth, h = MapHeight;
    std::vector<uint8_t> isPoint(m.Owner.size(), 0);
    for (const auto& p : m.Points)
        isPoint[static_cast<std::size_t>(p.Y) * w + p.X] = 1;
    // Moving one piece can change what another touches, so the scan repeats until nothing moves,
    // for eight rounds at most.
    for (int round = 0; round < 8; ++round) {
        std::vector<int> piece(m.Owner.size(), -1);
        bool changed = false;
        for (int start = 0; start < w * h; ++start) {
            if (piece[start] >= 0 || m.Owner[start] < 0) continue;
            const int16_t area = m.Owner[start];
            std::vector<int> members{start};
            piece[start] = start;
            bool anchored = false;
            std::map<int, int> touching;
            // The list is also the queue: pixels found are appended while the index walks on. An
            // iterator would be invalidated by push_back.
            for (std::size_t i = 0; i < members.size(); ++i) {
                const int p = members[i];
                anchored = anchored || isPoint[p];
                const int x = p % w, y = p / w;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const int q = n[1] * w + n[0];
                    if (m.Owner[q] == area) {
                        if (piece[q] < 0) {
                            piece[q] = start;
                            members.push_back(q);
                        }
                    } else if (m.Owner[q] >= 0) {
                        // Counts touching pixel sides, so one pixel can count more than once.
                        // Unowned neighbours are not counted.
                        ++touching[m.Owner[q]];
                    }
                }
            }
            if (anchored) continue;
            // The map runs in ascending order and the comparison is strict, so a tie such as {3:
            // 5, 7: 5} goes to area 3. A piece that touches no other area becomes unowned.
            int best = -1, bestCount = 0;
            for (const auto& [other, count] : touching)
                if (count > bestCount) best = other, bestCount = count;
            for (int p : members)
                m.Owner[p] = static_cast<int16_t>(best);
            changed = true;
        }
        if (!changed) return;
    }
}

// A piece of region that a border strip cut off from all of its area's points (a narrow
// channel behind a headland) belongs to no area; true when something changed.
bool DropCutOffRegions(WorldMap& m) {
    // Relies on Border matching Owner. Afterwards it no longer does if something was dropped,
    // which is why the caller rebuilds it.
    std::vector<int> label, compArea;
    LabelComponents(m.Owner, m.Border, MapWidth, MapHeight, label, compArea);
    std::vector<bool> anchored(compArea.size(), false);
    for (const auto& p : m.Points) {
        const int l = label[static_cast<std::size_t>(p.Y) * MapWidth + p.X];
        // One point is enough to keep a region. A point that ended up on a border has no label and
        // so keeps nothing.
        if (l >= 0) anchored[l] = true;
    }
    bool changed = false;
    for (std::size_t p = 0; p < label.size(); ++p)
        if (label[p] >= 0 && !anchored[static_cast<std::size_t>(label[p])]) {
            // Border pixels round the dropped region keep their owner; the next MergeStrayPieces
            // deals with those that are now cut off.
            m.Owner[p] = -1;
            changed = true;
        }
    return changed;
}

// A picture of the regions for whoever edits the points (set MAKEDATA_MAP_PREVIEW to a .png path).
void WritePreview(const WorldMap& m, const char* path) {
    platform::Picture p;
    p.Resize(MapWidth, MapHeight);
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * MapWidth + x;
            const int a = m.Owner[i];
            uint8_t* px = p.Row(y) + static_cast<std::size_t>(x) * 4;
            if (a < 0 || m.Border[i]) continue;
            const bool sea = m.Areas[static_cast<std::size_t>(a)].Kind == AreaKind::Sea;
            // The unsigned product wraps, and its scattered bits give areas with neighbouring
            // indices different shades. The same index gives the same shade on each run.
            const unsigned h = static_cast<unsigned>(a) * 2654435761u;
            px[0] = sea ? static_cast<uint8_t>(140 + (h >> 8) % 100)
                        : static_cast<uint8_t>(40 + (h >> 8) % 80);
            px[1] = static_cast<uint8_t>(60 + (h >> 16) % 120);
            px[2] = sea ? static_cast<uint8_t>(30 + (h >> 24) % 40)
                        : static_cast<uint8_t>(120 + (h >> 24) % 130);
        }
    for (const auto& pt : m.Points)
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = pt.X + dx, y = pt.Y + dy;
                if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) continue;
                uint8_t* px = p.Row(y) + static_cast<std::size_t>(x) * 4;
                px[0] = px[1] = px[2] = pt.Area >= 0 && &pt == &m.Points.front() ? 0 : 255;
            }
    const auto bytes = platform::EncodePng(p);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Land contacts across a strait (data/world/crossings.csv): neighbours like any shared border,
// listed with the land before the port sea, so that armies cross the water and the computer
// players see prey on the other side.
void AddCrossings(WorldMap& m, const std::filesystem::path& dataDir) {
    // Looks an area up by name and returns its index. Unknown names and seas throw, while islands
    // are accepted.
    const auto index = [&](const std::string& name) {
        for (std::size_t a = 0; a < m.Areas.size(); ++a)
            if (m.Areas[a].Name == name) {
                if (m.Areas[a].Kind == AreaKind::Sea) Fail("crossings.csv: " + name + " is a sea");
                return static_cast<int>(a);
            }
        Fail("crossings.csv: no area " + name);
    };
    const auto link = [&](int a, int b) {
        auto& c = m.LandConn[static_cast<std::size_t>(a)];
        // A pair may be linked once. This refuses areas that already share a land border, a
        // crossing listed twice in either order, and a crossing from an area to itself, which
        // fails on the second call.
        if (std::find(c.begin(), c.end(), b) != c.end())
            Fail("crossings.csv: " + m.Areas[a].Name + " already touches " + m.Areas[b].Name);
        c.push_back(b);
        m.Conn[static_cast<std::size_t>(a)].push_back(b);
    };
    for (const auto& r : ReadSourceRows(dataDir / "world" / "crossings.csv")) {
        if (r.size() != 2) Fail("crossings.csv row of " + std::to_string(r.size()) + " columns");
        const int a = index(r[0]), b = index(r[1]);
        // Entries go in on both sides, as the distance search follows them in one direction at a
        // time.
        link(a, b);
        link(b, a);
    }
}

} // namespace

// Splits at commas with no quoting and keeps blanks inside cells. Rows may differ in length, so
// callers check the width themselves.
std::vector<std::vector<std::string>> ReadSourceRows(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("missing " + file.string());
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, ','))
            cols.push_back(col);
        // getline reports no empty cell after a final comma: "a,b," yields two cells there, and
        // this adds the third.
        if (line.back() == ',') cols.emplace_back();
        rows.push_back(std::move(cols));
    }
    return rows;
}

// Skips slot 0 and compares the other slots with the installations' names; column 7 must be
// exactly "3". Installation rows need at least eight columns.
bool HasSharedPort(const std::vector<std::string>& slots,
                   const std::vector<std::vector<std::string>>& instRows) {
    for (std::size_t k = 1; k < slots.size(); ++k)
        for (const auto& row : instRows)
            if (row[0] == slots[k] && row[7] == "3") return true;
    return false;
}

// Returns one byte per map pixel, 1 in the connected region that holds (x, y). For a start with no
// area or outside its area's region, the mask is all zero.
std::vector<uint8_t> RegionAt(const WorldMap& map, int x, int y) {
    std::vector<uint8_t> mask(map.Owner.size(), 0);
    const int area = map.OwnerAt(x, y);
    if (area < 0 || !map.Inside(area, x, y)) return mask;
    std::deque<int> queue{y * MapWidth + x};
    mask[queue.front()] = 1;
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        const int px = p % MapWidth, py = p / MapWidth;
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= MapWidth || n[1] >= MapHeight) continue;
            const int q = n[1] * MapWidth + n[0];
            if (!mask[q] && map.Inside(area, n[0], n[1])) {
                mask[q] = 1;
                queue.push_back(q);
            }
        }
    }
    return mask;
}

WorldMap BuildWorldMap(const std::filesystem::path& dataDir,
                       const std::vector<std::vector<std::string>>& instRows) {
    WorldMap m;
    for (const auto& r : ReadSourceRows(dataDir / "world" / "areas.csv")) {
        if (r.size() != 12) Fail("areas.csv row of " + std::to_string(r.size()) + " columns");
        int area = -1;
        // An F row makes no area. Its points carry area -1 and claim the water nearest to them,
        // which leaves those pixels unowned.
        if (r[2] != "F") {
            SourceArea a;
            a.Name = r[0];
            a.Owner = r[1];
            a.Kind = r[2] == "S" ? AreaKind::Sea : r[2] == "I" ? AreaKind::Island : AreaKind::Land;
            a.X = ToInt(r[3]);
            a.Y = ToInt(r[4]);
            a.ColdWave = ToInt(r[5]);
            // Columns 6 to 10 are the five slots. For a sea the next line replaces them, whatever
            // the source says.
            a.Slots.assign(r.begin() + 6, r.begin() + 11);
            if (a.Kind == AreaKind::Sea) a.Slots = {"海", "-1", "-1", "-1", "-1"};
            area = static_cast<int>(m.Areas.size());
            m.Areas.push_back(a);
        }
        // The anchor is stored as an ordinary point too, so it claims pixels like the extra ones
        // from column 11.
        m.Points.push_back({ToInt(r[3]), ToInt(r[4]), area});
        std::stringstream extra(r[11]);
        std::string pt;
        while (std::getline(extra, pt, ';')) {
            const auto sp = pt.find(' ');
            if (sp == std::string::npos) Fail("bad point \"" + pt + "\"");
            m.Points.push_back({ToInt(pt.substr(0, sp)), ToInt(pt.substr(sp + 1)), area});
        }
    }
    const int n = static_cast<int>(m.Areas.size());
    std::vector<bool> sharesPort(n);
    for (int a = 0; a < n; ++a)
        sharesPort[a] =
            m.Areas[a].Kind != AreaKind::Sea && HasSharedPort(m.Areas[a].Slots, instRows);

    // Every pixel belongs to the nearest point of its own terrain: land and islands on land,
    // seas and open water on water.
    const std::vector<uint8_t> land = LandMask(dataDir);
    std::vector<WorldPoint> landPoints, waterPoints;
    // Gathers all misplaced points so that one run reports them together instead of stopping at
    // the first.
    std::string misplaced;
    for (const auto& p : m.Points) {
        const bool onLand =
            p.Area >= 0 && m.Areas[static_cast<std::size_t>(p.Area)].Kind != AreaKind::Sea;
        // Must come before the lookup below, which uses the position as an index.
        if (p.X < 0 || p.Y < 0 || p.X >= MapWidth || p.Y >= MapHeight) Fail("point off the map");
        // Besides this test, an anchor is checked four pixels out on each side: one at (100,50)
        // looks at (96,50), (104,50), (100,46) and (100,54), and all on the map must share its
        // terrain.
        if (land[static_cast<std::size_t>(p.Y) * MapWidth + p.X] != onLand)
            misplaced += "\n  " +
                         (p.Area >= 0 ? m.Areas[static_cast<std::size_t>(p.Area)].Name
                                      : std::string("open water")) +
                         ": point " + std::to_string(p.X) + "," + std::to_string(p.Y) +
                         " lies on the wrong side of the coast";
        // An anchor right on the coast would leave its area no room.
        for (int d = -4; d <= 4 && p.Area >= 0; d += 8)
            for (const auto& [qx, qy] : {std::pair{p.X + d, p.Y}, std::pair{p.X, p.Y + d}})
                if (qx >= 0 && qy >= 0 && qx < MapWidth && qy < MapHeight &&
                    land[static_cast<std::size_t>(qy) * MapWidth + qx] != onLand &&
                    p.X == m.Areas[static_cast<std::size_t>(p.Area)].X &&
                    p.Y == m.Areas[static_cast<std::size_t>(p.Area)].Y)
                    misplaced += "\n  " + m.Areas[static_cast<std::size_t>(p.Area)].Name +
                                 ": anchor " + std::to_string(p.X) + "," + std::to_string(p.Y) +
                                 " on the coast";
        (onLand ? landPoints : waterPoints).push_back(p);
    }
    if (!misplaced.empty()) Fail("points on the wrong side of the coast:" + misplaced);
    m.Owner.assign(static_cast<std::size_t>(MapWidth) * MapHeight, -1);
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            // -1 means no point tried yet. Squared distances suffice for comparing, and the strict
            // test leaves a tie with the point that comes first in the tables.
            long best = -1;
            int owner = -1;
            for (const auto& p :
                 land[static_cast<std::size_t>(y) * MapWidth + x] ? landPoints : waterPoints) {
                const long dx = x - p.X, dy = y - p.Y;
                const long d = dx * dx + dy * dy;
                if (best < 0 || d < best) {
                    best = d;
                    owner = p.Area;
                }
            }
            m.Owner[static_cast<std::size_t>(y) * MapWidth + x] = static_cast<int16_t>(owner);
        }
    // Each repair can undo another: merging moves borders, new borders can cut a region off, and
    // dropping it can leave stray rims. The rounds end once nothing is dropped, or after twelve.
    for (int round = 0; round < 12; ++round) {
        MergeStrayPieces(m);
        MarkBorders(m.Owner, MapWidth, MapHeight, m.Border);
        if (!DropCutOffRegions(m)) break;
    }
    // Run once more so that Owner and Border agree even if the twelfth round still dropped
    // something.
    MergeStrayPieces(m);
    MarkBorders(m.Owner, MapWidth, MapHeight, m.Border);
    if (const char* preview = std::getenv("MAKEDATA_MAP_PREVIEW")) WritePreview(m, preview);

    // Each area one region around its anchor; three areas have a second one.
    std::vector<int> label, compArea;
    // The labels must come from the final owners, as both the region count and the seed test below
    // read them.
    LabelComponents(m.Owner, m.Border, MapWidth, MapHeight, label, compArea);
    std::vector<int> comps(n, 0);
    for (int a : compArea)
        ++comps[a];
    for (int a = 0; a < n; ++a) {
        const auto& s = m.Areas[a];
        const int expected = (a == 61 || a == 76 || a == 99) ? 2 : 1;
        if (comps[a] != expected) {
            std::string where;
            // Reports one pixel for each region, the first in scan order, so that the surplus
            // piece can be found on the map.
            std::vector<bool> told(compArea.size(), false);
            for (int p = 0; p < MapWidth * MapHeight; ++p)
                if (label[p] >= 0 && compArea[label[p]] == a && !told[label[p]]) {
                    told[label[p]] = true;
                    where += " (" + std::to_string(p % MapWidth) + "," +
                             std::to_string(p / MapWidth) + ")";
                }
            Fail(s.Name + " has " + std::to_string(comps[a]) + " regions, not " +
                 std::to_string(expected) + ", starting at" + where);
        }
        if (!m.Inside(a, s.X, s.Y)) Fail(s.Name + ": anchor outside its region");
    }
    for (const auto& seed : kMapSeeds) {
        const auto& s = m.Areas[seed.Area];
        if (!m.Inside(seed.Area, seed.X, seed.Y))
            Fail(s.Name + ": fixed seed " + std::to_string(seed.X) + "," + std::to_string(seed.Y) +
                 " outside the area");
        // The anchor's label stands for the first region, so a different label means the seed lies
        // in another one.
        const bool second = label[seed.Y * MapWidth + seed.X] != label[s.Y * MapWidth + s.X];
        if (second != seed.Second) Fail(s.Name + ": fixed seed in the wrong region");
    }

    // Shared borders: length and centre of every touching pair.
    struct Touch {
        long Count = 0, SumX = 0, SumY = 0;
    };
    std::map<std::pair<int, int>, Touch> touch;
    // The smaller index goes first in the key, so both orders of a pair add to one entry. Looking
    // only right and down counts each pixel pair once.
    const auto addPair = [&](int a, int b, int x, int y) {
        if (a < 0 || b < 0 || a == b) return;
        auto& t = touch[{std::min(a, b), std::max(a, b)}];
        ++t.Count;
        t.SumX += x;
        t.SumY += y;
    };
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            if (x + 1 < MapWidth) addPair(m.OwnerAt(x, y), m.OwnerAt(x + 1, y), x, y);
            if (y + 1 < MapHeight) addPair(m.OwnerAt(x, y), m.OwnerAt(x, y + 1), x, y);
        }
    const auto touching = [&](int a, int b) -> const Touch* {
        // Pairs below MinTouch count as not touching: two shared pixel sides give null, three give
        // the entry. The pointer stays valid because the map is not changed from here on.
        auto it = touch.find({std::min(a, b), std::max(a, b)});
        return it != touch.end() && it->second.Count >= MinTouch ? &it->second : nullptr;
    };
    const auto kind = [&](int a) { return m.Areas[a].Kind; };

    // Neighbour entries: seas list seas first, then the islands and ports they serve; land lists
    // land, then its port sea last; an island lists its seas, its port sea last.
    m.Conn.assign(n, {});
    m.LandConn.assign(n, {});
    m.IslandLinks.assign(n, 0);
    m.SeaNeighbours.assign(n, 0);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (b != a && kind(a) == AreaKind::Sea && kind(b) == AreaKind::Sea && touching(a, b))
                m.Conn[a].push_back(b);
    for (int a = 0; a < n; ++a) {
        // Taken now, while a sea's list holds nothing but seas; islands and ports are appended
        // later. The count thus gives the length of the leading sea part.
        m.SeaNeighbours[a] = static_cast<int>(m.Conn[a].size());
        if (m.SeaNeighbours[a] >= MaxEntries)
            Fail(m.Areas[a].Name + " has too many sea neighbours");
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (b != a && kind(a) == AreaKind::Land && kind(b) == AreaKind::Land &&
                touching(a, b)) {
                m.Conn[a].push_back(b);
                m.LandConn[a].push_back(b);
            }
    // Must follow the land borders, which it checks against, and come before the ports, which have
    // to stay last.
    AddCrossings(m, dataDir);
    // Eleven is what a LANDCONNECT row holds, and it leaves the twelfth neighbour entry free for a
    // port sea.
    for (int a = 0; a < n; ++a)
        if (m.LandConn[a].size() > 11) Fail(m.Areas[a].Name + " has too many land neighbours");

    std::vector<int> sharedCount(n, 0);
    for (int a = 0; a < n; ++a) {
        if (kind(a) == AreaKind::Sea) continue;
        // Counts are stored negated so that plain sorting puts the longest shared coast first:
        // {-40, 12} comes before {-9, 3}. Equal lengths go to the lower index.
        std::vector<std::pair<long, int>> seas;
        for (int b = 0; b < n; ++b)
            if (kind(b) == AreaKind::Sea)
                if (const Touch* t = touching(a, b)) seas.push_back({-t->Count, b});
        std::sort(seas.begin(), seas.end());
        const auto room = [&](int s) { return m.Conn[s].size() < MaxEntries; };
        int port = -1;
        // Takes the sea with the longest contact that still has a free entry and, for a shared
        // port, fewer than four of them already. Areas choose in index order, so earlier ones can
        // use up a sea's places.
        for (const auto& [len, s] : seas)
            if (room(s) && (!sharesPort[a] || sharedCount[s] < MaxSharedPorts)) {
                port = s;
                break;
            }
        if (kind(a) == AreaKind::Island) {
            // An island links its other seas first. The + 1 keeps one entry free for the port sea,
            // which is added below.
            for (const auto& [len, s] : seas)
                if (s != port && room(s) && m.Conn[a].size() + 1 < MaxEntries) {
                    m.Conn[a].push_back(s);
                    m.Conn[s].push_back(a);
                }
        } else if (!sharesPort[a]) {
            port = -1; // a coast without a port keeps to the land
        }
        if (port >= 0) {
            // Has to be the last entry: the port marks further down read it with back().
            m.Conn[a].push_back(port);
            m.Conn[port].push_back(a);
            if (sharesPort[a]) ++sharedCount[port];
        }
        // Counts all the island's entries, including any crossing.
        if (kind(a) == AreaKind::Island) m.IslandLinks[a] = static_cast<int>(m.Conn[a].size());
        if (m.Conn[a].size() > MaxEntries) Fail(m.Areas[a].Name + " has too many neighbours");
    }

    // Hop counts over the neighbour entries.
    m.Dist.assign(n, std::vector<uint16_t>(n, 999));
    for (int a = 0; a < n; ++a) {
        std::deque<int> queue{a};
        // 999 stands for "not reached yet" while the search runs. With entries a to b and b to c,
        // Dist[a][c] becomes 2.
        m.Dist[a][a] = 0;
        while (!queue.empty()) {
            const int c = queue.front();
            queue.pop_front();
            for (int b : m.Conn[c])
                if (m.Dist[a][b] == 999) {
                    m.Dist[a][b] = static_cast<uint16_t>(m.Dist[a][c] + 1);
                    queue.push_back(b);
                }
        }
        // Since any remaining 999 throws, the finished table holds real hop counts alone.
        for (int b = 0; b < n; ++b)
            if (m.Dist[a][b] == 999)
                Fail(m.Areas[b].Name + " cannot be reached from " + m.Areas[a].Name);
    }

    // Arrows sit on the shared border, pointing from one anchor toward the other.
    m.Arrows.assign(n, {});
    for (int a = 0; a < n; ++a)
        for (int b : m.Conn[a]) {
            // A crossing has no shared border: its arrow stands halfway across.
            const Touch* t = touching(a, b);
            // The average of the touching pixels is the border's centre: three pairs with SumX 300
            // give 100. The arrow's left edge then becomes 84, as it is 32 pixels wide, and
            // clamping keeps it on the map.
            const int cx = t ? static_cast<int>(t->SumX / t->Count)
                             : (m.Areas[a].X + m.Areas[b].X) / 2,
                      cy = t ? static_cast<int>(t->SumY / t->Count)
                             : (m.Areas[a].Y + m.Areas[b].Y) / 2;
            m.Arrows[a].push_back(
                {std::clamp(cx - 16, 0, MapWidth - 32),
                 KeypadDirection(m.Areas[a].X, m.Areas[a].Y, m.Areas[b].X, m.Areas[b].Y),
                 std::clamp(cy - 16, 0, MapHeight - 32)});
        }

    // Port marks stand on the coast toward the port sea.
    m.PortX.assign(n, -1);
    m.PortY.assign(n, -1);
    for (int a = 0; a < n; ++a) {
        if (kind(a) == AreaKind::Sea || m.Conn[a].empty()) continue;
        // For land without a port this is a land neighbour, so the area keeps -1. A sea found here
        // came from the touching list, so its Touch entry exists.
        const int s = m.Conn[a].back();
        if (kind(s) != AreaKind::Sea) continue;
        const Touch* t = touching(a, s);
        double cx = static_cast<double>(t->SumX) / t->Count,
               cy = static_cast<double>(t->SumY) / t->Count;
        const double dx = m.Areas[a].X - cx, dy = m.Areas[a].Y - cy;
        // The lower bound avoids dividing by zero when the anchor lies on the border's centre.
        const double len = std::max(1.0, std::hypot(dx, dy));
        // Moves the mark inland by at most 12 pixels and no more than half way to the anchor: a
        // distance of 30 gives 12, a distance of 10 gives 5.
        cx += dx / len * std::min(12.0, len / 2);
        cy += dy / len * std::min(12.0, len / 2);
        m.PortX[a] = std::clamp(static_cast<int>(cx) - 8, 0, MapWidth - 16);
        m.PortY[a] = std::clamp(static_cast<int>(cy) - 8, 0, MapHeight - 16);
    }

    // Hover masks cover the area's pixels.
    m.MaskX.assign(n, MapWidth);
    // The minimum starts past the last pixel and the maximum at -1, so the first pixel of an area
    // sets both.
    m.MaskY.assign(n, MapHeight);
    std::vector<int> maxX(n, -1), maxY(n, -1);
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            const int a = m.OwnerAt(x, y);
            if (a < 0) continue;
            m.MaskX[a] = std::min(m.MaskX[a], x);
            m.MaskY[a] = std::min(m.MaskY[a], y);
            maxX[a] = std::max(maxX[a], x);
            maxY[a] = std::max(maxY[a], y);
        }
    m.MaskW.resize(n);
    m.MaskH.resize(n);
    for (int a = 0; a < n; ++a) {
        // Both ends are included: pixels 40 to 59 make a width of 20.
        m.MaskW[a] = maxX[a] - m.MaskX[a] + 1;
        m.MaskH[a] = maxY[a] - m.MaskY[a] + 1;
    }

    // The minimap samples the map at the centre of each of its pixels. Its fixed seeds must not
    // fall into another land area, which they would fill in the wrong colour: the map's inset
    // and height in the picture are chosen so that the fewest of them do, and such a seed's
    // pixel is drawn as a border dot, which no fill enters.
    const auto sampleMini = [&](int inset, int top) {
        // Each call overwrites the minimap fields of m with one trial placement and returns the
        // pixels of the seeds that fell into a wrong land area.
        m.MiniMapX = inset;
        m.MiniMapY = top;
        m.MiniMapW = MiniWidth - 2 * inset;
        m.MiniMapH = MapHeight * m.MiniMapW / MapWidth;
        // -2 marks the frame outside the map, apart from -1 for open water. It also makes the
        // pixels along the minimap's rim count as borders.
        m.MiniOwner.assign(static_cast<std::size_t>(MiniWidth) * MiniHeight, -2);
        for (int y = 0; y < m.MiniMapH; ++y)
            for (int x = 0; x < m.MiniMapW; ++x)
                m.MiniOwner[static_cast<std::size_t>(y + top) * MiniWidth + x + inset] =
                    m.Owner[static_cast<std::size_t>((2 * y + 1) * MapHeight / (2 * m.MiniMapH)) *
                                MapWidth +
                            (2 * x + 1) * MapWidth / (2 * m.MiniMapW)];
        MarkBorders(m.MiniOwner, MiniWidth, MiniHeight, m.MiniBorder);
        std::vector<std::size_t> astray;
        for (const auto& seed : kMiniSeeds) {
            const std::size_t i = static_cast<std::size_t>(seed.Y) * MiniWidth + seed.X;
            const int a = m.MiniOwner[i];
            // A seed on a border, in a sea or in open water is accepted, as is one in its own
            // area.
            if (a >= 0 && a != seed.Area && kind(a) != AreaKind::Sea && !m.MiniBorder[i])
                astray.push_back(i);
        }
        return astray;
    };
    std::pair<int, int> bestPlace{4, 30};
    // One more than can go astray, so the first placement is accepted. The strict comparison then
    // keeps the earliest of equally good ones.
    std::size_t fewest = std::size(kMiniSeeds) + 1;
    for (int inset = 4; inset <= 8; ++inset)
        for (int top = 30; top <= 40; ++top)
            if (const std::size_t astray = sampleMini(inset, top).size(); astray < fewest) {
                fewest = astray;
                bestPlace = {inset, top};
            }
    // The trials left the last placement in m, so the chosen one is sampled again. The dots are
    // set after that because sampling rebuilds MiniBorder.
    for (std::size_t i : sampleMini(bestPlace.first, bestPlace.second))
        m.MiniBorder[i] = 1;
    const auto miniInside = [&](int a, int x, int y) {
        if (x < 0 || y < 0 || x >= MiniWidth || y >= MiniHeight) return false;
        const std::size_t i = static_cast<std::size_t>(y) * MiniWidth + x;
        return m.MiniOwner[i] == a && !m.MiniBorder[i];
    };
    m.MiniX.assign(n, 0);
    m.MiniY.assign(n, 0);
    for (int a = 0; a < n; ++a) {
        const int sx = m.MiniMapX + m.Areas[a].X * m.MiniMapW / MapWidth,
                  sy = m.MiniMapY + m.Areas[a].Y * m.MiniMapH / MapHeight;
        // Serves as a found flag. The search widens in square rings from the scaled anchor, since
        // sampling may have put a border or another area there; r = 2 tests just the outline of a
        // 5 by 5 square.
        int best = -1;
        for (int r = 0; r <= 12 && best < 0; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (best < 0 && std::max(std::abs(dx), std::abs(dy)) == r &&
                        miniInside(a, sx + dx, sy + dy)) {
                        best = 0;
                        m.MiniX[a] = sx + dx;
                        m.MiniY[a] = sy + dy;
                    }
        if (best < 0) Fail(m.Areas[a].Name + " has no place on the minimap");
    }
    // Land that no fill of the minimap ever reaches (a sliver the sampling cut off, a second
    // region its fixed seed misses) is drawn as plain land rather than left black.
    m.MiniIdle.assign(m.MiniOwner.size(), 1);
    std::deque<int> queue;
    // Clears the idle mark and queues the pixel, once, if it lies inside area a. Callers may pass
    // any position, as miniInside checks the bounds.
    const auto reach = [&](int x, int y, int a) {
        if (!miniInside(a, x, y)) return;
        const int p = y * MiniWidth + x;
        if (!m.MiniIdle[p]) return;
        m.MiniIdle[p] = 0;
        queue.push_back(p);
    };
    for (int a = 0; a < n; ++a)
        reach(m.MiniX[a], m.MiniY[a], a);
    // A seed that missed its area, or that was made a border dot, starts nothing here.
    for (const auto& seed : kMiniSeeds)
        reach(seed.X, seed.Y, seed.Area);
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        const int x = p % MiniWidth, y = p / MiniWidth, a = m.MiniOwner[p];
        // Passes the pixel's own area on, so a fill cannot cross into a neighbour.
        reach(x + 1, y, a), reach(x - 1, y, a), reach(x, y + 1, a), reach(x, y - 1, a);
    }
    return m;
}

} // namespace makedata
