#pragma once
// The mode that holds a running strategy game: the world, the turn and phase state, the lists
// the rules and the dialogs work on, and the step machine driven by the posted messages 0x40A
// and by the results of child modes.
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "platform/string_list.h"
#include "world/combat_info.h"
#include "world/slg_dialogs.h"
#include "world/slg_screen.h"
#include "world/slg_services.h"
#include "world/slg_world.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The values of TSLGMode::Phase.
namespace phase {
inline constexpr int32_t kTurnStart = 1;
inline constexpr int32_t kInfo = 21;
inline constexpr int32_t kBeforePrepare = -18;
inline constexpr int32_t kPrepare = 2;
inline constexpr int32_t kEconomy = 22;
inline constexpr int32_t kBeforeCommand = -16;
inline constexpr int32_t kCommand = 4;
inline constexpr int32_t kMilitary = 24;
inline constexpr int32_t kBeforeFaction = -15;
inline constexpr int32_t kFaction = 5;
inline constexpr int32_t kNoStep = 25;
inline constexpr int32_t kMove = 7;
inline constexpr int32_t kTurnEnd = 9;
inline constexpr int32_t kNewWorld = 101;
} // namespace phase

// The values of TSLGMode::ModeState.
namespace mode_state {
inline constexpr int32_t kStart = 0;
inline constexpr int32_t kBuildScreen = 2;
inline constexpr int32_t kFirstTurn = 199;
inline constexpr int32_t kRunning = 99;
inline constexpr int32_t kWaitChild = -1;
inline constexpr int32_t kLeave = 1;
inline constexpr int32_t kHalted = 999;
} // namespace mode_state

// The lines of the next report or message box.
extern platform::StringList MessageLines;

class TSLGMode : public TStrategyMode {
    std::unique_ptr<TSLGWorld> world_;

  public:
    // Starts with the null screen, dialogs and services; the game installs its own.
    explicit TSLGMode(TMode* Owner);
    ~TSLGMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void StepPhase() override;
    void CombatStep() override;
    // Buttons left lit by the pointer show their normal pictures again (before every key).
    void ResetButtonImages() override;

    // ---- Creation, new world and restore
    // Loads the tables and builds the world; false (logged) when the tables could not be read.
    bool Start();
    void ResetNewGame();
    // The restore of a save over the world Start just built; false when the save was refused.
    bool RestoreFromFile();

    // ---- Turn and phase machine
    void AdvancePhaseState();
    void CheckGameOver();
    // A game is saved in the player's phases only (Prepare and Command): a restore resumes in
    // the phase after the event code it saved.
    bool CanSave() const { return Phase == phase::kPrepare || Phase == phase::kCommand; }
    // The world side of the phase button (and key E): ends the player's phase.
    void PhaseButtonClick();
    // The reaction to the result a child left in Result (ModeState -1).
    void DispatchChildResult();

    // ---- Phases
    void InfoPhase();
    // Fills CombatQueue and starts the combat driver, or goes on to the move phase.
    void FactionPhase2();
    // The end-of-turn clean-up, the remaining moves and the turn's history record.
    void MovePhase();
    // Hands the area to the faction (the move phase, the script and the debug window use it).
    void AreaHandOver(TCamp* camp, TArea* area);

    // ---- World operations for the script (world_operations_*.cpp). Names are looked up in the
    // tables; a name that matches no row makes the operation do nothing, with a log line where
    // the game has one.
    void SetAlliance(std::string_view camp, int32_t bloc);
    void SetUnion(std::string_view camp, int32_t bloc);
    void SetAntiWar(std::string_view camp, int32_t value);
    void CreateButai(std::string_view area, std::string_view arms, std::string_view flag,
                     std::string_view camp);
    void CreateButaiCat(std::string_view area, std::string_view kind, std::string_view camp);
    void ProductButaiCat(std::string_view area, std::string_view kind, bool cheat,
                         std::string_view camp);
    void ChangeArea(std::string_view area, std::string_view camp);
    void SetInstHP(std::string_view area, int32_t slot, int32_t hp);
    void ResetCapital(std::string_view camp, std::string_view area);
    void BuildInst(std::string_view area, std::string_view type, bool instant);
    // False when nothing was added (unknown names or a full list).
    bool AddProduct(std::string_view camp, std::string_view arms);
    void DelProduct(std::string_view camp, std::string_view arms);
    bool CheckInstIsExists(std::string_view area, std::string_view type);
    bool CheckInvaded(std::string_view campA, std::string_view campB) const;
    void MoveButaiByDomain(std::string_view from, std::string_view camp, std::string_view condition,
                           std::string_view to, int32_t percentage, std::string_view domainLetter);
    void ResetCapitalSuite(std::string_view camp, std::string_view area, bool preference);
    // The answer to the script's "@A" + three-digit area + "?" + key operand.
    int32_t QueryForScript(std::string_view query) const;

