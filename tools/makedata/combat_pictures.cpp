// The pictures of the battle dialog: its background, report panel, row headers, unit card,
// OK button strip, the two labels and the wreck mark. Plain shapes; the JPEG pictures hold no
// key colour, so their decoding error never makes holes.
#include "data_sink.h"
#include "platform/picture.h"
#include "sample_drawing.h"

#include <algorithm>
#include <filesystem>

namespace {

using platform::Picture;

using makedata::FillRect;
using makedata::Put;

void Frame(Picture& p, int x0, int y0, int w, int h, int r, int g, int b) {
    FillRect(p, x0, y0, w, 1, r, g, b);
    FillRect(p, x0, y0 + h - 1, w, 1, r, g, b);
    FillRect(p, x0, y0, 1, h, r, g, b);
    FillRect(p, x0 + w - 1, y0, 1, h, r, g, b);
}

Picture Plain(int w, int h, int r, int g, int b) {
    Picture p;
    p.Resize(w, h);
    FillRect(p, 0, 0, w, h, r, g, b);
    return p;
}

Picture Background() {
    Picture p;
    p.Resize(800, 430);
    for (int y = 0; y < p.Height; ++y)
        FillRect(p, 0, y, p.Width, 1, 150 - y / 8, 140 - y / 8, 110 - y / 10);
    Frame(p, 0, 0, p.Width, p.Height, 60, 50, 30);
    Frame(p, 4, 28, 290, 380, 90, 80, 50);
    return p;
}

// Report panel: paper with a border; RGB(1,1,1) around it is the dialog's key colour.
Picture ReportPanel() {
    Picture p = Plain(480, 336, 1, 1, 1);
    FillRect(p, 2, 0, 476, 336, 236, 228, 206);
    Frame(p, 2, 0, 476, 336, 120, 100, 70);
    return p;
}

Picture Header(int r, int g, int b) {
    Picture p = Plain(240, 11, r, g, b);
    FillRect(p, 0, 10, 240, 1, r / 2, g / 2, b / 2);
    return p;
}

// Normal, hover, pressed and disabled cells.
Picture OkButton() {
    Picture p;
    p.Resize(320, 32);
    const int shades[4][3] = {{70, 110, 160}, {100, 140, 200}, {40, 80, 120}, {120, 120, 120}};
    for (int c = 0; c < 4; ++c) {
        FillRect(p, c * 80, 0, 80, 32, shades[c][0], shades[c][1], shades[c][2]);
        Frame(p, c * 80, 0, 80, 32, 20, 20, 30);
        // "OK" as two blocks of strokes.
        Frame(p, c * 80 + 24, 9, 12, 14, 250, 250, 250);
        FillRect(p, c * 80 + 42, 9, 2, 14, 250, 250, 250);
        for (int i = 0; i < 7; ++i) {
            Put(p, c * 80 + 44 + i, 15 - i, 250, 250, 250);
            Put(p, c * 80 + 44 + i, 16 + i, 250, 250, 250);
        }
    }
    return p;
}

void MakeCombatPictures(const std::filesystem::path&, makedata::DataSink& sink) {
    sink.Archive("Graph.nsr", "Dlg_Combat.jpg", platform::EncodeJpeg(Background(), 90));
    sink.Archive("Graph.nsr", "DlPnl_RollMsg.png", platform::EncodePng(ReportPanel()));
    sink.Archive("Graph.nsr", "Pnl_cb_DefInst.png", platform::EncodePng(Header(200, 170, 60)));
    sink.Archive("Graph.nsr", "Pnl_cb_En_Rear.png", platform::EncodePng(Header(170, 70, 60)));
    sink.Archive("Graph.nsr", "Pnl_cb_En_Van.png", platform::EncodePng(Header(200, 90, 70)));
    sink.Archive("Graph.nsr", "Pnl_cb_Pl_Van.png", platform::EncodePng(Header(70, 110, 200)));
    sink.Archive("Graph.nsr", "Pnl_cb_Pl_Rear.png", platform::EncodePng(Header(60, 90, 170)));
    sink.Archive("Graph.nsr", "Btn_CmbOK.jpg", platform::EncodeJpeg(OkButton(), 92));
    sink.Archive("Graph.nsr", "Lb_ATK.png", platform::EncodePng(Plain(70, 18, 230, 60, 40)));
    sink.Archive("Graph.nsr", "lb_Bkdn.png", platform::EncodePng(Plain(80, 14, 240, 200, 40)));
}

} // namespace

MAKEDATA_PIECE("combat_pictures", MakeCombatPictures);
