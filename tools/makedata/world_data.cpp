// The sample world: the five world tables (Shift-JIS, CR LF, loose in "text") and the map
// pictures (in "Graph.nsr"), all made from data/world.
#include "data_sink.h"
#include "engine/picture_io.h"
#include "map_labels.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "sample_drawing.h"
#include "world_map.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace makedata {
namespace {

using platform::operator""_sj;

using Rows = std::vector<std::vector<std::string>>;

// Factions 0..2 of camps.csv: the independents, the unaffiliated and the partisans.
constexpr std::size_t kMinorFactions = 3;

// Builds one table as Shift-JIS text with CR LF line ends. Cells go out without quoting, so a
// comma inside one would shift the columns after it; cells from ReadSourceRows hold none, because
// it splits at commas.
class CsvText {
  public:
    void Line(const std::vector<std::string>& cols) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i) text_ += ',';
            text_ += platform::Utf8ToSjis(cols[i]);
        }
        text_ += "\r\n";
    }
    // Appends the text unconverted, so it must already suit the target encoding. The section marks
    // passed here are plain ASCII, which reads the same in UTF-8 and Shift-JIS.
    void Raw(const std::string& line) { text_ += line + "\r\n"; }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

std::string Str(long v) {
    return std::to_string(v);
}

// The index must be valid: the -1 that marks an unused place is written by the callers and does
// not come through here.
std::string AreaName(const WorldMap& m, int a) {
    return m.Areas[static_cast<std::size_t>(a)].Name;
}

// Writes five sections over the same areas in the same order. Row lengths do not depend on how
// many neighbours an area has: 16 columns of info, 28 of neighbours, 1 + n of distances, 12 of
// land neighbours and 49 of arrows.
std::string AreaData(const WorldMap& m) {
    const int n = static_cast<int>(m.Areas.size());
    CsvText out;
    out.Raw("#AREAINFO");
    for (int a = 0; a < n; ++a) {
        const SourceArea& s = m.Areas[a];
        std::vector<std::string> row = {s.Name,          s.Owner,         Str(s.X),
                                        Str(s.Y),        Str(m.MiniX[a]), Str(m.MiniY[a]),
                                        Str(m.PortX[a]), Str(m.PortY[a]), Str(m.MaskX[a]),
                                        Str(m.MaskY[a]), Str(s.ColdWave)};
        for (int k = 0; k < 5; ++k) {
            // A town takes the area's name as its own.
            const std::string& slot = s.Slots[k];
            row.push_back(k == 0 && slot == "都市" ? slot + ":" + s.Name : slot);
        }
        out.Line(row);
    }
    out.Raw("#END");
    out.Raw("#AREACONNECT");
    for (int a = 0; a < n; ++a) {
        // An area with two neighbours writes the count 2, its two other counts, then two pairs of
        // name and 1 and ten pairs of -1 and 0.
        std::vector<std::string> row = {AreaName(m, a), Str(static_cast<long>(m.Conn[a].size())),
                                        Str(m.IslandLinks[a]), Str(m.SeaNeighbours[a])};
        // Twelve matches MaxEntries in world_map.cpp, and BuildWorldMap keeps the lists within it;
        // a longer list would be cut here without an error.
        for (std::size_t k = 0; k < 12; ++k) {
            const bool used = k < m.Conn[a].size();
            row.push_back(used ? AreaName(m, m.Conn[a][k]) : "-1");
            row.push_back(used ? "1" : "0");
        }
        out.Line(row);
    }
    out.Raw("#END");
    out.Raw("#AREADIST");
    for (int a = 0; a < n; ++a) {
        std::vector<std::string> row = {AreaName(m, a)};
        for (int b = 0; b < n; ++b)
            row.push_back(Str(m.Dist[a][b]));
        out.Line(row);
    }
    out.Raw("#END");
    out.Raw("#LANDCONNECT");
    for (int a = 0; a < n; ++a) {
        std::vector<std::string> row = {AreaName(m, a)};
        for (std::size_t k = 0; k < 11; ++k)
            row.push_back(k < m.LandConn[a].size() ? AreaName(m, m.LandConn[a][k]) : "-1");
        out.Line(row);
    }
    out.Raw("#END");
    out.Raw("#AREAARROW");
    for (int a = 0; a < n; ++a) {
        std::vector<std::string> row = {AreaName(m, a)};
        // Place k describes the same neighbour as place k of the AREACONNECT row, because
        // BuildWorldMap makes Arrows by walking Conn in order. Both loops must therefore keep the
        // same length and order.
        for (std::size_t k = 0; k < 12; ++k) {
            const bool used = k < m.Arrows[a].size();
            const WorldMap::Arrow arrow = used ? m.Arrows[a][k] : WorldMap::Arrow{0, 0, 0};
            row.insert(row.end(), {"0", Str(arrow.X), Str(arrow.Y), Str(arrow.Dir)});
        }
        out.Line(row);
    }
    out.Raw("#END");
    return out.Text();
}

