// The adventure screen's pictures (message window, its four buttons, standing pictures) and the
// sample story: the main scenario with its dialogue list, and the opening with its own.
#include "data_sink.h"
#include "engine/picture_io.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "sample_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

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

// A uniformed figure from the chest up on the colour key: the cap, the face lit from the left,
// the tunic with its collar, shoulder boards and brass buttons, a dark edge all round.
Picture Standing(int r, int g, int b, int mouth) {
    Picture p = Filled(800, 472, 0, 255, 0);
    constexpr int cx = 400;
    auto inEllipse = [](int x, int y, int ex, int ey, int rx, int ry) {
        const double dx = double(x - ex) / rx, dy = double(y - ey) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    auto lit = [](int c, int x, int half) { // light from the left, shade to the right
        return static_cast<int>(c * (1.1 - 0.35 * (x - cx + half) / (2.0 * half)));
    };
    auto shoulderHalf = [](int y) { return 60 + std::min(y - 200, 30) * 6 / 5; };
    // The tunic, with the collar's V and the lapels lighter.
    for (int y = 200; y < 472; ++y) {
        const int half = shoulderHalf(y);
        for (int x = cx - half; x <= cx + half; ++x) {
            int cr = lit(r, x, half), cg = lit(g, x, half), cb = lit(b, x, half);
            const int fromMiddle = std::abs(x - cx);
            if (y < 300 && fromMiddle < (y - 200) / 2 + 6) {
                cr = 232;
                cg = 228;
                cb = 214;
            } // shirt
            if (y < 300 && fromMiddle >= (y - 200) / 2 + 6 && fromMiddle < (y - 200) / 2 + 16) {
                cr += 30;
                cg += 30;
                cb += 30; // the lapel's edge
            }
            if (y >= 300 && fromMiddle < 2) {
                cr -= 40;
                cg -= 40;
                cb -= 40;
            } // the front seam
            if (y >= 410 && y < 424) {
                cr = 58;
                cg = 44;
                cb = 30;
            } // the belt
            Put(p, x, y, cr, cg, cb);
        }
    }
    for (int y = 200; y < 300; ++y) // the tie
        for (int x = cx - 5; x <= cx + 5; ++x)
            if (std::abs(x - cx) < 3 + (y - 200) / 40) Put(p, x, y, r / 2, g / 2, b / 2);
    for (int side : {-1, 1}) { // shoulder boards
        const int x0 = cx + side * 44;
        FillRect(p, std::min(x0, x0 + side * 46), 206, 46, 9, 196, 160, 80);
    }
    for (int k = 0; k < 4; ++k) { // brass buttons
        const int by = 318 + k * 26;
        for (int y = by - 4; y <= by + 4; ++y)
            for (int x = cx + 14 - 4; x <= cx + 14 + 4; ++x)
                if (inEllipse(x, y, cx + 14, by, 4, 4)) Put(p, x, y, 214, 180, 96);
    }
    // The neck and the face.
    FillRect(p, cx - 20, 168, 40, 36, 214, 178, 146);
    for (int y = 70; y < 190; ++y)
        for (int x = cx - 50; x <= cx + 50; ++x)
            if (inEllipse(x, y, cx, 132, 42, 54)) {
                const int shade = (x - cx) / 3;
                Put(p, x, y, 240 - shade, 206 - shade, 174 - shade);
            }
    for (int side : {-1, 1}) { // eyes and brows
        FillRect(p, cx + side * 17 - 6, 124, 12, 5, 40, 30, 30);
        FillRect(p, cx + side * 17 - 8, 114, 16, 3, 70, 50, 40);
    }
    FillRect(p, cx - 3, 134, 6, 14, 214, 176, 146); // the nose's shadow
    FillRect(p, cx - 14, 158, 28, std::max(2, mouth / 2), 140, 60, 56);
    // The peaked cap: crown, band, badge and visor.
    for (int y = 50; y < 112; ++y)
        for (int x = cx - 70; x <= cx + 70; ++x) {
            if (y < 98 && inEllipse(x, y, cx, 86, 62, 34))
                Put(p, x, y, lit(r, x, 62) * 3 / 4, lit(g, x, 62) * 3 / 4, lit(b, x, 62) * 3 / 4);
            if (y >= 90 && y < 102 && std::abs(x - cx) <= 46) Put(p, x, y, 40, 34, 30);
            if (y >= 102 && y < 110 && inEllipse(x, y, cx, 102, 50, 8)) Put(p, x, y, 24, 22, 20);
        }
    for (int y = 66; y < 82; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x)
            if (inEllipse(x, y, cx, 74, 8, 8)) Put(p, x, y, 214, 180, 96);
    // A dark edge where the figure meets the key.
    Picture edged = p;
    for (int y = 1; y < 471; ++y)
        for (int x = 1; x < 799; ++x) {
            const uint8_t* px = p.Row(y) + 4 * x;
            const bool key = px[0] == 0 && px[1] == 255 && px[2] == 0;
            if (!key) continue;
            for (const auto& d :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const uint8_t* q = p.Row(y + d.second) + 4 * (x + d.first);
                if (!(q[0] == 0 && q[1] == 255 && q[2] == 0)) {
                    Put(edged, x, y, 20, 18, 16);
                    break;
                }
            }
        }
    return edged;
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
