// The gallery's pictures: its background, tab buttons and empty thumbnail, and for every row
// of the gallery list its pictures ("pic" + cell, the story's backgrounds where it has them) with
// the row's thumbnail ("Thm" + first cell).
// Of the events, only the first two get a thumbnail, so the screenshot fallback is exercised.
#include "data_sink.h"
#include "engine/bitmap.h"
#include "engine/canvas.h"
#include "engine/picture_io.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "sample_drawing.h"
#include "story_pictures.h"

#include <cstdlib>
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

// A tab in four looks; the current tab shows the lit "chosen" look.
TABitmap TabStrip(const std::string& label) {
    return makedata::ToggleStrip(200, 40, makedata::ink::Olive, label, 20);
}

// The gallery's ground: a grained plate, its title, and a sunken bed behind each thumbnail.
TABitmap Background() {
    using namespace makedata;
    TABitmap p = Blank(800, 600, ink::OliveDark);
    Plate(p, 0, 0, 800, 600, ink::OliveDark);
    Outlined(p, 20, 14, 24, ink::Cream, ink::Black, "ギャラリー"_sj, true);
    for (int k = 0; k < 6; ++k)
        Well(p, 86 + (k % 3) * 214 - 4, 96 + (k / 3) * 242 - 4, 220, 198,
             Shade(ink::OliveDark, -20));
    Well(p, 580, 552, 140, 32, Shade(ink::OliveDark, -20));
    return p;
}

// An empty thumbnail: a card still to be found.
TABitmap NullThumbnail() {
    using namespace makedata;
    TABitmap p = Blank(212, 190, ink::FieldGreyDark);
    Well(p, 0, 0, 212, 190, ink::FieldGreyDark);
    CentredOutlined(p, 0, 0, 212, 190, 20, ink::FieldGrey, ink::Black, "未回収"_sj, true);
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
    jpeg("Glry.jpg", Background());
    jpeg("Glry_Tag01.jpg", TabStrip("CG"_sj));
    jpeg("Glry_Tag02.jpg", TabStrip("イベント"_sj));
    jpeg("GrlyNull.jpg", NullThumbnail());

    const auto list = dataDir / "CGLIST.csv";
    std::set<std::string> made;
    for (const auto& row : Section(list, "#CGLIST")) {
        if (row.empty()) continue;
        const auto first = makedata::StoryBackground(std::atoi(row[0].c_str()));
        jpeg("Thm" + row[0] + ".jpg",
             first ? makedata::Shrink(*first, 200, 150) : NumberedPicture(200, 150, row[0], 20));
        for (std::size_t c = 0; c < row.size() && c < 18; ++c) {
            if (row[c] == "-1" || !made.insert(row[c]).second) continue;
            // The story's backgrounds are the gallery's pictures; a cell it does not draw
            // gets a picture of its number.
            const auto story = makedata::StoryBackground(std::atoi(row[c].c_str()));
            jpeg("pic" + row[c] + ".jpg", story ? *story : NumberedPicture(800, 600, row[c], 48));
        }
    }
    int events = 0;
    for (const auto& row : Section(list, "#EVELIST"))
        if (!row.empty() && events++ < 2) {
            const auto scene = makedata::SceneBackground(row[0]);
            const auto picture = scene ? makedata::StoryBackground(*scene) : std::nullopt;
            jpeg("Thm" + row[0] + ".jpg", picture ? makedata::Shrink(*picture, 200, 150)
                                                  : NumberedPicture(200, 150, row[0], 20));
        }
}

} // namespace

MAKEDATA_PIECE("gallery_pictures", MakeGalleryPictures);
