// Pictures named by the world tables: a unit icon "Ic_A" + icon + ".png" and an illustration
// "Il_A" + icon + ".jpg" per weapon type, a slot icon "Ic_B" + type name + ".png" per
// installation type, the empty "Ic_ANull.png", and a flag and a mark per faction. Icons are four
// 40x40 cells in a row (normal, hover, pressed, disabled) with a mask that leaves the corners
// see-through.
#include "data_sink.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "world_map.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace makedata {
namespace {

constexpr int Cell = 40;

struct Rgb {
    int R, G, B;
};

class Canvas {
  public:
    Canvas(int w, int h, Rgb fill) {
        pic_.Resize(w, h);
        Rect(0, 0, w, h, fill);
    }
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= pic_.Width || y >= pic_.Height) return;
        uint8_t* px = pic_.Row(y) + static_cast<std::size_t>(x) * 4;
        px[0] = static_cast<uint8_t>(std::clamp(c.B, 0, 255));
        px[1] = static_cast<uint8_t>(std::clamp(c.G, 0, 255));
        px[2] = static_cast<uint8_t>(std::clamp(c.R, 0, 255));
        px[3] = 0;
    }
    void Rect(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Set(i, j, c);
    }
    void Disc(int cx, int cy, int r, Rgb c) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (i * i + j * j <= r * r) Set(cx + i, cy + j, c);
    }
    const platform::Picture& Picture() const { return pic_; }

  private:
    platform::Picture pic_;
};

// A silhouette of the weapon's kind, drawn in one cell at (ox, 0).
void DrawKind(Canvas& c, int ox, int kind, Rgb ink) {
    if (kind <= 6) { // aircraft: wings, fuselage, tail
        c.Rect(ox + 6, 17, 28, 5, ink);
        c.Rect(ox + 18, 6, 4, 28, ink);
        c.Rect(ox + 13, 30, 14, 3, ink);
    } else if (kind == 7) { // missile
        c.Rect(ox + 18, 5, 5, 28, ink);
        c.Rect(ox + 14, 27, 13, 5, ink);
    } else if (kind <= 9) { // tracked vehicle with a gun
        c.Rect(ox + 6, 22, 28, 9, ink);
        c.Rect(ox + 12, 15, 14, 7, ink);
        c.Rect(ox + 26, 17, 10, 3, ink);
    } else if (kind <= 13) { // gun on wheels
        c.Disc(ox + 13, 28, 5, ink);
        c.Disc(ox + 27, 28, 5, ink);
        for (int i = 0; i < 16; ++i)
            c.Rect(ox + 14 + i, 22 - i, 3, 3, ink);
    } else if (kind <= 15) { // soldier
        c.Disc(ox + 20, 11, 5, ink);
        c.Rect(ox + 15, 17, 10, 12, ink);
        c.Rect(ox + 15, 29, 4, 6, ink);
        c.Rect(ox + 21, 29, 4, 6, ink);
    } else if (kind == 19) { // submarine
        c.Rect(ox + 5, 23, 30, 6, ink);
        c.Rect(ox + 17, 17, 6, 6, ink);
    } else { // surface ship; a carrier has a flat deck
        c.Rect(ox + 4, 24, 32, 6, ink);
        c.Rect(ox + 8, 30, 24, 3, ink);
        if (kind == 18)
            c.Rect(ox + 4, 20, 32, 4, ink);
        else
            c.Rect(ox + 15, 15, 10, 9, ink);
    }
}

Rgb Shade(Rgb c, int cell) {
    switch (cell) {
    case 1:
        return {c.R + 40, c.G + 40, c.B + 40}; // hover
    case 2:
        return {c.R * 3 / 4, c.G * 3 / 4, c.B * 3 / 4}; // pressed
    case 3: {
        const int g = (c.R + c.G + c.B) / 3; // disabled
        return {g, g, g};
    }
    default:
        return c;
    }
}

// Four cells of a framed tile; `draw` adds the picture of each cell.
template <typename Draw> Canvas Strip(Rgb base, Draw draw) {
    Canvas c(4 * Cell, Cell, {255, 255, 255});
    for (int cell = 0; cell < 4; ++cell) {
        const Rgb fill = Shade(base, cell);
        c.Rect(cell * Cell + 1, 1, Cell - 2, Cell - 2, {fill.R / 2, fill.G / 2, fill.B / 2});
        c.Rect(cell * Cell + 3, 3, Cell - 6, Cell - 6, fill);
        draw(c, cell * Cell, cell);
    }
    return c;
}

// The mask: black (opaque) inside each cell, white at its outermost ring.
Canvas StripMask() {
    Canvas m(4 * Cell, Cell, {255, 255, 255});
    for (int cell = 0; cell < 4; ++cell)
        m.Rect(cell * Cell + 1, 1, Cell - 2, Cell - 2, {0, 0, 0});
    return m;
}

Bytes Png(const Canvas& c) {
    auto bytes = platform::EncodePng(c.Picture());
    if (bytes.empty()) throw std::runtime_error("icon did not encode");
    return bytes;
}

Rgb DomainColour(const std::string& domain) {
    if (domain == "海") return {60, 100, 170};
    if (domain == "空") return {110, 160, 210};
    if (domain == "ミ") return {190, 70, 60};
    if (domain == "艇") return {60, 150, 150};
    return {150, 120, 70};
}

