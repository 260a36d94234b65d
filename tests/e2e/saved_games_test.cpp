// Saved games in play: games saved from the in-game menu in the player's phases load from the
// title and from the menu of another running game, give back every block they hold, and play on.
#include "frontend/save_file.h"
#include "frontend/save_load_mode.h"
#include "frontend/title_mode.h"
#include "platform/cp932.h"
#include "strategy_screen_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using platform::operator""_sj;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t I32(const Bytes& b, int64_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The first byte where two blocks of records differ, as "block record +offset".
::testing::AssertionResult SameRecords(const Bytes& saved, const Bytes& now, int64_t at,
                                       int64_t size, int64_t count, const char* block) {
    if (static_cast<int64_t>(saved.size()) < at + size * count ||
        static_cast<int64_t>(now.size()) < at + size * count)
        return ::testing::AssertionFailure() << block << ": file too short";
    for (int64_t r = 0; r < count; ++r)
        for (int64_t i = 0; i < size; ++i) {
            const auto k = static_cast<std::size_t>(at + r * size + i);
            if (saved[k] != now[k])
                return ::testing::AssertionFailure() << block << " " << r << " +" << i << ": saved "
                                                     << int(saved[k]) << ", now " << int(now[k]);
        }
    return ::testing::AssertionSuccess();
}

struct SavedGames : StrategyScreen {
    // Frames until the player's phase p of turn t, ending each other phase with the phase
    // button; the story's pages are turned with Space.
    void PlayTo(int32_t turn, int32_t p) {
        for (int guard = 0; guard < 40; ++guard) {
            if (GameProgress.Turn() == turn && Mode().Phase == p) return;
            ClickSprite(*Screen().PhaseButton);
            ASSERT_TRUE(WaitForPlayer()) << "turn " << GameProgress.Turn();
        }
        FAIL() << "turn " << turn << " phase " << p << " not reached";
    }

    bool WaitForPlayer() {
        for (int i = 0; i < 20000; ++i) {
            if (WaitForPhase(phase::kPrepare, 1) || WaitForPhase(phase::kCommand, 1)) return true;
            TMode* current = game.Current();
            if (current && current->ModeName == "AdvMode" && i % 8 == 0) game.Key(32);
        }
        return false;
    }

    void MenuItem(int32_t item) {
        ClickSprite(*Screen().MenuButton);
        ASSERT_EQ(game.Current()->ModeName, "GameMenuMode");
        ClickAt(game, 312 + 60, 60 + 32 * (item - 1) + 12);
        game.Frames(2);
    }

    // Saves as a new file through the menu; answers the file's bytes.
    Bytes SaveNew(const std::string& file) {
        MenuItem(1);
        EXPECT_EQ(game.Current()->ModeName, "SaveLoadMode");
        auto* screen = static_cast<TSaveLoadMode*>(game.Current());
        ClickAt(game, screen->SaveButton->X + 5, screen->SaveButton->Y + 5);
        game.Frames(3);
        EXPECT_EQ(game.Current(), &Mode());
        EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
        return ReadFile(game.gameFolder / "Save" / file);
    }

    void LoadFromMenu(const std::string& file) {
        MenuItem(2);
        ChooseSave(file);
        game.Frames(3);
    }

    void LeaveToTitle() {
        MenuItem(5);
        ASSERT_TRUE(ReachTitleMenu(game));
    }

    void LoadFromTitle(const std::string& file) {
        ChooseFromTitle(file);
        ASSERT_TRUE(WaitForPlayer());
    }

