#pragma once
// A strategy mode played on its own, as the main window would play it: messages queue up and
// are dispatched in turn, events return at once, the player's phases end by the phase button and
// every battle ends at once (no battle screen).
#include "engine/app_state.h"
#include "engine/main_form_base.h"
#include "engine/records.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "world/strategy_mode.h"
#include "world/table_loader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

namespace strategy_turns {

// The services of a strategy mode on its own: messages queue up here, events return at once.
class QueuedServices : public TNullSLGServices {
  public:
    QueuedServices(TSLGMode& mode, std::deque<uint32_t>& posted)
        : TNullSLGServices(mode), posted_(posted) {}
    void Post(uint32_t message) override { posted_.push_back(message); }
    void PlayBGM(int32_t) override {}

  private:
    std::deque<uint32_t>& posted_;
};

// The records a game writes, emptied between inputs, and the draws started from one seed.
inline void ResetGameRecords() {
    GameProgress = {};
    GameState = {};
    MessageLines.Clear();
    TurnHistory = std::make_unique<platform::MemoryStream>();
    platform::SetRandSeed(20261219);
}

// What the start of a new game does once its tables are read.
inline void BuildNewGame(TSLGMode& mode) {
    mode.World().BuildWorld();
    mode.World().PlaceButai(true);
    mode.Phase = phase::kNewWorld;
    GameProgress.EventCode() = event_code::kOpening;
    mode.PlayerCamp = mode.World().CampAt(3);
    GameProgress.PlayerCamp() = mode.PlayerCamp ? mode.PlayerCamp->Index : -1;
    if (TurnHistory) TurnHistory->Clear();
    mode.ModeState = mode_state::kBuildScreen;
}

// What the start of a new game does, over the given tables instead of the game's files.
inline bool StartNewGame(TSLGMode& mode, const TableSources& sources) {
    mode.ResetNewGame();
    if (mode.World().LoadTables(sources, GameState.ButaiSerial)) return false;
    BuildNewGame(mode);
    return true;
}

// The tables read once, for targets that start a new game from them with every input: reading
// them is the same work each time and costs more than the rest of a short input.
class ReadTables {
  public:
    explicit ReadTables(const TableSources& sources) {
        rows_.Clear();
        read_ = !LoadWorldTables(sources, rows_, serialAfter_);
    }
    // StartNewGame over these rows: the mode's world takes a copy of them and their units.
    bool StartNewGame(TSLGMode& mode) const {
        if (!read_) return false;
        mode.ResetNewGame();
        WorldTables& tables = mode.World().Tables();
        tables = rows_;
        tables.ForgetNames();
        for (const TButaiRec& rec : tables.InitialUnits)
            mode.World().NewButaiFromRecord(rec);
        GameState.ButaiSerial = serialAfter_;
        BuildNewGame(mode);
        return true;
    }

  private:
    WorldTables rows_;
    int32_t serialAfter_ = 0;
    bool read_ = false;
};

// Called in each of the player's phases before its button ends it; true stops the play there.
using PlayerPhaseHook = std::function<bool(TSLGMode&)>;

// Runs the mode as the main window would until `turns` turns have started and ended, or the
// game stops.
inline void Play(TSLGMode& mode, std::deque<uint32_t>& posted, int turns,
                 const PlayerPhaseHook& atPlayerPhase = {}) {
    int turnStarts = 0;
    for (int guard = 0; guard < 5000; ++guard) {
        if (!posted.empty()) {
            const uint32_t m = posted.front();
            posted.pop_front();
            if (m != WM_SLGCOMMAND) {
                mode.CombatStep();
                continue;
            }
            if (mode.Phase == phase::kTurnStart && ++turnStarts > turns) return;
            mode.StepPhase();
            continue;
        }
        const int32_t s = mode.ModeState;
        if (s == mode_state::kWaitChild && mode.Result == -1) return;
        if (s == mode_state::kBuildScreen || s == mode_state::kFirstTurn ||
            s == mode_state::kWaitChild) {
            mode.Tick(nullptr, 0);
        } else if (s == mode_state::kRunning &&
                   (mode.Phase == phase::kPrepare || mode.Phase == phase::kCommand)) {
            if (atPlayerPhase && atPlayerPhase(mode)) return;
            mode.PhaseButtonClick();
        } else {
            return;
        }
    }
    // A turn machine that never settles is a fault of its own.
    std::fprintf(stderr, "strategy turns: the turn machine did not settle\n");
    std::abort();
}

} // namespace strategy_turns
