/*
 * Checks saved games at two levels: as one run of bytes built from a running world and read back
 * into another, and as a .sav and .jpg pair replaced on disk. The byte tests join MakeSaveHeader
 * and BuildSaveBytes, change or damage the result, and hand it to CheckSaveBytes and
 * ReadSaveBytes. Much of what a save holds is process-wide state (GameState, GameProgress,
 * AdvScreenState, TurnHistory, the IF arrays), so the fixtures fill it before a save is built. The
 * disk tests pass WriteSaveFile their own writer, renamer or syncer to make one chosen step fail
 * or to record the order of steps.
 */
#include "engine/app_state.h"
#include "engine/canvas.h"
#include "frontend/save_file.h"
#include "frontend/save_slots.h"
#include "platform/file_resolver.h"
#include "platform/memory_stream.h"
#include "support/small_world.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>

using namespace small_world;

namespace {

// A fixed save time, so that two saves of the same state have equal bytes. tm counts years from
// 1900 and months from 0, so month 11 is December. Day, hour, minute and second are single digits
// to show that the text pads them with a zero.
std::tm SavedAt() {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 8;
    tm.tm_hour = 7;
    tm.tm_min = 5;
    tm.tm_sec = 9;
    return tm;
}

// Reads four bytes in the host's byte order. The copy avoids an unaligned or aliased access
// through a cast pointer. The caller must keep at + 4 within the vector, as nothing is checked
// here.
int32_t I32(const std::vector<uint8_t>& b, int64_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// The counterpart of I32, used to damage a single field in place. It never grows the vector, so a
// case that changes a value leaves the length as it was.
void SetI32(std::vector<uint8_t>& b, int64_t at, int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Takes out the units that Build placed, so that a test knows exactly which ones the world holds.
// The loop relies on DeleteButai shortening ButaiList and takes the last unit each time.
// CollectFreedButai then runs before the world is used further.
void EmptyWorldOfUnits(TSLGWorld& w) {
    while (w.ButaiList.Count() > 0)
        w.DeleteButai(w.ButaiList.Get(w.ButaiList.Count() - 1));
    w.CollectFreedButai();
}

// A running game: two units, some scenario state, a two-turn history.
class SaveGame : public ::testing::Test {
  protected:
    // Gives each block of the save at least one value that can be recognised at its offset.
    // EveryValueTheGameCanHoldLoadsBackAndSavesTheSameBytes calls this again for every case, so it
    // has to replace the world and the history and set the changed progress values anew.
    void SetUp() override {
        CalendarStart = kCalendarStartValue;
        TurnHistory = std::make_unique<platform::MemoryStream>();
        world = Build(NameThePlayer);
        EmptyWorldOfUnits(*world);
        TButai* tank = world->NewButai(world->AreaAt(L0)->Slots[0], Tank);
        tank->SetCamp(world->CampAt(A));
        TButai* ship = world->NewButai(world->AreaAt(L2)->Slots[1], Destroyer);
        ship->SetCamp(world->CampAt(C));
        GameState.ScriptPC = 42;
        GameState.SerifFile.Set("serif01.txt");
        GameState.ColdWave = 3;
        AdvScreenState.Background = 12;
        // A position left of the screen, held in an unsigned 16-bit field: -20 is stored as 65536
        // - 20 = 65516, the value the layout test looks for.
        AdvScreenState.StandingPos[0].x = static_cast<uint16_t>(-20);
        AdvScreenState.Bgm = 7;
        GameProgress.PlayerCamp() = A;
        GameProgress.Turn() = 1;
        GameProgress.EventCode() = event_code::kPrepare;
        GameProgress.Difficulty() = 1;
        GameProgress[777] = -5;
        world->Tables().CampRows[B].Money = 1234;
        world->Tables().ArmsRows[Fighter].DevState = 2;
        world->InstList.Get(1)->Data.HP = 77;
        // The last of the 13000 results: an array written one entry short would lose it.
        SavedIfResults[12999] = 1;
        SavedIfLinks[5] = 300;
        // Two turns of 123 bytes, each byte holding its own index. A history that is shifted or
        // cut shows at once, and the last byte of the file must be 245.
        std::vector<uint8_t> turns(2 * 123);
        for (std::size_t i = 0; i < turns.size(); ++i)
            turns[i] = static_cast<uint8_t>(i);
        TurnHistory->Write(turns.data(), turns.size());
    }
    void TearDown() override { TurnHistory.reset(); }

    // A fresh world as the strategy mode builds it before a restore.
    static void NameThePlayer(WorldTables& t) {
        // Areas refer to their owner by name, not by row. Renaming the faction alone would leave
        // its areas with an owner called "A" that no row bears, so the areas are renamed with it.
        t.CampRows[A].Name.Set("ドイツ"_sj);
        for (int a = 0; a < t.AreaCount; ++a)
            if (t.AreaRows[a].OwnerName == "A") t.AreaRows[a].OwnerName = t.CampRows[A].Name;
    }
    // A target for a restore. It is built with the same names as the saved world because a save
    // whose area or faction names differ is refused. It starts without units, so the ones found
    // after a read came from the save.
    static std::unique_ptr<TSLGWorld> FreshWorld() {
        auto w = Build(NameThePlayer);
        EmptyWorldOfUnits(*w);
        return w;
    }

    std::unique_ptr<TSLGWorld> world;
};

// The offsets are written out as numbers, not taken from the writer, so that a change of record
// size or block order fails here instead of making existing saves unreadable.
TEST_F(SaveGame, BlocksSitAtTheirOffsetsAndReadBack) {
    const std::vector<uint8_t> bytes = BuildSaveBytes(*world, MakeSaveHeader(*world, SavedAt()));
    const int32_t insts = world->InstList.Count();
    // The blocks up to the installations have fixed places. From there on the offsets depend on
    // the counts: 544 bytes for each installation and 720 for each unit, then the IF arrays.
    const int64_t ifAt = save_layout::IfResultsAt(insts, 2);
    // The 65000 bytes are 13000 results of one byte and 13000 links of four (13000 + 52000). The
    // 246 after them are the two turns of 123 bytes, which run to the end of the file.
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), ifAt + 65000 + 246);

    // Strings carry their length in the byte before the text. The title is 33 bytes: faction 6,
    // comma, difficulty 2, comma, date and its blanks 18, comma, phase 4. Its field is 36 bytes
    // wide, so the save time's length byte comes at 37.
    EXPECT_EQ(bytes[0], 33); // title length
    EXPECT_EQ(bytes[37], 19);
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 57), "2026/12/08 07:05:09");
    // The version as three integers, 3, 1 and 0. VersionKey joins them with two digits each,
    // giving "030100".
    EXPECT_EQ(I32(bytes, 72), 3);
    EXPECT_EQ(I32(bytes, 76), 1);
    EXPECT_EQ(I32(bytes, 80), 0);
    EXPECT_EQ(I32(bytes, 136), 42);          // ScriptPC
    EXPECT_EQ(I32(bytes, 136 + 240), 2);     // ButaiCount, set by the writer
    EXPECT_EQ(I32(bytes, 136 + 244), insts); // InstCount
    EXPECT_EQ(I32(bytes, 1416), 12);         // background
    EXPECT_EQ(I32(bytes, 1416 + 24) & 0xFFFF, 65516);
    // Progress values are 32-bit integers from 1464 on, so slot 777 lies 3108 bytes into the
    // block.
    EXPECT_EQ(I32(bytes, 1464 + 777 * 4), -5);
    EXPECT_EQ(I32(bytes, 169904 + B * 3984 + offsetof(TCampRec, Money)), 1234);
    EXPECT_EQ(
        std::memcmp(bytes.data() + 369104 + Fighter * 636, &world->Tables().ArmsRows[Fighter], 636),
        0);
    // The second installation, hence one record of 544 bytes past the block's start. The first
    // would not show a wrong record size.
    EXPECT_EQ(I32(bytes, 687104 + 544 + offsetof(TInstRec, HP)), 77);
    const int64_t unitsAt = 687104 + insts * 544;
    EXPECT_EQ(I32(bytes, unitsAt + offsetof(TButaiRec, ArmsIndex)), Tank);
    EXPECT_EQ(I32(bytes, unitsAt + 720 + offsetof(TButaiRec, ArmsIndex)), Destroyer);
    EXPECT_EQ(bytes[static_cast<std::size_t>(ifAt + 12999)], 1);
    EXPECT_EQ(I32(bytes, ifAt + 13000 + 5 * 4), 300);
    EXPECT_EQ(bytes.back(), 245);

    // Read over a fresh world with the process state changed meanwhile.
    const int32_t tankSerial = world->ButaiList.Get(0)->Rec.Serial;
    auto fresh = FreshWorld();
    // With the process state wiped, a value found after the read can only have come from the
    // bytes. The history is emptied for the same reason.
    GameState = {};
    AdvScreenState = {};
    GameProgress = {};
    SavedIfResults = {};
    SavedIfLinks = {};
    TurnHistory->Clear();
    std::string error;
    ASSERT_TRUE(ReadSaveBytes(bytes, *fresh, &error)) << error;
    EXPECT_EQ(GameState.ScriptPC, 41); // runs the handing-back statement again
    EXPECT_EQ(GameState.SerifFile.Get(), "serif01.txt");
    EXPECT_EQ(GameState.ColdWave, 3);
    EXPECT_EQ(AdvScreenState.StandingPos[0].x, 65516);
    EXPECT_EQ(AdvScreenState.Bgm, 7);
    EXPECT_EQ(GameProgress[777], -5);
    EXPECT_EQ(fresh->Tables().CampRows[B].Money, 1234);
    EXPECT_EQ(fresh->Tables().ArmsRows[Fighter].DevState, 2);
    EXPECT_EQ(fresh->InstList.Get(1)->Data.HP, 77);
    ASSERT_EQ(fresh->ButaiList.Count(), 2);
    // Serials come back as saved instead of being dealt out anew, although the restored units are
    // new objects.
    EXPECT_EQ(fresh->ButaiList.Get(0)->Rec.Serial, tankSerial);
    EXPECT_EQ(fresh->ButaiList.Get(0)->Area, fresh->AreaAt(L0));
    EXPECT_EQ(fresh->ButaiList.Get(1)->Rec.ArmsIndex, Destroyer);
    EXPECT_EQ(SavedIfResults[12999], 1);
    EXPECT_EQ(SavedIfLinks[5], 300);
    ASSERT_EQ(TurnHistory->Size(), 246);
    EXPECT_EQ(TurnHistory->Bytes()[245], 245);
}