    // Every block the save holds equals what the running game holds now, as a save made now
    // writes it: the rows, installations, units with their routes and cargo, the progress
    // record, the scenario records and the turn history. Two values move on by themselves: the
    // unit serial counter, by one for every unit the reader made (checked for the file that was
    // loaded), and the frame loop's random draw in the progress record.
    void ExpectTheSavedGame(const Bytes& saved, bool loadedThisFile = true) {
        namespace L = save_layout;
        const Bytes now = BuildSaveBytes(Mode().World(), TSaveHeaderRec{});
        ASSERT_EQ(now.size(), saved.size());
        const int64_t insts = I32(saved, L::kGameState + 244);
        const int64_t units = I32(saved, L::kGameState + 240);
        EXPECT_TRUE(SameRecords(saved, now, L::kGameState, 252, 1, "GameState"));
        if (loadedThisFile) {
            EXPECT_EQ(I32(now, L::kGameState + 252), I32(saved, L::kGameState + 252) + units);
        }
        EXPECT_TRUE(SameRecords(saved, now, L::kGameState + 256, 1024, 1, "GameState rest"));
        EXPECT_TRUE(SameRecords(saved, now, L::kAdvScreenState, 48, 1, "AdvScreenState"));
        constexpr int64_t kRandom = GameProgressRecord::kFrameRandom;
        EXPECT_TRUE(SameRecords(saved, now, L::kGameProgress, 4, kRandom, "GameProgress element"));
        EXPECT_TRUE(SameRecords(saved, now, L::kGameProgress + 4 * (kRandom + 1), 4,
                                1300 - kRandom - 1, "GameProgress element past the draw"));
        EXPECT_TRUE(SameRecords(saved, now, L::kAreaRows, 1484, MaxAreas, "area"));
        EXPECT_TRUE(SameRecords(saved, now, L::kCampRows, 3984, MaxCamps, "faction"));
        EXPECT_TRUE(SameRecords(saved, now, L::kArmsRows, 636, MaxArms, "weapon type"));
        EXPECT_TRUE(SameRecords(saved, now, L::kInstData, 544, insts, "installation"));
        const int64_t unitsAt = L::kInstData + insts * L::kInstSize;
        EXPECT_TRUE(SameRecords(saved, now, unitsAt, 720, units, "unit"));
        const int64_t ifAt = L::IfResultsAt(insts, units);
        EXPECT_TRUE(SameRecords(saved, now, ifAt, 1, 13000, "IF result"));
        EXPECT_TRUE(SameRecords(saved, now, ifAt + 13000, 4, 13000, "IF owner"));
        const int64_t historyAt = ifAt + L::kIfBlocks;
        EXPECT_TRUE(SameRecords(saved, now, historyAt, 123,
                                (static_cast<int64_t>(saved.size()) - historyAt) / 123,
                                "turn record"));
        // Cargo rides on its carrier again.
        for (const TButai* u : Mode().World().ButaiList.Items())
            if (u->Rec.CarrierSerial != -1) {
                ASSERT_NE(u->Carrier, nullptr) << u->Rec.Serial;
                EXPECT_EQ(u->Carrier->Rec.Serial, u->Rec.CarrierSerial);
            }
    }

    void ExpectResumedIn(int32_t p, int32_t turn) {
        EXPECT_EQ(Mode().Phase, p);
        EXPECT_EQ(GameProgress.Turn(), turn);
        EXPECT_EQ(GameProgress.EventCode(), p - 1);
        ASSERT_NE(Mode().World().PlayerCamp, nullptr);
        EXPECT_EQ(Mode().World().PlayerCamp->Index, GameProgress.PlayerCamp());
        EXPECT_TRUE(Screen().PhaseButton->Enabled);
        // The panels show the player's capital, whose mask does not lie on the map.
        TSLGWorld& w = Mode().World();
        const TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
        ASSERT_TRUE(capital);
        EXPECT_EQ(w.SelectedArea, capital);
        EXPECT_EQ(w.SelectedInst, capital->Slots[0]);
        EXPECT_TRUE(Screen().UnitRows[0]->Visible);
        EXPECT_FALSE(Screen().HoverMask->Visible);
    }

    // The first event after a restore runs only the saved hand-back, and the game goes on.
    void ExpectTheNextEventRuns(int32_t nextPhase, int32_t nextTurn) {
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPlayer());
        EXPECT_EQ(IsRestoring, 0);
        EXPECT_EQ(Mode().Phase, nextPhase);
        EXPECT_EQ(GameProgress.Turn(), nextTurn);
    }
};

