// The strategy screen's own pictures: the column of panels on the right, the unit cards, the
// hover detail panel, the bottom bar with its buttons, the tool buttons, the small marks drawn on
// icons and cards, and the map's hatch tiles, port mark and route arrows.
#include "data_sink.h"
#include "engine/canvas.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"
#include "silhouettes.h"

#include <cmath>
#include <string>
#include <vector>

namespace makedata {
namespace {

using platform::operator""_sj;

// Date bar: a paper strip in a brass frame; the date is written on it.
TABitmap TopPanel() {
    TABitmap p = Blank(256, 29, ink::OliveDark);
    Plate(p, 0, 0, 256, 29, ink::OliveDark);
    Well(p, 8, 4, 240, 21, ink::Paper);
    return p;
}

// Area panel: the owner's flag in a frame and a paper field for the names and figures.
TABitmap AreaPanel() {
    TABitmap p = Blank(256, 66, ink::Olive);
    Plate(p, 0, 0, 256, 66, ink::Olive);
    Well(p, 9, 9, 70, 46, ink::OliveDark);
    Well(p, 80, 2, 173, 62, ink::Paper);
    Rule(p, 84, 44, 165, ink::Paper);
    return p;
}

// Installation panel: five slot beds, a bed for the three tools and the panel's name.
TABitmap InstPanel() {
    TABitmap p = Blank(256, 79, ink::Olive);
    Plate(p, 0, 0, 256, 79, ink::Olive);
    for (int s = 0; s < 5; ++s)
        Well(p, 17 + 44 * s, 1, 44, 44, ink::OliveDark);
    Well(p, 17, 44, 111, 33, ink::OliveDark);
    Outlined(p, 140, 49, 14, ink::BrassLight, ink::Black, "施設"_sj, true);
    Text(p, 140, 64, 10, ink::Cream, "建設・生産・解体"_sj);
    return p;
}

// Unit panel of the prepare (olive) or the command phase (steel): title, a bed for the 18 cards,
// the list buttons' bed and the plain strip where the counts are written.
TABitmap UnitPanel(bool command) {
    const Rgb base = command ? ink::Steel : ink::Olive;
    TABitmap p = Blank(256, 372, base);
    Plate(p, 0, 0, 256, 372, base);
    Outlined(p, 8, 3, 14, ink::BrassLight, ink::Black, "部隊"_sj, true);
    Text(p, 8, 19, 10, ink::Cream, command ? "命令"_sj : "準備"_sj);
    Well(p, 4, 34, 248, 322, Shade(base, -36));
    Well(p, 10, 357, 58, 14, Shade(base, -36));
    Box(p, 70, 357, 178, 14, ink::Paper); // one flat colour: the count line refills it
    Bevel(p, 70, 357, 178, 14, 1, false);
    return p;
}

// The unit card body in its four looks; the icon bed and the bar trough are part of it. The
// count ends three pixels short of the right edge and the name fills the rows from 41 to 50, so
// the frame is one pixel on the right and none at the foot, lit only at the top and the left.
TABitmap CardStrip() {
    constexpr int W = 80, H = 52;
    TABitmap p = Blank(4 * W, H, ink::Paper);
    for (int look = 0; look < 4; ++look) {
        const int x = look * W;
        const Rgb base{200, 194, 168}, body = Look(base, look);
        const Rgb edge = look == 1 ? ink::BrassDark : Shade(body, -60);
        Box(p, x, 0, W, H, edge);
        Box(p, x + 1, 1, W - 2, H - 2, body);
        Grain(p, x + 1, 1, W - 2, H - 2, look == 3 ? 2 : 4);
        if (look != 3) { // the disabled look is flat
            const int light = look == 2 ? -40 : 50;
            Box(p, x + 1, 1, W - 2, 1, Shade(body, light));
            Box(p, x + 1, 2, 1, H - 3, Shade(body, light));
        }
        // A dark bed round the icon: the white frame of a marked unit shows between dark edges.
        Well(p, x + 2, 0, 42, 41, Mix(Shade(body, -130), ink::OliveDark, 30));
        // The bars' trough ends above the count or damage word written from row 18.
        Box(p, x + 44, 12, 34, 6, Shade(body, -70));
        // The name's field, a shade lighter than the body, clear of every line down to the
        // card's foot, where the darker panels under the cards give the edge.
        Box(p, x + 2, 41, W - 3, 11, Shade(body, 14));
    }
    return p;
}

// The card's label: see-through, so the card's look shows under what is drawn on it.
void CardLabel(DataSink& sink) {
    TABitmap p = Blank(320, 52, {200, 194, 168});
    PutMasked(sink, "Pnl_Tag0.jpg", p, Blank(320, 52, {255, 255, 255}));
}

// The hover detail panel: illustration frame, value labels with their fields, carried units.
TABitmap DetailPanel() {
    constexpr int W = 340, H = 130;
    TABitmap p = Blank(W, H, ink::Paper);
    Plate(p, 0, 0, W, H, ink::PaperDark);
    Well(p, 3, 3, 130, 98, ink::FieldGreyDark);
    Well(p, 137, 3, 199, 19, ink::Paper);
    const char* atk[] = {"対空", "対地", "対施設", "対艦", "対潜"};
    for (int i = 0; i < 5; ++i) {
        Text(p, 142, 26 + 16 * i, 11, ink::Black, platform::Utf8ToSjis(atk[i]));
        Well(p, 184, 24 + 16 * i, 30, 15, ink::Paper);
    }
    const char* other[] = {"防御", "回避", "射程"};
    for (int i = 0; i < 3; ++i) {
        Text(p, 250, 26 + 16 * i, 11, ink::Black, platform::Utf8ToSjis(other[i]));
        Well(p, 288, 24 + 16 * i, 30, 15, ink::Paper);
    }
    Well(p, 234, 79, 102, 30, ink::Paper);
    Rule(p, 140, 108, 196, ink::PaperDark);
    return p;
}

void PutTool(DataSink& sink, const char* name, const char* mark) {
    const std::string label = mark ? platform::Utf8ToSjis(mark) : std::string();
    PutPicture(sink, name, ButtonCells(34, 30, ink::Olive, [&](TABitmap& p, int x, int look) {
                   if (label.empty()) return;
                   const int s = look == 2 ? 1 : 0;
                   if (look == 3)
                       CentredText(p, x, 0, 34, 30, 18, {150, 150, 142}, label);
                   else
                       CentredOutlined(p, x + s, s, 34, 30, 18, ink::Cream, ink::Black, label,
                                       true);
               }));
}

// Bottom bar: an olive plate whose top band is see-through (the chart rows, the list buttons and
// the count line lie under it), a raised tab for the three left buttons, the three value fields.
void BottomBar(DataSink& sink) {
    constexpr int W = 800, H = 65, Band = 12, Tab = 206;
    TABitmap p = Blank(W, H, ink::Olive);
    TABitmap mask = Blank(W, H, {0, 0, 0});
    Box(mask, Tab, 0, W - Tab, Band, {255, 255, 255});
    Box(mask, 0, 0, Tab, 3, {255, 255, 255});
    for (int i = 0; i < 6; ++i) // the tab's chamfered corner
        Box(mask, Tab - 6 + i, 3, 1, Band - 3 - (6 - i), {255, 255, 255});
    Plate(p, 0, Band, W, H - Band, ink::Olive);
    Plate(p, 0, 3, Tab, H - 3, ink::Olive);
    const char* labels[] = {"資金", "開発力", "工業力"};
    for (int i = 0; i < 3; ++i) {
        const int x = 266 + 126 * i;
        Outlined(p, x, 18, 13, ink::BrassLight, ink::Black, platform::Utf8ToSjis(labels[i]), true);
        Well(p, x - 4, 35, 88, 21, ink::Paper);
    }
    Well(p, 618, 14, 178, 48, ink::OliveDark);
    for (const int x : {222, 238, 607})
        Box(p, x, 40, 5, 5, ink::BrassDark), Box(p, x + 1, 41, 2, 2, ink::BrassLight);
    PutMasked(sink, "Pnl_Bar.jpg", p, mask);
}

// A tag of text drawn over the top of a 40 x 40 icon; the rest of the picture is see-through.
void IconTag(DataSink& sink, const char* name, const char* text, Rgb colour, bool dimIcon) {
    TABitmap p = Blank(40, 40, {40, 40, 40});
    TABitmap mask = Blank(40, 40, dimIcon ? Rgb{110, 110, 110} : Rgb{255, 255, 255});
    Box(p, 0, 0, 40, 13, colour);
    Bevel(p, 0, 0, 40, 13, 1, true);
    CentredOutlined(p, 0, 0, 40, 13, 10, ink::Cream, ink::Black, platform::Utf8ToSjis(text));
    Box(mask, 0, 0, 40, 13, {0, 0, 0});
    PutMasked(sink, name, p, mask);
}

// The wreck mark: a charred cross over a smudge of smoke.
void WreckMark(DataSink& sink) {
    TABitmap p = Blank(40, 40, {34, 30, 26});
    TABitmap mask = Blank(40, 40, {255, 255, 255});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            if (d < 17 * 17) mask.SetPixel(x, y, RGBColor(150, 150, 150));
            const int a = std::abs(x - y), b = std::abs(x + y - 39);
            if ((a <= 3 || b <= 3) && x > 4 && x < 35) {
                const bool edge = a == 3 || b == 3;
                p.SetPixel(x, y, edge ? RGBColor(30, 10, 6) : RGBColor(208, 52, 30));
                mask.SetPixel(x, y, RGBColor(0, 0, 0));
            }
        }
    PutMasked(sink, "Ic_Break.png", p, mask);
}

// A small mark drawn with its own shape as mask.
void SmallMark(DataSink& sink, const char* name, int w, int h,
               const std::function<void(TABitmap&, TABitmap&)>& draw) {
    TABitmap p = Blank(w, h, ink::Black);
    TABitmap mask = Blank(w, h, {255, 255, 255});
    draw(p, mask);
    PutMasked(sink, name, p, mask);
}

void Marks(DataSink& sink) {
    const Rgb opaque{0, 0, 0};
    SmallMark(sink, "ss_Mkr.png", 24, 12, [&](TABitmap& p, TABitmap& m) {
        Box(p, 0, 0, 24, 12, ink::Brass);
        Bevel(p, 0, 0, 24, 12, 1, true);
        CentredText(p, 0, 0, 24, 12, 10, ink::Black, "共有"_sj);
        Box(m, 0, 0, 24, 12, opaque);
    });
    SmallMark(sink, "mk_plane.png", 8, 8, [&](TABitmap& p, TABitmap& m) {
        Box(p, 0, 0, 8, 8, {30, 44, 70});
        Box(m, 3, 0, 2, 8, opaque), Box(m, 0, 2, 8, 2, opaque), Box(m, 2, 6, 4, 1, opaque);
    });
    SmallMark(sink, "mk_inf.png", 8, 8, [&](TABitmap& p, TABitmap& m) {
        Box(p, 0, 0, 8, 8, {60, 64, 30});
        Box(m, 1, 1, 6, 6, opaque);
        Box(p, 2, 2, 4, 4, ink::OliveLight);
    });
    SmallMark(sink, "mk_nil.png", 8, 8, [&](TABitmap& p, TABitmap& m) {
        Box(p, 0, 0, 8, 8, {90, 88, 78});
        CanvasFrameRect(m, 1, 1, 7, 7, RGBColor(0, 0, 0));
    });
    TABitmap carry = Blank(24, 14, ink::Steel);
    Bevel(carry, 0, 0, 24, 14, 1, true);
    CentredText(carry, 0, 0, 24, 14, 11, ink::Cream, "搭載"_sj);
    PutPicture(sink, "lbl_tousai.jpg", carry);
}

// Hatch tiles: white strokes on black (the white becomes the map's dark hatching).
void HatchTiles(DataSink& sink) {
    TABitmap diagonal = Blank(8, 8, {0, 0, 0});
    for (int i = 0; i < 8; ++i)
        diagonal.SetPixel(i, 7 - i, RGBColor(255, 255, 255));
    PutPicture(sink, "tile01.png", diagonal);
    TABitmap dots = Blank(8, 8, {0, 0, 0});
    for (const int at : {0, 4})
        dots.SetPixel(at, at, RGBColor(255, 255, 255)),
            dots.SetPixel(at + 2, (at + 6) % 8, RGBColor(255, 255, 255));
    PutPicture(sink, "tile02.png", dots);
}

void PortMark(DataSink& sink) {
    constexpr int S = 14;
    TABitmap p = Blank(S, S, ink::Cream);
    TABitmap mask = Blank(S, S, {255, 255, 255});
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const double d = std::hypot(x - 6.5, y - 6.5);
            if (d <= 6.8) mask.SetPixel(x, y, RGBColor(0, 0, 0));
            if (d > 5.6 && d <= 6.8) p.SetPixel(x, y, Color(ink::SteelDark));
        }
    DrawEmblem(p, 1.5, 1.5, 11 / 40.0, Emblem::Port, ink::SteelDark);
    PutMasked(sink, "MK_port.png", p, mask);
}

