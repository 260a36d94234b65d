// Input acts only where the player aimed, driven through the game's real SDL window with the
// events a player's hand makes: a double click whose first click opened or closed a screen, or
// turned a page, lands its second click nowhere, also when the new screen put the pointer on one
// of its buttons (SDL then counts the second click as a first, the pointer having jumped); a
// screen's own double clicks still count; keys and clicks made with the click that loads a save,
// or while it is read, do not act on the loaded game; and a press that comes with the pointer's
// jump is hit-tested where it is.
#include "frontend/game_menu_mode.h"
#include "frontend/save_load_mode.h"
#include "frontend/saved_game_services.h"
#include "frontend/title_mode.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_services.h"
#include "sdl_player.h"
#include "shell/strategy_parts.h"
#include "strategy_screen_fixture.h"
#include "strategy_ui/dialogs/confirm_dlg_mode.h"
#include "strategy_ui/dialogs/info_dlg_mode.h"

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The centre of a sprite's picture.
SDL_Point CentreOf(const TModeSprite& s) {
    const int32_t w = s.Image ? s.Image->Width() : 0, h = s.Image ? s.Image->Height() : 0;
    return SDL_Point{s.X + w / 2, s.Y + h / 2};
}

// The pointer goes to the sprite, rests there a moment and the player double-clicks.
void DoubleClickOn(SdlPlayer& player, const TModeSprite& s) {
    const SDL_Point at = CentreOf(s);
    const uint32_t t = player.Now();
    player.MoveTo(t + 1, at.x, at.y);
    player.DoubleClick(t + 100);
    player.Play(600);
}

int CountSaves(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".sav" && entry.path().filename() != "config.sav") ++n;
    return n;
}

TEST(AimedInput, ABurstOfClicksOnSkipThroughTheOpeningLeavesTheProgramAtTheTitle) {
    GameHarness game;
    // Up to the opening's first page, its message window with the skip button shown.
    TAdvMode* opening = nullptr;
    for (int i = 0; i < 20000 && !opening; ++i) {
        auto* adv = dynamic_cast<TAdvMode*>(game.Current());
        if (adv && adv->State == TAdvMode::kRunning && adv->SceneSprite(TAdvMode::kSkipButton) &&
            adv->SceneSprite(TAdvMode::kSkipButton)->Visible)
            opening = adv;
        else
            game.Frame();
    }
    ASSERT_TRUE(opening) << "no opening";
    const TModeSprite& skip = *opening->SceneSprite(TAdvMode::kSkipButton);
    // 早送 under (730, 528), where the title's 終了 comes later.
    ASSERT_GE(730, skip.X);
    ASSERT_LT(730, skip.X + skip.Image->Width());
    ASSERT_GE(528, skip.Y);
    ASSERT_LT(528, skip.Y + skip.Image->Height());

    SdlPlayer player(game);
    const uint32_t start = player.Now();
    player.MoveTo(start, 730, 528);
    constexpr int kClicks = 600;
    for (int i = 0; i < kClicks; ++i)
        player.Click(start + 10 + 30 * i);
    uint32_t titleAt = 0;
    while (!player.Done() && !game.form->Loop().QuitRequested()) {
        player.Play(1);
        TMode* current = game.Current();
        if (!titleAt && current && current->ModeName == "TitleMode" && current->State == 2)
            titleAt = player.Now();
    }
    player.Play(1000);
    EXPECT_FALSE(game.form->Loop().QuitRequested());
    // The clicks fast-forwarded the opening: the title came while they still went on.
    EXPECT_GT(titleAt, 0u);
    EXPECT_LT(titleAt, start + 30 * kClicks);
    ASSERT_TRUE(game.Current());
    EXPECT_EQ(game.Current()->ModeName, "TitleMode");
    EXPECT_EQ(game.Current()->State, 2);
    // All but the first were later clicks of one multi-click, as SDL counts them.
    ASSERT_EQ(player.clickCounts.size(), std::size_t(kClicks));
    EXPECT_EQ(player.clickCounts[0], 1);
    EXPECT_EQ(player.clickCounts[kClicks - 1], 255);
}

