/*
 * Builds archives in memory, byte by byte, and gives a test its own folder on disk to put them in.
 * Entries become a header, a table of fixed-size records and then the XOR-masked data, while
 * optional overrides falsify the count, a size, an offset or a name's ending. The fixture writes
 * such bytes to files, points the resolver at the folder and gathers log lines, then puts the log
 * sink back and clears the root.
 */
#pragma once
// Builds archive files for the tests, damaged ones included, and a scratch game folder.
#include "engine/storage.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testfixture {

using Bytes = std::vector<uint8_t>;

struct Entry {
    std::string name;
    Bytes data;
    // Overrides for damaged directories.
    std::optional<int64_t> size = std::nullopt;
    std::optional<int64_t> offset = std::nullopt;
    bool unterminated = false;
};

// Stores the low 32 bits of v, lowest byte first, so -1 becomes FF FF FF FF. The four bytes must
// already exist in out.
inline void Put32(Bytes& out, std::size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
}

// An archive with the entries in the order given; count overrides N.
inline Bytes ArchiveBytes(const std::vector<Entry>& entries,
                          std::optional<int64_t> count = std::nullopt) {
    Bytes out(kArchiveHeaderSize + kArchiveRecordSize * entries.size(), 0xEE);
    Put32(out, 4, count.value_or(static_cast<int64_t>(entries.size())));
    std::size_t at = kArchiveHeaderSize;
    for (const auto& e : entries) {
        // Zeroes end a name shorter than the field; 'A' leaves it without a terminator. The
        // iterators are taken anew for each entry because push_back below can move the buffer.
        std::fill(out.begin() + at, out.begin() + at + kArchiveNameSize, e.unterminated ? 'A' : 0);
        std::copy(e.name.begin(), e.name.end(), out.begin() + at);
        Put32(out, at + 52, e.size.value_or(static_cast<int64_t>(e.data.size())));
        // By default this is the current end of the buffer, just where the entry's data is about
        // to be appended.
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

// A fresh game folder set as the resolver's root, with the log captured.
class GameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side out of each other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("tolvek_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        platform::SetGameRoot(root_);
        previous_ = platform::SetLogSink([this](const std::string& l) { log_ += l + "\n"; });
    }
    void TearDown() override {
        // The capturing sink holds this, so it has to go before the fixture is destroyed.
        platform::SetLogSink(previous_);
        platform::SetGameRoot({});
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relPath, const Bytes& bytes) {
        const auto path = root_ / relPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path root_;
    std::string log_;
    platform::LogSink previous_;
};

} // namespace testfixture