// The IF arrays are written in full even when nothing is set, so their 65000 bytes are there in
// every save. The history has no such minimum: an empty one adds no bytes.
TEST_F(SaveGame, NewGameWithoutHistoryWritesZeroIfArraysAndNothingAfter) {
    SavedIfResults = {};
    SavedIfLinks = {};
    TurnHistory->Clear();
    const auto bytes = BuildSaveBytes(*world, MakeSaveHeader(*world, SavedAt()));
    const int64_t ifAt = save_layout::IfResultsAt(world->InstList.Count(), 2);
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), ifAt + 65000);
    for (int64_t i = ifAt; i < ifAt + 65000; ++i)
        ASSERT_EQ(bytes[static_cast<std::size_t>(i)], 0) << i;
    auto fresh = FreshWorld();
    // One stray byte in the running game's history. Reading a save that has none must empty the
    // stream, not leave what was there.
    TurnHistory->Write("x", 1);
    ASSERT_TRUE(ReadSaveBytes(bytes, *fresh));
    EXPECT_EQ(TurnHistory->Size(), 0);
}

// A turn is half a month: turn 0 is the second half of October and turn 1 the first half of
// November, so turn 5 is the first half of January in the next year. A month of one digit gets a
// blank before it, which keeps the title's columns in line.
TEST_F(SaveGame, TitleFields) {
    struct Case {
        int32_t turn, eventCode, difficulty;
        std::string title;
    } cases[] = {
        {1, 1, 1, "ドイツ,難,1942年11月上旬　　,軍備"_sj},
        {0, 3, 0, "ドイツ,易,1942年10月下旬　　,作戦"_sj},
        {5, 3, 0, "ドイツ,易,1943年 1月上旬　　,作戦"_sj},
        // Any other phase gives blanks, cut with the whole title at 36 bytes.
        {1, 0, 1, "ドイツ,難,1942年11月上旬　　,"_sj + std::string(7, ' ')},
    };
    // For the blank phase the text up to the last comma takes 29 bytes, so 7 blanks remain of the
    // 36.
    for (const Case& c : cases) {
        GameProgress.Turn() = c.turn;
        GameProgress.EventCode() = c.eventCode;
        GameProgress.Difficulty() = c.difficulty;
        EXPECT_EQ(SaveTitle(*world), c.title) << c.turn << " " << c.eventCode;
    }
    EXPECT_EQ(CurrentVersionKey(), "030100");
    EXPECT_EQ(SaveFileName(7), "Save\\Tolvek007.sav");
    EXPECT_EQ(ThumbnailNameOf(SaveFileName(7)), "Save\\Tolvek007.jpg");
}

