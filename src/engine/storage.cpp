/*
 * Reads an archive's directory once and then hands out single entries by name. Open resolves the
 * name and OpenPath turns the fixed-size records after the header into Directory; Load looks a
 * name up there, reads that part of the file and decodes it into the object's one buffer. Names
 * are compared through FoldArchiveName, so ASCII case does not matter.
 */
#include "engine/storage.h"

#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace {

// Little-endian whatever the host's byte order: 10 27 00 00 gives 0x2710, or 10000. The top byte
// is shifted unsigned because 0x80 or more would not fit a signed int.
int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

void Complain(const std::string& archive, const std::string& what) {
    platform::Log("Archive " + archive + ": " + what);
}

} // namespace

std::string FoldArchiveName(const std::string& name) {
    std::string out = name;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        // The second byte of a double-byte character can lie in the ASCII letter range: raising
        // 0x61 to 0x41 there would make another character, so it is stepped over.
        if (platform::IsSjisLeadByte(b)) {
            ++i;
            continue;
        }
        if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 'a' + 'A');
    }
    return out;
}

bool ArchiveNamesEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() && FoldArchiveName(a) == FoldArchiveName(b);
}

bool TStorage::Open(const std::string& fileName) {
    FileName = fileName;
    const auto path = platform::ResolveExisting(fileName);
    if (!path) {
        Complain(fileName, "not found");
        path_.clear();
        return false;
    }
    const bool ok = OpenPath(*path);
    // OpenPath has put the resolved path here for its messages; the caller's name is put back.
    FileName = fileName;
    return ok;
}

bool TStorage::OpenPath(const std::filesystem::path& path) {
    FileName = path.string();
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (!in || ec) {
        Complain(FileName, "cannot be opened");
        return false;
    }
    if (!in.read(reinterpret_cast<char*>(Header), kArchiveHeaderSize)) {
        Complain(FileName, "header is cut short");
        return false;
    }
    const int32_t count = ReadInt32(Header + 4);
    if (count < 0) {
        Complain(FileName, "negative entry count " + std::to_string(count));
        return false;
    }
    // A bad record is logged and skipped, and the rest are still read. The result is then false,
    // yet the good entries can be found.
    bool intact = true;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[kArchiveRecordSize];
        // Tested before each read, so an inflated count stops at the end of the file.
        if (kArchiveHeaderSize + (static_cast<uint64_t>(i) + 1) * kArchiveRecordSize > fileSize ||
            !in.read(reinterpret_cast<char*>(record), kArchiveRecordSize)) {
            Complain(FileName, "directory of " + std::to_string(count) + " entries ends after " +
                                   std::to_string(i));
            return false;
        }
        const void* zero = std::memchr(record, 0, kArchiveNameSize);
        if (!zero) {
            Complain(FileName, "entry " + std::to_string(i) + " has a name without its end");
            intact = false;
            continue;
        }
        TStorageRecord r;
        r.Name.assign(reinterpret_cast<const char*>(record),
                      static_cast<const uint8_t*>(zero) - record);
        r.Size = ReadInt32(record + 52);
        r.Offset = ReadInt32(record + 56);
        // Summed in 64 bits: an offset and a size of 2000000000 each would overflow 32 bits and
        // could pass the test.
        if (r.Size < 0 || r.Offset < 0 ||
            static_cast<uint64_t>(r.Offset) + static_cast<uint64_t>(r.Size) > fileSize) {
            Complain(FileName, "entry " + r.Name + " lies outside the file");
            intact = false;
            continue;
        }
        Directory.push_back(std::move(r));
    }
    return intact;
}

// Folding keeps the length, so the size test spares most of the folding. Of duplicate names the
// first record wins.
const TStorageRecord* TStorage::Find(const std::string& name) const {
    const std::string wanted = FoldArchiveName(name);
    for (const auto& r : Directory)
        if (r.Name.size() == wanted.size() && FoldArchiveName(r.Name) == wanted) return &r;
    return nullptr;
}

bool TStorage::Exists(const std::string& name) const {
    return Find(name) != nullptr;
}

bool TStorage::Load(const std::string& name) {
    const TStorageRecord* r = Find(name);
    if (!r) {
        Found = false;
        return false;
    }
    // The file is opened anew for each entry; it may have changed since the directory was read.
    std::ifstream in(path_, std::ios::binary);
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path_, ec);
    if (!in || ec || static_cast<uint64_t>(r->Offset) + static_cast<uint64_t>(r->Size) > fileSize) {
        Complain(FileName, "entry " + name + " cannot be read");
        Found = false;
        return false;
    }
    // Checked before the buffer is allocated, since the size comes from the file.
    if (r->Size > platform::kMaxWholeFileBytes) {
        Complain(FileName,
                 "entry " + name + " is too large (" + std::to_string(r->Size) + " bytes)");
        Found = false;
        return false;
    }
    // Filled apart from bytes_, so a failed load clears Found but leaves the previous entry's
    // bytes, position and name in place.
    std::vector<uint8_t> data(static_cast<std::size_t>(r->Size));
    in.seekg(r->Offset);
    // An entry of size 0 skips the read and loads as empty data.
    if (r->Size > 0 && !in.read(reinterpret_cast<char*>(data.data()), r->Size)) {
        Complain(FileName, "entry " + name + " is cut short");
        Found = false;
        return false;
    }
    // XOR with the same key undoes itself, so this pass restores the stored bytes.
    for (auto& b : data)
        b ^= kArchiveKey;
    bytes_ = std::move(data);
    position_ = 0;
    CurrentName = name;
    Found = true;
    return true;
}
