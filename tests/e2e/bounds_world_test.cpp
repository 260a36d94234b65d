// The sample world at the edges of what its readers accept: every bounded column of every table
// at its lowest and at its highest value, one column at a time and all at once; the story's world
// commands with their extreme arguments; a save holding every value at its bound. Each is played
// for some turns of the computer players with their battles. Run in the sanitizer build, no rule
// may overflow or read out of bounds on any of them.
#include "computer_war.h"
#include "engine/app_state.h"
#include "engine/records.h"
#include "frontend/save_file.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "prepare_save.h"
#include "scenario/adv_mode.h"
#include "scenario/xcript.h"
#include "strategy_screen_fixture.h"
#include "support/bounds_world.h"
#include "support/command_rounds.h"
#include "support/sample_game_folder.h"
#include "world/slg_world.h"
#include "world/table_loader.h"
#include "world/table_sources.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bounds_world::Column;
using bounds_world::Extreme;
using platform::operator""_sj;

// The sample game's five tables, as the game reads them. The root goes back to what it was, so
// that a game the test then plays writes into its own folder, never into the sample's.
TableSources SampleTables() {
    const auto previous = platform::GameRoot();
    platform::SetGameRoot(SampleGameData());
    TableSources tables = LoadTableSources();
    platform::SetGameRoot(previous);
    return tables;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    fs::remove(file); // a link to the sample's file
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\r\n";
}

void WriteTables(const TableSources& t, const fs::path& text) {
    WriteLines(text / AreaDataFile, *t.Area);
    WriteLines(text / CampDataFile, *t.Camp);
    WriteLines(text / InstDataFile, *t.Inst);
    WriteLines(text / ArmsDataFile, *t.Arms);
    WriteLines(text / ButaiDataFile, *t.Butai);
}

// The sample's tables with `change` made, in a game folder of their own.
class ChangedGame {
  public:
    template <class Change> ChangedGame(const std::string& tag, Change change) : game_(tag) {
        TableSources tables = SampleTables();
        change(tables);
        WriteTables(tables, OwnFolder(game_.Path(), "text"));
    }
    const fs::path& Path() const { return game_.Path(); }

  private:
    SampleGameFolder game_;
};

// Plays `turns` whole turns; false, with the test failed, when the war stops before.
bool PlayTurns(ComputerWar& war, int32_t turns, const std::string& what) {
    const int32_t last = war.Turn() + turns;
    while (war.Turn() < last) {
        if (!war.PlayTurn()) {
            ADD_FAILURE() << what << ": the war stopped at turn " << war.Turn() << ", reason "
                          << war.EndReason();
            return false;
        }
    }
    return true;
}

// What each bound is: the table reader takes both ends and refuses a step past them.
TEST(BoundsWorld, EveryColumnsBoundsAreTheReadersOwn) {
    const TableSources sample = SampleTables();
    for (const Column& c : bounds_world::BoundedColumns()) {
        for (Extreme e : {Extreme::Lowest, Extreme::Highest}) {
            TableSources tables = sample;
            bounds_world::Set(tables, c, e);
            WorldTables rows;
            int32_t serial = 0;
            const auto error = LoadWorldTables(tables, rows, serial);
            EXPECT_FALSE(error) << c.What << ": " << error->Describe();
            const bool low = e == Extreme::Lowest;
            if (!(c.Past & (low ? bounds_world::kLoPast : bounds_world::kHiPast))) continue;
            tables = sample;
            bounds_world::SetValue(tables, c, low ? int64_t{c.Lo} - 1 : int64_t{c.Hi} + 1);
            EXPECT_TRUE(LoadWorldTables(tables, rows, serial)) << c.What << " past its bound";
        }
    }
}

// One column of a table at an extreme, in turn, each played ten turns.
struct InTurn {
    bounds_world::Table Table;
    Extreme At;
};

class BoundsWorldInTurn : public testing::TestWithParam<InTurn> {};

TEST_P(BoundsWorldInTurn, EachColumnPlaysTenTurns) {
    for (const Column& c : bounds_world::BoundedColumns()) {
        if (c.In != GetParam().Table) continue;
        const std::string what =
            std::string(c.What) + (GetParam().At == Extreme::Lowest ? " lowest" : " highest");
        ChangedGame game("bounds-column",
                         [&](TableSources& t) { bounds_world::Set(t, c, GetParam().At); });
        ComputerWar war(game.Path(), 1);
        PlayTurns(war, 10, what);
    }
}

std::string InTurnName(const testing::TestParamInfo<InTurn>& p) {
    static const char* const names[] = {"Area", "Camp", "Inst", "Arms", "Butai"};
    return std::string(names[static_cast<int>(p.param.Table)]) +
           (p.param.At == Extreme::Lowest ? "Lowest" : "Highest");
}

