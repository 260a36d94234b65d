#pragma once
// A new game started with the mouse (or a war's save loaded from the title) and run to the
// player's prepare phase, with the strategy screen at hand.
#include "computer_war.h"
#include "engine/app_state.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "frontend/save_file.h"
#include "frontend/save_load_mode.h"
#include "frontend/title_mode.h"
#include "game_harness.h"
#include "platform/cp932.h"
#include "strategy_ui/combat/select_butai_dlg_mode.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "strategy_ui/screen/tool_rules.h"
#include "title_menu.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

constexpr int32_t kNewGameX = 680, kNewGameY = 374;
constexpr int32_t kFirstSideX = 34 + 28, kSideY = 543 + 28;

// Where a test of a war starts: turn 1 is a new game; a later turn is the save of the war at that
// turn's Prepare phase, fought from a new game by the computer players on their own (the player's
// side, the first, idle and every battle the quick way). Listed as a base before the fixture, so
// that the war is over before the harness is made and resets what the war left in the process.
struct WarFromTurn {
    explicit WarFromTurn(int32_t turn) : first(turn) {
        if (first <= 1) return;
        ComputerWar war(SampleGameData(), 1, false);
        // A turn's start counts it only as it ends.
        while (war.Turn() + 1 < first)
            if (!war.PlayTurn()) return;
        if (war.PlayToPrepare())
            save = BuildSaveBytes(war.World(), MakeSaveHeader(war.World(), std::tm{}));
    }
    // "FromTurn5", for the parts of a war that a test plays from several turns.
    static std::string Name(const ::testing::TestParamInfo<int32_t>& part) {
        return "FromTurn" + std::to_string(part.param);
    }

    const int32_t first;
    std::vector<uint8_t> save;
};

struct StrategyScreen : ::testing::Test {
    using MouseButton = platform::MouseButton;
    GameHarness game;

    StrategyScreen() : StrategyScreen({}) {}
    // The game started with these switches (when SetUp runs).
    explicit StrategyScreen(std::vector<std::string> arguments,
                            TRootScreens screens = DefaultRootScreens())
        : game(std::move(arguments), std::move(screens), false) {}

    void SetUp() override {
        game.Start();
        ASSERT_TRUE(ReachTitleMenu(game));
        ClickAt(game, kNewGameX, kNewGameY);
        game.Frames(2);
        ClickAt(game, kFirstSideX, kSideY);
        ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    }

    // In place of SetUp: a new game for turn 1, else the war's save written as the game's first
    // and loaded from the title, up to the loaded Prepare phase.
    void StartAt(const WarFromTurn& war) {
        if (war.first <= 1) return StrategyScreen::SetUp();
        const std::vector<uint8_t>& save = war.save;
        ASSERT_FALSE(save.empty()) << "the war ended before turn " << war.first;
        std::ofstream(game.gameFolder / "Save/Tolvek000.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(save.data()),
                   static_cast<std::streamsize>(save.size()));
        game.Start();
        ASSERT_TRUE(ReachTitleMenu(game));
        ChooseFromTitle("Tolvek000.sav");
        ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    }

    // The panel of a listed save on the open load screen.
    TButtonSprite* SavePanel(const std::string& file) {
        auto* screen = dynamic_cast<TSaveLoadMode*>(game.Current());
        if (!screen) return nullptr;
        for (int32_t i = 0; i < screen->Slots.Count() && i < kSlotPanels; ++i)
            if (screen->Slots.FileNames[static_cast<std::size_t>(i)] == "Save\\" + file)
                return screen->Panels[static_cast<std::size_t>(i)];
        return nullptr;
    }

    // Chooses a listed save on the open load screen with two clicks on its panel, at a point of
    // the panel (its middle unless given).
    void ChooseSave(const std::string& file, int32_t x = -1, int32_t y = -1) {
        ASSERT_EQ(game.Current()->ModeName, "SaveLoadMode");
        TButtonSprite* panel = SavePanel(file);
        ASSERT_TRUE(panel);
        if (x < 0) {
            x = panel->X + 200;
            y = panel->Y + 60;
        }
        ClickAt(game, x, y);
        ClickAt(game, x, y);
    }

    // The title's load button, then the save chosen on the load screen.
    void ChooseFromTitle(const std::string& file) {
        const TButtonSprite* load = static_cast<TTitleMode*>(game.Current())->Buttons[1];
        ClickAt(game, load->X + 5, load->Y + 5);
        game.Frames(2);
        ChooseSave(file);
    }

    TSLGMode& Mode() { return *static_cast<TSLGMode*>(game.form->SLGMode); }
    TStrategyScreen& Screen() { return static_cast<TStrategyScreen&>(Mode().Screen()); }

