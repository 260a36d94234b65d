/*
 * Converts text between UTF-8 and CP932 and looks names up below a game folder, with bytes that
 * are easy to misread. The resolver tests share a folder made fresh for each test in the system's
 * temporary directory and set as the game root, and a log sink that collects messages. Names come
 * as CP932 bytes with either slash, and a found file must be given as it is spelled on disk.
 */
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::operator""_sj;

namespace {

TEST(Cp932, RoundTripsJapaneseAndKeepsBackslash) {
    const std::string utf8 = platform::U8(u8"ＭＳ ゴシック\\表~①");
    const std::string sjis = platform::Utf8ToSjis(utf8);
    EXPECT_EQ(sjis, "ＭＳ ゴシック\\表~①"_sj);
    // Full-width M is 82 6C, which shows that the string holds CP932 bytes and not UTF-8.
    EXPECT_EQ(sjis.substr(0, 2), "\x82\x6C");
    EXPECT_EQ(platform::SjisToUtf8(sjis), utf8);
}

TEST(Cp932, ToleratesLoneAndInvalidBytes) {
    EXPECT_EQ(platform::SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::SjisToUtf8("\x80z"), "\xEF\xBF\xBDz");
    EXPECT_EQ(platform::Utf8ToSjis("\xE3\x80\x9C"), "\x81\x60"); // wave dash
    // The emoji's four UTF-8 bytes become one question mark, not four.
    EXPECT_EQ(platform::Utf8ToSjis("a\xF0\x9F\x98\x80"), "a?");
}

class ResolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps two runs at once out of each other's folder.
        root_ = fs::temp_directory_path() / ("resolver_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Graph" / "Sub");
        std::ofstream(root_ / "Graph" / "Sub" / "Title.PNG") << "x";
        // 表 is 95 5C in CP932: its trail byte is a backslash.
        std::ofstream(root_ / "Graph" / platform::U8(u8"表.txt")) << "y";
        platform::SetGameRoot(root_);
        previous_ = platform::SetLogSink([this](const std::string& l) { log_ += l + "\n"; });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must go before log_ does.
        platform::SetLogSink(previous_);
        platform::SetGameRoot({});
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string log_;
    platform::LogSink previous_;
};

TEST_F(ResolverTest, FindsNamesIgnoringAsciiCase) {
    auto p = platform::ResolveExisting("graph\\sub\\title.png");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, root_ / "Graph" / "Sub" / "Title.PNG");
    EXPECT_TRUE(platform::StoredFileExists("GRAPH/SUB/TITLE.png"));
    EXPECT_FALSE(platform::StoredFileExists("graph\\sub\\missing.png"));
}

TEST_F(ResolverTest, StepsOverTrailBytesThatLookLikeBackslash) {
    // Splitting at the 5C would look for a folder named by the lone byte 95.
    EXPECT_TRUE(platform::StoredFileExists("graph\\\x95\x5C.txt"));
    EXPECT_TRUE(platform::StoredFileExists("graph\\表.txt"_sj));
}

TEST_F(ResolverTest, RefusesNamesOutsideTheGameFolder) {
    for (const char* bad :
         {"..\\secret", "graph\\..\\..\\x", "\\etc\\passwd", "/etc/passwd", "C:\\x", "",
          // A lead byte pairs only with a trail byte: a "/" after it still separates.
          "x\x81/..\\secret"}) {
        // Emptied for each name, so each one must log its own refusal.
        log_.clear();
        EXPECT_FALSE(platform::ResolveExisting(bad)) << bad;
        EXPECT_FALSE(platform::ResolveForWrite(bad)) << bad;
        EXPECT_NE(log_.find("refused"), std::string::npos) << bad;
    }
}

TEST_F(ResolverTest, WritePathKeepsExistingSpellingAndMakesAMissingFolder) {
    EXPECT_EQ(*platform::ResolveForWrite("graph\\SUB\\title.png"),
              root_ / "Graph" / "Sub" / "Title.PNG");
    // The folder takes its spelling from disk; the missing file keeps the name given.
    EXPECT_EQ(*platform::ResolveForWrite("graph\\new.sav"), root_ / "Graph" / "new.sav");
    log_.clear();
    EXPECT_EQ(*platform::ResolveForWrite("Save\\config.sav"), root_ / "Save" / "config.sav");
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "Save"));
    EXPECT_NE(log_.find("created"), std::string::npos);
}

} // namespace
