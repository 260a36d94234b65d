// The pictures of the economy's dialogs: refit, development with its evolution chart, the weapon
// sheet, production and building. Every label sits beside the place where the dialog writes its
// value; values in the digit strips get light fields, names in white get dark bands.
#include "data_sink.h"
#include "engine/canvas.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"

#include <string>
#include <vector>

namespace makedata {
namespace {

using platform::operator""_sj;

constexpr Rgb kField{226, 218, 192};    // under black digits
constexpr Rgb kMidField{156, 158, 140}; // under black digits and the white "=>" of a comparison

std::string Sj(const char* utf8) {
    return platform::Utf8ToSjis(utf8);
}

void Label(TABitmap& p, int x, int y, const char* text, int height = 12) {
    Outlined(p, x, y, height, ink::Cream, ink::Black, Sj(text));
}

// A value label ending at x - 4 and a light field from x that holds `digits` cells of 10 px.
void Field(TABitmap& p, int x, int y, const char* label, int digits, Rgb field = kField) {
    const std::string l = Sj(label);
    Outlined(p, x - 6 - TextWidthOf(12, l), y + 1, 12, ink::Cream, ink::Black, l);
    Well(p, x - 2, y - 2, digits * 10 + 4, 18, field);
}

// The detail panel of the refit and development dialogs: illustration, name band, the eight
// comparison rows and the three cost rows; `costs` names them.
TABitmap ArmsDetailPanel(const std::vector<const char*>& costs) {
    constexpr int W = 240, H = 420;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Box(p, 6, 6, W - 12, 26, ink::OliveDark);
    Bevel(p, 6, 6, W - 12, 26, 1, true);
    Well(p, 48, 35, 132, 100, ink::FieldGreyDark);
    const char* rows[] = {"対空", "対地", "対施設", "対艦", "対潜", "防御", "回避", "射程"};
    Well(p, 84, 167, 146, 8 * 18 + 2, kMidField);
    for (int i = 0; i < 8; ++i) {
        Label(p, 10, 171 + 18 * i, rows[i]);
        if (i) Box(p, 86, 168 + 18 * i, 142, 1, Shade(kMidField, -18));
    }
    for (int i = 0; i < 3; ++i)
        Field(p, 134, 320 + 18 * i, costs[static_cast<std::size_t>(i)], 6);
    Rule(p, 10, 374, W - 20, ink::Olive);
    return p;
}

// A window of the refit and building dialogs: a title plate for the icon and the name, a dark
// bed for the candidate column. The dialog's caption stands at the right end of the name band,
// inside the frame. The building dialog writes the installation's name into the band; the refit
// dialog writes nothing there, so its band carries its title.
TABitmap CandidateWindow(const char* caption, const char* bandTitle = nullptr) {
    constexpr int W = 320, H = 400, BandX = 56, BandY = 14, BandW = W - 66, BandH = 32;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Well(p, 8, 8, 44, 44, ink::OliveDark);
    Box(p, BandX, BandY, BandW, BandH, ink::OliveDark);
    Bevel(p, BandX, BandY, BandW, BandH, 1, true);
    const std::string c = Sj(caption);
    Text(p, BandX + BandW - 8 - TextWidthOf(12, c), BandY + BandH - 16, 12, ink::BrassLight, c);
    if (bandTitle) Outlined(p, 62, 20, 20, ink::Cream, ink::Black, Sj(bandTitle));
    Well(p, 8, 60, W - 16, H - 68, {46, 52, 34});
    return p;
}

// The candidate labels: the first a plate beside its icon; the later ones add a connector down
// from the one before (their upper part is see-through).
void CandidateLabels(DataSink& sink) {
    TABitmap first = Blank(280, 52, ink::FieldGrey);
    Plate(first, 0, 0, 280, 52, ink::FieldGrey);
    Well(first, 33, 3, 44, 44, ink::FieldGreyDark);
    PutPicture(sink, "Dlg_Custom01.jpg", first);
    TABitmap later = Blank(282, 82, ink::FieldGrey);
    TABitmap mask = Blank(282, 82, {255, 255, 255});
    Plate(later, 0, 34, 282, 48, ink::FieldGrey);
    Well(later, 34, 34, 44, 44, ink::FieldGreyDark);
    Box(mask, 0, 34, 282, 48, {0, 0, 0});
    Box(later, 12, 0, 4, 58, ink::Brass), Box(later, 16, 56, 18, 4, ink::Brass);
    Box(mask, 12, 0, 4, 58, {0, 0, 0}), Box(mask, 16, 56, 18, 4, {0, 0, 0});
    PutMasked(sink, "Dlg_Custom02.jpg", later, mask);
}

// Development window: the evolution chart on paper above, the list of types below.
TABitmap DevelopWindow() {
    constexpr int W = 320, H = 400;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Well(p, 3, 3, W - 6, 172, ink::Paper);
    Well(p, 78, 6, 44, 44, ink::PaperDark);
    Box(p, 3, 176, W - 6, 2, ink::OliveDark);
    Well(p, 6, 178, 287, 218, {46, 52, 34});
    return p;
}

// Evolution arrows on the chart, each an elbow of brass ending in a head; masked.
struct Elbow {
    int w, h;
    std::vector<std::pair<int, int>> points; // the line's corners; the last one gets the head
};

void EvolutionArrow(DataSink& sink, int number, const Elbow& e) {
    TABitmap p = Blank(e.w, e.h, ink::BrassDark);
    TABitmap mask = Blank(e.w, e.h, {255, 255, 255});
    auto stroke = [&](int x, int y, int w, int h) {
        Box(p, x, y, w, h, ink::BrassDark);
        Box(mask, x, y, w, h, {0, 0, 0});
    };
    for (std::size_t i = 1; i < e.points.size(); ++i) {
        const auto [x0, y0] = e.points[i - 1];
        const auto [x1, y1] = e.points[i];
        stroke(std::min(x0, x1) - 1, std::min(y0, y1) - 1, std::abs(x1 - x0) + 3,
               std::abs(y1 - y0) + 3);
    }
    const auto [hx, hy] = e.points.back();
    const auto [px, py] = e.points[e.points.size() - 2];
    for (int k = 0; k < 6; ++k) { // the head's tip on the end point, widening back along the line
        if (py == hy)
            stroke(hx - (hx > px ? k : -k), hy - k, 1, 2 * k + 1);
        else
            stroke(hx - k, hy - (hy > py ? k : -k), 2 * k + 1, 1);
    }
    PutMasked(sink, "Dlg_Arr" + std::to_string(number) + ".png", p, mask);
}

void EvolutionArrows(DataSink& sink) {
    // From the predecessor up and into the type's icon; to the successors (a trunk and two kinds
    // of branch); to the refit targets below.
    EvolutionArrow(sink, 0, {64, 28, {{6, 26}, {6, 12}, {61, 12}}});
    EvolutionArrow(sink, 1, {156, 20, {{1, 10}, {153, 10}}});
    EvolutionArrow(sink, 2, {36, 30, {{2, 1}, {2, 25}, {33, 25}}});
    EvolutionArrow(sink, 3, {92, 30, {{2, 1}, {2, 25}, {89, 25}}});
    EvolutionArrow(sink, 4, {80, 86, {{77, 2}, {13, 2}, {13, 83}}});
    EvolutionArrow(sink, 5, {40, 42, {{2, 2}, {38, 2}, {38, 39}}});
}

// List rows: light in four looks, text in black on them.
TABitmap ListRow(int w, int h) {
    TABitmap p = Blank(4 * w, h, kField);
    for (int look = 0; look < 4; ++look) {
        const Rgb c = Look(kField, look);
        Box(p, look * w, 0, w, h, c);
        Grain(p, look * w, 0, w, h, 2);
        Box(p, look * w, h - 1, w, 1, Shade(c, -50));
        if (look == 1) CanvasFrameRect(p, look * w, 0, look * w + w, h, Color(ink::Brass));
        if (look == 2) Bevel(p, look * w, 0, w, h, 1, false);
    }
    return p;
}

// The weapon sheet: name band, illustration, values in two columns, costs and times.
TABitmap WeaponSheet() {
    constexpr int W = 484, H = 340;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Box(p, 5, 4, W - 10, 50, ink::OliveDark);
    Bevel(p, 5, 4, W - 10, 50, 1, true);
    Text(p, W - 80, 8, 12, ink::BrassLight, "兵器諸元"_sj);
    Well(p, 4, 62, 132, 100, ink::FieldGreyDark);
    Field(p, 172, 66, "対空", 3), Field(p, 252, 66, "対地", 3);
    // "対施" as the weapon chart heads it: three characters would run into the illustration.
    Field(p, 172, 84, "対施", 3), Field(p, 252, 84, "対艦", 3);
    Field(p, 172, 102, "対潜", 3);
    Field(p, 172, 120, "防御", 3), Field(p, 252, 120, "回避", 3);
    Field(p, 172, 138, "射程", 3);
    Rule(p, 8, 178, W - 16, ink::Olive);
    Label(p, 10, 182, "費用", 12);
    Field(p, 50, 198, "資金", 6), Field(p, 50, 216, "開発", 6), Field(p, 50, 234, "工業", 6);
    Field(p, 190, 214, "開発期間", 6), Field(p, 190, 232, "生産期間", 6);
    return p;
}

// Production window: a paper head for the installation, the unit panel's bed, the list's bed.
TABitmap ProductWindow() {
    constexpr int W = 530, H = 330;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Well(p, 3, 3, W - 6, 56, ink::Paper);
    Well(p, 2, 6, 44, 44, ink::PaperDark);
    Text(p, W - 110, 10, 12, ink::BrassDark, "生産計画"_sj);
    Well(p, 6, 62, 304, 224, ink::OliveDark);
    Outlined(p, 316, 64, 12, ink::BrassLight, ink::Black, "生産可能兵器"_sj);
    Well(p, 312, 78, 194, 220, {46, 52, 34});
    return p;
}

// The production dialog's unit and detail panel: slot beds on top, then the weapon's values.
TABitmap ProductPanel() {
    constexpr int W = 300, H = 220;
    TABitmap p = Blank(W, H, ink::Paper);
    Well(p, 0, 0, W, H, ink::Paper);
    Box(p, 0, 0, W, 43, ink::PaperDark);
    Bevel(p, 0, 0, W, 43, 1, false);
    auto field = [&](int x, int y, const char* label, int digits) {
        const std::string l = Sj(label);
        Text(p, x - 6 - TextWidthOf(12, l), y + 1, 12, ink::Black, l);
        Well(p, x - 2, y - 2, digits * 10 + 4, 17, kField);
    };
    field(168, 92, "対空", 3), field(244, 92, "対地", 3);
    field(168, 111, "対施", 3), field(244, 111, "対艦", 3);
    field(168, 130, "対潜", 3);
    field(168, 149, "防御", 3), field(244, 149, "回避", 3);
    field(168, 168, "射程", 3);
    field(56, 180, "資金", 6), field(56, 200, "工業", 6);
    field(200, 200, "期間", 3);
    return p;
}

// Building detail: name band, five comparison rows, costs and time.
TABitmap InstDetailPanel() {
    constexpr int W = 240, H = 250;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Box(p, 6, 6, W - 12, 28, ink::OliveDark);
    Bevel(p, 6, 6, W - 12, 28, 1, true);
    const char* rows[] = {"資金収入", "工業収入", "開発収入", "防御", "収容数"};
    Well(p, 80, 36, 152, 5 * 18 + 2, kMidField);
    for (int i = 0; i < 5; ++i) {
        Label(p, 10, 40 + 18 * i, rows[i]);
        if (i) Box(p, 82, 37 + 18 * i, 148, 1, Shade(kMidField, -18));
    }
    Field(p, 168, 154, "資金", 6), Field(p, 168, 172, "工業", 6), Field(p, 168, 190, "工期", 6);
    return p;
}

void MakeEconomyDialogPictures(const std::filesystem::path&, DataSink& sink) {
    PutPicture(sink, "Dlg_Custom00.jpg", CandidateWindow("改造", "改造先の選択"));
    CandidateLabels(sink);
    PutPicture(sink, "Dlg_ArmsDetailC.jpg", ArmsDetailPanel({"資金", "工業", "期間"}));
    PutPicture(sink, "Btn_CusStart.jpg", ButtonStrip(160, 34, ink::Olive, "改造開始"_sj, 16));
    PutPicture(sink, "Dlg_Develop.jpg", DevelopWindow());
    PutPicture(sink, "Dlg_ArmsDetail.jpg", ArmsDetailPanel({"資金", "開発", "期間"}));
    PutPicture(sink, "DlPnl_ArmsItem2.png", ListRow(286, 22));
    EvolutionArrows(sink);
    PutPicture(sink, "Btn_DevStart.jpg", ButtonStrip(160, 34, ink::Olive, "開発開始"_sj, 16));
    PutPicture(sink, "Dlg_Detail.jpg", WeaponSheet());
    PutPicture(sink, "Dlg_Product.jpg", ProductWindow());
    PutPicture(sink, "DlPnl_Butai.png", ProductPanel());
    PutPicture(sink, "DlPnl_ArmsItem.png", ListRow(190, 18));
    PutPicture(sink, "Btn_PrdStart.jpg", ButtonStrip(160, 34, ink::Olive, "生産開始"_sj, 16));
    PutPicture(sink, "Dlg_Built.jpg", CandidateWindow("建設"));
    PutPicture(sink, "Dlg_InstDetail.jpg", InstDetailPanel());
    PutPicture(sink, "Btn_BldStart.jpg", ButtonStrip(160, 34, ink::Olive, "建設開始"_sj, 16));
}

} // namespace
} // namespace makedata

using makedata::MakeEconomyDialogPictures;
MAKEDATA_PIECE("economy_dialog_pictures", MakeEconomyDialogPictures);