TEST(AimedInput, ADoubleClickOnNewGameOpensTheSideSelectionAndChoosesNoSide) {
    GameHarness game;
    ASSERT_TRUE(ReachTitleMenu(game));
    auto* title = static_cast<TTitleMode*>(game.Current());
    SdlPlayer player(game);
    DoubleClickOn(player, *title->Buttons[0]);
    // The side selection put the pointer on its first side; SDL counted the second click as a
    // first, the pointer having left the place of the first.
    EXPECT_EQ(game.window.cursorPos.x, 70);
    EXPECT_EQ(player.clickCounts, (std::vector<uint8_t>{1, 1}));
    ASSERT_TRUE(game.Current());
    EXPECT_EQ(game.Current()->ModeName, "SelHeadTutor");
    EXPECT_EQ(game.Current()->State, 2);
    EXPECT_EQ(game.form->SelectedCamp, -1);
    EXPECT_EQ(game.form->SLGMode, nullptr);
    // A click of its own (past the double-click time) still chooses.
    const uint32_t t = player.Now();
    player.Click(t + 600);
    player.Play(900);
    EXPECT_NE(game.form->SelectedCamp, -1);
}

TEST(AimedInput, APressThatComesWithThePointersJumpPressesTheButtonItLandsOn) {
    GameHarness game;
    game.MoveMouse(5, 5);
    ASSERT_TRUE(ReachTitleMenu(game));
    auto* title = static_cast<TTitleMode*>(game.Current());
    SdlPlayer player(game);
    player.MoveTo(player.Now(), 5, 5);
    player.Play(100);
    // 設定: the pointer jumps onto it and presses in the same instant, as a touch does.
    const SDL_Point settings = CentreOf(*title->Buttons[3]);
    const uint32_t t = player.Now() + 5;
    player.MoveTo(t, settings.x, settings.y);
    player.Click(t);
    player.Play(300);
    ASSERT_TRUE(game.Current());
    EXPECT_EQ(game.Current()->ModeName, "ConfigMode");
}

// A new game at the player's first prepare phase, played through the real window.
struct AimedInputInGame : StrategyScreen {
    AimedInputInGame() : StrategyScreen({}) {}
    explicit AimedInputInGame(TRootScreens screens) : StrategyScreen({}, std::move(screens)) {}
    TSLGWorld& World() { return Mode().World(); }
};

TEST_F(AimedInputInGame, ADoubleClickOnMenuLeavesTheGameRunningWithTheMenuOpen) {
    SdlPlayer player(game);
    DoubleClickOn(player, *Screen().MenuButton);
    // The menu put the pointer on its last item, タイトルへ.
    EXPECT_EQ(game.window.cursorPos.x, 424);
    EXPECT_EQ(game.window.cursorPos.y, 216 - 19);
    ASSERT_NE(game.form->SLGMode, nullptr);
    ASSERT_TRUE(game.Current());
    EXPECT_EQ(game.Current()->ModeName, "GameMenuMode");
    EXPECT_EQ(Mode().Phase, phase::kPrepare);
    // The item under the pointer is taken by a click of its own.
    auto* menu = static_cast<TGameMenuMode*>(game.Current());
    const SDL_Point resume = CentreOf(*menu->ItemButtons[3]);
    const uint32_t t = player.Now();
    player.MoveTo(t + 600, resume.x, resume.y);
    player.Click(t + 700);
    player.Play(1000);
    EXPECT_EQ(game.Current(), &Mode());
}