TEST_F(SavedGames, SavedFromTheMenuAndLoadedFromTheTitleAndFromAnotherRunningGame) {
    QuickBattles();
    // Saved in two phases of a turn that is not the new game's first.
    PlayTo(2, phase::kPrepare);
    const Bytes prepare2 = SaveNew("Tolvek000.sav");
    ASSERT_FALSE(prepare2.empty());
    EXPECT_EQ(I32(prepare2, save_layout::kGameProgress + 1002 * 4), event_code::kPrepare);
    EXPECT_TRUE(std::filesystem::exists(game.gameFolder / "Save/Tolvek000.jpg"));
    PlayTo(2, phase::kCommand);
    const Bytes command2 = SaveNew("Tolvek001.sav");
    ASSERT_FALSE(command2.empty());

    // From the title.
    LeaveToTitle();
    LoadFromTitle("Tolvek000.sav");
    ExpectResumedIn(phase::kPrepare, 2);
    ExpectTheSavedGame(prepare2);
    // A save made right after the load loads to the same game.
    const Bytes again = SaveNew("Tolvek002.sav");
    LoadFromMenu("Tolvek002.sav");
    ExpectResumedIn(phase::kPrepare, 2);
    ExpectTheSavedGame(prepare2, false);
    ExpectTheSavedGame(again);
    ExpectTheNextEventRuns(phase::kCommand, 2);

    // From the menu of another running game.
    LeaveToTitle();
    ClickAt(game, kNewGameX, kNewGameY);
    game.Frames(2);
    ClickAt(game, kFirstSideX, kSideY);
    ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    LoadFromMenu("Tolvek001.sav");
    ExpectResumedIn(phase::kCommand, 2);
    ExpectTheSavedGame(command2);
    ExpectTheNextEventRuns(phase::kPrepare, 3);
}

TEST_F(SavedGames, TheDetailPanelAfterALoadNamesTheLoadedGamesUnitUnderThePointer) {
    TStrategyScreen& screen = Screen();
    TSLGWorld& w = Mode().World();
    TArea* capital = ClickCapital();
    ASSERT_TRUE(capital);
    const std::string files[4] = {"Tolvek000.sav", "Tolvek001.sav", "Tolvek002.sav",
                                  "Tolvek003.sav"};
    for (const std::string& f : files)
        SaveNew(f);
    // The loaded game shows the capital's cards, as the game does now; the pointer will rest on
    // card r where the save's panel lies over it, and before the load it showed another area's.
    std::vector<TButai*> loadedCards;
    for (TButtonSprite* row : screen.UnitRows)
        loadedCards.push_back(row->Visible ? static_cast<TButai*>(row->Data) : nullptr);
    // The panels of the saves on the load screen, in two columns and two rows.
    MenuItem(2);
    TRect panels[4];
    for (int k = 0; k < 4; ++k) {
        const TButtonSprite* panel = SavePanel(files[k]);
        ASSERT_TRUE(panel);
        panels[k] = {panel->X, panel->Y, panel->X + panel->Image->Width(),
                     panel->Y + panel->Image->Height()};
    }
    ClickAt(game, 700, 500, MouseButton::Right);
    game.Frames(3);
    ASSERT_EQ(game.Current(), &Mode());
    int32_t x = -1, y = -1;
    std::string file;
    for (int32_t a = 0; a < w.Tables().AreaCount && file.empty(); ++a) {
        if (a == capital->Index) continue;
        screen.ShowSelection(a, 0, 0);
        for (std::size_t r = 0; r < loadedCards.size() && file.empty(); ++r) {
            const TButtonSprite& row = *screen.UnitRows[r];
            const auto* shown = static_cast<const TButai*>(row.Data);
            if (!row.Visible || !loadedCards[r] || !shown || shown->Arms == loadedCards[r]->Arms)
                continue;
            const int32_t cx = row.X + row.Image->Width() / 2, cy = row.Y + row.Image->Height() / 2;
            for (int k = 0; k < 4; ++k)
                if (cx >= panels[k].Left && cx < panels[k].Right && cy >= panels[k].Top &&
                    cy < panels[k].Bottom) {
                    x = cx;
                    y = cy;
                    file = files[k];
                }
        }
    }
    ASSERT_FALSE(file.empty()) << "no card of another kind under a save's panel";
    game.MoveMouse(x, y);
    game.Frames(3);
    ASSERT_TRUE(screen.DetailPanel->Visible);

    MenuItem(2);
    ChooseSave(file, x, y);
    game.Frames(40);
    ASSERT_EQ(game.Current(), &Mode());
    ASSERT_EQ(w.SelectedArea, capital);
    ASSERT_TRUE(screen.DetailPanel->Visible);
    const TABitmap afterLoad = *screen.DetailPanel->Image;
    // The same card entered afresh shows the loaded game's unit.
    game.MoveMouse(300, 300);
    game.Frames(3);
    game.MoveMouse(x, y);
    game.Frames(40);
    ASSERT_TRUE(screen.DetailPanel->Visible);
    const TABitmap& fresh = *screen.DetailPanel->Image;
    ASSERT_EQ(afterLoad.Width(), fresh.Width());
    int32_t differ = 0;
    for (int32_t j = 0; j < fresh.Height(); ++j)
        for (int32_t i = 0; i < fresh.Width(); ++i)
            differ += afterLoad.GetColor(i, j) != fresh.GetColor(i, j);
    EXPECT_EQ(differ, 0);
}

