/*
 * Saves and loads the settings file in a temporary game folder and checks its bytes, the values
 * read back and the log. The file is a fixed 2,161-byte part followed by text: 32 settings of 4
 * bytes, 400 picture flags from 128, 100 event flags from 1728, a font-name length byte at 2128
 * with 32 bytes of name, then one label per line. SaveConfig and LoadConfig work on global values,
 * so each test starts from the state that ResetValues sets. The later tests cover short or damaged
 * files, and saves that fail or are cut off before the temporary file is renamed.
 */
#include "engine/debug_log.h"
#include "engine/gallery_list.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "platform/cp932.h"
#include "support/temp_game_folder.h"

#include <cstring>

using platform::operator""_sj;

namespace {

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. The value is
// read in the machine's own byte order.
uint32_t U32At(const std::string& b, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class SettingsFileTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        std::filesystem::create_directories(root_ / "Save");
        DebugMode = 1;
        ResetValues();
    }
    // A known state that the reads below overwrite or keep.
    void ResetValues() {
        // 5 is neither the 0x01010101 of the filled test files nor the 0 that a missing file
        // leaves, so a kept, a read and a defaulted element can be told apart.
        Settings.Values.fill(5);
        CGSeenFlags.fill(0);
        EventSeenFlags.fill(0);
        MessageFontName.clear();
        ReadLabels.Clear();
        ReadLabels.Add("old");
    }
};

TEST_F(SettingsFileTest, WritesEveryBlockAtItsOffsetAndReadsItBack) {
    Settings.Values.fill(0);
    // The values sit at the edges of their blocks: this is element 1 at offset 4, SysFlag(11) is
    // element 31 at offset 124, and the flags use their first and last elements. A block of the
    // wrong length would shift at least one of them.
    Settings.BgmVolume() = 0x11223344;
    Settings.SysFlag(11) = -2;
    CGSeenFlags[0] = 7;
    CGSeenFlags[399] = 0xA0B0C0D0;
    EventSeenFlags[99] = 65535;
    MessageFontName = "ＭＳ ゴシック"_sj;
    ReadLabels.Clear();
    ReadLabels.Add("A");
    ReadLabels.Add("B");
    SaveConfig();

    const std::string b = Read("Save/config.sav");
    // The labels add six bytes, a letter and CR LF for each.
    ASSERT_EQ(b.size(), 2161u + 6u);
    EXPECT_EQ(U32At(b, 4), 0x11223344u);
    EXPECT_EQ(U32At(b, 124), 0xFFFFFFFEu);
    EXPECT_EQ(U32At(b, 128), 7u);
    EXPECT_EQ(U32At(b, 128 + 399 * 4), 0xA0B0C0D0u);
    EXPECT_EQ(U32At(b, 1728 + 99 * 4), 65535u);
    // The name takes 13 bytes in Shift-JIS: six double-byte characters and one space. The other 32
    // - 13 = 19 bytes of the field are zeros.
    EXPECT_EQ(static_cast<uint8_t>(b[2128]), 13);
    EXPECT_EQ(b.substr(2129, 13), "ＭＳ ゴシック"_sj);
    EXPECT_EQ(b.substr(2142, 19), std::string(19, '\0'));
    EXPECT_EQ(b.substr(2161), "A\r\nB\r\n");
    EXPECT_FALSE(std::filesystem::exists(root_ / "Save" / "config.sav.tmp"));

    // Everything is wiped first, so that what is found after the load can only come from the file.
    Settings.Values.fill(0);
    CGSeenFlags.fill(0);
    EventSeenFlags.fill(0);
    MessageFontName.clear();
    ReadLabels.Clear();
    LoadConfig();
    EXPECT_EQ(Settings.BgmVolume(), 0x11223344);
    EXPECT_EQ(Settings.SysFlag(11), -2);
    EXPECT_EQ(CGSeenFlags[399], 0xA0B0C0D0u);
    EXPECT_EQ(EventSeenFlags[99], 65535u);
    EXPECT_EQ(MessageFontName, "ＭＳ ゴシック"_sj);
    EXPECT_EQ(ReadLabels.Strings, (std::vector<std::string>{"A", "B"}));
    EXPECT_NE(log_.find("SaveConfig\n"), std::string::npos);
    EXPECT_NE(log_.find("LoadConfig\n"), std::string::npos);
}

// A file of `size` bytes, every byte 1, with the font-name length byte set when it is present.
std::string Filled(std::size_t size, uint8_t fontLength = 4) {
    std::string b(size, '\x01');
    // The length byte is at index 2128, so it exists only from a size of 2,129 on.
    if (size > 2128) b[2128] = static_cast<char>(fontLength);
    return b;
}