TEST_F(AimedInputInGame, ADoubleClickOnNewSaveSavesOnceAndSelectsNoArea) {
    const fs::path saves = game.gameFolder / "Save";
    const int before = CountSaves(saves);
    TArea* selected = World().SelectedArea;
    game.Key('S');
    game.Frames(3);
    ASSERT_EQ(game.Current()->ModeName, "SaveLoadMode");
    auto* screen = static_cast<TSaveLoadMode*>(game.Current());
    // Over the map: a click there after the save screen closed would select an area.
    const SDL_Point at = CentreOf(*screen->SaveButton);
    ASSERT_LT(at.x, 544);
    SdlPlayer player(game);
    DoubleClickOn(player, *screen->SaveButton);
    EXPECT_EQ(player.clickCounts, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(CountSaves(saves), before + 1);
    EXPECT_EQ(World().SelectedArea, selected);
    // The same place clicked on its own selects what lies there.
    const uint32_t t = player.Now();
    player.Click(t + 600);
    player.Play(900);
    EXPECT_NE(World().SelectedArea, selected);
}

TEST(AimedInput, ADoubleClickOnOkOfTheTwoPageReportLeavesItsSecondPageShown) {
    // A new game as the United States, whose turn report adds the west coast's incomes on a
    // second page.
    GameHarness game;
    ASSERT_TRUE(ReachTitleMenu(game));
    ClickAt(game, kNewGameX, kNewGameY);
    game.Frames(2);
    ClickAt(game, 91 + 28, kSideY);
    TInfoDlgMode* report = nullptr;
    for (int i = 0; i < 20000 && !report; ++i) {
        TMode* current = game.Current();
        auto* info = dynamic_cast<TInfoDlgMode*>(current);
        if (info && info->State == 2 && info->MorePages) {
            report = info;
            break;
        }
        if (current && current->ModeName == "AdvMode" && i % 4 == 0) game.Key(32);
        game.Frame();
    }
    ASSERT_TRUE(report) << "no report of two pages";
    SdlPlayer player(game);
    DoubleClickOn(player, *report->OkButton);
    EXPECT_EQ(player.clickCounts, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(game.Current(), report);
    EXPECT_EQ(report->State, 2);
    EXPECT_EQ(report->MorePages, 0);
    // Its OK, clicked on its own, closes it.
    const uint32_t t = player.Now();
    player.Click(t + 600);
    player.Play(900);
    EXPECT_NE(game.Current(), report);
}

// The message box that shows its lines one at a time, as the one after the turn report.
TEST_F(AimedInputInGame, ADoubleClickOnOkOfAPagedMessageBoxShowsOnlyItsNextLine) {
    MessageLines.Strings = {"line 1", "line 2", "line 3"};
    // Opened as the phase machine opens it.
    Mode().ModeState = mode_state::kWaitChild;
    Mode().Dialogs().OpenMessageDialog(message_box::kQueuedLines, true);
    TConfirmDlgMode* box = nullptr;
    for (int i = 0; i < 100 && !(box && box->State == 2); ++i) {
        game.Frame();
        box = dynamic_cast<TConfirmDlgMode*>(game.Current());
    }
    ASSERT_TRUE(box && box->State == 2) << "no message box";
    ASSERT_EQ(MessageLines.Strings, (std::vector<std::string>{"line 2", "line 3"}));
    SdlPlayer player(game);
    DoubleClickOn(player, *box->OkButton);
    EXPECT_EQ(player.clickCounts, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(game.Current(), box);
    EXPECT_EQ(box->State, 2);
    EXPECT_EQ(MessageLines.Strings, (std::vector<std::string>{"line 3"}));
    // Its OK, clicked on its own, shows the last line.
    const uint32_t t = player.Now();
    player.Click(t + 600);
    player.Play(900);
    ASSERT_EQ(game.Current(), box);
    EXPECT_EQ(MessageLines.Count(), 0);
}

TEST_F(AimedInputInGame, ADoubleClickOnACandidateCardPlacesIt) {
    TSelectButaiDlgMode* d = OpenForceSelection();
    ASSERT_TRUE(d) << "no force selection in the first turn";
    const int32_t shown = FirstShownCandidate(*d);
    ASSERT_GE(shown, 0);
    const TButtonSprite* cell = d->CandidateButtons[static_cast<std::size_t>(shown)];
    TButai* unit = static_cast<TButai*>(cell->Data);
    SdlPlayer player(game);
    const uint32_t t = player.Now();
    player.MoveTo(t + 1, cell->X + 30, cell->Y + 20);
    player.DoubleClick(t + 100);
    player.Play(600);
    EXPECT_EQ(player.clickCounts, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(game.Current(), d);
    EXPECT_EQ(Mode().CurrentCombat.Front[d->PlayerSide][0], unit);
    EXPECT_EQ(unit->Placed, 1);
    EXPECT_TRUE(d->OkButton->Enabled);
}

// The game's save reader, reading slowly: the clock goes on while a file is read, and whatever
// the test does meanwhile happens at the read's start.
struct SlowSaveRead : TSavedGameServices {
    static constexpr uint32_t kReadMs = 400;
    SlowSaveRead(TSLGMode& mode, platform::ManualClock& clock, const uint32_t& readMs,
                 std::function<void()>& during)
        : TSavedGameServices(mode, std::make_unique<TAdventureServices>(mode)), clock_(clock),
          readMs_(readMs), during_(during) {}
    bool ReadSaveFile(const std::string& fileName) override {
        if (during_) during_();
        clock_.Advance(readMs_);
        return TSavedGameServices::ReadSaveFile(fileName);
    }
    platform::ManualClock& clock_;
    const uint32_t& readMs_;
    std::function<void()>& during_;
};

struct InputDuringALoad : AimedInputInGame {
    std::function<void()> duringRead;
    uint32_t readMs = SlowSaveRead::kReadMs;
    int reads = 0;
    InputDuringALoad() : AimedInputInGame(SlowScreens()) {}

    TRootScreens SlowScreens() {
        TRootScreens screens = DefaultRootScreens();
        screens.Strategy = [this](TMode* owner) -> TStrategyMode* {
            TSLGMode* mode = NewStrategyMode(owner);
            mode->SetServices(
                std::make_unique<SlowSaveRead>(*mode, game.clock, readMs, duringRead));
            return mode;
        };
        return screens;
    }

    // Saved in this prepare phase through the save screen.
    void SaveNow() {
        game.Key('S');
        game.Frames(3);
        ASSERT_EQ(game.Current()->ModeName, "SaveLoadMode");
        auto* screen = static_cast<TSaveLoadMode*>(game.Current());
        ClickSprite(*screen->SaveButton);
        game.Frames(3);
        ASSERT_EQ(game.Current(), &Mode());
    }

    // On the open load screen, the newest save chosen and 決定 clicked through the window; when
    // the save is read, `act` gets the clock and the loading game's phase button.
    void LoadAndAct(SdlPlayer& player, const std::function<void(uint32_t, SDL_Point)>& act) {
        for (int i = 0; i < 10 && !(game.Current() && game.Current()->ModeName == "SaveLoadMode" &&
                                    game.Current()->State == 2);
             ++i)
            game.Frame();
        ASSERT_EQ(game.Current()->ModeName, "SaveLoadMode");
        auto* screen = static_cast<TSaveLoadMode*>(game.Current());
        ASSERT_GT(screen->Slots.Count(), 0);
        const SDL_Point panel = CentreOf(*screen->Panels[0]);
        const SDL_Point ok = CentreOf(*screen->OkButton);
        duringRead = [&] {
            ++reads;
            // The loading game's phase button, built before its save is read.
            auto* loading = static_cast<TSLGMode*>(game.form->SLGMode);
            ASSERT_NE(loading, nullptr);
            const auto& view = static_cast<TStrategyScreen&>(loading->Screen());
            ASSERT_NE(view.PhaseButton, nullptr);
            act(player.Now(), CentreOf(*view.PhaseButton));
        };
        uint32_t t = player.Now();
        player.MoveTo(t + 1, panel.x, panel.y);
        player.Click(t + 50);
        player.MoveTo(t + 300, ok.x, ok.y);
        player.Click(t + 350);
        player.Play(350 + 200 + SlowSaveRead::kReadMs + 1000);
        EXPECT_TRUE(player.Done());
        EXPECT_EQ(reads, 1);
    }

    // While the save is read, E and a click on the phase button's place.
    void LoadWithInputDuringTheRead(SdlPlayer& player) {
        LoadAndAct(player, [&](uint32_t t, SDL_Point phaseButton) {
            player.Key(t + 100, SDLK_e);
            player.MoveTo(t + 200, phaseButton.x, phaseButton.y);
            player.Click(t + 250);
        });
    }

    // A quick read, and in the moments after it, before the loaded game's first frame, the keys
    // and a click that a hand sends with the click on 決定 ("click 1 key e Return e").
    void LoadWithInputRightAfterTheRead(SdlPlayer& player) {
        readMs = 0;
        LoadAndAct(player, [&](uint32_t t, SDL_Point phaseButton) {
            player.Key(t + 1, SDLK_e);
            player.Key(t + 2, SDLK_RETURN);
            player.Key(t + 3, SDLK_e);
            player.MoveTo(t + 4, phaseButton.x, phaseButton.y);
            player.Click(t + 5);
        });
    }

    // From the game's menu, タイトルへ and the title's つづきから.
    void OpenTheLoadScreenFromTheTitle(SdlPlayer& player) {
        ClickSprite(*Screen().MenuButton);
        ASSERT_EQ(game.Current()->ModeName, "GameMenuMode");
        ClickSprite(*static_cast<TGameMenuMode*>(game.Current())->ItemButtons[4]);
        ASSERT_TRUE(ReachTitleMenu(game));
        auto* title = static_cast<TTitleMode*>(game.Current());
        const SDL_Point load = CentreOf(*title->Buttons[1]);
        const uint32_t t = player.Now();
        player.MoveTo(t + 1, load.x, load.y);
        player.Click(t + 50);
        player.Play(100);
    }

    void ExpectThePreparePhaseWaits() {
        ASSERT_NE(game.form->SLGMode, nullptr);
        EXPECT_EQ(game.Current(), &Mode());
        EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
        EXPECT_EQ(Mode().Phase, phase::kPrepare);
        EXPECT_TRUE(Screen().PhaseButton->Enabled);
        game.Frames(30);
        EXPECT_EQ(Mode().Phase, phase::kPrepare);
    }
};

TEST_F(InputDuringALoad, AKeyAndAClickDuringALoadInARunningGameDoNothingInTheLoadedGame) {
    SaveNow();
    SdlPlayer player(game);
    player.Key(player.Now() + 1, SDLK_l);
    player.Play(20);
    LoadWithInputDuringTheRead(player);
    ExpectThePreparePhaseWaits();
}

TEST_F(InputDuringALoad, AKeyAndAClickDuringALoadFromTheTitleDoNothingInTheLoadedGame) {
    SaveNow();
    SdlPlayer player(game);
    OpenTheLoadScreenFromTheTitle(player);
    LoadWithInputDuringTheRead(player);
    ExpectThePreparePhaseWaits();
}

// The loaded game is a screen of its own: input made before its first frame was meant for the
// screens before it, whichever way the load came.
TEST_F(InputDuringALoad, KeysAndAClickMadeWithALoadInARunningGameDoNothingInTheLoadedGame) {
    SaveNow();
    SdlPlayer player(game);
    player.Key(player.Now() + 1, SDLK_l);
    player.Play(20);
    LoadWithInputRightAfterTheRead(player);
    ExpectThePreparePhaseWaits();
}

TEST_F(InputDuringALoad, KeysAndAClickMadeWithALoadFromTheTitleDoNothingInTheLoadedGame) {
    SaveNow();
    SdlPlayer player(game);
    OpenTheLoadScreenFromTheTitle(player);
    LoadWithInputRightAfterTheRead(player);
    ExpectThePreparePhaseWaits();
}

} // namespace
