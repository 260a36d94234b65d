#pragma once
// Where the generator's pieces put what they make. A piece names the archive an entry belongs
// to, or a loose path; the sink writes both when the generator ends.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace makedata {

using Bytes = std::vector<uint8_t>;

class DataSink {
  public:
    explicit DataSink(std::filesystem::path gameDir) : gameDir_(std::move(gameDir)) {}

    // An entry of one of the four archives ("Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr").
    // Names are CP932 bytes, as the game looks them up.
    void Archive(const std::string& archive, const std::string& sjisName, Bytes bytes);
    // A loose file, relative to the game folder, "/" separated, UTF-8.
    void Loose(const std::string& relPath, Bytes bytes);
    void Loose(const std::string& relPath, const std::string& text);
    // An empty folder the game needs ("Save").
    void Folder(const std::string& relPath);

    // Writes everything out; throws std::runtime_error on a failed write.
    void Finish();

    const std::filesystem::path& GameDir() const { return gameDir_; }

  private:
    std::filesystem::path gameDir_;
    std::map<std::string, std::map<std::string, Bytes>> archives_;
};

// Each generator piece registers itself with a name; they run in name order.
using Piece = void (*)(const std::filesystem::path& dataDir, DataSink& sink);
struct PieceRegistration {
    PieceRegistration(const char* name, Piece piece);
};

} // namespace makedata

#define MAKEDATA_PIECE(name, fn) static ::makedata::PieceRegistration makedata_piece_##fn(name, fn)