// The name has 9 bytes, of which the title keeps 7: one for "a" and two for each of three
// characters. An eighth byte would be half of the fourth character and would run into the comma
// that follows.
TEST_F(SaveGame, LongFactionNameIsCutAtACharacterBoundary) {
    world->Tables().CampRows[A].Name.Set("aアイウエ"_sj); // 1 + 8 bytes
    EXPECT_EQ(SaveTitle(*world).substr(0, 8), "aアイウ,"_sj);
}

// A restore is all or nothing. The bytes are read into the very world that is running, so a check
// made after the first value was copied would leave a mixture of two games.
TEST_F(SaveGame, DamagedSavesAreRefusedAndTheRunningGameKeepsEverything) {
    const auto good = BuildSaveBytes(*world, MakeSaveHeader(*world, SavedAt()));
    const int64_t insts = world->InstList.Count();
    const int64_t unitsAt = 687104 + insts * 544;
    // Area rows are 1484 bytes from 6664 on and end where the faction rows begin: (169904 - 6664)
    // / 1484 = 110 rows. Index 110, used below for a neighbour, is therefore the first one past
    // the table.
    const auto area = [](int a, std::size_t field) { return 6664 + a * 1484 + int64_t(field); };
    // Faction rows are 3984 bytes and end at the weapon rows: (369104 - 169904) / 3984 = 50. A
    // player faction of 50 is one too many, while -1 means none and is accepted, so the other side
    // is tried with -2.
    const auto camp = [](int c, std::size_t field) { return 169904 + c * 3984 + int64_t(field); };
    // Unit rows start after the installations, so their place depends on how many of those the
    // world has.
    const auto unit = [unitsAt](int u, std::size_t field) {
        return unitsAt + u * 720 + int64_t(field);
    };
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    // Each case spoils one thing in an otherwise good save. With a unit count of 0, for example,
    // the two units' 1440 bytes and the 246 of history would be left over: 1686 bytes are 13 turns
    // and 87 bytes, not whole turns.
    const std::pair<const char*, Damage> cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header only", [](auto& b) { b.resize(136); }},
        {"cut in the rows", [](auto& b) { b.resize(400000); }},
        {"cut in the units", [unitsAt](auto& b) { b.resize(unitsAt + 1000); }},
        {"cut in the IF arrays", [](auto& b) { b.resize(b.size() - 246 - 10); }},
        {"part of a turn record", [](auto& b) { b.pop_back(); }},
        {"wrong key", [](auto& b) { SetI32(b, 76, 2); }},
        {"title length past its field", [](auto& b) { b[0] = 200; }},
        {"save time length past its field", [](auto& b) { b[37] = 40; }},
        {"unit count beyond the file", [](auto& b) { SetI32(b, 136 + 240, 1000000); }},
        {"negative unit count", [](auto& b) { SetI32(b, 136 + 240, -1); }},
        // The unit bytes would be read as the IF arrays and the history: the length does not
        // fit, and where it would (41 units' worth of bytes), no IF result is a boolean.
        {"unit count 0", [](auto& b) { SetI32(b, 136 + 240, 0); }},
        {"an IF result that is no boolean",
         [insts](auto& b) {
             // The value 2 in a one-byte result: only 0 and 1 are taken as booleans. The length of
             // the file is unchanged, so just the value can give it away.
             b[static_cast<std::size_t>(save_layout::IfResultsAt(insts, 2) + 7)] = 2;
         }},
        {"installation count of another world", [](auto& b) { SetI32(b, 136 + 244, 3); }},
        {"another world's area of the same count",
         [area](auto& b) {
             // The + 1 steps over the name's length byte to its first character. The name keeps
             // its length and the area count still agrees, so the names themselves have to be
             // compared.
             b[static_cast<std::size_t>(area(L1, offsetof(TAreaRec, Name)) + 1)] = 'X';
         }},
        {"another world's faction",
         [camp](auto& b) {
             b[static_cast<std::size_t>(camp(B, offsetof(TCampRec, Name)) + 1)] ^= 1;
         }},
        {"player faction past the table", [](auto& b) { SetI32(b, 1464 + 1000 * 4, 50); }},
        {"player faction -2", [](auto& b) { SetI32(b, 1464 + 1000 * 4, -2); }},
        {"script position -1", [](auto& b) { SetI32(b, 136, -1); }},
        {"script position past the statements", [](auto& b) { SetI32(b, 136, 13001); }},
        {"dialogue name length", [](auto& b) { b[136 + 208] = 200; }},
        {"dialogue line -1", [](auto& b) { SetI32(b, 136 + 4, -1); }},
        {"an anchor that overflows the map's centring",
         [area](auto& b) { SetI32(b, area(L0, offsetof(TAreaRec, Anchor)), -2147483647 - 1); }},
        {"an arrow drawn past the top of int32",
         [area](auto& b) { SetI32(b, area(L1, offsetof(TAreaRec, Arrow)) + 8, 2147483647); }},
        {"a neighbour past the areas",
         [area](auto& b) { SetI32(b, area(L0, offsetof(TAreaRec, ConnIndex)), 110); }},
        {"a relation that overflows the assessments",
         [camp](auto& b) {
             SetI32(b, camp(A, offsetof(TCampRec, Relation)) + B * 4, -2147483647);
         }},
        {"a production request of weapon 32841",
         [camp](auto& b) { SetI32(b, camp(C, offsetof(TCampRec, RequestSlots)), 32841); }},
        {"installation hit points that overflow a repair",
         [](auto& b) { SetI32(b, 687104 + 544 + offsetof(TInstRec, HP), 2147483000); }},
        {"an attack past the battles' bound",
         [](auto& b) {
             SetI32(b, 369104 + Tank * 636 + int64_t(offsetof(TArmsRec, Atk)) + 4, 1000001);
         }},
        {"an installation moved to another slot",
         [](auto& b) { SetI32(b, 687104 + 544 + offsetof(TInstRec, SlotIndex), 4); }},
        {"bad weapon index",
         [unit](auto& b) { SetI32(b, unit(1, offsetof(TButaiRec, ArmsIndex)), 500); }},
        {"own weapon type 32841",
         [unit](auto& b) { SetI32(b, unit(0, offsetof(TButaiRec, OwnArms)), 32841); }},
        {"a unit count that overflows",
         [unit](auto& b) { SetI32(b, unit(0, offsetof(TButaiRec, Count)), 2000000000); }},
        {"a route entry past the areas",
         [unit](auto& b) { SetI32(b, unit(0, offsetof(TButaiRec, Route)) + 8, 32841); }},
        {"a unit of a faction the world lacks",
         [unit](auto& b) {
             // Flipping bits of the first character gives another name whatever the faction was
             // called, and no faction of this world has it.
             b[static_cast<std::size_t>(unit(0, offsetof(TButaiRec, CampName)) + 1)] ^= 0x55;
         }},
        {"an IF owner past the statements",
         [insts](auto& b) { SetI32(b, save_layout::IfResultsAt(insts, 2) + 13000 + 8, 13000); }},
    };
    for (const auto& [name, damage] : cases) {
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        // The good save would restore the script position as 41, so 9 differs from it, and a
        // refused read that had already copied the game state would be seen in the comparison
        // below.
        GameState.ScriptPC = 9;
        const GameStateRecord state = GameState;
        const GameProgressRecord progress = GameProgress;
        const TCampRec campRow = world->Tables().CampRows[B];
        const int32_t units = world->ButaiList.Count();
        const std::vector<uint8_t> history(TurnHistory->Bytes().begin(),
                                           TurnHistory->Bytes().end());
        std::string error;
        // Both entry points must refuse the same bytes: a save that passes the check but fails to
        // load would mislead a caller that relies on the check alone.
        EXPECT_FALSE(CheckSaveBytes(bytes, *world)) << name;
        EXPECT_FALSE(ReadSaveBytes(bytes, *world, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(std::memcmp(&GameState, &state, sizeof state), 0) << name;
        EXPECT_EQ(GameProgress.Values, progress.Values) << name;
        EXPECT_EQ(std::memcmp(&world->Tables().CampRows[B], &campRow, sizeof campRow), 0) << name;
        EXPECT_EQ(world->ButaiList.Count(), units) << name;
        EXPECT_EQ(std::vector<uint8_t>(TurnHistory->Bytes().begin(), TurnHistory->Bytes().end()),
                  history)
            << name;
    }
    EXPECT_EQ(world->ButaiList.Count(), 2);
    EXPECT_TRUE(CheckSaveBytes(good, *world));
}

// What the story, the turn machine and the tables can leave in a running game loads again, and
// the save read back is written out byte for byte as it was.
TEST_F(SaveGame, EveryValueTheGameCanHoldLoadsBackAndSavesTheSameBytes) {
    using Change = std::function<void(TSLGWorld&)>;
    // The other side of the damaged cases: odd or extreme values that are still accepted. Each is
    // a bound that a stricter check could wrongly refuse, such as script position 0 where -1 is
    // refused, or no player faction (-1) where -2 is refused.
    const std::pair<const char*, Change> cases[] = {
        {"rows past the tables' counts",
         [](auto& w) {
             // These rows lie beyond the world's own counts. The tables are saved at full size, so
             // what stands in unused rows has to come back too.
             w.Tables().AreaRows[MaxAreas - 1].Name.Set("x");
             w.Tables().CampRows[MaxCamps - 1].Money = 5;
             w.Tables().ArmsRows[MaxArms - 1].Atk[2] = 9;
         }},
        {"funds at the top", [](auto& w) { w.Tables().CampRows[A].Money = INT32_MAX; }},
        {"industry at the bottom", [](auto& w) { w.Tables().CampRows[B].Indus = INT32_MIN; }},
        {"development points at the top",
         [](auto& w) { w.Tables().CampRows[C].Devel = INT32_MAX; }},
        {"development cost -50", [](auto& w) { w.Tables().ArmsRows[Tank].DevCost = -50; }},
        {"development cost at the top",
         [](auto& w) { w.Tables().ArmsRows[Tank].DevCost = INT32_MAX; }},
        {"a parent that names nothing",
         [](auto& w) { w.Tables().ArmsRows[Tank].Parent.Set("試作"_sj); }},
        {"a product that names nothing",
         [](auto& w) { w.Tables().CampRows[A].Products[0].Set("試作"_sj); }},
        {"a capital that names nothing",
         [](auto& w) { w.Tables().CampRows[A].Capital.Set("試作"_sj); }},
        {"production doubled 150 times",
         [](auto& w) { w.Tables().AreaRows[L0].ProductDouble = 150; }},
        {"production doubled at the top",
         [](auto& w) { w.Tables().AreaRows[L0].ProductDouble = INT32_MAX; }},
        {"a cold-wave mark far out", [](auto& w) { w.Tables().AreaRows[L1].ColdWave = INT32_MIN; }},
        {"difficulty 16711680", [](auto&) { GameProgress.Difficulty() = 16711680; }},
        {"the turn at the top", [](auto&) { GameProgress.Turn() = INT32_MAX; }},
        {"a negative turn", [](auto&) { GameProgress.Turn() = -7; }},
        {"saved after the ending, in another event code",
         [](auto&) { GameProgress.EventCode() = event_code::kFactionEnd; }},
        {"no player faction", [](auto&) { GameProgress.PlayerCamp() = -1; }},
        {"a player faction row past the world's",
         [](auto&) { GameProgress.PlayerCamp() = GameProgressRecord::kCampSlots - 1; }},
        {"no hand-back statement", [](auto&) { GameState.ScriptPC = 0; }},
        {"a dialogue file outside the text folder",
         [](auto&) { GameState.SerifFile.Set("..\\x.txt"); }},
        {"a dialogue line past the statements", [](auto&) { GameState.SerifLine = 20000; }},
        {"a cold wave far out", [](auto&) { GameState.ColdWave = INT32_MIN; }},
        {"a turn history longer than the turn limit",
         [](auto&) {
             // A whole number of turns, 10001 times 123 bytes, so the length leaves no partial
             // record and only the number of turns is unusual.
             const std::vector<uint8_t> turns(10001 * 123, 7);
             TurnHistory->Write(turns.data(), turns.size());
         }},
    };
    for (const auto& [name, change] : cases) {
        // Builds the starting state again, since a change made to the progress or the world by one
        // case would otherwise carry over into the next.
        SetUp();
        change(*world);
        const auto bytes = BuildSaveBytes(*world, MakeSaveHeader(*world, SavedAt()));
        auto fresh = FreshWorld();
        std::string error;
        EXPECT_TRUE(CheckSaveBytes(bytes, *fresh)) << name;
        ASSERT_TRUE(ReadSaveBytes(bytes, *fresh, &error)) << name << ": " << error;
        IsRestoring = 1; // the position read back is saved as it was read
        auto again = BuildSaveBytes(*fresh, MakeSaveHeader(*fresh, SavedAt()));
        // Stops here if the lengths differ: the mismatch call below takes no end for the second
        // range and would read past it if "again" were longer.
        ASSERT_EQ(again.size(), bytes.size()) << name;
        // Each restored unit counts one more serial; everything else comes back as it was.
        const int64_t serialAt = 136 + offsetof(GameStateRecord, ButaiSerial);
        EXPECT_EQ(I32(again, serialAt), I32(bytes, serialAt) + 2) << name;
        // Puts the serial counter back to the saved one, the single difference that is expected,
        // so that the rest can be compared byte for byte.
        SetI32(again, serialAt, I32(bytes, serialAt));
        const auto diff = std::mismatch(again.begin(), again.end(), bytes.begin());
        EXPECT_EQ(diff.first, again.end())
            << name << ": first byte apart at " << (diff.first - again.begin());
        IsRestoring = 0;
    }
}

TEST_F(SaveGame, ALoadInARunningGameReplacesItsUnits) {
    const auto bytes = BuildSaveBytes(*world, MakeSaveHeader(*world, SavedAt()));
    // A third unit that the save does not know. After the load it must be gone, not added to the
    // two that are restored.
    world->NewButai(world->AreaAt(L1)->Slots[0], Infantry)->SetCamp(world->CampAt(A));
    ASSERT_EQ(world->ButaiList.Count(), 3);
    ASSERT_TRUE(ReadSaveBytes(bytes, *world));
    // The units replaced by the load are collected before the list is counted.
    world->CollectFreedButai();
    ASSERT_EQ(world->ButaiList.Count(), 2);
    EXPECT_EQ(world->ButaiList.Get(0)->Rec.ArmsIndex, Tank);
    EXPECT_EQ(world->ButaiList.Get(1)->Rec.ArmsIndex, Destroyer);
}

// Reading steps the position back by one, 42 to 41, and saving while IsRestoring is set undoes
// that step. Without this, each load and save before the story runs would move the position one
// statement back: 42, 41, 40.
TEST_F(SaveGame, ASaveMadeBeforeTheRestoredStoryRanKeepsThePositionAsRead) {
    auto fresh = FreshWorld();
    ASSERT_TRUE(ReadSaveBytes(BuildSaveBytes(*world, MakeSaveHeader(*world, SavedAt())), *fresh));
    ASSERT_EQ(GameState.ScriptPC, 41);
    IsRestoring = 1;
    const auto again = BuildSaveBytes(*fresh, MakeSaveHeader(*fresh, SavedAt()));
    IsRestoring = 0;
    EXPECT_EQ(I32(again, 136), 42);
    auto third = FreshWorld();
    ASSERT_TRUE(ReadSaveBytes(again, *third));
    EXPECT_EQ(GameState.ScriptPC, 41);
}

class SaveFiles : public TempGameFolder {
  protected:
    // The base sets up the temporary folder first, as everything after it belongs to a game in
    // that folder. MapThumbnail gets a real size because its picture becomes the .jpg beside the
    // save; the tests that want no thumbnail set it to 0 by 0.
    void SetUp() override {
        TempGameFolder::SetUp();
        CalendarStart = kCalendarStartValue;
        GameProgress.PlayerCamp() = A;
        TurnHistory = std::make_unique<platform::MemoryStream>();
        MapThumbnail = std::make_unique<TStgBitmap>();
        MapThumbnail->SetSize(130, 100);
        world = Build();
    }
    void TearDown() override {
        TurnHistory.reset();
        MapThumbnail.reset();
        TempGameFolder::TearDown();
    }
    std::unique_ptr<TSLGWorld> world;
};

TEST_F(SaveFiles, WritesSaveAndThumbnailAndReadsTheHeader) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(3), *world, SavedAt()));
    EXPECT_TRUE(std::filesystem::exists(root_ / "Save/Tolvek003.sav"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "Save/Tolvek003.jpg"));
    const auto header = ReadSaveHeader(SaveFileName(3));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->SavedAt.Get(), "2026/12/08 07:05:09");
    EXPECT_EQ(VersionKey(header->Version), "030100");
    // A slot without a file gives no header, not an empty one.
    EXPECT_FALSE(ReadSaveHeader(SaveFileName(4)));
}