    bool WaitForPhase(int32_t p, int frameLimit = 3000) {
        for (int i = 0; i < frameLimit; ++i) {
            TSLGMode* mode = static_cast<TSLGMode*>(game.form->SLGMode);
            // The turn report, the message boxes and the battles: Space presses their OK; in the
            // story's scenes it turns the page. The force selection first gets a unit when it
            // needs one.
            TMode* current = game.Current();
            if (auto* select = dynamic_cast<TSelectButaiDlgMode*>(current))
                if (select->State == 2 && select->OkButton && !select->OkButton->Enabled)
                    PlaceFirstCandidate(*select);
            if (current &&
                (current->ModeName == "InfoDlg" || current->ModeName == "ConfirmDlg" ||
                 current->ModeName == "AdvMode" || current->ModeName == "TCombatDlgMode") &&
                i % 4 == 0)
                game.Key(32);
            if (mode && mode->Phase == p && mode->ModeState == mode_state::kRunning &&
                game.Current() == mode &&
                static_cast<TStrategyScreen&>(mode->Screen()).PhaseButton &&
                static_cast<TStrategyScreen&>(mode->Screen()).PhaseButton->Enabled)
                return true;
            game.Frame();
        }
        return false;
    }

    // Caps Lock on, as a player who only wants the turns to pass: the battles run without their
    // dialogs' pauses, the message boxes close themselves and the computer players plan unseen.
    // For tests whose turns of war are not what they check; the battle tests read every dialog.
    void QuickBattles() { game.window.toggled.insert(platform::kVkCapital); }

    // The first turn's force selection, reached by ending the player's phases; null when none
    // came.
    TSelectButaiDlgMode* OpenForceSelection() {
        ClickSprite(*Screen().PhaseButton);
        if (!WaitForPhase(phase::kCommand)) return nullptr;
        ClickSprite(*Screen().PhaseButton);
        for (int i = 0; i < 20000; ++i) {
            TMode* current = game.Current();
            auto* d = dynamic_cast<TSelectButaiDlgMode*>(current);
            if (d && d->State == 2) return d;
            if (!d && current && current != &Mode() && i % 4 == 0) game.Key(32);
            game.Frame();
        }
        return nullptr;
    }

    // The first candidate card the grid shows, -1 for none.
    static int32_t FirstShownCandidate(const TSelectButaiDlgMode& dlg) {
        for (int32_t i = 0; i < TSelectButaiDlgMode::kCells; ++i)
            if (dlg.CandidateButtons[static_cast<std::size_t>(i)]->Visible) return i;
        return -1;
    }

    static void PlaceFirstCandidate(TSelectButaiDlgMode& dlg) {
        if (const int32_t i = FirstShownCandidate(dlg); i >= 0) dlg.CandidateClick(i);
        for (int32_t s = 0; s < 5; ++s)
            if (const TButtonSprite* icon = dlg.InstIcons[static_cast<std::size_t>(s)])
                if (icon->Visible && icon->Enabled) {
                    dlg.InstClick(s);
                    break;
                }
    }

    // The player's capital, selected by a click at its anchor with the map centred on it.
    TArea* ClickCapital() {
        TSLGWorld& w = Mode().World();
        TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
        if (!capital) return nullptr;
        const TPoint32 home = capital->Row->Anchor;
        Screen().CentreMap(home.X, home.Y);
        ClickAt(game, home.X + Screen().MapX, home.Y + Screen().MapY);
        return capital;
    }

    // The card of the first land unit of the player's that is ready, among those shown.
    TButtonSprite* ReadyLandCard() {
        const TSLGWorld& w = Mode().World();
        for (TButtonSprite* r : Screen().UnitRows) {
            const auto* u = static_cast<const TButai*>(r->Data);
            if (r->Visible && u && u->Camp == w.PlayerCamp &&
                u->Rec.State == order_state::kStandby && u->Domain() == 0)
                return r;
        }
        return nullptr;
    }

    // One pointer event as the window reports it, and a frame for it.
    void Send(platform::InputEvent::Type type, int32_t x, int32_t y) {
        platform::InputEvent e;
        e.type = type;
        e.button = MouseButton::Left;
        e.x = x;
        e.y = y;
        game.Queue(e);
        game.Frame();
    }

    // A press at (x, y), the pointer moved by (dx, dy) in three steps, the release there.
    void Drag(int32_t x, int32_t y, int32_t dx, int32_t dy) {
        using Type = platform::InputEvent::Type;
        Send(Type::MouseMove, x, y);
        Send(Type::MouseDown, x, y);
        for (int32_t step = 1; step <= 3; ++step)
            Send(Type::MouseMove, x + dx * step / 3, y + dy * step / 3);
        Send(Type::MouseUp, x + dx, y + dy);
    }

    // The centre of a sprite's picture on the screen.
    void ClickSprite(const TModeSprite& s, MouseButton button = MouseButton::Left) {
        ASSERT_TRUE(s.Image && s.Image->HasPixels());
        ClickAt(game, s.X + s.Image->Width() / 2, s.Y + s.Image->Height() / 2, button);
    }
};