TEST_F(SavedGames, ARefusedLoadInARunningGameKeepsTheGame) {
    const Bytes saved = SaveNew("Tolvek000.sav");
    Bytes damaged = saved;
    damaged[save_layout::kAreaRows + 1] ^= 1; // another world's first area
    std::ofstream(game.gameFolder / "Save/Tolvek000.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()),
               static_cast<std::streamsize>(damaged.size()));
    const int32_t units = Mode().World().ButaiList.Count();
    MenuItem(2);
    ChooseSave("Tolvek000.sav");
    auto* screen = static_cast<TSaveLoadMode*>(game.Current());
    ASSERT_EQ(screen->ModeName, "SaveLoadMode");
    EXPECT_TRUE(screen->Notice->Visible);
    EXPECT_EQ(IsRestoring, 0);
    ClickAt(game, 400, 300, MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().World().ButaiList.Count(), units);
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    EXPECT_EQ(Mode().Phase, phase::kPrepare);
}

// A save that cannot be written, over a listed save with 決定 or as a new one, tells the player
// in the game's language that the earlier saves are kept, and keeps them byte for byte.
TEST_F(SavedGames, AFailedSaveIsToldInTheGamesLanguageAndKeepsTheEarlierSaves) {
    const fs::path saves = game.gameFolder / "Save";
    ASSERT_FALSE(SaveNew("Tolvek000.sav").empty());
    const std::vector<std::string> kept = {"Tolvek000.sav", "Tolvek000.jpg", "config.sav"};
    std::vector<Bytes> before;
    for (const std::string& file : kept)
        before.push_back(ReadFile(saves / file));
    // Where the two saves' bytes would go, a folder that neither removing nor writing takes.
    for (const char* blocked : {"Tolvek000.sav.tmp", "Tolvek001.sav.tmp"})
        fs::create_directories(saves / blocked / "in the way");
    const std::string told = "ゲームをセーブできませんでした。\n"
                             "これまでのセーブデータはそのまま残っています。"_sj;

    MenuItem(1);
    ASSERT_EQ(game.Current()->ModeName, "SaveLoadMode");
    auto* screen = static_cast<TSaveLoadMode*>(game.Current());
    TButtonSprite* panel = SavePanel("Tolvek000.sav");
    ASSERT_TRUE(panel);
    ClickAt(game, panel->X + 200, panel->Y + 60);
    ClickAt(game, screen->OkButton->X + 5, screen->OkButton->Y + 5);
    game.Frames(2);
    EXPECT_EQ(game.messageBoxes, std::vector<std::string>{told});
    ASSERT_EQ(game.Current(), screen);
    ClickAt(game, screen->SaveButton->X + 5, screen->SaveButton->Y + 5);
    game.Frames(2);
    EXPECT_EQ(game.messageBoxes, (std::vector<std::string>{told, told}));

    ClickAt(game, 400, 300, MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(ReadFile(saves / kept[i]), before[i]) << kept[i];
    EXPECT_FALSE(fs::exists(saves / "Tolvek001.sav"));
}

} // namespace