TEST_F(SaveFiles, AFailedWriteKeepsTheOldSave) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt()));
    const std::string old = Read("Save/Tolvek000.sav");
    // The turn is part of the saved bytes, so the new save would differ from the old. Without this
    // change, an overwritten file could not be told from an untouched one.
    GameProgress.Turn() = 9;
    // Leaves 100 bytes on disk and then reports failure, as a disk that fills up would.
    const platform::FileWriter failing = [](const std::filesystem::path& p, auto bytes) {
        platform::WriteNewFile(p, bytes.first(100));
        return false;
    };
    EXPECT_FALSE(WriteSaveFile(SaveFileName(0), *world, SavedAt(), failing));
    EXPECT_EQ(Read("Save/Tolvek000.sav"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "Save"),
                            std::filesystem::directory_iterator()),
              2); // no temporary file left
}

// The thumbnail goes with its save: while either is being written both old files stand, and a
// write that fails or is cut off leaves the old pair.
TEST_F(SaveFiles, TheThumbnailIsReplacedTogetherWithItsSave) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt()));
    const std::string oldSave = Read("Save/Tolvek000.sav");
    const std::string oldThumb = Read("Save/Tolvek000.jpg");
    ASSERT_FALSE(oldThumb.empty());
    GameProgress.Turn() = 9;
    CanvasFillRect(*MapThumbnail, 0, 0, 130, 100, clWhite);

    int writes = 0;
    // Looks at the slot before each write. Both old files must still be whole at that moment,
    // which holds only if the new bytes go to other names first.
    const platform::FileWriter watching = [&](const std::filesystem::path& p, auto bytes) {
        ++writes;
        EXPECT_EQ(Read("Save/Tolvek000.sav"), oldSave) << p;
        EXPECT_EQ(Read("Save/Tolvek000.jpg"), oldThumb) << p;
        return platform::WriteNewFile(p, bytes);
    };
    // With cutAt 1 the first of the two files is cut in half. With 2 the first is written whole
    // and the second is cut, so one finished new file must not replace its old one by itself.
    for (int cutAt : {1, 2}) {
        int n = 0;
        const platform::FileWriter cut = [&](const std::filesystem::path& p, auto bytes) {
            if (++n < cutAt) return platform::WriteNewFile(p, bytes);
            platform::WriteNewFile(p, bytes.first(bytes.size() / 2));
            return false;
        };
        EXPECT_FALSE(WriteSaveFile(SaveFileName(0), *world, SavedAt(), cut)) << cutAt;
        EXPECT_EQ(Read("Save/Tolvek000.sav"), oldSave) << cutAt;
        EXPECT_EQ(Read("Save/Tolvek000.jpg"), oldThumb) << cutAt;
    }
    ASSERT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt(), watching));
    EXPECT_EQ(writes, 2);
    EXPECT_NE(Read("Save/Tolvek000.sav"), oldSave);
    EXPECT_NE(Read("Save/Tolvek000.jpg"), oldThumb);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "Save"),
                            std::filesystem::directory_iterator()),
              2);
}

