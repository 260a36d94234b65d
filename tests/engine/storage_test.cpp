/*
 * Checks the archive reader on archives built in memory and written to a temporary game folder.
 * Opening a file fills a directory of names, which lookups then use; loading an entry reads its
 * bytes from the file and makes it the current one, with the position at its start. The tests
 * cover name matching, failed loads, repeated opens and damaged headers or records, and use the
 * captured log to tell an ordinary miss from a real failure.
 */
#include "support/archive_bytes.h"
#include "support/temp_game_folder.h"

#include "engine/storage.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace archive_bytes;
using platform::operator""_sj;

namespace {

class StorageTest : public TempGameFolder {
  protected:
    TStorage& OpenArchive(const std::vector<Entry>& entries) {
        Write("Graph.nsr", ArchiveBytes(entries));
        opened_ = storage_.Open("Graph.nsr");
        return storage_;
    }
    std::string Content() const {
        return std::string(storage_.Bytes().begin(), storage_.Bytes().end());
    }
    TStorage storage_;
    bool opened_ = false;
};

TEST_F(StorageTest, LoadsEntriesWithTheKeyRemoved) {
    auto& s = OpenArchive({{"title.png", Text("PNGDATA")}, {"b.txt", Text("hello")}});
    ASSERT_TRUE(opened_);
    ASSERT_EQ(s.Directory.size(), 2u);
    EXPECT_TRUE(s.Load("b.txt"));
    EXPECT_TRUE(s.Found);
    EXPECT_EQ(Content(), "hello");
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.CurrentName, "b.txt");
    EXPECT_EQ(s.FileName, "Graph.nsr");
}

TEST_F(StorageTest, LookupFoldsOnlySingleByteLatinLetters) {
    // 表 ends in 0x5C, ア is 83 41 and ヂ is 83 61: a byte-wise fold would make ヂ match ア.
    auto& s = OpenArchive(
        {{"Btn_TL000.jpg", Text("btn")}, {"表.png"_sj, Text("hyo")}, {"ア.png"_sj, Text("a")}});
    // Apart from letter case the whole name has to match: a trailing blank or a missing extension
    // makes it a different one.
    struct Case {
        std::string name;
        bool found;
    } cases[] = {{"btn_tl000.JPG", true}, {"BTN_TL000.jpg", true}, {"表.PNG"_sj, true},
                 {"ア.PNG"_sj, true},     {"ヂ.png"_sj, false},    {"btn_tl000.jpg ", false},
                 {"Btn_TL000", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.Exists(c.name), c.found) << platform::SjisToUtf8(c.name);
        EXPECT_EQ(s.Load(c.name), c.found) << platform::SjisToUtf8(c.name);
    }
    EXPECT_TRUE(s.Load("表.png"_sj));
    EXPECT_EQ(Content(), "hyo");
}

TEST_F(StorageTest, FirstDuplicateWinsAndEmptyEntriesLoad) {
    // The first two names are equal once folded, so the second entry cannot be reached by either
    // spelling.
    auto& s = OpenArchive({{"a.txt", Text("first")}, {"A.TXT", Text("second")}, {"z.txt", {}}});
    EXPECT_TRUE(s.Load("a.txt"));
    EXPECT_EQ(Content(), "first");
    EXPECT_TRUE(s.Load("z.txt"));
    // An empty entry is told from an absent one by Found and the result, not by its size.
    EXPECT_TRUE(s.Found);
    EXPECT_EQ(s.Size(), 0);
}

TEST_F(StorageTest, AbsentNameKeepsThePreviousEntry) {
    auto& s = OpenArchive({{"a.txt", Text("first")}});
    ASSERT_TRUE(s.Load("a.txt"));
    // Moves off the start, so that a failed load that rewound the entry would be noticed.
    s.Seek(3);
    EXPECT_FALSE(s.Load("missing.txt"));
    EXPECT_FALSE(s.Found);
    EXPECT_EQ(Content(), "first");
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(s.CurrentName, "a.txt");
    EXPECT_TRUE(log_.empty()) << log_;
}

TEST_F(StorageTest, EmptyArchiveAndAppendingOpens) {
    auto& s = OpenArchive({});
    EXPECT_TRUE(opened_);
    EXPECT_FALSE(s.Exists("a.txt"));
    Write("Text.nsr", ArchiveBytes({{"a.txt", Text("text")}}));
    // A second Open on the same storage adds its entries to the directory, and the file is found
    // in another letter case.
    EXPECT_TRUE(s.Open("text.NSR"));
    EXPECT_TRUE(s.Load("A.txt"));
    EXPECT_EQ(Content(), "text");
}

