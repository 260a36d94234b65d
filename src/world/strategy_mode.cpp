#include "world/strategy_mode.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/table_sources.h"

using platform::operator""_sj;

platform::StringList MessageLines;

TSLGMode::TSLGMode(TMode* Owner)
    : TStrategyMode(Owner), world_(std::make_unique<TSLGWorld>()),
      screen_(std::make_unique<TNullSLGScreen>()),
      dialogs_(std::make_unique<TNullSLGDialogs>(*this)),
      services_(std::make_unique<TNullSLGServices>(*this)) {
    ModeName = "SlgMode";
    ModeState = mode_state::kStart;
    MessageLines.Clear();
    world_->ButaiFreed = [this](TButai* unit) {
        while (CombatQueue.IndexOf(unit) >= 0)
            CombatQueue.Remove(unit);
        CurrentCombat.Forget(unit);
    };
    if (MainForm) MainForm->ApplyScreenMode();
}

TSLGMode::~TSLGMode() {
    CombatQueue.Clear();
    CurrentCombat.ClearUnits();
    world_->ButaiFreed = nullptr;
    world_->FreeWorld();
    if (RootMode && RootMode != this) RootMode->Result = ResultGameEnded;
    if (ParentMode) ParentMode->Result = ResultGameEnded;
    MessageLines.Clear();
    IsRestoring = 0;
    // A tool hint shown when the game ended would otherwise stay over the title.
    if (Form && Form->HintSprite) Form->HintSprite->SetVisible(false);
    if (MainForm && MainForm->SLGMode == this) MainForm->SLGMode = nullptr;
}

void TSLGMode::SetScreen(std::unique_ptr<TSLGScreen> screen) {
    if (screen) screen_ = std::move(screen);
}

void TSLGMode::SetDialogs(std::unique_ptr<TSLGDialogs> dialogs) {
    if (dialogs) dialogs_ = std::move(dialogs);
}

void TSLGMode::SetServices(std::unique_ptr<TSLGServices> services) {
    if (services) services_ = std::move(services);
}

void TSLGMode::SetCombatDriver(std::unique_ptr<TCombatDriver> driver) {
    combatDriver_ = std::move(driver);
}

void TSLGMode::Post(uint32_t message) {
    services_->Post(message);
}

void TSLGMode::PlayBGM(int32_t number) {
    services_->PlayBGM(number);
}

void TSLGMode::OpenMessageDialog(int32_t subCode, bool paged) {
    ModeState = mode_state::kWaitChild;
    dialogs_->OpenMessageDialog(subCode, paged);
}

void TSLGMode::Tick(TObject* Sender, int32_t Lag) {
    TMode::Tick(Sender, Lag);
    if (DebugMode == 1) {
        SetDebugLabel("Label1", "slgPhase:" + std::to_string(Phase));
        SetDebugLabel("Label19", std::to_string(ChildMode));
    }
    switch (ModeState) {
    case mode_state::kStart:
        TickStart();
        break;
    case mode_state::kBuildScreen:
        TickBuildScreen();
        break;
    case mode_state::kFirstTurn:
        TickFirstTurn();
        break;
    case mode_state::kWaitChild:
        DispatchChildResult();
        break;
    case mode_state::kLeave:
        PlayBGM(0);
        Free();
        return;
    default:
        break; // 99 runs on messages and input; 999 is halted after the ending
    }
    // Keys and clicks made with the click that loaded the save, or while it was read, were meant
    // for the screens before it: the loaded game takes input from its own first frame on, from
    // the title and in a running game alike.
    if (saveRead_) {
        saveRead_ = false;
        if (Form) Form->ScreenReplaced();
    }
}

void TSLGMode::ResetNewGame() {
    if (IsRestoring != 0) return;
    GameProgress.ClearForNewGame();
    GameProgress.StartDate() = GameProgressRecord::kStartDateValue;
    ResetStoryPosition();
    GameProgress.CurrentBackground() = 0;
    GameProgress.Difficulty() = MainForm ? MainForm->SelectedDifficulty : 0;
    GameState.ButaiSerial = 0;
    // A cold wave of the last game must not reach the first turns of this one.
    GameState.ColdWave = 0;
}

bool TSLGMode::Start() {
    const uint32_t started = platform::GetTickCount();
    PlayBGM(2);
    if (auto error = world_->LoadTables(LoadTableSources(), GameState.ButaiSerial)) {
        services_->ShowError(error->PlayerText(),
                             "The world tables could not be read: " + error->Describe());
        return false;
    }
    world_->BuildWorld();
    world_->PlaceButai(true);
    if (IsRestoring == 0) Phase = phase::kNewWorld;
    StartMillis = platform::GetTickCount() - started;
    platform::Log("time[Start] :" + std::to_string(StartMillis));
    return true;
}

