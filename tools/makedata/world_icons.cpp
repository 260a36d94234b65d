// Pictures named by the world tables: a unit icon "Ic_A" + icon + ".png" and an illustration
// "Il_A" + icon + ".jpg" per weapon type, a slot icon "Ic_B" + type name + ".png" per
// installation type, the empty slots, and per faction a flag "IC_N", a mark "Ic_NM" and its cell
// of the faction-mark strip. Icons are four 40x40 cells in a row (normal, hover, pressed,
// disabled) with a mask that rounds their corners.
#include "data_sink.h"
#include "engine/canvas.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"
#include "silhouettes.h"
#include "world_map.h"

#include <map>
#include <set>
#include <stdexcept>

namespace makedata {
namespace {

constexpr int Cell = 40;
using Rows = std::vector<std::vector<std::string>>;

// Black inside each cell of a row of `cells`, white (transparent) at the rounded corners.
TABitmap RoundedMask(int w, int h, int cells, int radius) {
    TABitmap m = Blank(w * cells, h, {0, 0, 0});
    for (int c = 0; c < cells; ++c)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = std::max({radius - x, x - (w - 1 - radius), 0});
                const int dy = std::max({radius - y, y - (h - 1 - radius), 0});
                if (dx * dx + dy * dy > radius * radius)
                    m.SetPixel(c * w + x, y, RGBColor(255, 255, 255));
            }
    return m;
}

// One tile of an icon in one of its four looks, with the emblem in dark ink.
void IconCell(TABitmap& p, int ox, int oy, int size, Rgb tile, Emblem e, int look) {
    // A dark rim two pixels deep, so that the white frame the unit card draws round a marked
    // unit's icon stands out against it.
    Box(p, ox, oy, size, size, {20, 20, 18});
    Box(p, ox + 1, oy + 1, size - 2, size - 2, Shade(Look(tile, look), -80));
    // Hovered, an icon only lightens: a frame would look like the white outline the force
    // selection draws round the chosen target, so an icon under the pointer would look chosen.
    if (look == 1)
        ButtonFace(p, ox + 2, oy + 2, size - 4, size - 4, Look(tile, 1), 0);
    else
        ButtonFace(p, ox + 2, oy + 2, size - 4, size - 4, tile, look);
    const double scale = size / 44.0, inset = size * 2 / 44.0;
    const int sink = look == 2 ? 1 : 0;
    const Rgb inkColour = look == 3 ? Rgb{88, 88, 84} : Rgb{24, 24, 20};
    if (look != 3)
        DrawEmblem(p, ox + inset + sink - 0.8, oy + inset + sink - 0.8, scale, e,
                   Shade(Look(tile, look), 46));
    DrawEmblem(p, ox + inset + sink, oy + inset + sink, scale, e, inkColour);
}

TABitmap IconStrip(int size, Rgb tile, Emblem e) {
    TABitmap p = Blank(4 * size, size, tile);
    for (int look = 0; look < 4; ++look)
        IconCell(p, look * size, 0, size, tile, e, look);
    return p;
}

Rgb DomainTile(const std::string& domain) {
    if (domain == "海") return {64, 86, 120};
    if (domain == "空") return {112, 140, 168};
    if (domain == "ミ") return {150, 86, 62};
    if (domain == "艇") return {70, 112, 120};
    return {128, 132, 84};
}

// Installation tiles keep clear of brass, the colour of the game's highlights: a brass tile
// beside the others would look lit, like a slot already chosen.
Rgb InstTile(const std::vector<std::string>& r) {
    const int flags = std::stoi(r[7]), category = std::stoi(r[8]), features = std::stoi(r[1]);
    if (r[0] == "海") return {52, 78, 118};
    if (r[0] == "空き地" || r[0] == "-1") return {132, 124, 98};
    if (r[0] == "建設中") return {120, 112, 88};
    if (flags & 2) return {74, 100, 140};
    if (flags & 4) return {118, 146, 170};
    if (features & 2) return {128, 104, 140};
    if (category) return {140, 94, 76};
    if (features & 1) return {110, 108, 100};
    return {130, 138, 96};
}

// The illustration: the weapon large against its sky, sea or field, with a soft highlight.
TABitmap Illustration(Emblem e) {
    constexpr int W = 128, H = 96;
    TABitmap p = Blank(W, H, {0, 0, 0});
    const Ground g = GroundOf(e);
    const int horizon = g == Ground::Sky ? H : (g == Ground::Sea ? 62 : 66);
    for (int y = 0; y < H; ++y) {
        const Rgb sky = Mix({120, 146, 170}, {214, 208, 180}, y * 100 / H);
        Box(p, 0, y, W, 1, sky);
    }
    // A few flat clouds.
    for (int i = 0; i < 3; ++i)
        Box(p, 10 + 40 * i, 10 + 9 * i, 26, 3, Mix({214, 208, 180}, {255, 255, 255}, 40));
    if (g != Ground::Sky) {
        for (int y = horizon; y < H; ++y) {
            const int t = (y - horizon) * 100 / (H - horizon);
            const Rgb ground = g == Ground::Sea ? Mix({70, 96, 124}, {38, 56, 80}, t)
                                                : Mix({124, 128, 80}, {78, 80, 48}, t);
            Box(p, 0, y, W, 1, ground);
        }
        if (g == Ground::Land) // low hills on the horizon
            for (int x = 0; x < W; ++x) {
                const int top =
                    horizon - 4 - (x * 7 % 23 < 11 ? x * 7 % 23 / 3 : (23 - x * 7 % 23) / 3);
                Box(p, x, top, 1, horizon - top, {104, 112, 86});
            }
    }
    Grain(p, 0, 0, W, H, 4);
    const double scale = 2.3, x = (W - 40 * scale) / 2, y = (H - 40 * scale) / 2 + 2;
    DrawEmblem(p, x + 2, y + 2, scale, e, {60, 60, 54});    // shadow
    DrawEmblem(p, x - 1, y - 1, scale, e, {150, 150, 138}); // rim light
    DrawEmblem(p, x, y, scale, e, {36, 38, 34});
    Bevel(p, 0, 0, W, H, 1, false);
    return p;
}

// The faction's short mark on unit cards: a fixed abbreviation where the name has a common one.
std::string ShortMark(const std::string& name) {
    static const std::map<std::string, std::string> marks = {{"独立勢力", "独立"},
                                                             {"無所属", "無"},
                                                             {"パルチザン", "パ"},
                                                             {"ドイツ", "独"},
                                                             {"イギリス", "英"},
                                                             {"ソ連", "ソ"},
                                                             {"イタリア", "伊"},
                                                             {"スペイン", "西"},
                                                             {"アメリカ", "米"},
                                                             {"ヴィシー政府", "ヴィ"},
                                                             {"ルーマニア", "羅"},
                                                             {"ハンガリー", "洪"},
                                                             {"フィンランド", "芬"},
                                                             {"ブルガリア", "勃"},
                                                             {"スウェーデン", "瑞典"},
                                                             {"トルコ", "土"},
                                                             {"スイス", "瑞西"},
                                                             {"ポルトガル", "葡"},
                                                             {"アイルランド", "愛"},
                                                             {"自由フランス", "自仏"},
                                                             {"ポーランド亡命政府", "波"},
                                                             {"ノルウェー亡命政府", "諾"},
                                                             {"オランダ亡命政府", "蘭"},
                                                             {"ギリシャ亡命政府", "希"},
                                                             {"ユーゴスラビア亡命政府", "ユ"},
                                                             {"チェコ亡命政府", "チェ"},
                                                             {"ベルギー亡命政府", "白"},
                                                             {"デンマーク", "丁"}};
    const auto it = marks.find(name);
    return it != marks.end() ? it->second : name.substr(0, 3); // one UTF-8 character
}

void MakeFactionPictures(const Rows& camps, DataSink& sink) {
    constexpr int MarkW = 32, MarkH = 10, Marks = 32;
    TABitmap strip = Blank(MarkW, MarkH * Marks, {0, 0, 0});
    TABitmap stripMask = Blank(MarkW, MarkH * Marks, {255, 255, 255});
    for (std::size_t i = 0; i < camps.size(); ++i) {
        const auto& c = camps[i];
        const Rgb colour = HexColour(c[9]);
        const std::string sj = platform::Utf8ToSjis(c[0]);
        TABitmap flag = Blank(64, 4 * Cell, colour);
        for (int look = 0; look < 4; ++look)
            FlagField(flag, 0, look * Cell, 64, Cell, colour, static_cast<int>(i), look);
        PutPicture(sink, "IC_N" + sj + ".png", flag);
        TABitmap mark = Blank(36, 22, colour);
        FlagField(mark, 0, 0, 36, 22, colour, static_cast<int>(i), 0);
        PutPicture(sink, "Ic_NM" + sj + ".png", mark);
        if (i >= static_cast<std::size_t>(Marks)) continue;
        const int y = static_cast<int>(i) * MarkH;
        Box(strip, 0, y, MarkW, MarkH, colour);
        Bevel(strip, 0, y, MarkW, MarkH, 1, true);
        const int grey = (colour.r * 3 + colour.g * 6 + colour.b) / 10;
        const Rgb text = grey > 140 ? ink::Black : ink::Cream;
        CentredText(strip, 0, y, MarkW, MarkH, 10, text, platform::Utf8ToSjis(ShortMark(c[0])));
        Box(stripMask, 0, y, MarkW, MarkH, {0, 0, 0});
        stripMask.SetPixel(0, y, RGBColor(255, 255, 255));
        stripMask.SetPixel(MarkW - 1, y, RGBColor(255, 255, 255));
        stripMask.SetPixel(0, y + MarkH - 1, RGBColor(255, 255, 255));
        stripMask.SetPixel(MarkW - 1, y + MarkH - 1, RGBColor(255, 255, 255));
    }
    PutMasked(sink, "Campname_s.jpg", strip, stripMask);
}

// An empty slot: a sunken bed with a faint cross, in four looks.
TABitmap NullStrip(int size) {
    TABitmap p = Blank(4 * size, size, {70, 72, 64});
    for (int look = 0; look < 4; ++look) {
        const int x = look * size;
        const Rgb bed = Look({78, 80, 70}, look);
        Box(p, x, 0, size, size, Shade(bed, -30));
        Well(p, x + 1, 1, size - 2, size - 2, bed);
        Box(p, x + size / 2 - 1, size / 4, 2, size / 2, Shade(bed, 16));
        Box(p, x + size / 4, size / 2 - 1, size / 2, 2, Shade(bed, 16));
    }
    return p;
}

void MakeWorldIcons(const std::filesystem::path& dataDir, DataSink& sink) {
    const Rows arms = ReadSourceRows(dataDir / "world" / "arms.csv");
    const Rows insts = ReadSourceRows(dataDir / "world" / "insts.csv");
    const TABitmap mask = RoundedMask(Cell, Cell, 4, 4);
    std::set<std::string> icons;
    for (const auto& w : arms) {
        const std::string& icon = w[5];
        if (!icons.insert(icon).second) continue;
        const Emblem e = WeaponEmblem(w[1], w[2]);
        const std::string sj = platform::Utf8ToSjis(icon);
        PutMasked(sink, "Ic_A" + sj + ".png", IconStrip(Cell, DomainTile(w[1]), e), mask);
        PutPicture(sink, "Il_A" + sj + ".jpg", Illustration(e));
    }
    for (const auto& r : insts)
        PutMasked(sink, "Ic_B" + platform::Utf8ToSjis(r[0]) + ".png",
                  IconStrip(Cell, InstTile(r), InstallationEmblem(r[0])), mask);
    MakeFactionPictures(ReadSourceRows(dataDir / "world" / "camps.csv"), sink);
    PutMasked(sink, "Ic_ANull.png", NullStrip(Cell), mask);
    PutMasked(sink, "IC_ANullmini.png", NullStrip(Cell / 2), RoundedMask(Cell / 2, Cell / 2, 4, 2));
}

} // namespace
} // namespace makedata

using makedata::MakeWorldIcons;
MAKEDATA_PIECE("world_icons", MakeWorldIcons);