TEST_F(StorageTest, ExistsReadsNoFileAndLoadReportsAVanishedArchive) {
    auto& s = OpenArchive({{"a.txt", Text("x")}});
    std::filesystem::remove(root_ / "Graph.nsr");
    // Exists answers from the directory in memory, while Load goes back to the file. Its failure
    // names the entry in the log, unlike a name that was never there.
    EXPECT_TRUE(s.Exists("a.txt"));
    EXPECT_FALSE(s.Load("a.txt"));
    EXPECT_FALSE(s.Found);
    EXPECT_NE(log_.find("a.txt"), std::string::npos);
}

TEST_F(StorageTest, MissingArchiveFileStaysEmpty) {
    EXPECT_FALSE(storage_.Open("Sound.nsr"));
    EXPECT_FALSE(storage_.Load("a.wav"));
    EXPECT_FALSE(log_.empty());
}

// Damaged directories keep the intact records, log, and never read or allocate past the file.
TEST_F(StorageTest, DamagedDirectoriesGiveMissingEntries) {
    const Bytes five = Text("12345");
    // The large values sit near the 32-bit limits: adding an offset of 16 or more to 0x7FFFFFF0
    // overflows a signed 32-bit sum. A bad record costs just itself, as the later ones still load.
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::optional<int64_t> count;
        std::vector<std::string> loadable;
    } cases[] = {
        {"count beyond the file", {{"a", five}}, 3, {"a"}},
        {"huge count", {{"a", five}}, 0x7FFFFFFF, {"a"}},
        {"negative count", {{"a", five}}, -1 - 0x7FFFFFFFll, {}},
        {"name without zero",
         {{"a", five}, {"b", five, {}, {}, true}, {"c", five}},
         {},
         {"a", "c"}},
        {"size beyond the file", {{"a", five, 0x7FFFFFF0}, {"b", five}}, {}, {"b"}},
        {"negative size", {{"a", five, -1}, {"b", five}}, {}, {"b"}},
        {"offset beyond the file", {{"a", five, {}, 0x7FFFFFFF}, {"b", five}}, {}, {"b"}},
        {"negative offset", {{"a", five, {}, -16}, {"b", five}}, {}, {"b"}},
    };
    for (const auto& c : cases) {
        // Because Open appends, one storage shared by the cases would carry entries from one into
        // the next.
        TStorage s;
        log_.clear();
        Write("Bad.nsr", ArchiveBytes(c.entries, c.count));
        // Open reports the damage by returning false even though the intact entries can be loaded.
        EXPECT_FALSE(s.Open("Bad.nsr")) << c.what;
        EXPECT_FALSE(log_.empty()) << c.what;
        EXPECT_EQ(s.Directory.size(), c.loadable.size()) << c.what;
        for (const auto& name : c.loadable) {
            EXPECT_TRUE(s.Load(name)) << c.what;
            EXPECT_EQ(s.Size(), 5) << c.what;
        }
    }
}

TEST_F(StorageTest, AShortHeaderIsRefusedWhateverTheFirstFourBytesHold) {
    TStorage cut;
    // Five bytes: the file ends one byte after the four that are skipped.
    Write("Bad.nsr", Text("NSR1\x02"));
    EXPECT_FALSE(cut.Open("Bad.nsr"));
    EXPECT_TRUE(cut.Directory.empty());
    EXPECT_FALSE(log_.empty());
    // Bytes 0 to 3 are not read: other bytes than the packer's mark open the same archive.
    for (const char* first : {"NSR2", "\0\0\0\0", "\xFF\xFF\xFF\xFF"}) {
        Bytes other = ArchiveBytes({{"a", Text("12345")}});
        // Copies exactly four bytes, since one of the strings consists of zeros and would count as
        // empty if measured by its terminator.
        std::copy(first, first + 4, other.begin());
        TStorage s;
        log_.clear();
        Write("Other.nsr", other);
        EXPECT_TRUE(s.Open("Other.nsr"));
        ASSERT_TRUE(s.Load("a"));
        EXPECT_EQ(s.Size(), 5);
        EXPECT_TRUE(log_.empty());
    }
}

} // namespace