using bounds_world::Table;
INSTANTIATE_TEST_SUITE_P(
    Tables, BoundsWorldInTurn,
    testing::Values(InTurn{Table::Area, Extreme::Lowest}, InTurn{Table::Area, Extreme::Highest},
                    InTurn{Table::Camp, Extreme::Lowest}, InTurn{Table::Camp, Extreme::Highest},
                    InTurn{Table::Inst, Extreme::Lowest}, InTurn{Table::Inst, Extreme::Highest},
                    InTurn{Table::Arms, Extreme::Lowest}, InTurn{Table::Arms, Extreme::Highest},
                    InTurn{Table::Butai, Extreme::Lowest}, InTurn{Table::Butai, Extreme::Highest}),
    InTurnName);

std::string ExtremeName(const testing::TestParamInfo<Extreme>& p) {
    return p.param == Extreme::Lowest ? "Lowest" : "Highest";
}

// Every bounded column at once at one extreme: ten turns with battles.
class BoundsWorldAtOnce : public testing::TestWithParam<Extreme> {};

TEST_P(BoundsWorldAtOnce, EveryColumnPlaysTenTurnsWithBattles) {
    ChangedGame game("bounds-all", [](TableSources& t) { bounds_world::SetAll(t, GetParam()); });
    ComputerWar war(game.Path(), 1);
    PlayTurns(war, 10, "every column");
    EXPECT_GT(war.Battles(), 0);
}

// The columns the reader takes any whole number in, at int32's extremes, with the bounded ones
// at the same extreme.
TEST_P(BoundsWorldAtOnce, AndEveryOtherNumberAtInt32sPlaysTenTurns) {
    ChangedGame game("bounds-any", [](TableSources& t) {
        bounds_world::SetAll(t, GetParam());
        for (const Column& c : bounds_world::AnyValueColumns())
            bounds_world::Set(t, c, GetParam());
    });
    ComputerWar war(game.Path(), 1);
    PlayTurns(war, 10, "every column");
}

INSTANTIATE_TEST_SUITE_P(Extremes, BoundsWorldAtOnce,
                         testing::Values(Extreme::Lowest, Extreme::Highest), ExtremeName);

// Every cell of every bounded column at one of its extremes, drawn anew for each seed.
class BoundsWorldMixed : public testing::TestWithParam<uint32_t> {};

