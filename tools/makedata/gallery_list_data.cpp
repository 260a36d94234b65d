// The gallery list: data/CGLIST.csv, kept in UTF-8 with LF, becomes Shift-JIS with CR LF as
// the game reads it, an entry of the text archive.
#include "data_sink.h"
#include "platform/cp932.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void MakeGalleryList(const std::filesystem::path& dataDir, makedata::DataSink& sink) {
    std::ifstream in(dataDir / "CGLIST.csv", std::ios::binary);
    if (!in) throw std::runtime_error("data/CGLIST.csv is missing");
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string sjis = WithCrLf(platform::Utf8ToSjis(utf8));
    sink.Archive("Text.nsr", "CGLIST.csv", makedata::Bytes(sjis.begin(), sjis.end()));
}

} // namespace

MAKEDATA_PIECE("gallery_list", MakeGalleryList);