// Route arrows by keypad direction: a crimson arrow with a cream rim, smoothed by its mask.
bool InArrow(double x, double y) { // pointing right, centred on (0, 0), 32 units long
    if (x >= 2 && x <= 14) return std::abs(y) <= (14 - x) * 0.85;
    return x >= -13 && x < 2 && std::abs(y) <= 4;
}

void RouteArrow(DataSink& sink, int direction) {
    static const double kAngles[10] = {0, 135, 90, 45, 180, 0, 0, -135, -90, -45};
    const double a = kAngles[direction] * M_PI / 180;
    constexpr int S = 32, Sub = 4;
    TABitmap p = Blank(S, S, ink::Cream);
    TABitmap mask = Blank(S, S, {255, 255, 255});
    for (int py = 0; py < S; ++py)
        for (int px = 0; px < S; ++px) {
            int outer = 0, inner = 0;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx) {
                    const double gx = px + (sx + 0.5) / Sub - S / 2.0,
                                 gy = py + (sy + 0.5) / Sub - S / 2.0;
                    const double u = gx * std::cos(a) + gy * std::sin(a),
                                 v = -gx * std::sin(a) + gy * std::cos(a);
                    inner += InArrow(u, v);
                    outer += InArrow(u, v) || InArrow(u + 1.4, v) || InArrow(u - 1.4, v) ||
                             InArrow(u, v + 1.4) || InArrow(u, v - 1.4);
                }
            const int o = 255 - outer * 255 / (Sub * Sub);
            mask.SetPixel(px, py, RGBColor(ClampByte(o), ClampByte(o), ClampByte(o)));
            p.SetPixel(px, py, Color(Mix(ink::Cream, {196, 40, 28}, inner * 100 / (Sub * Sub))));
        }
    const std::string name = "lbl_Arrow" + std::to_string(direction) + ".jpg";
    PutMasked(sink, name, p, mask);
}

