// The adventure screen's pictures (message window, its four buttons, standing pictures) and the
// sample story: the main scenario with its dialogue list, and the opening with its own.
#include "data_sink.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "sample_drawing.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using platform::Picture;

using makedata::FillRect;
using makedata::Put;

Picture Filled(int w, int h, int r, int g, int b) {
    Picture p;
    p.Resize(w, h);
    FillRect(p, 0, 0, w, h, r, g, b);
    return p;
}

// A dark blue frame with a light border, 800 wide, reaching the bottom of the screen from 472.
Picture MessageWindow() {
    Picture p = Filled(800, 128, 16, 22, 48);
    FillRect(p, 0, 0, 800, 3, 170, 180, 210);
    FillRect(p, 0, 125, 800, 3, 170, 180, 210);
    FillRect(p, 0, 0, 3, 128, 170, 180, 210);
    FillRect(p, 797, 0, 3, 128, 170, 180, 210);
    return p;
}

// Four cells side by side: normal, hover, pressed, disabled; a mark tells the buttons apart.
Picture ButtonStrip(int mark) {
    constexpr int kW = 44, kH = 30;
    const int shades[4][3] = {{60, 70, 110}, {90, 110, 170}, {40, 50, 80}, {70, 70, 70}};
    Picture p;
    p.Resize(4 * kW, kH);
    for (int c = 0; c < 4; ++c) {
        FillRect(p, c * kW, 0, kW, kH, shades[c][0], shades[c][1], shades[c][2]);
        const int light = c == 3 ? 120 : 230;
        for (int i = 0; i <= mark; ++i)
            FillRect(p, c * kW + 8 + i * 8, 10, 5, 10, light, light, light);
    }
    return p;
}

// A standing figure on the colour key: head and body in the character's colour.
Picture Standing(int r, int g, int b, int mouth) {
    Picture p = Filled(800, 472, 0, 255, 0);
    for (int y = 60; y < 160; ++y)
        for (int x = 340; x < 460; ++x)
            if ((x - 400) * (x - 400) + (y - 110) * (y - 110) < 50 * 50)
                Put(p, x, y, 240, 210, 180);
    FillRect(p, 380, 135, 40, mouth, 120, 40, 40);
    FillRect(p, 320, 170, 160, 302, r, g, b);
    return p;
}

// The mask of a picture drawn on key green: white (transparent) on the green, black elsewhere,
// so the JPEG's inexact green never shows.
Picture KeyMask(const Picture& p) {
    Picture m = Filled(p.Width, p.Height, 0, 0, 0);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            const uint8_t* px = p.Row(y) + 4 * x;
            if (px[0] == 0 && px[1] == 255 && px[2] == 0) Put(m, x, y, 255, 255, 255);
        }
    return m;
}

// A standing picture and its mask, as the loaders pair them in one archive.
void PutStanding(makedata::DataSink& sink, const std::string& name, const Picture& p) {
    sink.Archive("Graph.nsr", name + ".jpg", platform::EncodeJpeg(p, 90));
    sink.Archive("Graph.nsr", name + "_m.JPG", platform::EncodeJpeg(KeyMask(p), 90));
}

std::string ReadUtf8(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("makedata: cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game reads its scripts as CP932 with CR LF line ends.
makedata::Bytes ScriptBytes(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\r') continue;
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const std::string sjis = platform::Utf8ToSjis(crlf);
    return makedata::Bytes(sjis.begin(), sjis.end());
}

void MakeAdventureScene(const std::filesystem::path& dataDir, makedata::DataSink& sink) {
    sink.Archive("Graph.nsr", "MWFrm.jpg", platform::EncodeJpeg(MessageWindow(), 90));
    const char* buttons[] = {"msg_Btn_x.jpg", "msg_Btn_f.jpg", "msg_Btn_b.jpg", "msg_Btn_c.jpg"};
    for (int i = 0; i < 4; ++i)
        sink.Archive("Graph.nsr", buttons[i], platform::EncodeJpeg(ButtonStrip(i), 92));
    PutStanding(sink, "Std00000", Filled(8, 8, 0, 255, 0));
    PutStanding(sink, "STD01001", Standing(60, 90, 160, 4));
    PutStanding(sink, "STD01002", Standing(60, 90, 160, 12));
    PutStanding(sink, "STD02001", Standing(150, 60, 50, 4));

    const std::filesystem::path story = dataDir / "story";
    const struct {
        const char* source;
        const char* entry; // UTF-8; stored as CP932
    } texts[] = {
        {"mainscr.txt", "mainscr.txt"},
        {"mainsrf.txt", "mainsrf.txt"},
        {"opening.txt", "opening.txt"},
        {"opening_serif.txt", "srfオープニング.txt"},
    };
    for (const auto& t : texts)
        sink.Archive("Text.nsr", platform::Utf8ToSjis(t.entry),
                     ScriptBytes(ReadUtf8(story / t.source)));
}

} // namespace

MAKEDATA_PIECE("adv_scene", MakeAdventureScene);
