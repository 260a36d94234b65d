// The debug window of a game started with "-debug", driven through its controls while a strategy
// game runs: each control changes the game state it names.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "scenario/adv_mode.h"
#include "shell/debug_window.h"
#include "strategy_screen_fixture.h"
#include "support/fake_debug_ui.h"

#include <filesystem>
#include <functional>

using platform::operator""_sj;

namespace {

// Drives the debug window of a running strategy game without real controls. The form is handed a
// fake window whose `typed`, `press` and `chosen` members the tests fill in, and the next frame
// carries that input into the game. The tests then read the result from the labels and log of
// `DebugWin`, or from the world itself. An input without a frame after it has no effect yet, so
// `Type` and `Press` each run one.
struct DebugWindowControls : StrategyScreen {
    FakeDebugUi* ui = nullptr;

    DebugWindowControls() : StrategyScreen({"-debug"}) {
        // The hook is set in the constructor because the base SetUp starts the game: by the time
        // that returns, the debug window must already have been opened through it.
        game.form->OpenDebugUi = [this](int32_t, int32_t) {
            auto fake = std::make_unique<FakeDebugUi>();
            // The form takes ownership of the fake; `ui` only borrows it and stays null until the
            // window is opened.
            ui = fake.get();
            return fake;
        };
    }
    // The base SetUp has to come first, as the world and the player's faction are read from the
    // running game. A failed ASSERT here keeps the test body from running, so the tests use `ui`
    // and `capital` without checking them again.
    void SetUp() override {
        StrategyScreen::SetUp();
        ASSERT_NE(DebugWin, nullptr);
        ASSERT_NE(ui, nullptr);
        capital = W().AreaAt(W().AreaIndexByName(Mode().PlayerCamp->Row->Capital.View()));
        ASSERT_NE(capital, nullptr);
    }
    // Both flags are globals that outlive the fixture. A test that ticks a debug check box would
    // otherwise pass its setting on to the next one.
    void TearDown() override {
        HideMessages = 0;
        DebugWipeEnemy = 0;
    }

