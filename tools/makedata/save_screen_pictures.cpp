// The pictures of the save/load screen: the two dialogs, their buttons, the slot panel with its
// empty and selected looks. The scroll parts are the lists' shared ones; the delete question and
// the old-data notice use the war's shared message boxes. Colour-keyed JPEG buttons fill their
// cells; the PNG scroll parts keep exact key green around their shapes.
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

// Four labelled cells: normal, hover, pressed, disabled.
TABitmap ButtonStrip(int w, int h, Rgb base, const std::string& label) {
    return makedata::ButtonStrip(w, h, base, label, 16);
}

TABitmap Dialog(const std::string& caption) {
    TABitmap p = Blank(694, 520, ink::Olive);
    Plate(p, 0, 0, 694, 520, ink::Olive);
    CentredOutlined(p, 0, 6, 694, 28, 20, ink::Cream, ink::Black, caption, true);
    Well(p, 52, 34, 590, 436, ink::OliveDark);
    Well(p, 646, 34, 32, 406, ink::OliveDark);
    return p;
}

// Two looks side by side: the empty panel and the selected one, each with the thumbnail's bed.
TABitmap SlotPanel() {
    constexpr int w = 285, h = 104;
    TABitmap p = Blank(2 * w, h, ink::Paper);
    for (int look = 0; look < 2; ++look) {
        const Rgb c = look == 0 ? Rgb{206, 198, 172} : Mix(ink::Paper, ink::BrassLight, 60);
        Box(p, look * w, 0, w, h, Shade(c, -70));
        Box(p, look * w + 1, 1, w - 2, h - 2, c);
        Grain(p, look * w + 1, 1, w - 2, h - 2, 3);
        Bevel(p, look * w + 1, 1, w - 2, h - 2, 1, look == 0);
        if (look == 1) CanvasFrameRect(p, w + 1, 1, 2 * w - 1, h - 1, Color(ink::Brass));
        Well(p, look * w + 2, 2, 132, 100, Shade(c, -60)); // where the thumbnail goes
    }
    return p;
}

void MakeSaveScreenPictures(const std::filesystem::path&, makedata::DataSink& sink) {
    auto jpeg = [&](const char* name, const TABitmap& p) {
        sink.Archive("Graph.nsr", name, EncodeBitmapJpeg(p, 90));
    };
    jpeg("Dlg_Save.jpg", Dialog("セーブ"_sj));
    jpeg("Dlg_Load.jpg", Dialog("ロード"_sj));
    jpeg("Btn_SVSave.jpg", ButtonStrip(120, 32, ink::Olive, "新規セーブ"_sj));
    jpeg("Btn_SVDel.jpg", ButtonStrip(120, 32, {128, 66, 50}, "削除"_sj));
    jpeg("Btn_SVClose.jpg", ButtonStrip(120, 32, ink::Olive, "閉じる"_sj));
    jpeg("Btn_SVOK.jpg", ButtonStrip(120, 32, ink::Olive, "決定"_sj));
    jpeg("Pnl_SVSlot.jpg", SlotPanel());
}

} // namespace

MAKEDATA_PIECE("save_screen_pictures", MakeSaveScreenPictures);
