// The pictures of the front-end screens: side and difficulty selection, the in-game menu and the
// settings screen. Panels and labelled buttons drawn from plain shapes and the game's own text
// drawing. Colour-keyed JPEG buttons fill their cells, so no key green is ever near an edge;
// the PNG arrows keep exact key green around their shapes.
#include "data_sink.h"
#include "engine/bitmap.h"
#include "engine/canvas.h"
#include "engine/picture_io.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "sample_drawing.h"
#include "silhouettes.h"
#include "world_map.h"

#include <array>
#include <string>
#include <vector>

namespace {

using platform::operator""_sj;
using namespace makedata;

// A slider arrow or thumb on key green: a triangle pointing left or right, or a round knob.
enum class Shape { Left, Right, Knob };
TABitmap SliderStrip(int w, int h, Shape shape) {
    TABitmap p = Blank(4 * w, h, {0, 255, 0});
    for (int look = 0; look < 4; ++look) {
        const Rgb c = Look(ink::BrassLight, look);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool in = false;
                const int dy = y * 2 - (h - 1) < 0 ? (h - 1) - y * 2 : y * 2 - (h - 1);
                if (shape == Shape::Left) in = x * h >= dy * w / 2 + 2 * h && x < w - 2;
                if (shape == Shape::Right) in = (w - 1 - x) * h >= dy * w / 2 + 2 * h && x >= 2;
                if (shape == Shape::Knob) {
                    const int dx = x * 2 - (w - 1);
                    in = dx * dx + dy * dy <= (w - 1) * (w - 1);
                }
                if (in) p.SetPixel(look * w + x, y, Color(c));
            }
    }
    return p;
}

// What the side selection tells of a faction, from the world tables: its flag, its capital and
// lands, its means, and who stands with and against it when the war begins.
struct Side {
    int Index = 0;
    std::string Name, Capital; // UTF-8
    Rgb Colour{};
    int Areas = 0;
    std::string Money, Industry;
    std::vector<std::string> Allies, Enemies;
    // The governments in exile of its bloc, told apart from the allies that hold land, as the
    // briefing tells them: "自由フランスと亡命政府".
    std::string Exiles;
};

Side SideOf(const std::filesystem::path& dataDir, int faction) {
    const auto camps = ReadSourceRows(dataDir / "world" / "camps.csv");
    const auto areas = ReadSourceRows(dataDir / "world" / "areas.csv");
    const auto& c = camps.at(static_cast<std::size_t>(faction));
    Side s{faction, c[0], c[10], HexColour(c[9]), 0, c[1], c[2], {}, {}, {}};
    for (const auto& a : areas)
        s.Areas += a[1] == s.Name && a[2] != "S";
    const int bloc = std::stoi(c[11]), pact = std::stoi(c[12]);
    // The allies and enemies that hold land; the governments in exile of the bloc are named
    // after the allies. The enemies are those the game finds hostile: no bloc and no pact
    // shared, neither neutral (pact bit 8), so Vichy and Denmark, in no bloc, are enemies too.
    const std::string exile = "亡命政府";
    std::vector<std::string> exiles;
    bool governments = false;
    for (std::size_t k = 3; k < camps.size(); ++k) {
        const auto& d = camps[k];
        if (static_cast<int>(k) == faction) continue;
        const int otherBloc = std::stoi(d[11]), otherPact = std::stoi(d[12]);
        if (d[10] == "-1") {
            if (!(bloc & otherBloc)) continue;
            if (d[0].size() > exile.size() && d[0].ends_with(exile))
                governments = true;
            else
                exiles.push_back(d[0]);
            continue;
        }
        if (bloc & otherBloc)
            s.Allies.push_back(d[0]);
        else if (!((pact | otherPact) & 8) && !(pact & otherPact))
            s.Enemies.push_back(d[0]);
    }
    if (governments) exiles.push_back(exile);
    for (std::size_t i = 0; i < exiles.size(); ++i)
        s.Exiles += (i ? "と" : "") + exiles[i];
    return s;
}

// Names joined by "・" as far as they fit in `width` at `height`, "ほか" for the rest.
std::string NameList(const std::string& head, const std::vector<std::string>& names, int height,
                     int width) {
    std::string line = head;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string next = line + (i ? "・" : "") + names[i];
        const std::string rest = i + 1 < names.size() ? "・ほか" : "";
        if (TextWidthOf(height, platform::Utf8ToSjis(next + rest)) > width)
            return line + (i ? "ほか" : "");
        line = next;
    }
    return names.empty() ? line + "なし" : line;
}