void TSLGMode::TickStart() {
    ResetNewGame();
    if (!Start()) {
        // Without a world there is no game: back to the title.
        ModeState = mode_state::kLeave;
        return;
    }
    services_->CreateAdventure();
    if (IsRestoring == 0) {
        GameProgress.EventCode() = event_code::kOpening;
        const int32_t selected = MainForm ? MainForm->SelectedCamp : 1;
        PlayerCamp = world_->CampAt(selected + 2);
        GameProgress.PlayerCamp() = PlayerCamp ? PlayerCamp->Index : -1;
        if (TurnHistory) TurnHistory->Clear();
    } else {
        GameProgress.EventCode() = event_code::kTurnStart;
        services_->DeactivateAdventure();
    }
    ModeState = mode_state::kBuildScreen;
}

void TSLGMode::TickBuildScreen() {
    screen_->BuildScreen();
    if (IsRestoring != 0) {
        if (!Restore(false)) {
            ModeState = mode_state::kLeave;
            return;
        }
        ModeState = mode_state::kRunning;
    } else {
        ModeState = mode_state::kFirstTurn;
    }
    if (AutoPlay) PlayerCamp = world_->CampAt(0);
    screen_->RecolourMap();
    CentreOnCapital();
    // A game loaded from the title opens on the player's capital, as one loaded in play does.
    if (IsRestoring != 0) SelectCapital();
}

void TSLGMode::TickFirstTurn() {
    ModeState = mode_state::kRunning;
    Phase = phase::kTurnStart;
    screen_->PlaceMap();
    screen_->RecolourMap();
    Post(WM_SLGCOMMAND);
}

void TSLGMode::CentreOnCapital() {
    if (!PlayerCamp) return;
    // A faction without a capital (or one naming no area) keeps the map where it is.
    const TArea* capital =
        world_->AreaAt(world_->Tables().AreaIndexByName(PlayerCamp->Row->Capital.View()));
    if (!capital) return;
    screen_->CentreMap(capital->Row->Anchor.X, capital->Row->Anchor.Y);
}

void TSLGMode::SelectCapital() {
    TSLGWorld& w = *world_;
    if (!PlayerCamp) return;
    if (TArea* capital = w.AreaAt(w.Tables().AreaIndexByName(PlayerCamp->Row->Capital.View())))
        screen_->ShowSelection(capital, 0, 0);
}

bool TSLGMode::RestoreFromFile() {
    return Restore(false);
}

bool TSLGMode::Restore(bool running) {
    TSLGWorld& w = *world_;
    saveRead_ = true;
    // The reader checks the whole file before it empties the world of its units and reads the
    // save over it: a refused file leaves the game as it was.
    if (!services_->ReadSaveFile(LoadFileName)) {
        platform::Log("strategy: the save file could not be read: " + LoadFileName);
        return false;
    }
    if (running) {
        ChildMode = child_mode::kGameLoaded;
        w.SelectedArea = nullptr;
        // A game loaded after the ending plays on.
        GameEnded = 0;
    }
    PlayerCamp = w.CampAt(GameProgress.PlayerCamp());
    // Saved in the Prepare or the Command phase; a story that left another event code behind, or
    // a game saved after its ending, plays on from the Prepare phase.
    const int32_t code = GameProgress.EventCode();
    Phase = code == event_code::kCommand ? phase::kCommand : phase::kPrepare;
    if (code != event_code::kPrepare && code != event_code::kCommand)
        platform::Log("strategy: saved with event code " + std::to_string(code) +
                      "; the game goes on in the Prepare phase");
    screen_->SetPhasePictures(Phase);
    // The card under the pointer and its popups belong to the game that was there before.
    screen_->ForgetHover();
    // The story's script is built again from the records just read, from the title too: the
    // adventure mode made before the read took the added scripts, dialogue file and IF arrays
    // of whatever game ran before.
    services_->ReloadScript();
    // Closing the chart shows the mask of the area it last named; the loaded game has none.
    screen_->CloseChart();
    screen_->HideHoverMask();
    w.LinkWorld();
    w.PlaceButai(false);
    screen_->PlaceMap();
    if (running) {
        screen_->RecolourMap();
        SelectCapital();
    }
    screen_->DrawBottomBar();
    return true;
}

void TSLGMode::ResetButtonImages() {
    for (auto& sprite : Sprites) {
        auto* button = dynamic_cast<TButtonSprite*>(sprite.get());
        // A disabled button keeps its disabled picture.
        if (!button || !button->HoverImage || !button->Enabled) continue;
        if (button->Image == button->NormalImage) continue;
        button->Image = button->NormalImage;
        button->Entered = 0;
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TSLGMode::CombatStep() {
    if (combatDriver_)
        combatDriver_->Step();
    else
        services_->CombatStep();
}
