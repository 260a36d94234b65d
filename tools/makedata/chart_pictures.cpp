// The unit and weapon charts (windows with their column headings, rows, hover frames, the close
// button) and the scroll parts every list of the game shares: up and down buttons, the slider and
// its tracks, one length per list.
#include "data_sink.h"
#include "engine/canvas.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace makedata {
namespace {

using platform::operator""_sj;

constexpr Rgb Key{0, 255, 0};
constexpr int ScrollW = 24, ArrowH = 14, SliderH = 24;
const Rgb kRail{44, 48, 40};

struct Heading {
    int x;
    const char* text;
};

// A chart window: a band with the column headings over a dark bed for the rows, and the
// scroll column on the right.
TABitmap ChartWindow(int w, const std::vector<Heading>& headings) {
    constexpr int H = 192;
    TABitmap p = Blank(w, H, ink::OliveDark);
    Plate(p, 0, 0, w, H, ink::Olive);
    Box(p, 4, 4, w - 34, 22, ink::OliveDark);
    Bevel(p, 4, 4, w - 34, 22, 1, true);
    for (const Heading& h : headings) {
        Outlined(p, h.x + 2, 9, 12, ink::BrassLight, ink::Black, platform::Utf8ToSjis(h.text));
        if (h.x > 4) Box(p, h.x - 2, 6, 1, 18, Shade(ink::OliveDark, 30));
    }
    Well(p, 3, 26, w - 32, H - 28, {30, 34, 24});
    Well(p, w - 27, 26, 24, H - 28, Shade(ink::OliveDark, -10));
    return p;
}

// A chart row: dark with faint column rules (pure black is the rows' key colour, never used).
TABitmap ChartRow(int w, const std::vector<Heading>& headings) {
    TABitmap p = Blank(w, 18, {38, 44, 30});
    Grain(p, 0, 0, w, 18, 2);
    Box(p, 0, 17, w, 1, {60, 66, 44});
    for (const Heading& h : headings)
        if (h.x > 4) Box(p, h.x - 6, 2, 1, 14, {58, 64, 42});
    return p;
}

// The hover frame: a brass outline with a faint glow inside, drawn by its mask.
void RowFrame(DataSink& sink, const char* name, int w) {
    TABitmap p = Blank(w, 18, ink::BrassLight);
    TABitmap mask = Blank(w, 18, {210, 210, 210});
    CanvasFrameRect(mask, 0, 0, w, 18, RGBColor(0, 0, 0));
    CanvasFrameRect(mask, 1, 1, w - 1, 17, RGBColor(90, 90, 90));
    PutMasked(sink, name, p, mask);
}

// Scroll parts on key green: a triangle up or down, the slider with grips, the close cross.
enum class Part { Up, Down, Slider, Close };
TABitmap ScrollPart(int w, int h, Part part) {
    TABitmap p = Blank(4 * w, h, Key);
    for (int look = 0; look < 4; ++look) {
        const int x0 = look * w, s = look == 2 ? 1 : 0;
        ButtonFace(p, x0, 0, w, h, ink::FieldGrey, look);
        const Rgb mark = look == 3 ? Rgb{140, 140, 134} : ink::Cream;
        if (part == Part::Up || part == Part::Down)
            for (int row = 0; row < h - 7; ++row) {
                const int half = part == Part::Up ? row : h - 8 - row;
                Box(p, x0 + w / 2 - half - 1 + s, 3 + row + s, 2 * half + 2, 1, mark);
            }
        if (part == Part::Slider)
            for (int k = -1; k <= 1; ++k)
                Rule(p, x0 + 6 + s, h / 2 + 4 * k - 1 + s, w - 12, Look(ink::FieldGrey, look));
        if (part == Part::Close)
            for (int i = 6; i < w - 6; ++i)
                for (int t = -1; t <= 1; ++t) {
                    p.SetPixel(x0 + i + s, i + t + s, Color(mark));
                    p.SetPixel(x0 + w - 1 - i + s, i + t + s, Color(mark));
                }
        // Round the cell's corners onto the key.
        for (const int cx : {x0, x0 + w - 1})
            for (const int cy : {0, h - 1})
                p.SetPixel(cx, cy, Color(Key));
    }
    return p;
}

// A slider track: a sunken rail, opaque, w wide.
TABitmap Track(int w, int length) {
    TABitmap p = Blank(w, length, kRail);
    Bevel(p, 0, 0, w, length, 1, false);
    return p;
}

// The save screen's track sits under its buttons, so it carries its rail on key green.
TABitmap KeyedTrack(int length) {
    TABitmap p = Blank(ScrollW, length, Key);
    Box(p, ScrollW / 2 - 2, 0, 4, length, kRail);
    return p;
}

void MakeChartPictures(const std::filesystem::path&, DataSink& sink) {
    const std::vector<Heading> arms = {{4, "番号"},   {48, "種別"},  {100, "兵器名"}, {288, "開発"},
                                       {353, "資金"}, {425, "工業"}, {472, "射程"},   {510, "防御"},
                                       {536, "回避"}, {568, "対空"}, {600, "対地"},   {632, "対施"},
                                       {664, "対艦"}, {696, "対潜"}, {728, "数"}};
    const std::vector<Heading> units = {{6, "陣営"},     {86, "種別"},    {138, "状態"},
                                        {194, "兵器名"}, {348, "所在地"}, {476, "戦力"}};
    PutPicture(sink, "Chrt_Arms.jpg", ChartWindow(800, arms));
    PutPicture(sink, "Chrt_Butai.jpg", ChartWindow(544, units));
    PutPicture(sink, "Chrt_Pnl01.png", ChartRow(768, arms));
    PutPicture(sink, "Chrt_Pnl02.png", ChartRow(512, units));
    RowFrame(sink, "Chrt_Frm.png", 768);
    RowFrame(sink, "Chrt_Frm2.png", 512);
    PutPicture(sink, "ScBtn_UP.png", ScrollPart(ScrollW, ArrowH, Part::Up));
    PutPicture(sink, "ScBtn_DW.png", ScrollPart(ScrollW, ArrowH, Part::Down));
    PutPicture(sink, "ScBtn_Slider.png", ScrollPart(ScrollW, SliderH, Part::Slider));
    PutPicture(sink, "Btn_Close.png", ScrollPart(ScrollW, ScrollW, Part::Close));
    // Track lengths: from under the up button to the down button of each list.
    PutPicture(sink, "ScBtn_Line.png", Track(4, 127));
    PutPicture(sink, "ScBtn_LinePrd.png", Track(4, 198));
    PutPicture(sink, "ScBtn_LineDvl.png", Track(4, 174));
    PutPicture(sink, "ScBtn_Line_CP.png", Track(4, 270));
    PutPicture(sink, "ScBtn_Line144.png", Track(4, 144));
    PutPicture(sink, "ScBtn_LineSV.png", KeyedTrack(368));
}

} // namespace
} // namespace makedata

using makedata::MakeChartPictures;
MAKEDATA_PIECE("chart_pictures", MakeChartPictures);
