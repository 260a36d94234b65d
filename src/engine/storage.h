#pragma once
// One archive file of pictures, sounds or texts: its directory is read once and kept; each Load
// reads one entry into this stream.
#include "platform/memory_stream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Every data byte of every archive is stored combined with this byte by exclusive-or. It only
// keeps the files from being read as plain pictures; it protects nothing. The sample-data
// packer uses the same constant.
inline constexpr uint8_t kArchiveKey = 0xA7;

inline constexpr std::size_t kArchiveHeaderSize = 16;
// The sample-data packer's mark in the first four header bytes. The reader never tests it: what
// keeps a damaged file out is its directory, which must fit the file.
inline constexpr char kArchiveMagic[4] = {'N', 'S', 'R', '1'};
inline constexpr std::size_t kArchiveRecordSize = 64;
inline constexpr std::size_t kArchiveNameSize = 52; // at most 51 bytes and a zero byte

// One directory record as stored.
struct TStorageRecord {
    std::string Name; // the bytes before the zero byte
    int32_t Size = 0;
    int32_t Offset = 0;
};

// The archive's own directory, in file order.
using TSolidList = std::vector<TStorageRecord>;

class TStorage : public platform::MemoryStream {
  public:
    TSolidList Directory;
    std::string CurrentName;
    std::string FileName;
    uint8_t Header[kArchiveHeaderSize] = {};
    bool Found = false;

    // Opens a stored name ("Graph.nsr") under the game folder, appending its directory to this
    // one; every later load reads from it. A damaged directory keeps the records before the
    // damage; false (with a log line) when the file cannot be opened or is damaged.
    bool Open(const std::string& fileName);
    // The same for a real path (tests, tools).
    bool OpenPath(const std::filesystem::path& path);

    // Loads the entry into the stream (position 0, key removed) and answers Found. An absent
    // name or an unreadable entry leaves the stream as it was.
    bool Load(const std::string& name);
    bool Exists(const std::string& name) const;

  private:
    const TStorageRecord* Find(const std::string& name) const;
    std::filesystem::path path_;
};

// The name with the letters a to z in upper case; bytes of double-byte characters, whose trail
// bytes may fall in that range, stay as they are.
std::string FoldArchiveName(const std::string& name);
// The names compare equal ignoring the case of the letters a to z; bytes of double-byte
// characters are compared unchanged.
bool ArchiveNamesEqual(const std::string& a, const std::string& b);