// A kill stops the save wherever it stands: here in the replacement's renames, the step that
// only a stop can split. The slot keeps a save with its own thumbnail or with none, and the
// next list read takes away what the stopped save left.
TEST_F(SaveFiles, AStopBetweenTheRenamesLeavesTheSaveWithItsOwnThumbnailOrNone) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt()));
    const std::string oldSave = Read("Save/Tolvek000.sav");
    const std::string oldThumb = Read("Save/Tolvek000.jpg");
    GameProgress.Turn() = 9;
    CanvasFillRect(*MapThumbnail, 0, 0, 130, 100, clWhite);
    // The bytes do not depend on the slot, and world, time and thumbnail are the same, so slot 5
    // shows what a finished save in slot 0 would contain.
    ASSERT_TRUE(WriteSaveFile(SaveFileName(5), *world, SavedAt())); // what slot 0 is to get
    const std::string newSave = Read("Save/Tolvek005.sav");
    const std::string newThumb = Read("Save/Tolvek005.jpg");
    ASSERT_NE(newThumb, oldThumb);
    const auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(root_ / "Save" / name, std::ios::binary) << bytes;
    };

    // A type of its own, so that EXPECT_THROW cannot be satisfied by some other exception.
    struct Stop {};
    // Stopped before the save's rename, the old save stands; before the thumbnail's, the new.
    struct Case {
        int stopAt; // the rename that does not happen
        const std::string& save;
    } cases[] = {{1, oldSave}, {2, newSave}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        // The pass before has changed the slot, so both old files are put back first.
        put("Tolvek000.sav", oldSave);
        put("Tolvek000.jpg", oldThumb);
        int renames = 0;
        const platform::FileRenamer stopping = [&](const auto& from, const auto& to) {
            if (++renames == c.stopAt) throw Stop{}; // nothing after it runs, no clean-up
            return platform::RenameFile(from, to);
        };
        EXPECT_THROW(
            WriteSaveFile(SaveFileName(0), *world, SavedAt(), platform::WriteNewFile, stopping),
            Stop);
        const std::string save = Read("Save/Tolvek000.sav");
        const bool hasThumb = std::filesystem::exists(root_ / "Save/Tolvek000.jpg");
        ASSERT_TRUE(save == oldSave || save == newSave);
        if (hasThumb) {
            EXPECT_EQ(Read("Save/Tolvek000.jpg"), save == oldSave ? oldThumb : newThumb);
        }
        EXPECT_EQ(save, c.save);
        // No thumbnail in either case, which shows the order of steps: the old thumbnail goes
        // first, then the save is renamed, then the new thumbnail. A save can so be left without a
        // picture but not with another save's picture.
        EXPECT_FALSE(hasThumb);
    }

    // Beside them, the leftovers of a slot that has no save; the story's screenshots and the
    // player's other files stay.
    put("TOLVEK007.SAV.TMP", "cut");
    put("Tolvek007.jpg.tmp", "cut");
    put("SSSend.jpg", "shot");
    put("notes.tmp", "mine");
    TSaveSlots slots;
    // The scan removes temporary files by the full pattern of a slot's name, in either letter
    // case. The extension is not enough, since "notes.tmp" has to stay. The slots counted are 0
    // and 5; slot 7 had leftovers only.
    slots.Scan();
    EXPECT_EQ(slots.Count(), 2);
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(root_ / "Save"))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"Tolvek000.sav", "Tolvek005.sav", "Tolvek005.jpg",
                                           "SSSend.jpg", "notes.tmp"}));
}