    TSLGWorld& W() { return Mode().World(); }
    // One frame in which the user types into the number fields.
    void Type(std::map<std::string, int32_t> fields) {
        ui->typed = std::move(fields);
        game.Frame();
    }
    // One frame in which the user presses a button or a check box.
    void Press(const std::string& id) {
        ui->press = {id};
        game.Frame();
    }
    // `rfind` with position 0 tries only the start of the line, so a prefix that turns up in the
    // middle of a line doesn't count.
    bool LogHas(const std::string& prefix) const {
        for (const std::string& line : DebugWin->MemoLines())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Units already deleted can still stand in the area's list, so they are skipped. Gives null
    // when the faction has no live unit there.
    TButai* FirstUnitOf(const TCamp* camp, const TArea* area) {
        for (TButai* u : area->MainUnits())
            if (u->Camp == camp && !u->IsFreed()) return u;
        return nullptr;
    }
    // Copies the picture in one block from its first row, which relies on the rows lying one after
    // another in memory. The copy keeps its contents when the bitmap is drawn on later.
    static std::vector<uint8_t> Pixels(const TABitmap& b) {
        return {b.ScanLine(0), b.ScanLine(0) + b.RowBytes() * static_cast<size_t>(b.Height())};
    }

    TArea* capital = nullptr;
};

TEST_F(DebugWindowControls, TheStrategyModeWritesItsPhaseAndChildModeEveryTick) {
    game.Frame();
    EXPECT_EQ(DebugWin->LabelCaption("Label1"), "slgPhase:" + std::to_string(phase::kPrepare));
    EXPECT_EQ(DebugWin->LabelCaption("Label19"), std::to_string(Mode().ChildMode));
    EXPECT_EQ(DebugWin->LabelCaption("Label9").rfind("SlgMode:", 0), 0u);
    EXPECT_NE(DebugWin->LabelCaption("Label17").find("FPS"), std::string::npos);
    game.MoveMouse(120, 130);
    game.Frame();
    EXPECT_EQ(DebugWin->LabelCaption("Label2"), "120 130");
}

// The "Comm" page: every row sets its fields in one frame and presses its button in the next,
// with the strategy screen's subject given first.
TEST_F(DebugWindowControls, CommPageControlsChangeTheWorld) {
    TCamp* player = Mode().PlayerCamp;
    const int32_t playerIndex = player->Index;
    TArea* neighbour = W().AreaAt(capital->Row->ConnIndex[0]);
    ASSERT_NE(neighbour, nullptr);
    // Keeps the index inside a small table: with four or more rows it is 3, with three or fewer it
    // falls back to 0.
    const int32_t arms = W().Tables().ArmsCount > 3 ? 3 : 0;
    struct Case {
        const char* what;
        std::function<TSLGObj*()> subject;
        std::map<std::string, int32_t> fields;
        const char* control; // none: the fields alone
        std::function<void()> check;
    };
    // The rows below share these by reference: `subject` notes the state before the press and
    // `check` compares with it. `units` holds a unit count in some rows and the industry in
    // another.
    int32_t units = 0;
    int32_t money = 0;
    std::vector<uint8_t> map;
    TButai* unit = nullptr;
    const auto theArea = [&] { return static_cast<TSLGObj*>(capital); };
    const Case cases[] = {
        {"the number fields name their rows",
         theArea,
         {{"SpinEdit6", 1},
          {"SpinEdit7", neighbour->Index},
          {"SpinEdit9", arms},
          {"SpinEdit8", playerIndex},
          {"SpinEdit10", 1}},
         nullptr,
         [&] {
             EXPECT_EQ(DebugWin->LabelCaption("Label4"), W().Tables().InstTypeRows[1].Name.Str());
             EXPECT_EQ(DebugWin->LabelCaption("Label6"), neighbour->Row->Name.Str());
             EXPECT_EQ(DebugWin->LabelCaption("Label8"),
                       W().Tables().ArmsRows[static_cast<size_t>(arms)].ShortName.Str());
             EXPECT_EQ(DebugWin->LabelCaption("Label12"), player->Row->Name.Str());
             EXPECT_EQ(DebugWin->LabelCaption("Label7"),
                       W().ButaiList.Get(1)->Arms->ShortName.Str());
         }},
        {"Load fr Obj takes the subject area",
         theArea,
         {{"SpinEdit7", 0}},
         "Button12",
         [&] { EXPECT_EQ(DebugWin->SpinEdit7, capital->Index); }},
        {"Dvl develops the weapon row",
         [&] {
             // Set back first, so that a 1 afterwards can only come from the button, even for a
             // weapon the table starts as developed.
             W().Tables().ArmsRows[static_cast<size_t>(arms)].DevState = 0;
             return capital;
         },
         {{"SpinEdit9", arms}},
         "SpeedButton5",
         [&] { EXPECT_EQ(W().Tables().ArmsRows[static_cast<size_t>(arms)].DevState, 1); }},
        {"Crt makes a unit of the weapon row in the area",
         [&] {
             // No field is typed in this row: the weapon field still holds `arms` from the row
             // before. New units go to the end of the list, so with 40 units before the press the
             // new one is at index 40.
             units = W().ButaiList.Count();
             return capital;
         },
         {},
         "SpeedButton6",
         [&] {
             ASSERT_EQ(W().ButaiList.Count(), units + 1);
             const TButai* made = W().ButaiList.Get(units);
             EXPECT_EQ(made->Area, capital);
             EXPECT_EQ(made->Arms, &W().Tables().ArmsRows[static_cast<size_t>(arms)]);
         }},
        {"Crt of the faction row gives the new unit to the faction",
         [&] {
             units = W().ButaiList.Count();
             return capital;
         },
         {{"SpinEdit8", playerIndex + 1}},
         "SpeedButton8",
         [&] {
             ASSERT_EQ(W().ButaiList.Count(), units + 1);
             // The field held the player's own index until now; the next faction's index shows
             // that the button reads the field.
             EXPECT_EQ(W().ButaiList.Get(units)->Camp, W().CampAt(playerIndex + 1));
         }},
        {"$ adds to the player's funds and industry",
         [&] {
             // The faction field still names the next faction from the row above, so the check
             // also shows that the money goes to the player and not to the field's faction.
             money = player->Row->Money;
             units = player->Row->Indus;
             return capital;
         },
         {},
         "Button21",
         [&] {
             EXPECT_EQ(player->Row->Money, money + 10000);
             EXPECT_EQ(player->Row->Indus, units + 10000);
         }},
        {"DistCHK draws the distances over the map",
         [&] {
             map = Pixels(*Screen().MapSprite->Image);
             return capital;
         },
         {{"SpinEdit11", capital->Index}},
         "Button24",
         [&] { EXPECT_NE(Pixels(*Screen().MapSprite->Image), map); }},
        {"the order to attack moves the faction's units to the field's area",
         [&] {
             // Clears older orders, so that a 1 found afterwards was set by the button.
             for (TButai* u : capital->MainUnits())
                 u->Rec.ScriptOrdered = 0;
             return capital;
         },
         {{"SpinEdit7", neighbour->Index}, {"SpinEdit8", playerIndex}},
         "Button9",
         [&] {
             bool ordered = false;
             for (const TButai* u : capital->MainUnits())
                 ordered = ordered || (u->Camp == player && u->Rec.ScriptOrdered == 1);
             EXPECT_TRUE(ordered);
         }},
        {"the production review writes its lines to the log",
         theArea,
         {},
         "Button8",
         [&] { EXPECT_TRUE(LogHas("生産検討 "_sj)); }},
        {"the unit row hands the subject unit to the faction",
         [&] {
             // Kept in `unit` for the next two rows, because once it has changed faction a search
             // for the player's units no longer finds it. Typing 0 into the unit field here gives
             // the next row a value to replace.
             unit = FirstUnitOf(player, capital);
             return unit;
         },
         {{"SpinEdit8", playerIndex + 1}, {"SpinEdit10", 0}},
         "SpeedButton12",
         [&] { EXPECT_EQ(unit->Camp, W().CampAt(playerIndex + 1)); }},
        {"Load fr Obj takes the subject unit",
         [&] { return unit; },
         {},
         "Button12",
         [&] { EXPECT_EQ(DebugWin->SpinEdit10, unit->ListIndex); }},
        {"the unit row deletes the subject unit",
         [&] { return unit; },
         {},
         "SpeedButton11",
         [&] { EXPECT_TRUE(unit->IsFreed()); }},
        {"the installation row wrecks the subject installation",
         [&] { return capital->Slots[0]; },
         {},
         "SpeedButton9",
         [&] { EXPECT_EQ(capital->Slots[0]->Data.HP, 0); }},
        {"the installation row turns it into the field's type",
         [&] { return capital->Slots[1]; },
         {{"SpinEdit6", W().InstTypeIndexByName("空き地"_sj)}},
         "Button13",
         [&] { EXPECT_EQ(capital->Slots[1]->Data.Name.View(), "空き地"_sj); }},
        {"the area row hands the area to the faction",
         [&] { return neighbour; },
         {{"SpinEdit8", playerIndex + 1}},
         "SpeedButton10",
         [&] { EXPECT_EQ(neighbour->Owner, W().CampAt(playerIndex + 1)); }},
        {"the area row wrecks every installation of the area",
         [&] { return neighbour; },
         {},
         "SpeedButton7",
         [&] {
             for (const TInst* inst : neighbour->Slots)
                 EXPECT_EQ(inst->Data.HP, 0);
         }},
        {"the area row deletes the units stationed there",
         theArea,
         {},
         "SpeedButton13",
         [&] {
             // Passes both when the deleted units are still listed and when the list is already
             // empty.
             for (const TButai* u : capital->MainUnits())
                 EXPECT_TRUE(u->IsFreed());
         }},
        {"the faction row empties the faction's units",
         theArea,
         {{"SpinEdit8", playerIndex + 1}},
         "SpeedButton15",
         [&] {
             // Emptied units stay in the world with a count of 0; they are not deleted. Units
             // freed by earlier rows are left out.
             for (const TButai* u : W().ButaiList.Items())
                 if (u->Camp == W().CampAt(playerIndex + 1) && !u->IsFreed()) {
                     EXPECT_EQ(u->Rec.Count, 0);
                 }
         }},
        {"the link check reports a link whose way back differs",
         [&] {
             const int32_t k = capital->Row->ConnIndex[0];
             // Changes only one end of a link: two ways of 3 and 3 become 10 and 3, which the
             // check has to report. The table keeps the change for the row that follows.
             W().Tables().AreaRows[static_cast<size_t>(k)].LinkValue[0] += 7;
             return capital;
         },
         {},
         "SpeedButton16",
         [&] { EXPECT_TRUE(LogHas("Not Equal ")); }},
        {"the unification takes every area not under non-aggression and clears the units",
         theArea,
         {},
         "SpeedButton14",
         [&] {
             // Looks at areas 20 to 88 only, or fewer when the table is shorter. An area may stay
             // with another owner only if bit 2 of the relation is set: 3 passes, since 3 & 2 is
             // 2, while 1 fails.
             for (int32_t a = 20; a <= 88 && a < W().Tables().AreaCount; ++a) {
                 const TArea* area = W().AreaAt(a);
                 if (area && area->Owner != player) {
                     EXPECT_TRUE(W().GetRelation(player, area->Owner) & 2) << a;
                 }
             }
             // No unit is left after this, so rows that need one have to stand before it.
             for (const TButai* u : W().ButaiList.Items())
                 EXPECT_TRUE(u->IsFreed());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `subject` runs only when its row's turn comes, so it sees what the earlier rows changed,
        // and it must run before the input to note the old values. An ASSERT inside `check` leaves
        // just that lambda; the loop still goes on to the next row.
        Mode().DetailSubject = c.subject();
        if (!c.fields.empty()) Type(c.fields);
        if (c.control) Press(c.control);
        c.check();
    }
}

TEST_F(DebugWindowControls, TopRowFlagAndEtcPages) {
    // Top row.
    Press("Button7");
    EXPECT_FALSE(DebugWin->MemoVisible);
    Press("Button7");
    EXPECT_TRUE(DebugWin->MemoVisible);
    Press("Button1");
    EXPECT_FALSE(game.form->FrameTimerEnabled());
    // The frame timer is stopped at this point. The press still arrives because the harness steps
    // the frame itself.
    Press("Button1");
    EXPECT_TRUE(game.form->FrameTimerEnabled());
    // Puts at least one line into the log, so that finding it empty proves the button cleared it.
    DebugLog("line");
    Press("Button6");
    EXPECT_TRUE(DebugWin->MemoLines().empty());

    // Page "flag".
    GameProgress[3] = 31;
    GameProgress[104] = 77;
    Type({{"SpinEdit3", 0}});
    Press("Button4");
    EXPECT_EQ(DebugWin->Cell(3, 0), "31");
    ui->chosen = {{"RadioGroup1", 1}};
    game.Frame();
    // Choice 1 moves the grid on by a hundred entries, so column 4 now shows entry 104, where
    // choice 0 would show entry 4.
    EXPECT_EQ(DebugWin->Cell(4, 0), "77");
    Type({{"SpinEdit4", 1299}, {"SpinEdit5", 12}});
    Press("Button5");
    EXPECT_EQ(GameProgress[1299], 12);
    Type({{"SpinEdit2", 9}});
    Press("Button3");
    // This button has a fixed target, entry 2, and takes only the value from its field; Button5
    // above takes both the index and the value from fields.
    EXPECT_EQ(GameProgress[2], 9);

    // Page "ＥＴＣ".
    const uint8_t hidden = HideMessages;
    Press("CheckBox1");
    // Only a change is tested, since the check box flips whatever value the flag had.
    EXPECT_NE(HideMessages, hidden);
    Type({{"SpinEdit12", capital->Index}});
    Press("Button25");
    for (const TInst* inst : capital->Slots)
        EXPECT_EQ(inst->Data.HP, 0);
}

TEST_F(DebugWindowControls, SpritePageActsOnTheStrategyModesSprites) {
    TModeSprite* sprite = Mode().GetSprite(2);
    ASSERT_NE(sprite, nullptr);
    Type({{"SpinEdit1", 2}});
    EXPECT_EQ(DebugWin->SelectedSprite, sprite);
    // A sprite may have no picture, and then there is no size to compare. One of 640 by 480 reads
    // "640x480".
    if (sprite->Image) {
        EXPECT_EQ(DebugWin->LabelCaption("Label5"), std::to_string(sprite->Image->Width()) + "x" +
                                                        std::to_string(sprite->Image->Height()));
    }
    // Offsets from the present place make sure the typed position differs from it, wherever the
    // sprite stands.
    const int32_t x = sprite->X + 5, y = sprite->Y + 6;
    Type({{"SpinEdit13", x}, {"SpinEdit14", y}});
    EXPECT_EQ(sprite->X, x);
    EXPECT_EQ(sprite->Y, y);
    const auto visible = sprite->Visible;
    Press("CheckBox2");
    EXPECT_NE(sprite->Visible, visible);

    // The button shows weapon row 200, which exists only in a table of at least 201 rows.
    if (W().Tables().ArmsCount > 200) {
        Press("SpeedButton4");
        // Label2 is shared by several outputs, the mouse position and the background's state among
        // them, so it is read straight after the press.
        EXPECT_EQ(DebugWin->LabelCaption("Label2"),
                  std::to_string(W().Tables().ArmsRows[200].Domain));
    }
    Press("SpeedButton3");
    EXPECT_TRUE(std::filesystem::exists(game.gameFolder / "tet2.bmp"));
    // The background buttons belong to the adventure scene: here they change nothing.
    const std::string label = DebugWin->LabelCaption("Label2");
    Press("SpeedButton2");
    EXPECT_EQ(DebugWin->LabelCaption("Label2"), label);
}

TEST_F(DebugWindowControls, SaveButtonOpensTheSaveScreenAndTheModeWaitsForIt) {
    Press("Button10");
    // The press leaves the strategy mode waiting; the save screen is expected as the current mode
    // one frame later.
    EXPECT_EQ(Mode().ModeState, mode_state::kWaitChild);
    game.Frame();
    EXPECT_EQ(game.Current()->ModeName, "SaveLoadMode");
}

} // namespace

namespace {

// The opening scene before the title: the background buttons act on the adventure's picture.
TEST(DebugWindowAdventure, BackgroundButtonsHideAndQueryTheScenesBackground) {
    // The last argument holds back the start, so that the hook below is in place before `Start`
    // opens the debug window.
    GameHarness game({"-debug"}, DefaultRootScreens(), false);
    FakeDebugUi* ui = nullptr;
    game.form->OpenDebugUi = [&ui](int32_t, int32_t) {
        auto fake = std::make_unique<FakeDebugUi>();
        ui = fake.get();
        return fake;
    };
    game.Start();
    TModeSprite* background = nullptr;
    // The limit of 3000 frames turns an opening scene that never shows its background into a
    // failed ASSERT instead of an endless loop.
    for (int i = 0; i < 3000 && !background; ++i) {
        game.Frame();
        TMode* current = game.Current();
        if (current && current->ModeName == "AdvMode") {
            // The cast is valid only because the mode's name was checked first. A background that
            // exists but is still hidden is passed over, as the first query below expects a
            // visible one.
            TModeSprite* bg = static_cast<TAdvMode*>(current)->SceneSprite(TAdvMode::kBackground);
            if (bg && bg->Visible) background = bg;
        }
    }
    ASSERT_NE(background, nullptr);
    ui->press = {"SpeedButton2"};
    game.Frame();
    EXPECT_EQ(DebugWin->LabelCaption("Label2"), "BG:True");
    ui->press = {"SpeedButton1"};
    game.Frame();
    EXPECT_FALSE(background->Visible);
    ui->press = {"SpeedButton2"};
    game.Frame();
    EXPECT_EQ(DebugWin->LabelCaption("Label2"), "BG:false");
}

} // namespace
