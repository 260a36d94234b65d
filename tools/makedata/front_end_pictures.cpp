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

#include <array>
#include <string>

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

// A side's picture: a sky over its ground with silhouettes of its arms, the caption on a plate,
// and the bar that holds the side and difficulty buttons, wide enough for all of them.
TABitmap SelectionBackground(Rgb sky, Rgb land, const std::string& caption, Emblem a, Emblem b) {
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
    DrawEmblem(p, 90, 250, 3.4, a, Shade(land, -60));
    DrawEmblem(p, 520, 200, 4.2, b, Shade(land, -45));
    Plate(p, 190, 56, 420, 88, ink::OliveDark);
    Outlined(p, 210, 64, 14, ink::BrassLight, ink::Black, "陣営選択"_sj, true);
    CentredOutlined(p, 190, 74, 420, 70, 30, ink::Cream, ink::Black, caption, true);
    Outlined(p, 682, 512, 16, ink::Cream, ink::Black, "難易度"_sj, true);
    Plate(p, 16, 532, 782, 68, ink::Olive);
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

void MakeFrontEndPictures(const std::filesystem::path&, makedata::DataSink& sink) {
    auto jpeg = [&](const char* name, const TABitmap& p) {
        sink.Archive("Graph.nsr", name, EncodeBitmapJpeg(p, 90));
    };
    auto png = [&](const char* name, const TABitmap& p) {
        sink.Archive("Graph.nsr", name, EncodeBitmapPng(p));
    };
    // Side and difficulty selection.
    jpeg("PlSelBG04.jpg", SelectionBackground({84, 106, 140}, {70, 84, 100}, "第一の陣営"_sj,
                                              Emblem::Battleship, Emblem::Bomber));
    jpeg("PlSelBG05.jpg", SelectionBackground({150, 110, 86}, {110, 100, 64}, "第二の陣営"_sj,
                                              Emblem::Tank, Emblem::Fighter));
    jpeg("PlSelBG03.jpg", SelectionBackground({112, 118, 110}, {84, 92, 62}, "第三の陣営"_sj,
                                              Emblem::Artillery, Emblem::AirTransport));
    // The side and difficulty buttons keep a margin inside the bar (they stand at y 543).
    jpeg("PlSelBtn01.jpg", ToggleStrip(52, 50, ink::Steel, "一"_sj, 24));
    jpeg("PlSelBtn04.jpg", ToggleStrip(52, 50, {140, 70, 52}, "二"_sj, 24));
    jpeg("PlSelBtn03.jpg", ToggleStrip(52, 50, ink::FieldGrey, "三"_sj, 24));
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