std::string CampData(const Rows& camps, const Rows& arms) {
    CsvText out;
    out.Raw("#CAMPINFO");
    for (const auto& c : camps) {
        // Checked before any cell is read, since the sections below index up to c[12] without
        // looking again. Columns 11 and 12 stay out of this section and feed the later ones.
        if (c.size() != 13)
            throw std::runtime_error("camps.csv: row of " + Str(static_cast<long>(c.size())) +
                                     " columns");
        // The source writes colours as RRGGBB; the table holds the Windows order BBGGRR.
        const std::string& rgb = c[9];
        // D6A046 becomes 46A0D6. A colour of fewer than four characters makes substr throw
        // std::out_of_range.
        const std::string bgr = rgb.substr(4, 2) + rgb.substr(2, 2) + rgb.substr(0, 2);
        out.Line({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], bgr, c[10]});
    }
    out.Raw("#END");
    out.Raw("#CAMPNEGO");
    for (const auto& c : camps)
        out.Line({c[0], c[11], c[12]});
    out.Raw("#END");
    out.Raw("#CAMPPRODUCT");
    // Row length varies here: the faction's name, then cell w[3] of each matching weapon in
    // arms.csv order, then -1 as the end mark. A faction without a match still gets the -1.
    for (const auto& c : camps) {
        std::vector<std::string> row = {c[0]};
        for (const auto& w : arms) {
            // Arms listed under these two names go to every faction, except the rows marked 輸,
            // which the test below leaves out for everyone.
            const bool generic = w[0] == "独立勢力" || w[0] == "無所属";
            // The exception runs one way: カナダ takes the arms of イギリス, but イギリス gets none listed
            // under カナダ.
            const bool own = w[0] == c[0] || (c[0] == "カナダ" && w[0] == "イギリス");
            if ((generic || own) && w[2] != "輸") row.push_back(w[3]);
        }
        row.push_back("-1");
        out.Line(row);
    }
    out.Raw("#END");
    out.Raw("#CAMPRELATION");
    for (const auto& c : camps) {
        std::vector<std::string> row = {c[0]};
        for (std::size_t k = 0; k < camps.size(); ++k) {
            const auto& d = camps[k];
            // These columns are bit sets, and sharing one bit is enough: blocs 1 and 3 meet in bit
            // 1 and give 80. std::stoi throws on a cell that does not start with a number.
            const int blocA = std::stoi(c[11]), blocB = std::stoi(d[11]);
            // The tests below run from the strongest tie to the weakest, so a minor faction in a
            // shared bloc still gets 80. As k is the faction being judged, the table need not be
            // symmetric: without ties, faction 5 holds 0 toward faction 1, while faction 1 holds
            // 30 toward faction 5.
            const int napA = std::stoi(c[12]), napB = std::stoi(d[12]);
            // Nobody minds the three minor factions: an area of theirs left empty is still prey.
            const int attitude = &c == &d             ? 100
                                 : (blocA & blocB)    ? 80
                                 : (napA & napB)      ? 60
                                 : k < kMinorFactions ? 0
                                                      : 30;
            row.push_back(Str(attitude));
        }
        out.Line(row);
    }
    out.Raw("#END");
    return out.Text();
}

