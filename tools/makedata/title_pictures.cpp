// The pictures of the title screen: the logo and crossfade pictures, the title picture itself
// and the strip of menu buttons with its mask, in the war's palette.
#include "data_sink.h"
#include "engine/canvas.h"
#include "engine/picture_io.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "sample_drawing.h"
#include "silhouettes.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Picture;

using makedata::FillRect;
using makedata::Put;

// A vertical blend from one colour to another.
Picture Gradient(int w, int h, int r0, int g0, int b0, int r1, int g1, int b1) {
    Picture p;
    p.Resize(w, h);
    for (int y = 0; y < h; ++y) {
        const int t = h > 1 ? y * 256 / (h - 1) : 0;
        for (int x = 0; x < w; ++x)
            Put(p, x, y, r0 + (r1 - r0) * t / 256, g0 + (g1 - g0) * t / 256,
                b0 + (b1 - b0) * t / 256);
    }
    return p;
}

// Dusk over low hills, a formation of bombers, and the name on a dark plate framed in brass.
TABitmap TitlePicture() {
    using namespace makedata;
    using platform::operator""_sj;
    TABitmap p = Blank(800, 600, ink::Black);
    for (int y = 0; y < 600; ++y)
        Box(p, 0, y, 800, 1, Mix({26, 34, 54}, {160, 124, 86}, std::min(100, y * 100 / 440)));
    for (int x = 0; x < 800; ++x) {
        const int top = 430 + static_cast<int>(25 * std::sin(x / 70.0) + 12 * std::sin(x / 23.0));
        for (int y = top; y < 600; ++y)
            p.SetPixel(x, y, Color(Mix({64, 74, 44}, {40, 46, 28}, (y - top) * 100 / (600 - top))));
    }
    Grain(p, 0, 0, 800, 600, 3);
    const int formation[][2] = {{430, 262}, {476, 282}, {384, 286}, {520, 304}, {340, 310}};
    for (const auto& at : formation)
        DrawEmblem(p, at[0], at[1], 0.9, Emblem::Bomber, {38, 36, 40});
    Box(p, 120, 90, 560, 130, {40, 44, 28});
    Grain(p, 120, 90, 560, 130, 4);
    Bevel(p, 120, 90, 560, 130, 2, true);
    CanvasFrameRect(p, 126, 96, 674, 214, Color(ink::Brass));
    CentredOutlined(p, 120, 92, 560, 100, 80, ink::BrassLight, ink::Black, "TOLVEK"_sj, true);
    CentredOutlined(p, 120, 180, 560, 30, 16, ink::Cream, ink::Black, "欧州戦線　一九四二"_sj);
    return p;
}

TABitmap LogoPicture() {
    using namespace makedata;
    using platform::operator""_sj;
    TABitmap p = Blank(800, 600, {4, 4, 8});
    CentredOutlined(p, 0, 0, 800, 600, 96, ink::BrassLight, {40, 32, 16}, "KV"_sj, true);
    return p;
}

// Five buttons of 4 looks each: normal, hover, pressed, disabled.
constexpr int kButtonW = 160;
constexpr int kButtonH = 40;

// Row i holds button i + 1 in its four looks: new game, load, gallery, settings, end. The faces
// are flat inside their bevel (no grain), so each look is one exact colour.
std::vector<uint8_t> ButtonStrip() {
    using namespace makedata;
    using platform::operator""_sj;
    const std::string labels[5] = {"はじめから"_sj, "つづきから"_sj, "ギャラリー"_sj, "設定"_sj,
                                   "終了"_sj};
    TABitmap p = Blank(4 * kButtonW, 5 * kButtonH, ink::Olive);
    for (int row = 0; row < 5; ++row)
        for (int look = 0; look < 4; ++look) {
            const int x = look * kButtonW, y = row * kButtonH;
            const Rgb c = Look(ink::Olive, look);
            Box(p, x, y, kButtonW, kButtonH, Shade(c, -60));
            Box(p, x + 1, y + 1, kButtonW - 2, kButtonH - 2, c);
            if (look != 3) Bevel(p, x + 1, y + 1, kButtonW - 2, kButtonH - 2, 2, look != 2);
            if (look == 1)
                CanvasFrameRect(p, x + 4, y + 4, x + kButtonW - 4, y + kButtonH - 4,
                                Color(ink::BrassLight));
            const int s = look == 2 ? 1 : 0;
            if (look == 3)
                CentredText(p, x, y, kButtonW, kButtonH, 18, {150, 150, 142}, labels[row]);
            else
                CentredOutlined(p, x + s, y + s, kButtonW, kButtonH, 18, ink::Cream, ink::Black,
                                labels[row], true);
        }
    return EncodeBitmapPng(p);
}

// White (transparent) at the cut corners of each cell, black (opaque) elsewhere.
Picture ButtonMask() {
    Picture p;
    p.Resize(4 * kButtonW, 5 * kButtonH);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            const int cx = x % kButtonW, cy = y % kButtonH;
            const int dx = std::min(cx, kButtonW - 1 - cx), dy = std::min(cy, kButtonH - 1 - cy);
            const int v = dx + dy < 6 ? 255 : 0;
            Put(p, x, y, v, v, v);
        }
    return p;
}

void MakeTitlePictures(const std::filesystem::path&, makedata::DataSink& sink) {
    sink.Archive("Graph.nsr", "title.jpg", EncodeBitmapJpeg(TitlePicture(), 92));
    sink.Archive("Graph.nsr", "kvlogo.jpg", EncodeBitmapJpeg(LogoPicture(), 90));
    sink.Archive("Graph.nsr", "pic00099.jpg",
                 platform::EncodeJpeg(Gradient(800, 600, 30, 30, 60, 120, 60, 40), 85));
    sink.Archive("Graph.nsr", "pic99998.jpg",
                 platform::EncodeJpeg(Gradient(800, 600, 120, 60, 40, 24, 40, 88), 85));
    sink.Archive("Graph.nsr", "pic00000.jpg",
                 platform::EncodeJpeg(Gradient(800, 600, 0, 0, 0, 0, 0, 0), 85));
    sink.Archive("Graph.nsr", "ttlbtn.png", ButtonStrip());
    sink.Archive("Graph.nsr", "ttlbtn_m.PNG", platform::EncodePng(ButtonMask()));
    // The loose folders that override archive entries; empty in the sample game.
    sink.Folder("graph");
    sink.Folder("text");
    sink.Folder("sound");
}

} // namespace

MAKEDATA_PIECE("title_pictures", MakeTitlePictures);