// The expected counts follow from the block offsets: 100 bytes hold 100 / 4 = 25 settings, 140
// bytes hold all 32 and (140 - 128) / 4 = 3 flags, and 2,131 bytes leave two bytes of the font
// name. A length byte of 200 is held to the 32 bytes of the field. Labels end at CR LF, LF or CR,
// and a zero byte within one is dropped.
TEST_F(SettingsFileTest, DamagedFilesLoadAsFarAsTheyGo) {
    const int32_t ones = 0x01010101;
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        int settingsRead; // elements of Settings taken from the file
        int cgFlagsRead;  // elements of CGSeenFlags taken from the file
        std::string font; // MessageFontName afterwards
        std::vector<std::string> labels;
    } cases[] = {
        {"missing", false, "", 0, 0, "ＭＳ ゴシック"_sj, {"old"}},
        {"empty", true, "", 0, 0, "", {}},
        {"shorter than the first block", true, Filled(100), 25, 0, "", {}},
        {"ends inside the flags", true, Filled(140), 32, 3, "", {}},
        {"font name cut by the file's end", true, Filled(2131), 32, 400, "\x01\x01", {}},
        {"length byte only", true, Filled(2129), 32, 400, "", {}},
        {"no labels", true, Filled(2161), 32, 400, "\x01\x01\x01\x01", {}},
        {"length byte over 32", true, Filled(2161, 200), 32, 400, std::string(32, '\x01'), {}},
        {"labels with every line end",
         true,
         Filled(2161) + "a\r\nb\nc\rd",
         32,
         400,
         "\x01\x01\x01\x01",
         {"a", "b", "c", "d"}},
        {"a zero byte among the labels",
         true,
         Filled(2161) + std::string("x\0y\r\nz", 6),
         32,
         400,
         "\x01\x01\x01\x01",
         {"xy", "z"}},
    };
    for (const auto& c : cases) {
        // Values read in one case must not pass for values read in the next.
        ResetValues();
        std::filesystem::remove(root_ / "Save" / "config.sav");
        if (c.present) Write("Save/config.sav", c.bytes);
        LoadConfig();
        // A missing file sets the settings to 0 and the font to its default but keeps the labels.
        // A file that is there, even an empty one, leaves the settings it does not reach as they
        // were and replaces font and labels.
        const int32_t fallback = c.present ? 5 : 0;
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(Settings.Values[i], i < c.settingsRead ? ones : fallback) << c.name << i;
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(CGSeenFlags[i], i < c.cgFlagsRead ? 0x01010101u : 0u) << c.name << i;
        EXPECT_EQ(MessageFontName, c.font) << c.name;
        EXPECT_EQ(ReadLabels.Strings, c.labels) << c.name;
    }
}

// With the low byte first, 0xAABBCCDD lies in memory as DD CC BB AA. The file's last two bytes
// replace DD and CC, which gives 0xAABB0101.
TEST_F(SettingsFileTest, PartlyFilledElementKeepsItsOtherBytes) {
    Write("Save/config.sav", std::string(130, '\x01')); // two bytes of the first seen flag
    CGSeenFlags[0] = 0xAABBCCDD;
    LoadConfig();
    EXPECT_EQ(CGSeenFlags[0], 0xAABB0101u);
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFileWhole) {
    Settings.TextSpeed() = 3;
    SaveConfig();
    const std::string before = Read("Save/config.sav");
    ASSERT_EQ(before.size(), 2161u + 5u);

    // This writer leaves 1,000 bytes at the path it is given and reports failure. SaveConfig must
    // then remove that partial file and leave config.sav alone.
    SetConfigWriter([](const std::filesystem::path& p, std::span<const uint8_t> bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), 1000); // then the disk fills up
        return false;
    });
    // Speed and labels now differ from the saved file, so a save that got through would show in
    // the comparison.
    Settings.TextSpeed() = 9;
    ReadLabels.Clear();
    log_.clear();
    SaveConfig();
    EXPECT_EQ(Read("Save/config.sav"), before);
    EXPECT_FALSE(std::filesystem::exists(root_ / "Save" / "config.sav.tmp"));
    EXPECT_NE(log_.find("EFCreateError"), std::string::npos);
    EXPECT_EQ(Settings.TextSpeed(), 9); // the values in memory stay as they are
}

// A kill between the write and the rename leaves a whole temporary file: the next start reads
// the old settings, and the next write takes the place of the leftover.
TEST_F(SettingsFileTest, ATemporaryFileLeftByAKillIsIgnoredAndReplaced) {
    const auto folder = root_ / "Save";
    Settings.TextSpeed() = 7;
    SaveConfig();
    // Builds the leftover from a real save: the file with speed 7 is set aside, speed 3 is saved
    // normally, and the first file then becomes the temporary one. Both are whole, so only the
    // name decides which is loaded.
    std::filesystem::copy_file(folder / "config.sav", folder / "speed7");
    Settings.TextSpeed() = 3;
    SaveConfig();
    std::filesystem::rename(folder / "speed7", folder / "config.sav.tmp");

    // 0 is in neither file, so the 3 must have been read.
    Settings.TextSpeed() = 0;
    LoadConfig();
    EXPECT_EQ(Settings.TextSpeed(), 3);
    Settings.TextSpeed() = 4;
    SaveConfig();
    EXPECT_FALSE(std::filesystem::exists(folder / "config.sav.tmp"));
    Settings.TextSpeed() = 0;
    LoadConfig();
    EXPECT_EQ(Settings.TextSpeed(), 4);
}

TEST_F(SettingsFileTest, AMissingSaveFolderIsMadeAndASettingsFolderIsReported) {
    std::filesystem::remove_all(root_ / "Save");
    SaveConfig();
    EXPECT_EQ(log_.find("EFCreateError"), std::string::npos);
    EXPECT_EQ(Read("Save/config.sav").size(), 2161u + 5u); // "old" and its line end

    // A folder where the file should be cannot be replaced: said, not silent.
    std::filesystem::remove(root_ / "Save" / "config.sav");
    // The inner folder keeps config.sav from being empty, so a plain remove cannot clear it away
    // to make room for the file.
    std::filesystem::create_directories(root_ / "Save" / "config.sav" / "x");
    log_.clear();
    SaveConfig();
    EXPECT_NE(log_.find("EFCreateError"), std::string::npos);
    EXPECT_NE(log_.find("could not be written"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "Save" / "config.sav" / "x"));
}

} // namespace