std::string InstData(const Rows& insts) {
    CsvText out;
    out.Raw("#INSTINFO");
    for (const auto& r : insts) {
        if (r.size() != 18)
            throw std::runtime_error("insts.csv: row of " + Str(static_cast<long>(r.size())) +
                                     " columns");
        out.Line(r);
    }
    out.Raw("#END");
    return out.Text();
}

std::string ArmsData(const Rows& arms) {
    CsvText out;
    out.Raw("#ARMINFO");
    // The number is the row's place in arms.csv, counted from 1 without comments and blank lines,
    // so inserting a row renumbers the arms after it.
    long number = 1;
    for (const auto& r : arms) {
        if (r.size() != 33)
            throw std::runtime_error("arms.csv: row of " + Str(static_cast<long>(r.size())) +
                                     " columns");
        std::vector<std::string> row = {Str(number++)};
        row.insert(row.end(), r.begin(), r.end());
        out.Line(row);
    }
    out.Raw("#END");
    return out.Text();
}

std::string ButaiData(const Rows& units) {
    CsvText out;
    out.Raw("#BUTAIINFO");
    for (const auto& u : units) {
        if (u.size() != 8)
            throw std::runtime_error("units.csv: row of " + Str(static_cast<long>(u.size())) +
                                     " columns");
        std::vector<std::string> row = {"0", "-1", "-1", u[0], "0"};
        // Fills columns 5 to 15 of the 24. This puts u[1] in column 16 and, after a fixed 0, u[7]
        // in column 23.
        for (int k = 5; k <= 15; ++k)
            row.push_back("-1");
        row.insert(row.end(), {u[1], u[2], u[3], u[4], u[5], u[6], "0", u[7]});
        out.Line(row);
    }
    out.Raw("#END");
    return out.Text();
}

// Pictures.
Bytes Encoded(std::vector<uint8_t> bytes, const char* what) {
    // An empty result counts as a failed encoding and stops the run before the sink is handed an
    // entry without data.
    if (bytes.empty()) throw std::runtime_error(std::string("could not encode ") + what);
    return bytes;
}

// The minimap's picture around the map: a title band above, the key to its colours below and
// the status strip at the bottom, where the screen writes which area is being thought over.
TABitmap MinimapFrame(const WorldMap& m) {
    const int mapTop = m.MiniMapY;
    TABitmap p = Blank(MiniWidth, MiniHeight, ink::OliveDark);
    Plate(p, 0, 0, MiniWidth, MiniHeight, ink::OliveDark);
    Outlined(p, 14, (mapTop - 18) / 2 + 1, 17, ink::BrassLight, ink::Black, "欧州戦況図"_sj, true);
    Text(p, 330, (mapTop - 12) / 2 + 1, 12, ink::PaperDark, "各国が作戦を練っています"_sj);
    Box(p, m.MiniMapX - 1, mapTop - 1, m.MiniMapW + 2, m.MiniMapH + 2, ink::Black);
    // The key takes the height left over: it starts 8 pixels below the map and ends 22 above the
    // bottom, 5 clear of the 17-pixel status strip.
    const int keyTop = mapTop + m.MiniMapH + 8, keyH = MiniHeight - 22 - keyTop;
    Well(p, m.MiniMapX, keyTop, m.MiniMapW, keyH, Shade(ink::OliveDark, -16));
    const struct {
        Rgb Swatch;
        const char* Text;
    } keys[] = {{{214, 160, 70}, "思考中の地域（その陣営の色）"},
                {{171, 128, 56}, "同じ陣営の地域（やや暗く）"},
                {{255, 255, 255}, "ほかの陣営の地域"},
                {{36, 68, 128}, "海域"},
                // The far north and the detached pieces of a few areas: the screen fills them
                // only for the area being thought over.
                {{1, 1, 1}, "色分けのない土地（極北・飛び地）"}};
    // Two columns stand 262 pixels apart. Entries 0 to 3 fill rows 0 and 1, and entry 4 goes to
    // row 3, 66 pixels below the first, which leaves row 2 empty.
    for (int k = 0; k < static_cast<int>(std::size(keys)); ++k) {
        // The last line stands below the battle notices, which open over the key's middle.
        const int x = m.MiniMapX + 14 + (k % 2) * 262, y = keyTop + 12 + (k < 4 ? k / 2 : 3) * 22;
        // The last swatch is nearly black and would merge with a black frame, so it gets a grey
        // one.
        Box(p, x, y, 22, 13, k == 4 ? ink::FieldGrey : ink::Black);
        Box(p, x + 1, y + 1, 20, 11, keys[k].Swatch);
        Outlined(p, x + 30, y, 13, ink::Cream, ink::Black, platform::Utf8ToSjis(keys[k].Text));
    }
    Box(p, 0, MiniHeight - 17, MiniWidth, 17, {18, 20, 14});
    Bevel(p, 0, MiniHeight - 17, MiniWidth, 17, 1, false);
    return p;
}

