/*
 * Packs named byte blobs into a single archive image, a header and fixed-size directory records
 * followed by the XORed contents, and writes it to disk. The map's sorted order fixes both record
 * and data order.
 */
#include "archive_writer.h"

#include "engine/storage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace makedata {
namespace {

// Little-endian; the limit keeps the stored value non-negative when read as a signed 32-bit
// number.
void Put32(Bytes& out, std::size_t at, uint64_t value) {
    if (value > 0x7FFFFFFF) throw std::runtime_error("archive too large");
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

Bytes PackArchive(const std::map<std::string, Bytes>& entries) {
    const std::size_t directoryEnd = kArchiveHeaderSize + kArchiveRecordSize * entries.size();
    std::size_t total = directoryEnd;
    for (const auto& [name, data] : entries)
        total += data.size();
    Bytes out(directoryEnd, 0);
    out.reserve(total);
    std::copy(std::begin(kArchiveMagic), std::end(kArchiveMagic), out.begin());
    Put32(out, 4, entries.size());
    std::size_t record = kArchiveHeaderSize;
    for (const auto& [name, data] : entries) {
        // The name must be shorter than the limit and free of NULs, since the zero fill behind it
        // marks its end.
        if (name.empty() || name.size() >= kArchiveNameSize || name.find('\0') != name.npos)
            throw std::runtime_error("archive entry name does not fit: " + name);
        std::copy(name.begin(), name.end(), out.begin() + record);
        Put32(out, record + 52, data.size());
        // The current output size is this entry's offset from the file start, so it must be stored
        // before the data is appended.
        Put32(out, record + 56, out.size());
        for (uint8_t b : data)
            out.push_back(b ^ kArchiveKey);
        record += kArchiveRecordSize;
    }
    return out;
}

void WriteArchive(const std::filesystem::path& path, const std::map<std::string, Bytes>& entries) {
    // Packing comes first, so an entry that throws leaves an existing file untouched.
    const Bytes bytes = PackArchive(entries);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace makedata
