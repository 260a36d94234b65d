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
        const Rgb c = Look({200, 190, 150}, look);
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

TABitmap SelectionBackground(Rgb sky, Rgb land, const std::string& caption) {
    TABitmap p = Blank(800, 600, sky);
    Box(p, 0, 360, 800, 240, land);
    Panel(p, 20, 530, 760, 70, {40, 40, 60});
    Panel(p, 200, 60, 400, 80, {30, 30, 50});
    CentredText(p, 200, 60, 400, 80, 28, {240, 230, 200}, caption);
    Text(p, 630, 508, 16, {240, 240, 240}, "難易度"_sj);
    return p;
}

TABitmap MenuDialog() {
    TABitmap p = Blank(330, 240, {40, 50, 80});
    Panel(p, 0, 0, 330, 240, {40, 50, 80});
    CentredText(p, 0, 8, 330, 32, 20, {250, 240, 210}, "メニュー"_sj);
    return p;
}

TABitmap MenuItems() {
    const std::array<std::string, 5> labels = {"セーブ"_sj, "ロード"_sj, "設定"_sj,
                                               "ゲームに戻る"_sj, "タイトルへ"_sj};
    TABitmap p = Blank(4 * 176, 5 * 30, {70, 90, 140});
    for (int row = 0; row < 5; ++row)
        ButtonRow(p, row, 176, 30, {70, 90, 140}, labels[static_cast<size_t>(row)], 16);
    return p;
}

// The settings dialog carries every label; the screen draws no text. Positions are the
// controls' screen places less the dialog's (235, 80).
TABitmap ConfigDialog() {
    TABitmap p = Blank(330, 320, {45, 55, 70});
    Panel(p, 0, 0, 330, 320, {45, 55, 70});
    const Rgb ink{240, 235, 220};
    const std::array<std::string, 4> sliders = {"ループ・ボイス"_sj, "BGM"_sj, "効果音"_sj,
                                                "文字速度"_sj};
    for (int i = 0; i < 4; ++i) {
        const int y = i < 3 ? 30 + 30 * i : 120;
        Text(p, 16, y + 2, 16, ink, sliders[static_cast<size_t>(i)]);
        Box(p, 192, y + 9, 104, 2, {20, 20, 30}); // the track between the arrows
    }
    const std::array<std::string, 4> switches = {"ボイス待ち"_sj, "文字アニメ"_sj,
                                                 "フルスクリーン"_sj, "既読スキップ"_sj};
    for (int k = 0; k < 4; ++k)
        Text(p, 16, 150 + 30 * k + 4, 16, ink, switches[static_cast<size_t>(k)]);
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
    jpeg("PlSelBG04.jpg", SelectionBackground({70, 90, 150}, {60, 90, 60}, "第一の陣営"_sj));
    jpeg("PlSelBG05.jpg", SelectionBackground({140, 70, 60}, {90, 80, 50}, "第二の陣営"_sj));
    jpeg("PlSelBG03.jpg", SelectionBackground({80, 80, 80}, {60, 60, 60}, "第三の陣営"_sj));
    jpeg("PlSelBtn01.jpg", ButtonStrip(57, 57, {50, 70, 150}, "一"_sj, 24));
    jpeg("PlSelBtn04.jpg", ButtonStrip(57, 57, {150, 50, 50}, "二"_sj, 24));
    jpeg("PlSelBtn03.jpg", ButtonStrip(57, 57, {90, 90, 90}, "三"_sj, 24));
    jpeg("btn_Easy.jpg", ButtonStrip(57, 57, {50, 120, 70}, "易"_sj, 24));
    jpeg("btn_Hard.jpg", ButtonStrip(57, 57, {140, 90, 30}, "難"_sj, 24));
    // The in-game menu.
    jpeg("Dlg_Menu.jpg", MenuDialog());
    jpeg("Btn_MenuItem.jpg", MenuItems());
    // The settings screen.
    jpeg("Dlg_Config.jpg", ConfigDialog());
    jpeg("Btn_Cfg01.jpg", ButtonStrip(60, 24, {60, 130, 70}, "ON"_sj, 14));
    jpeg("Btn_Cfg00.jpg", ButtonStrip(60, 24, {110, 60, 60}, "OFF"_sj, 14));
    jpeg("Btn_Cfg_Ok.jpg", ButtonStrip(80, 28, {70, 90, 140}, "OK"_sj, 16));
    png("ScBtn_Lf.png", SliderStrip(16, 20, Shape::Left));
    png("ScBtn_Rt.png", SliderStrip(16, 20, Shape::Right));
    png("ScBtn_HSlider.png", SliderStrip(12, 12, Shape::Knob));
}

} // namespace

MAKEDATA_PIECE("front_end_pictures", MakeFrontEndPictures);