int KindNumber(const std::string& kindUtf8) {
    static const std::string kinds = "戦呂攻爆載艇送ミ装突対砲臼ロ兵歩駆艦母潜輸";
    const auto at = kinds.find(kindUtf8);
    return at == std::string::npos ? 0 : static_cast<int>(at / 3); // three UTF-8 bytes each
}

Rgb InstColour(const std::vector<std::string>& r) {
    const int flags = std::stoi(r[7]), category = std::stoi(r[8]), features = std::stoi(r[1]);
    if (r[0] == "海") return {40, 70, 130};
    if (r[0] == "空き地" || r[0] == "-1") return {120, 110, 90};
    if (flags & 2) return {70, 110, 170};
    if (flags & 4) return {120, 170, 210};
    if (features & 2) return {160, 90, 170};
    if (category) return {170, 120, 60};
    return {150, 150, 130};
}

void MakeWorldIcons(const std::filesystem::path& dataDir, DataSink& sink) {
    const auto arms = ReadSourceRows(dataDir / "world" / "arms.csv");
    const auto insts = ReadSourceRows(dataDir / "world" / "insts.csv");
    const Bytes mask = Png(StripMask());
    std::set<std::string> icons;
    for (const auto& w : arms) {
        const std::string& icon = w[5];
        if (!icons.insert(icon).second) continue;
        const Rgb base = DomainColour(w[1]);
        const int kind = KindNumber(w[2]);
        const Canvas strip = Strip(base, [&](Canvas& c, int ox, int cell) {
            DrawKind(c, ox, kind, cell == 3 ? Rgb{70, 70, 70} : Rgb{20, 20, 24});
        });
        const std::string name = "Ic_A" + platform::Utf8ToSjis(icon);
        sink.Archive("Graph.nsr", name + ".png", Png(strip));
        sink.Archive("Graph.nsr", name + "_m.PNG", mask);
        // The illustration: the silhouette large on a sky or sea ground.
        Canvas art(128, 96, {base.R / 2 + 90, base.G / 2 + 100, base.B / 2 + 110});
        Canvas big(Cell, Cell, {0, 0, 0});
        DrawKind(big, 0, kind, {255, 255, 255});
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) {
                const int sx = (x - 24) * Cell / 80, sy = (y - 8) * Cell / 80;
                if (sx < 0 || sy < 0 || sx >= Cell || sy >= Cell) continue;
                if (big.Picture().Row(sy)[static_cast<std::size_t>(sx) * 4] > 128)
                    art.Set(x, y, {30, 30, 36});
            }
        auto jpeg = platform::EncodeJpeg(art.Picture(), 90);
        if (jpeg.empty()) throw std::runtime_error("illustration did not encode");
        sink.Archive("Graph.nsr", "Il_A" + platform::Utf8ToSjis(icon) + ".jpg", std::move(jpeg));
    }
    for (const auto& r : insts) {
        const Rgb base = InstColour(r);
        const Canvas strip = Strip(base, [&](Canvas& c, int ox, int cell) {
            // A roof and walls for built types, nothing on open ground and sea.
            if (r[0] == "空き地" || r[0] == "-1" || r[0] == "海") return;
            const Rgb ink = cell == 3 ? Rgb{80, 80, 80} : Rgb{30, 28, 26};
            c.Rect(ox + 10, 18, 20, 14, ink);
            for (int i = 0; i < 10; ++i)
                c.Rect(ox + 10 + i, 17 - i, 20 - 2 * i, 1, ink);
        });
        const std::string name = "Ic_B" + platform::Utf8ToSjis(r[0]);
        sink.Archive("Graph.nsr", name + ".png", Png(strip));
        sink.Archive("Graph.nsr", name + "_m.PNG", mask);
    }
    // Faction flags: "IC_N" + name, four 64x40 cells in a column; "Ic_NM" + name, a 36x22 mark.
    const auto camps = ReadSourceRows(dataDir / "world" / "camps.csv");
    for (const auto& c : camps) {
        const int rgb = std::stoi(c[9], nullptr, 16);
        const Rgb colour{(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255};
        Canvas flag(64, 4 * Cell, {0, 0, 0});
        for (int cell = 0; cell < 4; ++cell) {
            const Rgb fill = Shade(colour, cell);
            flag.Rect(1, cell * Cell + 1, 62, Cell - 2, fill);
            flag.Rect(1, cell * Cell + 16, 62, 8,
                      {fill.R / 2 + 100, fill.G / 2 + 100, fill.B / 2 + 100});
        }
        sink.Archive("Graph.nsr", "IC_N" + platform::Utf8ToSjis(c[0]) + ".png", Png(flag));
        Canvas mark(36, 22, {0, 0, 0});
        mark.Rect(1, 1, 34, 20, colour);
        mark.Rect(1, 9, 34, 4, {colour.R / 2 + 100, colour.G / 2 + 100, colour.B / 2 + 100});
        sink.Archive("Graph.nsr", "Ic_NM" + platform::Utf8ToSjis(c[0]) + ".png", Png(mark));
    }
    sink.Archive("Graph.nsr", "Ic_ANull.png", Png(Strip({90, 90, 90}, [](Canvas&, int, int) {})));
    sink.Archive("Graph.nsr", "Ic_ANull_m.PNG", mask);
}

} // namespace
} // namespace makedata

using makedata::MakeWorldIcons;
MAKEDATA_PIECE("world_icons", MakeWorldIcons);