void MapPictures(const WorldMap& m, DataSink& sink) {
    platform::Picture map, region, pick;
    map.Resize(MapWidth, MapHeight);
    region.Resize(MapWidth, MapHeight);
    pick.Resize(MapWidth, MapHeight);
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * MapWidth + x;
            const int a = m.Owner[i];
            const bool border = m.Border[i];
            // Land stays dark so that owner colours OR-ed in show; red is never 0, so no pixel
            // turns into the colour key.
            const int relief = static_cast<int>((x * 7 + y * 13) % 9);
            if (a < 0) {
                Put(map, x, y, 28, 52, 100);
            } else if (m.Areas[static_cast<std::size_t>(a)].Kind == AreaKind::Sea) {
                if (border)
                    Put(map, x, y, 28, 56, 108);
                else
                    Put(map, x, y, 36 + relief / 3, 68, 128);
            } else {
                if (border)
                    Put(map, x, y, 8, 8, 8);
                else
                    Put(map, x, y, 20 + relief, 18 + relief, 14);
            }
            if (a >= 0 && !border) Put(region, x, y, 1, 1, 1);
            if (a >= 0) {
                // Codes the area index as a colour, with the one added so that area 0 does not
                // code as zero. Area 15 gives 256, the colour (0, 1, 0); area 99 gives 1600, the
                // colour (64, 6, 0). Border pixels are included.
                const int v = 16 * (a + 1);
                Put(pick, x, y, v & 255, (v >> 8) & 255, (v >> 16) & 255);
            }
        }
    const NameLayer names = DrawAreaNames(m, map, region);
    TABitmap mini = MinimapFrame(m);
    for (int y = 0; y < MiniHeight; ++y)
        for (int x = 0; x < MiniWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * MiniWidth + x;
            const int a = m.MiniOwner[i];
            // The sea keeps a faint swell; land is the fill colour the screen floods.
            const int swell = static_cast<int>((x * 5 + y * 11) % 7) - 3;
            // -2 marks pixels outside the map, where the frame must stay as drawn. The test has to
            // come before a < 0, which would paint them as open water.
            if (a == -2) continue;
            if (a < 0)
                mini.SetPixel(x, y, RGBColor(28, 52, static_cast<uint8_t>(100 + swell)));
            else if (m.MiniBorder[i])
                mini.SetPixel(x, y, RGBColor(0, 0, 0));
            else if (m.Areas[static_cast<std::size_t>(a)].Kind == AreaKind::Sea)
                mini.SetPixel(x, y, RGBColor(36, 68, static_cast<uint8_t>(128 + swell)));
            else if (m.MiniIdle[i])
                mini.SetPixel(x, y, RGBColor(96, 98, 84));
            else
                mini.SetPixel(x, y, RGBColor(1, 1, 1));
        }
    sink.Archive("Graph.nsr", "EuropeMap.bmp", Encoded(platform::EncodeBmp(map), "EuropeMap.bmp"));
    sink.Archive("Graph.nsr", "EuropeMap_I.bmp",
                 Encoded(platform::EncodeBmp(region), "EuropeMap_I.bmp"));
    sink.Archive("Graph.nsr", "EuropeMap_C.png",
                 Encoded(platform::EncodePng(pick), "EuropeMap_C.png"));
    sink.Archive("Graph.nsr", "EuropeMapMini_o.bmp",
                 Encoded(EncodeBitmapBmp(mini), "EuropeMapMini_o.bmp"));

    // Hover masks: a warm tint over the area, a quarter see-through, nothing outside it. A name
    // over the tint would fade into it, pale on pale, so the names lying on the area (and the
    // area's own wherever it reaches) are written over again in dark ink with a pale rim.
    constexpr Rgb tintColour{255, 236, 150}, nameInk{30, 24, 14}, nameRim{255, 246, 214};
    constexpr int tintShape = 64; // the mask's grey: 0 opaque, 255 see-through
    for (std::size_t a = 0; a < m.Areas.size(); ++a) {
        platform::Picture tint, shape;
        tint.Resize(m.MaskW[a], m.MaskH[a]);
        shape.Resize(m.MaskW[a], m.MaskH[a]);
        for (int y = 0; y < m.MaskH[a]; ++y)
            for (int x = 0; x < m.MaskW[a]; ++x) {
                const int mx = m.MaskX[a] + x, my = m.MaskY[a] + y;
                const std::size_t i = static_cast<std::size_t>(my) * MapWidth + mx;
                // Border pixels count as part of the area, so the tint reaches its outline. The
                // rectangle can also hold pixels of other areas, which stay see-through unless
                // this area's own name crosses them.
                const bool in = m.OwnerAt(mx, my) == static_cast<int>(a);
                const bool name =
                    names.Area[i] >= 0 && (in || names.Area[i] == static_cast<int>(a));
                // Hard-edged ink: the picture is a JPEG, which blurs soft strokes further.
                const Rgb c = !name ? tintColour : names.Fill[i] >= 35 ? nameInk : nameRim;
                Put(tint, x, y, c.r, c.g, c.b);
                // The name is tested first because it must be opaque even where it lies on the
                // tint or runs past the area's edge.
                const int v = name ? 0 : in ? tintShape : 255;
                Put(shape, x, y, v, v, v);
            }
        char name[32];
        // Area 7 gives mask007.jpg and mask007_m.JPG; the number is the area's row in AREAINFO,
        // counted from 0.
        std::snprintf(name, sizeof name, "mask%03d", static_cast<int>(a));
        sink.Archive("Graph.nsr", std::string(name) + ".jpg",
                     Encoded(platform::EncodeJpeg(tint, 95), name));
        sink.Archive("Graph.nsr", std::string(name) + "_m.JPG",
                     Encoded(platform::EncodeJpeg(shape, 95), name));
    }
}

void MakeWorld(const std::filesystem::path& dataDir, DataSink& sink) {
    const Rows camps = ReadSourceRows(dataDir / "world" / "camps.csv");
    const Rows insts = ReadSourceRows(dataDir / "world" / "insts.csv");
    const Rows arms = ReadSourceRows(dataDir / "world" / "arms.csv");
    const Rows units = ReadSourceRows(dataDir / "world" / "units.csv");
    // Needs the installation rows to tell which areas have a shared port. It also throws on bad
    // map data before anything has been handed to the sink.
    const WorldMap map = BuildWorldMap(dataDir, insts);
    sink.Loose("text/AreaData.csv", AreaData(map));
    sink.Loose("text/CampData.csv", CampData(camps, arms));
    sink.Loose("text/InstData.csv", InstData(insts));
    sink.Loose("text/ArmsData.csv", ArmsData(arms));
    sink.Loose("text/ButaiData.csv", ButaiData(units));
    MapPictures(map, sink);
}

} // namespace
} // namespace makedata

using makedata::MakeWorld;
MAKEDATA_PIECE("world", MakeWorld);
