/*
 * Archive entries gather in memory, keyed by archive and then by name, until Finish writes them,
 * while loose files and folders reach the disk at once. An entry added after Finish stays
 * unwritten unless Finish runs again.
 */
#include "data_sink.h"

#include "archive_writer.h"

#include <fstream>
#include <stdexcept>

namespace makedata {
namespace fs = std::filesystem;

void DataSink::Archive(const std::string& archive, const std::string& sjisName, Bytes bytes) {
    // A second entry with the same name in one archive silently replaces the first.
    archives_[archive][sjisName] = std::move(bytes);
}

void DataSink::Loose(const std::string& relPath, Bytes bytes) {
    const fs::path path = gameDir_ / relPath;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void DataSink::Loose(const std::string& relPath, const std::string& text) {
    Loose(relPath, Bytes(text.begin(), text.end()));
}

void DataSink::Folder(const std::string& relPath) {
    fs::create_directories(gameDir_ / relPath);
}

void DataSink::Finish() {
    // The game opens each archive that exists; write all four, empty or not.
    for (const char* name : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"})
        archives_[name];
    // This walks the map, not the four names, so a misspelt archive name gets a file of its own.
    for (const auto& [archive, entries] : archives_)
        WriteArchive(gameDir_ / archive, entries);
}

} // namespace makedata
