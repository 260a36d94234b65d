// The pictures every screen of the war shares: the digit strips, the turn report windows with
// their OK button, and the message and question boxes with their buttons.
#include "data_sink.h"
#include "engine/canvas.h"
#include "engine/text_draw.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"
#include "silhouettes.h"

#include <string>
#include <vector>

namespace makedata {
namespace {

using platform::operator""_sj;

// The sixteen cells " 0123456789+-x/:" of w x h in one colour, shaped by their mask, so that
// the digits draw smoothly on any panel.
void DigitStrip(DataSink& sink, const std::string& name, int w, int h, Rgb colour) {
    static const char kCells[] = " 0123456789+-x/:";
    TABitmap ink = Blank(16 * w, h, colour);
    TABitmap cover = Blank(16 * w, h, {0, 0, 0});
    TFont font;
    font.Height = h;
    font.Style = fsBold;
    font.Color = clWhite;
    for (int i = 1; i < 16; ++i) {
        const std::string c(1, kCells[i]);
        const TTextSize size = TextExtent(font, c);
        DrawTextAA(cover, i * w + (w - size.cx) / 2, (h - size.cy) / 2, font, c);
    }
    TABitmap mask = Blank(16 * w, h, {255, 255, 255});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 16 * w; ++x) {
            const int v = 255 - ColorRed(cover.GetColor(x, y));
            mask.SetPixel(x, y, RGBColor(ClampByte(v), ClampByte(v), ClampByte(v)));
        }
    PutMasked(sink, name, ink, mask);
}

// A round seal of the war office: a brass ring around a five-pointed star.
void Seal(TABitmap& p, int cx, int cy, int r, Rgb metal) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d2 = x * x + y * y;
            if (d2 > r * r) continue;
            const Rgb c =
                d2 > (r - 4) * (r - 4) ? Shade(metal, y < 0 ? 30 : -30) : Shade(metal, -70);
            p.SetPixel(cx + x, cy + y, Color(c));
        }
    const double scale = (r - 6) / 20.0;
    DrawEmblem(p, cx - 20 * scale + 1, cy - 20 * scale + 1, scale, Emblem::Star,
               Shade(metal, -100));
    DrawEmblem(p, cx - 20 * scale, cy - 20 * scale, scale, Emblem::Star, Shade(metal, 20));
}

// The turn report: a field-grey sheet with a title band, a seal (first page) and a dark field
// where the lines are written in white.
TABitmap ReportWindow(bool firstPage, Rgb accent) {
    constexpr int W = 488, H = 240;
    TABitmap p = Blank(W, H, ink::FieldGrey);
    Plate(p, 0, 0, W, H, ink::FieldGrey);
    Box(p, 8, 8, W - 16, 30, accent);
    Grain(p, 8, 8, W - 16, 30, 4);
    Bevel(p, 8, 8, W - 16, 30, 1, true);
    Outlined(p, 20, 13, 20, ink::Cream, ink::Black, firstPage ? "戦況報告"_sj : "戦況報告（続）"_sj,
             true);
    // Every side reads the same sheet: its headquarters, not one country's.
    Outlined(p, W - 104, 17, 12, Shade(ink::Cream, -20), ink::Black, "総司令部発表"_sj);
    const int fieldX = firstPage ? 180 : 100, fieldY = firstPage ? 76 : 60;
    Well(p, fieldX, fieldY, W - fieldX - 14, firstPage ? 102 : 118, {34, 38, 32});
    if (firstPage) {
        Well(p, 18, 52, 146, 126, Shade(accent, -30));
        Seal(p, 91, 115, 50, ink::Brass);
        // The first page's three lines are this turn's changes, written from x 192 at these rows.
        const std::string labels[] = {"資金"_sj, "開発力"_sj, "工業力"_sj};
        for (int i = 0; i < 3; ++i)
            Text(p, 262, 88 + 36 * i, 14, ink::Brass, labels[i]);
    } else {
        Well(p, 18, 60, 74, 118, Shade(accent, -30));
        Seal(p, 55, 96, 28, ink::Brass);
    }
    Rule(p, 14, 186, W - 180, ink::FieldGrey);
    return p;
}

// The message box (one OK) and the question box (Yes and No): a dark plate with a text field.
TABitmap MessageBox(bool question) {
    constexpr int W = 304, H = 88;
    TABitmap p = Blank(W, H, ink::SteelDark);
    Plate(p, 0, 0, W, H, ink::Steel);
    Well(p, 5, 4, W - 10, 40, {30, 36, 46});
    // Between Yes and No (and either side of OK) a brass rivet or two.
    const std::vector<int> rivets = question ? std::vector<int>{150} : std::vector<int>{40, 264};
    for (const int x : rivets) {
        Box(p, x - 3, 60, 6, 6, ink::BrassDark);
        Box(p, x - 2, 61, 3, 3, ink::BrassLight);
    }
    return p;
}

void MakeWarSharedPictures(const std::filesystem::path&, DataSink& sink) {
    DigitStrip(sink, "Mj14.png", 10, 14, ink::Black);
    DigitStrip(sink, "Mj14r.png", 10, 14, {196, 30, 24});
    DigitStrip(sink, "Mj12.png", 8, 12, ink::Black);
    const Rgb olive = ink::Olive, steel = ink::Steel;
    PutPicture(sink, "dlg_rep01A.jpg", ReportWindow(true, olive));
    PutPicture(sink, "dlg_rep01B.jpg", ReportWindow(false, olive));
    PutPicture(sink, "dlg_rep06A.jpg", ReportWindow(true, steel));
    PutPicture(sink, "dlg_rep06B.jpg", ReportWindow(false, steel));
    PutPicture(sink, "Btn_DlRep.jpg", ButtonStrip(140, 40, ink::Olive, "了解"_sj, 18));
    PutPicture(sink, "Dlg_Confirm.jpg", MessageBox(false));
    PutPicture(sink, "Dlg_ConfirmYN.jpg", MessageBox(true));
    PutPicture(sink, "Btn_dl000.jpg", ButtonStrip(64, 30, ink::Olive, "確認"_sj, 14));
    PutPicture(sink, "Btn_Yes.jpg", ButtonStrip(64, 30, ink::Olive, "はい"_sj, 14));
    PutPicture(sink, "Btn_No.jpg", ButtonStrip(64, 30, {128, 66, 50}, "いいえ"_sj, 14));
}

} // namespace
} // namespace makedata

using makedata::MakeWarSharedPictures;
MAKEDATA_PIECE("war_shared_pictures", MakeWarSharedPictures);