void MakeStrategyScreenPictures(const std::filesystem::path&, DataSink& sink) {
    PutPicture(sink, "Pnl_Top.jpg", TopPanel());
    PutPicture(sink, "Pnl_Area.jpg", AreaPanel());
    PutPicture(sink, "Pnl_Inst.jpg", InstPanel());
    PutPicture(sink, "Pnl_Bti_pp.jpg", UnitPanel(false));
    PutPicture(sink, "Pnl_Bti_cm.jpg", UnitPanel(true));
    PutPicture(sink, "Pnl_ButaiTag.jpg", CardStrip());
    CardLabel(sink);
    PutPicture(sink, "Pnl_BtiDetail.jpg", DetailPanel());
    BottomBar(sink);
    PutPicture(sink, "Btn_Menu.jpg", ButtonStrip(76, 50, ink::Olive, "メニュー"_sj, 15));
    PutPicture(sink, "Btn_Bar01.jpg", ButtonStrip(54, 48, ink::Olive, "兵器"_sj, 15));
    PutPicture(sink, "Btn_Bar02.jpg", ButtonStrip(54, 48, ink::Olive, "部隊"_sj, 15));
    PutPicture(sink, "Btn_Phase_pp.jpg", ButtonStrip(170, 42, ink::Olive, "準備完了"_sj, 20));
    PutPicture(sink, "Btn_Phase_cm.jpg", ButtonStrip(170, 42, ink::Steel, "作戦開始"_sj, 20));
    PutTool(sink, "Btn_tl000.jpg", nullptr);
    PutTool(sink, "Btn_tl_Sel.jpg", "全");
    PutTool(sink, "Btn_tl_Sply.jpg", "補");
    PutTool(sink, "Btn_tl_Cust.jpg", "改");
    PutTool(sink, "Btn_tl_Trash.jpg", "破");
    PutTool(sink, "Btn_tl_Trans.jpg", "搭");
    PutTool(sink, "Btn_tl_Blt.jpg", "建");
    PutTool(sink, "Btn_tl_Prod.jpg", "産");
    PutTool(sink, "Btn_tl_Devl.jpg", "開");
    PutTool(sink, "Btn_tl_Destr.jpg", "解");
    WreckMark(sink);
    IconTag(sink, "Lb_Built.png", "建設中", {150, 112, 50}, false);
    IconTag(sink, "Lb_Develop.png", "開発中", {110, 80, 130}, false);
    IconTag(sink, "Lb_Custom.png", "改造中", {70, 100, 130}, false);
    IconTag(sink, "Lb_Product.png", "生産中", {150, 112, 50}, false);
    IconTag(sink, "Lb_end.png", "発令済", {60, 100, 60}, false);
    IconTag(sink, "Lb_unDevelop.png", "未開発", {130, 50, 40}, true);
    Marks(sink);
    HatchTiles(sink);
    PortMark(sink);
    for (const int d : {1, 2, 3, 4, 6, 7, 8, 9})
        RouteArrow(sink, d);
}

} // namespace
} // namespace makedata

using makedata::MakeStrategyScreenPictures;
MAKEDATA_PIECE("strategy_screen_pictures", MakeStrategyScreenPictures);
