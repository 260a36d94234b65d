#include "platform/memory_stream.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStream, ReadsWritesAndSeeksPastTheEnd) {
    platform::MemoryStream s;
    s.Write("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Seek(-2, platform::MemoryStream::Origin::End), 4);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Seek(100), 100);
    EXPECT_EQ(s.Read(buf, 8), 0u);
    EXPECT_EQ(s.Seek(-5, platform::MemoryStream::Origin::Begin), 0);
    s.Seek(8);
    s.Write("z", 1);
    EXPECT_EQ(s.Size(), 9);
    EXPECT_EQ(s.Bytes()[7], 0);
}

} // namespace
