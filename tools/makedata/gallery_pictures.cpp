// The gallery's pictures: its background, tab buttons and empty thumbnail, and for every row
// of the gallery list its pictures ("pic" + cell) with the row's thumbnail ("Thm" + first cell).
// Of the events, only the first two get a thumbnail, so the screenshot fallback is exercised.
#include "data_sink.h"
#include "engine/bitmap.h"
#include "engine/canvas.h"
#include "engine/picture_io.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::operator""_sj;

TABitmap Plain(int w, int h, int r, int g, int b) {
    TABitmap p;
    p.SetSize(w, h);
    CanvasFillRect(p, 0, 0, w, h, RGBColor(r, g, b));
    return p;
}

void Label(TABitmap& p, int x, int y, int height, const std::string& sjis) {
    TFont font;
    font.Height = height;
    font.Color = clWhite;
    DrawTextHard(p, x, y, font, sjis);
}

TABitmap TabStrip(const std::string& label) {
    TABitmap p = Plain(4 * 200, 40, 60, 60, 90);
    const int shade[4] = {0, 40, -30, -50};
    for (int look = 0; look < 4; ++look) {
        const int v = 80 + shade[look];
        CanvasFillRect(p, look * 200 + 2, 2, look * 200 + 198, 38, RGBColor(v, v, v + 40));
        Label(p, look * 200 + 60, 10, 20, label);
    }
    return p;
}

// A picture of a number: its colour comes from the digits, its label is the number.
TABitmap NumberedPicture(int w, int h, const std::string& number, int textHeight) {
    unsigned seed = 0;
    for (char c : number)
        seed = seed * 31 + static_cast<unsigned char>(c);
    TABitmap p = Plain(w, h, 40 + seed % 150, 40 + (seed / 7) % 150, 40 + (seed / 49) % 150);
    Label(p, 10, 10, textHeight, number);
    return p;
}

std::vector<std::vector<std::string>> Section(const std::filesystem::path& file,
                                              const std::string& start) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(start, 0) == 0) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (line.rfind("#END", 0) == 0) break;
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

void MakeGalleryPictures(const std::filesystem::path& dataDir, makedata::DataSink& sink) {
    auto jpeg = [&](const std::string& name, const TABitmap& p) {
        sink.Archive("Graph.nsr", name, EncodeBitmapJpeg(p, 90));
    };
    TABitmap background = Plain(800, 600, 30, 30, 45);
    Label(background, 20, 14, 24, "ギャラリー"_sj);
    jpeg("Glry.jpg", background);
    jpeg("Glry_Tag01.jpg", TabStrip("CG"_sj));
    jpeg("Glry_Tag02.jpg", TabStrip("イベント"_sj));
    jpeg("GrlyNull.jpg", Plain(212, 190, 70, 70, 80));

    const auto list = dataDir / "CGLIST.csv";
    std::set<std::string> made;
    for (const auto& row : Section(list, "#CGLIST")) {
        if (row.empty()) continue;
        jpeg("Thm" + row[0] + ".jpg", NumberedPicture(200, 150, row[0], 20));
        for (std::size_t c = 0; c < row.size() && c < 18; ++c)
            if (row[c] != "-1" && made.insert(row[c]).second)
                jpeg("pic" + row[c] + ".jpg", NumberedPicture(800, 600, row[c], 48));
    }
    int events = 0;
    for (const auto& row : Section(list, "#EVELIST"))
        if (!row.empty() && events++ < 2)
            jpeg("Thm" + row[0] + ".jpg", NumberedPicture(200, 150, row[0], 20));
}

} // namespace

MAKEDATA_PIECE("gallery_pictures", MakeGalleryPictures);
