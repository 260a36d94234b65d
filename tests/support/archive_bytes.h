/*
 * ArchiveBytes reserves the header and directory first, then fills each record in place while
 * appending that entry's XORed data behind. Data therefore lies in entry order. Overrides change
 * only what the directory claims, never the bytes stored.
 */
#pragma once
// Archive files for the tests, built entry by entry; damaged ones too.
#include "engine/storage.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace archive_bytes {

using Bytes = std::vector<uint8_t>;

struct Entry {
    std::string name;
    Bytes data;
    // Overrides for damaged directories.
    std::optional<int64_t> size = std::nullopt;
    std::optional<int64_t> offset = std::nullopt;
    bool unterminated = false;
};

// Overwrites four existing bytes with the low 32 bits, lowest byte first: -1 becomes FF FF FF FF.
inline void Put32(Bytes& out, std::size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
}

// An archive with the entries in the order given; count overrides N.
inline Bytes ArchiveBytes(const std::vector<Entry>& entries,
                          std::optional<int64_t> count = std::nullopt) {
    Bytes out(kArchiveHeaderSize + kArchiveRecordSize * entries.size(), 0xEE);
    std::copy(std::begin(kArchiveMagic), std::end(kArchiveMagic), out.begin());
    Put32(out, 4, count.value_or(static_cast<int64_t>(entries.size())));
    std::size_t at = kArchiveHeaderSize;
    for (const auto& e : entries) {
        // Filling with 'A' leaves no zero byte after the name.
        std::fill(out.begin() + at, out.begin() + at + kArchiveNameSize, e.unterminated ? 'A' : 0);
        std::copy(e.name.begin(), e.name.end(), out.begin() + at);
        Put32(out, at + 52, e.size.value_or(static_cast<int64_t>(e.data.size())));
        // The current end is where this entry's data will start, so it must be read before the
        // bytes are appended.
        Put32(out, at + 56, e.offset.value_or(static_cast<int64_t>(out.size())));
        for (uint8_t b : e.data)
            out.push_back(b ^ kArchiveKey);
        at += kArchiveRecordSize;
    }
    return out;
}

inline Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

} // namespace archive_bytes
