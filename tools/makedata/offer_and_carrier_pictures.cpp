// The pictures of the weapon offer dialog (window, list panel, buy and close buttons) and of the
// carrier loading dialog (window, unit panel, selection frame, In and Out).
#include "data_sink.h"
#include "engine/canvas.h"
#include "picture_out.h"
#include "platform/cp932.h"
#include "sample_drawing.h"

#include <string>
#include <utility>
#include <vector>

namespace makedata {
namespace {

using platform::operator""_sj;

// Offer window: the list's column headings on paper (the window writes in black), the list's
// bed and a title between the two buttons.
TABitmap OfferWindow() {
    constexpr int W = 560, H = 300;
    TABitmap p = Blank(W, H, ink::Olive);
    Plate(p, 0, 0, W, H, ink::Olive);
    Well(p, 5, 4, 508, 20, ink::Paper);
    const std::vector<std::pair<int, const char*>> headings = {
        {2, "国"},   {40, "種別"}, {92, "兵器名"}, {188, "空"}, {220, "地"}, {252, "施"},
        {284, "艦"}, {316, "潜"},  {348, "防"},    {380, "避"}, {412, "射"}, {450, "価格"}};
    for (const auto& [x, text] : headings)
        Text(p, 9 + x + (x >= 188 && x < 444 ? 8 : 0), 8, 12, ink::Black,
             platform::Utf8ToSjis(text));
    Well(p, 7, 24, 510, 220, ink::OliveDark);
    Well(p, 514, 24, 28, 222, Shade(ink::OliveDark, -10));
    CentredOutlined(p, 200, 252, 160, 32, 18, ink::BrassLight, ink::Black, "兵器供与"_sj, true);
    return p;
}

// The offer list: dark rows of 24 px with faint rules; the dialog writes in white.
TABitmap OfferList() {
    constexpr int W = 505, H = 216;
    TABitmap p = Blank(W, H, {40, 46, 34});
    Grain(p, 0, 0, W, H, 2);
    for (int r = 1; r < 9; ++r)
        Box(p, 0, 24 * r - 1, W, 1, {64, 70, 50});
    Box(p, 36, 0, 1, H, {64, 70, 50});
    return p;
}

TABitmap CarrierWindow() {
    constexpr int W = 370, H = 310;
    TABitmap p = Blank(W, H, ink::Steel);
    Plate(p, 0, 0, W, H, ink::Steel);
    Well(p, 2, 2, 44, 44, ink::SteelDark);
    Box(p, 50, 4, W - 58, 26, ink::SteelDark);
    Bevel(p, 50, 4, W - 58, 26, 1, true);
    Outlined(p, 12, 50, 12, ink::BrassLight, ink::Black, "搭載中"_sj, true);
    Outlined(p, 198, 50, 12, ink::BrassLight, ink::Black, "搭載可能"_sj, true);
    Well(p, 8, 64, 146, 182, ink::SteelDark);
    Well(p, 193, 64, 146, 182, ink::SteelDark);
    Rule(p, 10, 258, W - 20, ink::Steel);
    return p;
}

// A unit panel: light, with its icon bed; the name in white outlined, the count in black.
TABitmap CarrierPanel() {
    TABitmap p = Blank(138, 42, {200, 194, 168});
    ButtonFace(p, 0, 0, 138, 42, {200, 194, 168}, 0);
    Well(p, 1, 1, 42, 40, {150, 146, 126});
    return p;
}

void SelectionFrame(DataSink& sink) {
    TABitmap p = Blank(138, 42, ink::BrassLight);
    TABitmap mask = Blank(138, 42, {255, 255, 255});
    for (int i = 0; i < 3; ++i) {
        CanvasFrameRect(p, i, i, 138 - i, 42 - i, Color(i == 1 ? ink::Brass : ink::BrassLight));
        CanvasFrameRect(mask, i, i, 138 - i, 42 - i, RGBColor(0, 0, 0));
    }
    PutMasked(sink, "Frm_Cry.jpg", p, mask);
}

// In and Out: an arrow toward the list the unit goes to, and the action under it.
TABitmap ArrowButton(bool in, const std::string& label) {
    constexpr int W = 38, H = 48;
    return ButtonCells(W, H, ink::Olive, [&](TABitmap& p, int x, int look) {
        const int s = look == 2 ? 1 : 0;
        const Rgb c = look == 3 ? Rgb{150, 150, 142} : ink::Cream;
        for (int k = 0; k < 9; ++k) { // the head
            const int hx = in ? 9 + k : 29 - k;
            Box(p, x + hx + s, 15 - k + s, 1, 2 * k + 1, c);
        }
        Box(p, x + (in ? 18 : 9) + s, 12 + s, 12, 7, c);
        if (look == 3)
            CentredText(p, x, 28, W, 18, 12, c, label);
        else
            CentredOutlined(p, x + s, 28 + s, W, 18, 12, c, ink::Black, label);
    });
}

void MakeOfferAndCarrierPictures(const std::filesystem::path&, DataSink& sink) {
    PutPicture(sink, "Dlg_License.jpg", OfferWindow());
    PutPicture(sink, "DlPnl_LicList.jpg", OfferList());
    PutPicture(sink, "Btn_LicOK.jpg", ButtonStrip(150, 36, ink::Olive, "購入"_sj, 16));
    PutPicture(sink, "Btn_LicClose.jpg", ButtonStrip(150, 36, {128, 66, 50}, "閉じる"_sj, 16));
    PutPicture(sink, "Dlg_Carrier.jpg", CarrierWindow());
    PutPicture(sink, "Pnl_Cry.jpg", CarrierPanel());
    SelectionFrame(sink);
    PutPicture(sink, "Btn_CryIn.jpg", ArrowButton(true, "搭載"_sj));
    PutPicture(sink, "Btn_CryOut.jpg", ArrowButton(false, "降載"_sj));
}

} // namespace
} // namespace makedata

using makedata::MakeOfferAndCarrierPictures;
MAKEDATA_PIECE("offer_and_carrier_pictures", MakeOfferAndCarrierPictures);
