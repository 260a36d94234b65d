// The whole game over an install damaged as a player's could be: settings values that once
// overflowed where they are used, an opening that never hands back, a picture of 2 TB and world
// tables that cannot be played. Each time the game goes on to its title menu with one log line
// naming what it refused or took as the nearest valid value; none hangs.
#include "engine/records.h"
#include "engine/settings_file.h"
#include "game_harness.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "title_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using platform::operator""_sj;

namespace {

namespace fs = std::filesystem;

// The game's log while the test runs.
class LogLines {
  public:
    LogLines() {
        previous_ = platform::SetLogSink([this](const std::string& l) { lines_.push_back(l); });
    }
    ~LogLines() { platform::SetLogSink(previous_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    long Count(const std::string& part) const {
        return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    }

  private:
    std::vector<std::string> lines_;
    platform::LogSink previous_;
};

void WriteText(const fs::path& file, const std::string& text) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

void WriteDamagedSettings(int index, int32_t value) {
    Settings = SettingsRecord{};
    Settings.TextAnimation() = 1;
    Settings.BgmVolume() = Settings.SeVolume() = Settings.LoopVolume() = 20000;
    Settings[index] = value;
    SaveConfig();
    Settings = SettingsRecord{};
}

TEST(DamagedInstall, TheGameGoesOnToItsTitleMenuWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& game)> damage;
        const char* logged;
    } cases[] = {
        {"text speed -1000000000",
         [](const fs::path&) { WriteDamagedSettings(SettingsRecord::kTextSpeed, -1000000000); },
         "config.sav: text speed -1000000000 outside"},
        {"text speed -2147483648",
         [](const fs::path&) { WriteDamagedSettings(SettingsRecord::kTextSpeed, -2147483647 - 1); },
         "config.sav: text speed -2147483648 outside"},
        {"text speed 2147483647",
         [](const fs::path&) { WriteDamagedSettings(SettingsRecord::kTextSpeed, 2147483647); },
         "config.sav: text speed 2147483647 outside"},
        {"text speed 300000000",
         [](const fs::path&) { WriteDamagedSettings(SettingsRecord::kTextSpeed, 300000000); },
         "config.sav: text speed 300000000 outside"},
        {"full screen 200000000",
         [](const fs::path&) { WriteDamagedSettings(SettingsRecord::kFullScreen, 200000000); },
         "config.sav: full screen 200000000 outside"},
        // Its commands stand behind a test that never holds: it can never hand back.
        {"an opening that never reaches its EXITADV",
         [](const fs::path& game) {
             WriteText(OwnFolder(game, "text") / "opening.txt",
                       "IF (#5=99)\r\nTHEN\r\nDISPLAYMSGG 1\r\nEXITADV\r\nENDIF\r\n");
         },
         "opening.txt never hands back"},
        {"a title picture of 2 TB",
         [](const fs::path& game) {
             const fs::path big = OwnFolder(game, "graph") / "title.jpg";
             std::ofstream(big, std::ios::binary).put('\xFF');
             fs::resize_file(big, 2ull << 40); // sparse: nothing is written
         },
         "is too large to be a game file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game({}, DefaultRootScreens(), false);
        c.damage(game.gameFolder);
        const LogLines log;
        game.Start();
        ASSERT_TRUE(ReachTitleMenu(game));
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_TRUE(game.messageBoxes.empty());
    }
}

TEST(DamagedInstall, AWorldTableThatCannotBePlayedIsShownAndSendsANewGameBackToTheTitle) {
    GameHarness game({}, DefaultRootScreens(), false);
    const fs::path camps = OwnFolder(game.gameFolder, "text") / "CampData.csv";
    std::ifstream in(fs::read_symlink(camps), std::ios::binary);
    std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto funds = table.find(",6000,"); // the first bloc faction's funds
    ASSERT_NE(funds, std::string::npos);
    // Its row cut short: too few columns to be read.
    const auto rowStart = table.rfind('\n', funds) + 1;
    WriteText(camps, table.replace(rowStart, table.find('\r', funds) - rowStart, "Cut,1,2"));
    const LogLines log;
    game.Start();
    ASSERT_TRUE(ReachTitleMenu(game));
    ClickAt(game, 680, 374); // New Game
    game.Frames(2);
    ASSERT_EQ(game.Stack(), (std::vector<std::string>{"Root", "SelHeadTutor"}));
    ClickAt(game, 91 + 28, 543 + 28); // the second side
    game.Frames(4);
    EXPECT_TRUE(ReachTitleMenu(game, 200));
    // The player is told why in the start-up error's box, in the game's language: the file and
    // its line; the log keeps the reason.
    EXPECT_EQ(game.messageBoxes,
              std::vector<std::string>{"戦略データ CampData.csv の 5行目（#CAMPINFO）を読み込め"
                                       "ないため、ゲームを始められません。\nこのファイルを元に"
                                       "戻すか、ゲームを入れ直してください。"_sj});
    EXPECT_EQ(log.Count("The world tables could not be read: CampData.csv #CAMPINFO line 5: needs "
                        "11 columns, has 3"),
              1);
}

} // namespace
