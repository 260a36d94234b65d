// Generates the complete sample game from the sources in data/ into a game folder.
#include "data_sink.h"

#include <cstdio>
#include <exception>
#include <map>

namespace makedata {
namespace {
std::map<std::string, Piece>& Pieces() {
    static std::map<std::string, Piece> pieces;
    return pieces;
}
} // namespace

PieceRegistration::PieceRegistration(const char* name, Piece piece) {
    Pieces()[name] = piece;
}

} // namespace makedata

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makedata <data folder> <game folder>\n");
        return 2;
    }
    try {
        makedata::DataSink sink(argv[2]);
        sink.Folder("Save");
        for (const auto& [name, piece] : makedata::Pieces())
            piece(argv[1], sink);
        sink.Finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedata: %s\n", e.what());
        return 1;
    }
    return 0;
}