    TSLGWorld& World() { return *world_; }
    const TSLGWorld& World() const { return *world_; }
    // ---- What sits above the world
    void SetScreen(std::unique_ptr<TSLGScreen> screen);
    void SetDialogs(std::unique_ptr<TSLGDialogs> dialogs);
    void SetServices(std::unique_ptr<TSLGServices> services);
    // The combat driver; without one the services' CombatStep ends every battle at once.
    void SetCombatDriver(std::unique_ptr<TCombatDriver> driver);
    TSLGScreen& Screen() { return *screen_; }
    TSLGDialogs& Dialogs() { return *dialogs_; }
    TSLGServices& Services() { return *services_; }

    int32_t Phase = 0;
    // The mode's own state: a child mode's creation sets it to -1 as for every mode.
    int32_t& ModeState = State;
    int32_t SavedModeState = 0;
    int32_t ChildMode = 0;
    // The attackers of the battle being prepared: the combat driver points it at its battle's
    // list from the battle's start to its end; the script's "BANNED" calls their attack off.
    TButaiList* PreparedAttackers = nullptr;
    // The area, installation or unit whose details the screen showed last; none at first.
    TSLGObj* DetailSubject = nullptr;
    uint8_t EventPending = 0;
    uint8_t GameEnded = 0;
    // Lines shown in a paged message box after the turn report.
    platform::StringList QueuedMessages;
    TButaiList CombatQueue;
    // The battle being fought; its lists and fronts never keep a deleted unit.
    TCombatInfo CurrentCombat;
    // The notice state 35 of the combat driver shows (11 to 14).
    int32_t PendingConfirm = 0;
    // The player's faction, kept in the world, where the rules read it.
    TCamp*& PlayerCamp = world_->PlayerCamp;
    // Milliseconds of the last Start, for its log line.
    uint32_t StartMillis = 0;
    // What the answers of the Yes/No question do; set by the question's opener.
    std::function<void()> ConfirmYesHandler;
    std::function<void()> ConfirmNoHandler;

  private:
    void TickStart();
    void TickBuildScreen();
    void TickFirstTurn();
    void StepTurnStart();
    void StepPlayerPhase(int32_t which);
    void StepTurnEnd();
    void HandOverToScript();
    void ReactToAdventureReturn();
    void ReactToFactionEnd();
    void ReactToMenu(int32_t item);
    void AfterReportClosed();
    void OpenMessageDialog(int32_t subCode, bool paged);
    void CentreOnCapital();
    // The player's capital shown in the panels.
    void SelectCapital();
    void Post(uint32_t message);
    void PlayBGM(int32_t number);
    void ReSelect();
    // Infantry of the owner repair the damaged installations of an area, slot by slot.
    void RepairArea(TArea* area);
    // The restore sequence; `running` marks the load chosen in a running game.
    bool Restore(bool running);
    // A save was read in this Tick: what the player pressed meanwhile is dropped at its end.
    bool saveRead_ = false;

    std::unique_ptr<TSLGScreen> screen_;
    std::unique_ptr<TSLGDialogs> dialogs_;
    std::unique_ptr<TSLGServices> services_;
    std::unique_ptr<TCombatDriver> combatDriver_;
};

// Whether b's route equals a's entry by entry up to and including a's first -1.
bool SameRoute(const TButai* a, const TButai* b);
// The labels of a queued unit's line in the faction phase's log: what its mission meets.
std::string MissionTags(const TButai& u, const TArea& target);

// The cold wave's roll for a turn; true when the turn's report mentions it.
bool StepColdWave(int32_t& counter, int32_t turn);

// The step in the phase table (1 -> 21 -> -18 -> 2 -> 22 -> -16 -> 4 -> 24 -> -15 -> 5 -> 25);
// any other phase is its own successor.
int32_t NextPhase(int32_t phase);