// Writing a slot takes away what an earlier stopped save of it left, and a save written without
// a thumbnail does not keep the old one beside it.
TEST_F(SaveFiles, WritingASlotRemovesItsLeftoversAndAThumbnailNotItsOwn) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(2), *world, SavedAt()));
    std::ofstream(root_ / "Save/Tolvek002.jpg.tmp", std::ios::binary) << "an old stop's";
    std::ofstream(root_ / "Save/TOLVEK002.SAV.TMP", std::ios::binary) << "an old stop's";
    // With no picture to write, the thumbnail of the first save would otherwise remain and show a
    // map that this save does not hold.
    MapThumbnail->SetSize(0, 0);
    ASSERT_TRUE(WriteSaveFile(SaveFileName(2), *world, SavedAt()));
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(root_ / "Save"))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"Tolvek002.sav"});
}

// A save without a thumbnail takes the old one away only as a step of its own replacement: a
// write that fails (a full disk) leaves the old save with its thumbnail.
TEST_F(SaveFiles, AFailedWriteOfASaveWithoutAThumbnailKeepsTheOldThumbnail) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt()));
    const std::string oldSave = Read("Save/Tolvek000.sav");
    const std::string oldThumb = Read("Save/Tolvek000.jpg");
    ASSERT_FALSE(oldThumb.empty());
    GameProgress.Turn() = 9;
    MapThumbnail->SetSize(0, 0);
    // The write fails before the replacement starts. An old thumbnail removed ahead of the write
    // would already be lost here, though the old save stays.
    const platform::FileWriter full = [](const std::filesystem::path& p, auto bytes) {
        platform::WriteNewFile(p, bytes.first(100));
        return false;
    };
    EXPECT_FALSE(WriteSaveFile(SaveFileName(0), *world, SavedAt(), full));
    EXPECT_EQ(Read("Save/Tolvek000.sav"), oldSave);
    EXPECT_EQ(Read("Save/Tolvek000.jpg"), oldThumb);
}