// A side's picture: a sky over its ground with silhouettes of its arms, the faction on a plate
// with its flag and standing, and the bar that holds the side and difficulty buttons.
TABitmap SelectionBackground(Rgb sky, Rgb land, const Side& side, Emblem a, Emblem b) {
    TABitmap p = Blank(800, 600, sky);
    for (int y = 0; y < 600; ++y)
        Box(p, 0, y, 800, 1, Mix(Shade(sky, -40), Mix(sky, {230, 214, 170}, 50), y * 100 / 420));
    for (int x = 0; x < 800; ++x) {
        const int top = 380 - (x * 13 % 97 < 48 ? x * 13 % 97 / 4 : (97 - x * 13 % 97) / 4) -
                        (x / 3 % 40 < 20 ? x / 3 % 40 : 40 - x / 3 % 40);
        for (int y = top; y < 600; ++y)
            p.SetPixel(x, y, Color(Mix(land, Shade(land, -50), (y - top) * 100 / (600 - top))));
    }
    Grain(p, 0, 0, 800, 600, 4);
    DrawEmblem(p, 70, 300, 3.4, a, Shade(land, -60));
    DrawEmblem(p, 540, 250, 4.2, b, Shade(land, -45));
    constexpr int X = 130, Y = 40, W = 540;
    std::vector<std::string> lines = {"首都" + side.Capital + "、" + std::to_string(side.Areas) +
                                          "地域を領有。資金" + side.Money + "・工業" +
                                          side.Industry + "で開戦を迎える。",
                                      NameList("同盟　", side.Allies, 14, W - 52)};
    if (!side.Exiles.empty()) lines.push_back("　　　国を追われた" + side.Exiles + "も味方。");
    lines.push_back(NameList("敵国　", side.Enemies, 14, W - 52));
    // The plate holds the lines below its rule, 21 pixels each.
    const int H = 113 + 21 * static_cast<int>(lines.size());
    Plate(p, X, Y, W, H, ink::OliveDark);
    Outlined(p, X + 16, Y + 9, 14, ink::BrassLight, ink::Black, "陣営選択"_sj, true);
    Well(p, X + 16, Y + 32, 84, 54, Shade(ink::OliveDark, -24));
    FlagField(p, X + 20, Y + 36, 76, 46, side.Colour, side.Index, 0);
    Outlined(p, X + 116, Y + 40, 32, ink::Cream, ink::Black, platform::Utf8ToSjis(side.Name), true);
    Outlined(p, X + 118 + TextWidthOf(32, platform::Utf8ToSjis(side.Name), true), Y + 56, 14,
             ink::BrassLight, ink::Black, "を率いる"_sj);
    Rule(p, X + 16, Y + 96, W - 32, ink::OliveDark);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        Outlined(p, X + 20, Y + 106 + 21 * i, 14, i ? ink::Paper : ink::Cream, ink::Black,
                 platform::Utf8ToSjis(lines[i]));
    Outlined(p, 34, 512, 16, ink::Cream, ink::Black, "率いる陣営"_sj, true);
    Outlined(p, 682, 512, 16, ink::Cream, ink::Black, "難易度"_sj, true);
    Plate(p, 16, 532, 782, 68, ink::Olive);
    return p;
}

// A side's button: the faction's flag over its name, in the toggle's four looks.
TABitmap SideButton(Rgb base, const Side& side) {
    constexpr int W = 52, H = 50;
    TABitmap p = ToggleStrip(W, H, base, "", 12);
    const std::string name = platform::Utf8ToSjis(side.Name);
    for (int look = 0; look < 4; ++look) {
        const int x = look * W, sink = look == 2 ? 1 : 0;
        FlagField(p, x + 9 + sink, 6 + sink, 34, 22, side.Colour, side.Index, look == 3 ? 3 : 0);
        if (look == 3)
            CentredText(p, x, 30, W, 16, 11, {150, 150, 142}, name);
        else
            CentredOutlined(p, x + sink, 30 + sink, W, 16, 11, ink::Cream, ink::Black, name, true);
    }
    return p;
}

TABitmap MenuDialog() {
    TABitmap p = Blank(330, 240, ink::Olive);
    Plate(p, 0, 0, 330, 240, ink::Olive);
    Box(p, 8, 8, 314, 32, ink::OliveDark);
    Bevel(p, 8, 8, 314, 32, 1, true);
    CentredOutlined(p, 0, 8, 330, 32, 20, ink::Cream, ink::Black, "メニュー"_sj, true);
    return p;
}

