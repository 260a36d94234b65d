// Seeded wars of computer players on the sample world: no faction gives up in the first turn,
// and every war moves, across the straits too, so that some faction falls within 80 turns. The
// full length of the calendar is tools/war's computer_wars.
#include "computer_war.h"

#include "engine/app_state.h"
#include "engine/records.h"
#include "frontend/save_file.h"
#include "platform/cp932.h"
#include "prepare_save.h"
#include "support/sample_game_folder.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::operator""_sj;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the columns of the row that follows `section` and starts with `area`.
void ChangeRow(std::string& table, const std::string& section, const std::string& area,
               const std::vector<std::pair<std::size_t, std::string>>& columns) {
    const auto begin = table.find("\n" + area + ",", table.find(section)) + 1;
    ASSERT_NE(begin, 0u) << section;
    const auto end = table.find("\r\n", begin);
    std::vector<std::string> cols;
    for (std::size_t at = begin; at <= end;) {
        const auto comma = std::min(table.find(',', at), end);
        cols.push_back(table.substr(at, comma - at));
        at = comma + 1;
    }
    for (const auto& [col, text] : columns)
        cols.at(col) = text;
    std::string row;
    for (const std::string& c : cols)
        row += (row.empty() ? "" : ",") + c;
    table.replace(begin, end - begin, row);
}

TEST(ComputerWars, NoFactionSurrendersInTheFirstTurnAndEveryWarTakesAreasAndAFaction) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        ComputerWar war(SampleGameData(), seed);
        const std::vector<int32_t> start = AreaOwners(war.World());
        ASSERT_TRUE(war.PlayTurn()) << "seed " << seed;
        EXPECT_EQ(SurrenderedFactions(), std::vector<int32_t>()) << "seed " << seed;
        int32_t changes = 0;
        std::vector<int32_t> owners = start;
        while (war.Turn() < 80 && war.PlayTurn()) {
            const std::vector<int32_t> now = AreaOwners(war.World());
            for (std::size_t a = 0; a < now.size(); ++a)
                changes += now[a] != owners[a];
            owners = now;
        }
        EXPECT_EQ(war.Turn(), 80) << "seed " << seed << ": the war stopped";
        EXPECT_GT(war.Battles(), 0) << "seed " << seed;
        EXPECT_GT(changes, 0) << "seed " << seed;
        EXPECT_NE(SurrenderedFactions(), std::vector<int32_t>()) << "seed " << seed;
    }
}

// Replaces the columns of one row of a table file of the game's own.
void ChangeFileRow(const fs::path& file, const std::string& section, const std::string& first,
                   const std::vector<std::pair<std::size_t, std::string>>& columns) {
    std::string table = ReadFile(file);
    ChangeRow(table, section, first, columns);
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << table;
}

// Values with a meaning in the tables: a game on them starts and its computer players play on.
// Berlin's link to Hamburg is never taken and its row of links ends at a name of no area; the
// Soviet capital names no area (a faction without one), the Tiger's parent names no weapon type
// (never developed), Berlin's first unit is a transport built as one and Germany produces them.
TEST(ComputerWars, PlayOnTablesWithAnUnusableLinkAndNamesThatNameNothing) {
    SampleGameFolder game("war-links");
    const fs::path text = OwnFolder(game.Path(), "text");
    const std::string nowhere = "ノーウェア"_sj, transport = "輸送船"_sj;
    ChangeFileRow(text / "AreaData.csv", "#AREACONNECT", "ベルリン"_sj, {{5, "-1"}, {6, nowhere}});
    ChangeFileRow(text / "AreaData.csv", "#LANDCONNECT", "ベルリン"_sj, {{2, nowhere}});
    ChangeFileRow(text / "CampData.csv", "#CAMPINFO", "ソ連"_sj, {{10, nowhere}});
    ChangeFileRow(text / "CampData.csv", "#CAMPPRODUCT", "ドイツ"_sj, {{1, transport}});
    ChangeFileRow(text / "ArmsData.csv", "#ARMINFO", "10", {{25, nowhere}});
    ChangeFileRow(text / "ButaiData.csv", "#BUTAIINFO", "0", {{3, transport}});

    ComputerWar war(game.Path(), 1);
    const WorldTables& t = war.World().Tables();
    const TAreaRec& berlin = *war.World().AreaAt(t.AreaIndexByName("ベルリン"_sj))->Row;
    EXPECT_EQ(berlin.LinkValue[0], -1);
    EXPECT_EQ(berlin.ConnIndex[1], -1);
    EXPECT_TRUE(t.CampRows[static_cast<std::size_t>(t.CampIndexByName("ソ連"_sj))].Capital ==
                nowhere);
    EXPECT_EQ(t.ArmsRows[static_cast<std::size_t>(t.ArmsIndexByName("タイガーI"_sj))].TreeCost, -1);
    while (war.Turn() < 10)
        ASSERT_TRUE(war.PlayTurn()) << "turn " << war.Turn();
    EXPECT_GT(war.Battles(), 0);
}

// A save at the last turn an int32 holds plays on into the turn the game wraps to.
TEST(ComputerWars, ASaveAtInt32sLastTurnPlaysIntoTheWrappedTurn) {
    std::vector<uint8_t> bytes;
    {
        ComputerWar war(SampleGameData(), 1);
        ASSERT_TRUE(war.PlayTurn());
        GameProgress.Turn() = std::numeric_limits<int32_t>::max();
        bytes = SaveAtPrepare(war);
    }
    std::string why;
    ComputerWar war(SampleGameData(), 1,
                    [&](TSLGWorld& w) { return ReadSaveBytes(bytes, w, &why); });
    EXPECT_EQ(why, "");
    ASSERT_EQ(war.Turn(), std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(war.PlayTurn());
    EXPECT_EQ(war.Turn(), std::numeric_limits<int32_t>::min());
}

// The war program over tables the game refuses says why and ends with a failure.
TEST(ComputerWars, TheProgramPrintsARefusedTableAndFails) {
    SampleGameFolder game("war-refused");
    const fs::path file = OwnFolder(game.Path(), "text") / "AreaData.csv";
    std::string table = ReadFile(file);
    table.replace(table.find("#AREACONNECT"), 12, "#AREACONNEXT");
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << table;

    const std::string command =
        std::string(COMPUTER_WARS_PROGRAM) + " 1 1 1 " + game.Path().string() + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;)
        printed += static_cast<char>(c);
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 1) << printed;
    EXPECT_NE(printed.find("computer_wars: The world tables could not be read: AreaData.csv "
                           "#AREACONNECT: section not found"),
              std::string::npos)
        << printed;
}

} // namespace
