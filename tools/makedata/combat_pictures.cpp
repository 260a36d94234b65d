// The pictures of the force selection and the battle dialog: the battle window both open, the
// report panel, the row headers, the class tabs, the target-installation panel, the placement
// frame, the OK button and the two labels that blink over the unit cards.
#include "data_sink.h"
#include "engine/canvas.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"

#include <string>

namespace makedata {
namespace {

using platform::operator""_sj;

// The battle's log: rows of 16 pixels as the report writes them, told apart by a faint band
// on every other row rather than by ruled lines, which a row of 14-pixel glyphs would touch.
constexpr int kLogX = 294, kLogY = 36, kLogRight = 786, kLogRow = 16, kLogRows = 21;
constexpr int kReportX = 302, kReportW = 480, kReportH = 336;

// The battle window: a paper title band (the title is written on it in black) that ends well
// above the first row of cards, the dark bed of the two sides' rows on the left and a paper bed
// on the right for the candidate grid or the log. The log's bands start a few pixels left of
// where the report writes its lines, so the text does not stand on the sheet's edge.
TABitmap BattleWindow() {
    constexpr int W = 800, H = 410;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Well(p, 4, 2, W - 8, 25, ink::Paper);
    Text(p, W - 100, 8, 12, ink::BrassDark, "戦闘指揮所"_sj);
    Well(p, 4, 30, 240, 336, {46, 52, 34});
    Well(p, 248, 30, W - 252, 342, ink::Paper);
    for (int k = 1; k < kLogRows; k += 2)
        Box(p, kLogX, kLogY + kLogRow * k, kLogRight - kLogX, kLogRow, Shade(ink::Paper, -9));
    Grain(p, kLogX, kLogY, kLogRight - kLogX, kLogRow * kLogRows, 2);
    Rule(p, 10, 367, 228, ink::Olive);
    return p;
}

// Report panel: the part of the window's log under it, so that the sheet runs on unbroken to
// the left of the text.
TABitmap ReportPanel(const TABitmap& window) {
    TABitmap p = Blank(kReportW, kReportH, ink::Paper);
    CanvasCopyRect(p, 0, 0, kReportW, kReportH, window, kReportX, kLogY);
    return p;
}

// The installation row's divider: the installation's card names itself, and in a battle
// without one (at sea, or over land its owner does not defend) a caption would stand over an
// empty row, so the divider is a brass rule with a stud at each end, see-through around them and
// short enough to stay on the rows' bed.
void InstallationDivider(DataSink& sink) {
    constexpr int W = 160, H = 11, Length = 124;
    TABitmap p = Blank(W, H, ink::Brass);
    TABitmap mask = Blank(W, H, {255, 255, 255});
    Rule(p, 6, 5, Length, ink::Brass);
    Box(mask, 6, 5, Length, 2, {0, 0, 0});
    for (const int x : {0, Length + 8}) {
        Box(p, x, 4, 4, 4, ink::Brass), Bevel(p, x, 4, 4, 4, 1, true);
        Box(mask, x, 4, 4, 4, {0, 0, 0});
    }
    PutMasked(sink, "Pnl_cb_DefInst.png", p, mask);
}

// A row header: a steel (own side) or crimson (other side) strip with its name, low enough
// that the battle's two van headers 11 pixels apart do not overlap. The other side's headers lie
// under their rows and the own side's above theirs, so each name carries an arrow toward its
// row. The name's ten rows fill the strip down to its foot, which has no edge line: the strip is
// its own ground, so the text is plain, and an outline would not fit the rows the rear header
// keeps clear of the front slots above it (its first two rows lie under them when the force
// selection shows the target's installations, the rear slots start under its last).
TABitmap Header(Rgb c, const char* text, int h = 11, int textY = 0) {
    TABitmap p = Blank(160, h, c);
    Box(p, 0, 0, 160, 1, Shade(c, 56));
    Box(p, 0, 1, 1, h - 1, Shade(c, 56));
    Box(p, 159, 1, 1, h - 1, Shade(c, -56));
    Text(p, 6, textY, 10, ink::Cream, platform::Utf8ToSjis(text));
    return p;
}

// The class tabs of the force selection, stacked at one place left of the candidate grid: each
// only its own ear, at its own height, in the strip between the placement slots and the grid;
// the rest of each picture is see-through, so no tab lies under a card.
void ClassTabs(DataSink& sink) {
    constexpr int W = 70, EarH = 50, Gap = 4, FirstEarY = 100, H = FirstEarY + 3 * EarH + 2 * Gap;
    const Rgb ears[3] = {{96, 120, 146}, {58, 80, 112}, ink::Olive};
    const char* names[3] = {"航空", "海軍", "陸軍"};
    for (int i = 0; i < 3; ++i) {
        const Rgb c = ears[i];
        TABitmap p = Blank(W, H, c);
        TABitmap mask = Blank(W, H, {255, 255, 255});
        const int earY = FirstEarY + (EarH + Gap) * i;
        Plate(p, 0, earY, W, EarH, c);
        // Plain on the plain ear: a tab that cannot be used is darkened by 128 levels, and an
        // outline would then close the gaps between the strokes (軍 would read as 平).
        CentredText(p, 0, earY, W, EarH, 18, ink::Cream, platform::Utf8ToSjis(names[i]));
        Box(mask, 0, earY, W, EarH, {0, 0, 0});
        PutMasked(sink, "Pnl_cp_tag" + std::to_string(i) + ".jpg", p, mask);
    }
}

// The target-installation panel: five slot beds under a caption; HP is written under each.
TABitmap TargetPanel() {
    constexpr int W = 236, H = 90;
    TABitmap p = Blank(W, H, ink::OliveDark);
    Plate(p, 0, 0, W, H, ink::OliveDark);
    Outlined(p, 6, 0, 10, ink::BrassLight, ink::Black, "攻撃目標"_sj);
    for (int s = 0; s < 5; ++s)
        Well(p, 2 + 46 * s, 11, 42, 42, Shade(ink::OliveDark, -20));
    return p;
}

// The placement frame: brass around a slot, pure white (its key) inside.
TABitmap PlacementFrame() {
    TABitmap p = Blank(44, 44, {255, 255, 255});
    CanvasFrameRect(p, 0, 0, 44, 44, Color(ink::BrassLight));
    CanvasFrameRect(p, 1, 1, 43, 43, Color(ink::Brass));
    return p;
}

// A tag shown over a card while it attacks or is hit, drawn by its mask.
void BlinkLabel(DataSink& sink, const char* name, int w, int h, int tagH, Rgb c, const char* text) {
    TABitmap p = Blank(w, h, c);
    TABitmap mask = Blank(w, h, {255, 255, 255});
    Box(p, 0, 0, w, tagH, c);
    Bevel(p, 0, 0, w, tagH, 1, true);
    CentredOutlined(p, 0, 0, w, tagH, tagH - 4, ink::Cream, ink::Black, platform::Utf8ToSjis(text),
                    true);
    Box(mask, 0, 0, w, tagH, {0, 0, 0});
    if (h > tagH) { // a red rim round the whole card
        CanvasFrameRect(p, 0, 0, w, h, Color(c));
        CanvasFrameRect(p, 1, 1, w - 1, h - 1, Color(c));
        CanvasFrameRect(mask, 0, 0, w, h, RGBColor(0, 0, 0));
        CanvasFrameRect(mask, 1, 1, w - 1, h - 1, RGBColor(0, 0, 0));
    }
    PutMasked(sink, name, p, mask);
}

void MakeCombatPictures(const std::filesystem::path&, DataSink& sink) {
    const TABitmap window = BattleWindow();
    PutPicture(sink, "Dlg_Combat.jpg", window);
    PutPicture(sink, "DlPnl_RollMsg.png", ReportPanel(window));
    InstallationDivider(sink);
    PutPicture(sink, "Pnl_cb_En_Rear.png", Header({120, 50, 40}, "▲敵軍　後衛"));
    PutPicture(sink, "Pnl_cb_En_Van.png", Header({150, 58, 44}, "▲敵軍　前衛"));
    PutPicture(sink, "Pnl_cb_Pl_Van.png", Header({66, 92, 130}, "▼自軍　前衛"));
    PutPicture(sink, "Pnl_cb_Pl_Rear.png", Header({52, 74, 108}, "▼自軍　後衛", 12, 1));
    PutPicture(sink, "Pnl_cp_TGI.jpg", TargetPanel());
    ClassTabs(sink);
    PutPicture(sink, "DlPnl_BuFrm.png", PlacementFrame());
    PutPicture(sink, "Btn_CmbOK.jpg", ButtonStrip(80, 32, ink::Olive, "決定"_sj, 16));
    BlinkLabel(sink, "Lb_ATK.png", 70, 18, 18, {176, 60, 36}, "攻撃");
    BlinkLabel(sink, "lb_Bkdn.png", 80, 52, 14, {196, 40, 28}, "被弾");
}

} // namespace
} // namespace makedata

using makedata::MakeCombatPictures;
MAKEDATA_PIECE("combat_pictures", MakeCombatPictures);
