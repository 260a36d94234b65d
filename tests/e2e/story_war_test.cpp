// The story over whole turns of the war, played with the phase button as a player does: the
// scenes of the turns change the world through the script, the player's first battle has its
// line, a won war ends the story, and the adventure's own buttons and damaged files.
#include "strategy_screen_fixture.h"

#include "engine/gallery_list.h"
#include "engine/settings_file.h"
#include "scenario/adv_mode.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using platform::MouseButton;
using platform::Utf8ToSjis;

class StoryInTheWar : public StrategyScreen {
  protected:
    // The strategy mode's resident adventure mode; null once it has closed itself.
    TAdvMode* Adventure() {
        for (TMode* m : Mode().OwnedModes())
            if (m->ModeName == "AdvMode") return static_cast<TAdvMode*>(m);
        return nullptr;
    }
    // One click of the phase button, then the story's pages read until the next player phase.
    bool EndPhase(int32_t next) {
        ClickSprite(*Screen().PhaseButton);
        return WaitForPhase(next, 6000);
    }
    // Whether the backlog holds the dialogue line with that id, and where.
    int Shown(int32_t id) {
        const TAdvMode* adv = Adventure();
        if (!adv) return -1;
        const std::string head = std::to_string(id) + "\t";
        for (std::size_t i = 0; i < adv->BacklogTexts.size(); ++i)
            if (adv->BacklogTexts[i].rfind(head, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    TCamp* Camp(const char* utf8) {
        TSLGWorld& w = Mode().World();
        return w.CampAt(w.CampIndexByName(Utf8ToSjis(utf8)));
    }
    TArea* Area(const char* utf8) {
        TSLGWorld& w = Mode().World();
        return w.AreaAt(w.AreaIndexByName(Utf8ToSjis(utf8)));
    }
};

TEST_F(StoryInTheWar, ThreeTurnsPlayTheirScenesAndTheScriptChangesTheWorld) {
    QuickBattles();
    ASSERT_NE(Adventure(), nullptr);
    EXPECT_GE(Shown(400), 0); // the first turn's report, read over the map
    ASSERT_TRUE(EndPhase(phase::kCommand));
    ASSERT_TRUE(EndPhase(phase::kPrepare));
    ASSERT_EQ(GameProgress.Turn(), 2);

    // The second turn's prepare phase: the script raised a unit in Berlin, once.
    int grenadiers = 0;
    for (const TButai* u : Area("ベルリン")->MainUnits())
        if (u->Arms->Name == Utf8ToSjis("装甲擲弾兵") && u->Rec.Proto == 1) ++grenadiers;
    EXPECT_EQ(grenadiers, 1);
    EXPECT_GE(Shown(300), 0); // the envoy of the second turn
    EXPECT_TRUE(std::filesystem::exists(game.gameFolder / "Save/SSSev02s.jpg"));
    ASSERT_TRUE(EndPhase(phase::kCommand));
    ASSERT_TRUE(EndPhase(phase::kPrepare));
    ASSERT_EQ(GameProgress.Turn(), 3);
    grenadiers = 0;
    for (const TButai* u : Area("ベルリン")->MainUnits())
        if (u->Arms->Name == Utf8ToSjis("装甲擲弾兵") && u->Rec.Proto == 1) ++grenadiers;
    EXPECT_LE(grenadiers, 1);

    // The third turn's start: Spain has joined the alliance.
    EXPECT_EQ(Camp("スペイン")->Row->Doumei & 1, 1);
    EXPECT_EQ(Camp("スペイン")->Row->Fusen & 8, 0);
    ASSERT_TRUE(EndPhase(phase::kCommand));
    ASSERT_TRUE(EndPhase(phase::kPrepare));

    // The third turn's faction end: Belgrade rose and belongs to the partisans.
    EXPECT_EQ(Area("ベオグラード")->Owner, Camp("パルチザン"));
    EXPECT_GE(Shown(460), 0);

    // The player's first battle, fought in defence: its line after it, and no victory scene,
    // since a player who gives no orders takes no area.
    EXPECT_EQ(GameProgress[400], 1);
    EXPECT_GE(Shown(480), 0);
    EXPECT_LT(Shown(200), 0);
    EXPECT_EQ(Mode().CurrentCombat.Attackers.Count(), 0);
    EXPECT_EQ(Mode().PreparedAttackers, nullptr);
}

TEST_F(StoryInTheWar, TheFactionPhasesSceneStandsOverTheMapAndEveryBattlesSceneOverTheMinimap) {
    TStrategyScreen& screen = Screen();
    const TABitmap& map = *screen.MapSprite->Image;
    // The pixel of the captured screen at (x, y) is the map's or the minimap's pixel there.
    auto fromMap = [&](const TABitmap& shot, int32_t x, int32_t y) {
        return shot.GetColor(x, y) == map.GetColor(x - screen.MapX, y - screen.MapY);
    };
    auto fromMinimap = [&](const TABitmap& shot, int32_t x, int32_t y) {
        return shot.GetColor(x, y) == screen.MinimapSprite->Image->GetColor(x, y);
    };
    int factionScenes = 0, battleScenes[2] = {0, 0};
    // Turn 1 as it comes, turn 2 with Caps Lock on: the computer players then plan unseen, the
    // battles still show their area.
    for (int turn = 0; turn < 2; ++turn) {
        if (turn == 1) game.window.toggled.insert(platform::kVkCapital);
        ASSERT_TRUE(EndPhase(phase::kCommand));
        ClickSprite(*screen.PhaseButton);
        int32_t seen = -1;
        for (int i = 0; i < 20000 && !WaitForPhase(phase::kPrepare, 1); ++i) {
            const TAdvMode* adv = Adventure();
            const int32_t event = GameProgress.EventCode();
            if (!adv || game.Current() != adv || event == seen) continue;
            seen = event;
            const TABitmap& shot = *adv->CaptureSprite->Image;
            if (event == event_code::kFaction) {
                ++factionScenes;
                EXPECT_TRUE(screen.MapSprite->Visible);
                EXPECT_FALSE(screen.MinimapSprite->Visible);
                for (const int32_t p : {20, 150, 400, 540})
                    EXPECT_TRUE(fromMap(shot, p, p)) << "turn " << turn << " at " << p;
            } else if (event == event_code::kBeforeBattle || event == event_code::kAfterBattle) {
                ++battleScenes[turn];
                EXPECT_FALSE(screen.MapSprite->Visible);
                ASSERT_TRUE(screen.MinimapSprite->Visible);
                const TABitmap& mini = *screen.MinimapSprite->Image;
                for (const int32_t p : {20, mini.Height() / 2, mini.Height() - 20})
                    EXPECT_TRUE(fromMinimap(shot, p, p)) << "turn " << turn << " at " << p;
                if (mini.Width() < 540) {
                    EXPECT_EQ(shot.GetColor(541, 300), clBlack);
                }
            }
        }
        ASSERT_EQ(Mode().Phase, phase::kPrepare);
    }
    EXPECT_EQ(factionScenes, 2);
    EXPECT_GT(battleScenes[0], 0);
    EXPECT_GT(battleScenes[1], 0);
}

TEST_F(StoryInTheWar, AWonWarEndsTheStoryAndTheMenuLeavesForTheTitle) {
    // The game reads the gallery's list only with a sound device, which the harness lacks.
    LoadCGList();
    TSLGWorld& w = Mode().World();
    for (TArea* area : w.Areas)
        if (area && area->Index >= 28) area->SetOwnerCamp(w.PlayerCamp);
    ASSERT_TRUE(EndPhase(phase::kCommand));
    QuickBattles();
    ClickSprite(*Screen().PhaseButton);
    for (int i = 0; i < 6000 && game.form->SLGMode && Mode().ModeState != mode_state::kHalted;
         ++i) {
        if (game.Current() != &Mode() && i % 4 == 0) game.Key(32); // pages, notices, battles
        game.Frame();
    }
    ASSERT_NE(game.form->SLGMode, nullptr);
    ASSERT_EQ(Mode().ModeState, mode_state::kHalted);
    EXPECT_EQ(Mode().GameEnded, 1);
    EXPECT_EQ(Adventure(), nullptr); // the ending closed it
    EXPECT_EQ(game.Current(), &Mode());
    int ending = -1;
    for (int32_t k = 0; k < EventCount; ++k)
        if (EventTable[static_cast<std::size_t>(k)][0] == "end") ending = k;
    ASSERT_GE(ending, 0);
    EXPECT_NE(EventSeenFlags[static_cast<std::size_t>(ending)], 0u);

    // Halted for good: the turn does not go on, but the in-game menu still works.
    game.Frames(30);
    EXPECT_EQ(GameProgress.Turn(), 1);
    EXPECT_FALSE(Screen().PhaseButton->Enabled);
    ASSERT_TRUE(Screen().MenuButton->Enabled);
    ClickSprite(*Screen().MenuButton);
    game.Frames(3);
    ASSERT_EQ(game.Current()->ModeName, "GameMenuMode");
    const TModeSprite* leave = nullptr;
    for (const auto& s : game.Current()->Sprites)
        if (s->Tag == 5) leave = s.get();
    ASSERT_NE(leave, nullptr);
    ClickSprite(*leave);
    for (int i = 0; i < 300 && game.Current()->ModeName != "TitleMode"; ++i)
        game.Frame();
    EXPECT_EQ(game.Current()->ModeName, "TitleMode");
    EXPECT_EQ(game.form->SLGMode, nullptr);
}

// A new game to the first page of the opening event, in the strategy game's adventure mode.
TAdvMode* OpeningPage(GameHarness& game) {
    if (!ReachTitleMenu(game)) return nullptr;
    ClickAt(game, kNewGameX, kNewGameY);
    game.Frames(2);
    ClickAt(game, kFirstSideX, kSideY);
    for (int i = 0; i < 600; ++i) {
        TMode* current = game.Current();
        if (current && current->ModeName == "AdvMode" && current->State == TAdvMode::kRunning) {
            auto* adv = static_cast<TAdvMode*>(current);
            const TModeSprite* window = adv->SceneSprite(TAdvMode::kWindow);
            if (window && window->Visible) return adv;
        }
        game.Frame();
    }
    return nullptr;
}

TEST(StoryScreens, TheSettingsButtonOpensTheSettingsScreenOverTheStory) {
    GameHarness game;
    TAdvMode* adv = OpeningPage(game);
    ASSERT_NE(adv, nullptr);
    const TModeSprite* settings = adv->SceneSprite(TAdvMode::kConfigButton);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->Visible);
    ASSERT_TRUE(static_cast<const TButtonSprite*>(settings)->Enabled);
    ClickAt(game, settings->X + settings->Image->Width() / 2,
            settings->Y + settings->Image->Height() / 2);
    game.Frames(3);
    ASSERT_EQ(game.Current()->ModeName, "ConfigMode");
    ClickAt(game, 700, 500, MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.Current(), adv);
    EXPECT_EQ(adv->State, TAdvMode::kRunning);
}

// Files of the game folder, by their path inside it.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            names.insert(std::filesystem::relative(e.path(), folder).generic_string());
    return names;
}

TEST(StoryScreens, DamagedLooseStoryFilesLetTheWarGoOnAndWriteNothingOutsideSave) {
    GameHarness game;
    // The folder's own text folder, over a copy of the shared one it links to. The damaged
    // story hands back at its end, so that the war goes on.
    const auto text = game.gameFolder / "text";
    std::filesystem::remove(text);
    std::filesystem::copy(SampleGameData() / "text", text,
                          std::filesystem::copy_options::recursive);
    {
        std::ofstream script(text / "mainscr.txt", std::ios::binary);
        script << "IF (#1002=\r\nTHEN\r\nGOTO NOWHERE\r\nSAVESCREENSHOT ../../escaped\r\n"
                  "SAVESCREENSHOT a/b\r\nSAVESCREENSHOT /tmp/tolvek-escaped\r\n"
                  "DISPLAYMSGG 99999\r\nDISPLAYMSGG 1\r\nDRAWFADESTD 9 \xff\x81 -1\r\n"
                  "CHANGEAREA \x82 \r\nGOSUB\r\nELSE\r\nCREATEBUTAI\r\n\xff\xfe\x00\x01\r\n";
        script << "\r\nENDIF\r\nRETURN2TITLE\r\n";
        std::ofstream serif(text / "mainsrf.txt", std::ios::binary);
        serif << "1\t9:9999\t\t@SS_../up\t&V99&N\x82\r\n\t\t\r\n1\r\n99999999999\t\t\t\t\xff\r\n";
    }
    const std::set<std::string> before = FilesIn(game.gameFolder);
    ASSERT_TRUE(ReachTitleMenu(game));
    ClickAt(game, kNewGameX, kNewGameY);
    game.Frames(2);
    ClickAt(game, kFirstSideX, kSideY);
    // The story cannot tell its scenes, but the war goes on through a whole turn.
    auto waitForPhase = [&](int32_t p) {
        for (int i = 0; i < 6000; ++i) {
            auto* mode = static_cast<TSLGMode*>(game.form->SLGMode);
            TMode* current = game.Current();
            if (current && current->ModeName != "SlgMode" && i % 4 == 0) game.Key(32);
            if (mode && current == mode && mode->Phase == p &&
                mode->ModeState == mode_state::kRunning)
                return true;
            game.Frame();
        }
        return false;
    };
    ASSERT_TRUE(waitForPhase(phase::kPrepare));
    auto& screen =
        static_cast<TStrategyScreen&>(static_cast<TSLGMode*>(game.form->SLGMode)->Screen());
    ClickAt(game, screen.PhaseButton->X + 20, screen.PhaseButton->Y + 20);
    ASSERT_TRUE(waitForPhase(phase::kCommand));
    ClickAt(game, screen.PhaseButton->X + 20, screen.PhaseButton->Y + 20);
    ASSERT_TRUE(waitForPhase(phase::kPrepare));
    EXPECT_EQ(GameProgress.Turn(), 2);

    for (const std::string& name : FilesIn(game.gameFolder))
        if (!before.count(name)) {
            EXPECT_EQ(name.rfind("Save/", 0), 0u) << name;
        }
    EXPECT_FALSE(std::filesystem::exists(game.gameFolder.parent_path() / "escapeds.jpg"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/tolvek-escaped.jpg"));
}

} // namespace
