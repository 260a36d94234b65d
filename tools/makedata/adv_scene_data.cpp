// The adventure screen's pictures (message window, its four buttons, standing pictures) and the
// sample story: the main scenario with its dialogue list, and the opening with its own.
#include "data_sink.h"
#include "engine/picture_io.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "sample_drawing.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using platform::operator""_sj;
using platform::Picture;

using makedata::FillRect;
using makedata::Put;

Picture Filled(int w, int h, int r, int g, int b) {
    Picture p;
    p.Resize(w, h);
    FillRect(p, 0, 0, w, h, r, g, b);
    return p;
}

// The message window, 800 wide from 472 to the bottom: a field-grey plate light enough that the
// white story text and the backlog's dark red, both outlined in black, read on it.
TABitmap MessageWindow() {
    using namespace makedata;
    TABitmap p = Blank(800, 128, {138, 138, 122});
    Plate(p, 0, 0, 800, 128, {138, 138, 122});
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
    sink.Archive("Graph.nsr", "MWFrm.jpg", EncodeBitmapJpeg(MessageWindow(), 90));
    // The window places its buttons 34 apart across and 15 to 50 down: cells of 34 x 30 keep
    // them from covering one another.
    const char* buttons[] = {"msg_Btn_x.jpg", "msg_Btn_f.jpg", "msg_Btn_b.jpg", "msg_Btn_c.jpg"};
    const std::string labels[] = {"隠す"_sj, "早送"_sj, "履歴"_sj, "設定"_sj};
    for (int i = 0; i < 4; ++i)
        sink.Archive("Graph.nsr", buttons[i],
                     EncodeBitmapJpeg(
                         makedata::ButtonStrip(34, 30, makedata::ink::Olive, labels[i], 12), 92));
    PutStanding(sink, "Std00000", Filled(8, 8, 0, 255, 0));
    PutStanding(sink, "STD01001", Standing(60, 90, 160, 4));
    PutStanding(sink, "STD01002", Standing(60, 90, 160, 12));
    PutStanding(sink, "STD02001", Standing(150, 60, 50, 4));
    PutStanding(sink, "STD03001", Standing(70, 110, 70, 6));

    const std::filesystem::path story = dataDir / "story";
    const struct {
        const char* source;
        const char* entry; // UTF-8; stored as CP932
    } texts[] = {
        {"mainscr.txt", "mainscr.txt"},
        // The gallery replays the main scenario's scenes from a script of another name, so
        // they start at their own label rather than run the scenario from its top.
        {"mainscr.txt", "replay.txt"},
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