TABitmap MenuItems() {
    const std::array<std::string, 5> labels = {"セーブ"_sj, "ロード"_sj, "設定"_sj,
                                               "ゲームに戻る"_sj, "タイトルへ"_sj};
    TABitmap p = Blank(4 * 176, 5 * 30, ink::Olive);
    for (int row = 0; row < 5; ++row)
        ButtonRow(p, row, 176, 30, ink::Olive, labels[static_cast<size_t>(row)], 16);
    return p;
}

// The settings dialog carries every label; the screen draws no text. Positions are the
// controls' screen places less the dialog's (235, 80).
TABitmap ConfigDialog() {
    TABitmap p = Blank(330, 320, ink::Olive);
    Plate(p, 0, 0, 330, 320, ink::Olive);
    Outlined(p, 12, 6, 14, ink::BrassLight, ink::Black, "設定"_sj, true);
    const Rgb text = ink::Cream;
    const std::array<std::string, 4> sliders = {"ループ・ボイス"_sj, "BGM"_sj, "効果音"_sj,
                                                "文字速度"_sj};
    for (int i = 0; i < 4; ++i) {
        const int y = i < 3 ? 30 + 30 * i : 120;
        Outlined(p, 16, y + 2, 16, text, ink::Black, sliders[static_cast<size_t>(i)]);
        Well(p, 190, y + 7, 108, 6, ink::OliveDark); // the track between the arrows
    }
    const std::array<std::string, 4> switches = {"ボイス待ち"_sj, "文字アニメ"_sj,
                                                 "フルスクリーン"_sj, "既読スキップ"_sj};
    for (int k = 0; k < 4; ++k)
        Outlined(p, 16, 150 + 30 * k + 4, 16, text, ink::Black, switches[static_cast<size_t>(k)]);
    return p;
}

void MakeFrontEndPictures(const std::filesystem::path& dataDir, makedata::DataSink& sink) {
    auto jpeg = [&](const char* name, const TABitmap& p) {
        sink.Archive("Graph.nsr", name, EncodeBitmapJpeg(p, 90));
    };
    auto png = [&](const char* name, const TABitmap& p) {
        sink.Archive("Graph.nsr", name, EncodeBitmapPng(p));
    };
    // Side and difficulty selection: the three choices store 1, 6 and 0, and the faction led is
    // the one two rows further down the faction table.
    const Side first = SideOf(dataDir, 3), second = SideOf(dataDir, 8), third = SideOf(dataDir, 2);
    jpeg("PlSelBG04.jpg",
         SelectionBackground({84, 106, 140}, {70, 84, 100}, first, Emblem::Tank, Emblem::Bomber));
    jpeg("PlSelBG05.jpg", SelectionBackground({150, 110, 86}, {110, 100, 64}, second,
                                              Emblem::Battleship, Emblem::Fighter));
    jpeg("PlSelBG03.jpg", SelectionBackground({112, 118, 110}, {84, 92, 62}, third,
                                              Emblem::Infantry, Emblem::AirTransport));
    // The side and difficulty buttons keep a margin inside the bar (they stand at y 543).
    jpeg("PlSelBtn01.jpg", SideButton(ink::Steel, first));
    jpeg("PlSelBtn04.jpg", SideButton({140, 70, 52}, second));
    jpeg("PlSelBtn03.jpg", SideButton(ink::FieldGrey, third));
    jpeg("btn_Easy.jpg", ToggleStrip(52, 50, ink::Olive, "易"_sj, 24));
    jpeg("btn_Hard.jpg", ToggleStrip(52, 50, {128, 92, 44}, "難"_sj, 24));
    // The in-game menu.
    jpeg("Dlg_Menu.jpg", MenuDialog());
    jpeg("Btn_MenuItem.jpg", MenuItems());
    // The settings screen.
    jpeg("Dlg_Config.jpg", ConfigDialog());
    jpeg("Btn_Cfg01.jpg", ToggleStrip(60, 24, ink::Olive, "ON"_sj, 14));
    jpeg("Btn_Cfg00.jpg", ToggleStrip(60, 24, {120, 72, 56}, "OFF"_sj, 14));
    jpeg("Btn_Cfg_Ok.jpg", ButtonStrip(80, 28, ink::Olive, "決定"_sj, 16));
    png("ScBtn_Lf.png", SliderStrip(16, 20, Shape::Left));
    png("ScBtn_Rt.png", SliderStrip(16, 20, Shape::Right));
    png("ScBtn_HSlider.png", SliderStrip(12, 12, Shape::Knob));
}

} // namespace

MAKEDATA_PIECE("front_end_pictures", MakeFrontEndPictures);
