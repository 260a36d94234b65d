// The pictures of the title screen: the logo and crossfade pictures, the title picture itself
// and the strip of menu buttons with its mask. Drawn here from simple shapes.
#include "data_sink.h"
#include "engine/picture_io.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "sample_drawing.h"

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

// Letters as 5x7 dot patterns, enough for the title's own name.
const char* Glyph(char c) {
    switch (c) {
    case 'T':
        return "11111001000010000100001000010000100";
    case 'O':
        return "01110100011000110001100011000101110";
    case 'L':
        return "10000100001000010000100001000011111";
    case 'V':
        return "10001100011000110001100010101000100";
    case 'E':
        return "11111100001000011110100001000011111";
    case 'K':
        return "10001100101010011000101001001010001";
    default:
        return "00000000000000000000000000000000000";
    }
}

void DrawWord(Picture& p, const char* word, int x, int y, int dot, int r, int g, int b) {
    for (; *word; ++word, x += 6 * dot) {
        const char* bits = Glyph(*word);
        for (int i = 0; i < 35; ++i)
            if (bits[i] == '1')
                FillRect(p, x + (i % 5) * dot, y + (i / 5) * dot, dot - 1, dot - 1, r, g, b);
    }
}

Picture TitlePicture() {
    Picture p = Gradient(800, 600, 24, 40, 88, 150, 120, 90);
    // A horizon of low hills.
    for (int x = 0; x < 800; ++x) {
        const int top = 430 + static_cast<int>(25 * std::sin(x / 70.0) + 12 * std::sin(x / 23.0));
        for (int y = top; y < 600; ++y)
            Put(p, x, y, 50 + (y - top) / 6, 70 + (y - top) / 8, 45);
    }
    FillRect(p, 120, 90, 560, 130, 20, 24, 40);
    DrawWord(p, "TOLVEK", 152, 110, 14, 235, 210, 120);
    return p;
}

Picture LogoPicture() {
    Picture p = Gradient(800, 600, 0, 0, 0, 10, 10, 30);
    DrawWord(p, "KV", 330, 240, 20, 220, 220, 230);
    return p;
}

// Five buttons of 4 looks each: normal, hover, pressed, disabled.
constexpr int kButtonW = 160;
constexpr int kButtonH = 40;

// Row i holds button i + 1 in its four looks: new game, load, gallery, settings, end.
std::vector<uint8_t> ButtonStrip() {
    using makedata::Rgb;
    using platform::operator""_sj;
    const std::string labels[5] = {"はじめから"_sj, "つづきから"_sj, "ギャラリー"_sj, "設定"_sj,
                                   "終了"_sj};
    const Rgb looks[4] = {{60, 80, 140}, {90, 120, 190}, {30, 40, 90}, {90, 90, 90}};
    TABitmap p = makedata::Blank(4 * kButtonW, 5 * kButtonH, looks[0]);
    for (int row = 0; row < 5; ++row)
        for (int look = 0; look < 4; ++look) {
            const int x = look * kButtonW, y = row * kButtonH;
            makedata::Box(p, x, y, kButtonW, kButtonH, looks[look]);
            makedata::Box(p, x + 6, y + 6, kButtonW - 12, kButtonH - 12,
                          makedata::Shade(looks[look], 40));
            makedata::CentredText(p, x, y, kButtonW, kButtonH, 18,
                                  look == 3 ? Rgb{170, 170, 170} : Rgb{250, 250, 245}, labels[row]);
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
    sink.Archive("Graph.nsr", "title.jpg", platform::EncodeJpeg(TitlePicture(), 90));
    sink.Archive("Graph.nsr", "kvlogo.jpg", platform::EncodeJpeg(LogoPicture(), 90));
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
