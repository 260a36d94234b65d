/*
 * Exercises reads, writes and seeks at the edges of a memory stream, and the limit on reading
 * whole files. A seek below zero stops at 0, and one past the end is kept, so that a later write
 * leaves a gap. A file over the limit makes the three ways of loading it return false.
 */
#include "platform/memory_stream.h"
#include "platform/string_list.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(MemoryStream, ReadsWritesAndSeeksPastTheEnd) {
    platform::MemoryStream s;
    s.Write("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Seek(-2, platform::MemoryStream::Origin::End), 4);
    char buf[8] = {};
    // Only two bytes lie between 4 and the end, so the read comes up short.
    EXPECT_EQ(s.Read(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Seek(100), 100);
    EXPECT_EQ(s.Read(buf, 8), 0u);
    EXPECT_EQ(s.Seek(-5, platform::MemoryStream::Origin::Begin), 0);
    s.Seek(8);
    s.Write("z", 1);
    EXPECT_EQ(s.Size(), 9);
    // Byte 7 lies in the gap between the old end at 6 and the write at 8.
    EXPECT_EQ(s.Bytes()[7], 0);
}

} // namespace

namespace {

TEST(WholeFiles, AHugeSparseFileIsRefusedBeforeItsMemoryIsAskedFor) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tolvek-sparse-" + std::to_string(::getpid()) + ".bmp");
    { std::ofstream(path, std::ios::binary) << "BM"; }
    std::error_code ec;
    // The ull matters: 2 << 40 does not fit an int.
    std::filesystem::resize_file(path, 2ull << 40, ec); // 2 TB, nothing written
    if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), 3u); // left as it was
    platform::StringList lines;
    EXPECT_FALSE(lines.LoadFromFile(path));
    platform::MemoryStream stream;
    EXPECT_FALSE(stream.LoadFromFile(path));
    // Just under the bound still reads.
    std::filesystem::resize_file(path, 1 << 20);
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), 1u << 20);
    std::filesystem::remove(path);
}

} // namespace