TEST_P(BoundsWorldMixed, EveryCellAtAnExtremePlaysTenTurns) {
    for (uint32_t seed = GetParam(); seed < GetParam() + 10; ++seed) {
        ChangedGame game("bounds-mixed", [&](TableSources& t) { bounds_world::SetMixed(t, seed); });
        ComputerWar war(game.Path(), seed);
        PlayTurns(war, 10, "seed " + std::to_string(seed));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoundsWorldMixed, testing::Values(1u, 11u, 21u));

// The weapon types' defence and evasion just past the square root of int32's maximum and at their
// bound: a new game played as Germany with the mouse through its first faction phase, and ten
// turns of computer players.
void SetArmour(TableSources& t, int32_t v) {
    bounds_world::SetEveryRow(*t.Arms, "#ARMINFO", std::vector<std::size_t>{11, 12},
                              std::to_string(v));
}

class BoundsWorldArmourGame : public StrategyScreen, public testing::WithParamInterface<int32_t> {
  protected:
    void SetUp() override {
        TableSources tables = SampleTables();
        SetArmour(tables, GetParam());
        WriteTables(tables, OwnFolder(game.gameFolder, "text"));
        StrategyScreen::SetUp();
    }
};

TEST_P(BoundsWorldArmourGame, TheFirstFactionPhaseAsGermanyPlays) {
    ASSERT_TRUE(Mode().PlayerCamp);
    EXPECT_EQ(Mode().PlayerCamp->Row->Name.Str(), "ドイツ"_sj);
    const int32_t turn = GameProgress.Turn();
    ClickSprite(*Screen().PhaseButton);
    ASSERT_TRUE(WaitForPhase(phase::kCommand));
    ClickSprite(*Screen().PhaseButton);
    ASSERT_TRUE(WaitForPhase(phase::kPrepare, 20000));
    EXPECT_EQ(GameProgress.Turn(), turn + 1);
}

INSTANTIATE_TEST_SUITE_P(Values, BoundsWorldArmourGame, testing::Values(46341, 1000000));

class BoundsWorldArmour : public testing::TestWithParam<int32_t> {};

TEST_P(BoundsWorldArmour, TenTurnsOfComputerPlayersPlay) {
    ChangedGame game("bounds-armour", [this](TableSources& t) { SetArmour(t, GetParam()); });
    ComputerWar war(game.Path(), 1);
    PlayTurns(war, 10, "computer players");
    EXPECT_GT(war.Battles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, BoundsWorldArmour, testing::Values(46341, 1000000));

// The story's world commands, each with every extreme argument, over a game whose tables sit at
// one extreme, then ten turns.
void RunExtremeStatements(ComputerWar& war) {
    auto* adv = new TAdvMode(&war.Mode()); // owned by the strategy mode
    for (const std::string& line : bounds_world::ExtremeStatements(war.World()))
        command_rounds::RunStatement(*adv, line);
}

class BoundsWorldCommands : public testing::TestWithParam<Extreme> {};

TEST_P(BoundsWorldCommands, ExtremeArgumentsThenTenTurns) {
    ChangedGame game("bounds-commands",
                     [](TableSources& t) { bounds_world::SetAll(t, GetParam()); });
    ComputerWar war(game.Path(), 1);
    RunExtremeStatements(war);
    PlayTurns(war, 10, "after the commands");
}

// The same in the sample's own war, after its first turn.
TEST(BoundsWorld, ExtremeCommandsInTheSamplesWarThenTenTurns) {
    ComputerWar war(SampleGameData(), 1);
    ASSERT_TRUE(war.PlayTurn());
    RunExtremeStatements(war);
    PlayTurns(war, 10, "after the commands");
    EXPECT_GT(war.Battles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Extremes, BoundsWorldCommands,
                         testing::Values(Extreme::Lowest, Extreme::Highest), ExtremeName);

// The story may store any number into the factions' area counts. Stored at the end of the
// faction phase, after the move phase's recount, they are what the next info phase reckons the
// hard difficulty's bonus from.
class BoundsWorldAreaCounts : public testing::TestWithParam<Extreme> {};

TEST_P(BoundsWorldAreaCounts, StoredAtFactionEndOnHardDifficultyThenTenTurns) {
    ComputerWar war(SampleGameData(), 1);
    GameProgress.Difficulty() = 1;
    const int32_t any = GetParam() == Extreme::Highest ? std::numeric_limits<int32_t>::max()
                                                       : std::numeric_limits<int32_t>::min();
    TXcript story;
    int32_t stored = 0;
    war.TellStory([&] {
        if (GameProgress.EventCode() != event_code::kFactionEnd) return;
        for (int32_t c = 0; c < GameProgressRecord::kCampSlots; ++c) {
            TXcriptStatement set;
            TXcript::ParseStatement("SET #" +
                                        std::to_string(GameProgressRecord::kAreaCountByCamp + c) +
                                        " = " + std::to_string(any),
                                    set);
            story.ExecStatement(set);
        }
        ++stored;
    });
    PlayTurns(war, 10, "with the counts stored");
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(GameProgress.AreaCountByCamp(war.Mode().PlayerCamp->Index), any);
}

INSTANTIATE_TEST_SUITE_P(Extremes, BoundsWorldAreaCounts,
                         testing::Values(Extreme::Lowest, Extreme::Highest), ExtremeName);

// A save of the sample's game with the values its reader keeps within bounds at one bound, or
// with every other number at one of int32's, read as a load from the title reads it, then five
// turns.
struct SaveAt {
    bounds_world::Saved Which;
    Extreme At;
};

class BoundsWorldSave : public testing::TestWithParam<SaveAt> {};

TEST_P(BoundsWorldSave, LoadsAndPlaysFiveTurns) {
    std::vector<uint8_t> bytes;
    {
        ComputerWar war(SampleGameData(), 1);
        ASSERT_TRUE(war.PlayTurn());
        bounds_world::SetSavedValues(war.World(), GetParam().Which, GetParam().At);
        bytes = SaveAtPrepare(war);
    }
    std::string why;
    ComputerWar war(SampleGameData(), 1,
                    [&](TSLGWorld& w) { return ReadSaveBytes(bytes, w, &why); });
    EXPECT_EQ(why, "");
    PlayTurns(war, 5, "from the save");
}

using bounds_world::Saved;
INSTANTIATE_TEST_SUITE_P(Values, BoundsWorldSave,
                         testing::Values(SaveAt{Saved::Bounded, Extreme::Lowest},
                                         SaveAt{Saved::Bounded, Extreme::Highest},
                                         SaveAt{Saved::Unbounded, Extreme::Lowest},
                                         SaveAt{Saved::Unbounded, Extreme::Highest}),
                         [](const testing::TestParamInfo<SaveAt>& p) {
                             return std::string(p.param.Which == Saved::Bounded ? "Bounded"
                                                                                : "Unbounded") +
                                    (p.param.At == Extreme::Lowest ? "Lowest" : "Highest");
                         });

} // namespace