// The save folder is synced after the renames, so that a save that is done outlives a power
// loss. A thumbnail whose rename fails leaves the new save in place without one: the save is
// done, and the log tells that its thumbnail is missing.
TEST_F(SaveFiles, TheFolderIsSyncedOnceTheSaveIsInPlaceWithOrWithoutItsThumbnail) {
    std::filesystem::create_directories(root_ / "Save");
    ASSERT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt()));
    for (const bool thumbnailRenames : {false, true}) {
        SCOPED_TRACE(thumbnailRenames);
        const std::string oldSave = Read("Save/Tolvek000.sav");
        // A different turn in each pass, so that the second save also differs from the one the
        // first pass left.
        GameProgress.Turn() = thumbnailRenames ? 10 : 9;
        log_.clear();
        std::vector<std::string> steps;
        const platform::FileRenamer renamer = [&](const auto& from, const auto& to) {
            steps.push_back("rename " + to.filename().string());
            // Reports failure without moving the file, so the new thumbnail is still under its
            // temporary name. WriteSaveFile has to remove it, as checked below.
            if (!thumbnailRenames && to.extension() == ".jpg") return false;
            return platform::RenameFile(from, to);
        };
        const platform::FolderSyncer syncer = [&](const std::filesystem::path& folder) {
            steps.push_back("sync " + folder.filename().string());
            return platform::SyncFolder(folder);
        };
        EXPECT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt(), platform::WriteNewFile,
                                  renamer, syncer));
        // The same steps in both passes: the save is renamed before its thumbnail, and the folder
        // is synced last, even when the thumbnail's rename has failed.
        EXPECT_EQ(steps, (std::vector<std::string>{"rename Tolvek000.sav", "rename Tolvek000.jpg",
                                                   "sync Save"}));
        EXPECT_NE(Read("Save/Tolvek000.sav"), oldSave);
        EXPECT_EQ(std::filesystem::exists(root_ / "Save/Tolvek000.jpg"), thumbnailRenames);
        EXPECT_FALSE(std::filesystem::exists(root_ / "Save/Tolvek000.jpg.tmp"));
        const bool told = log_.find("Err:the save Save\\Tolvek000.sav is written without its "
                                    "thumbnail, whose rename failed") != std::string::npos;
        EXPECT_EQ(told, !thumbnailRenames) << log_;
        // The log must not call the save itself failed, since a missing thumbnail does not undo
        // it.
        EXPECT_EQ(log_.find("writing the save failed"), std::string::npos) << log_;
        EXPECT_EQ(log_.find("cannot sync"), std::string::npos) << log_;
    }
}

TEST_F(SaveFiles, AMissingSaveFolderIsMadeAgain) {
    std::filesystem::remove_all(root_ / "Save");
    EXPECT_TRUE(WriteSaveFile(SaveFileName(0), *world, SavedAt()));
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "Save"));
    // The name has a backslash, as the game writes it, and is found through the platform's own
    // lookup and not by a path put together here.
    EXPECT_TRUE(platform::StoredFileExists(SaveFileName(0)));
}

} // namespace
