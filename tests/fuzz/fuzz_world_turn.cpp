// Replaces one of the five world tables of a small valid world by the input (its first byte
// picks the table, as for fuzz_world_tables) and, when the tables load, plays the world as a new
// game: the turn machine from the opening through two whole turns, every phase and every
// computer player, the player's phases ended by the phase button. Battles end at once, as
// without the battle screen. Whatever the tables hold, nothing may overflow, read out of bounds
// or stall the turn machine.
#include "engine/app_state.h"
#include "engine/main_form_base.h"
#include "engine/records.h"
#include "platform/log.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "support/table_lines_world.h"
#include "world/strategy_mode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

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

TableSources SourcesFrom(const uint8_t* data, size_t size) {
    TableSources sources = fixture::Sources();
    TableLines* tables[] = {&sources.Area, &sources.Camp, &sources.Inst, &sources.Arms,
                            &sources.Butai};
    std::vector<std::string> lines(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    *tables[data[0] % 5] = std::move(lines);
    return sources;
}

// What the start of a new game does, over the given tables instead of the game's files.
bool StartNewGame(TSLGMode& mode, const TableSources& sources) {
    mode.ResetNewGame();
    if (mode.World().LoadTables(sources, GameState.ButaiSerial)) return false;
    mode.World().BuildWorld();
    mode.World().PlaceButai(true);
    mode.Phase = phase::kNewWorld;
    GameProgress.EventCode() = event_code::kOpening;
    mode.PlayerCamp = mode.World().CampAt(3);
    GameProgress.PlayerCamp() = mode.PlayerCamp ? mode.PlayerCamp->Index : -1;
    TurnHistory->Clear();
    mode.ModeState = mode_state::kBuildScreen;
    return true;
}

// Runs the mode as the main window would until `turns` turns have ended or the game stops.
void Play(TSLGMode& mode, std::deque<uint32_t>& posted, int turns) {
    for (int guard = 0; guard < 5000; ++guard) {
        if (!posted.empty()) {
            const uint32_t m = posted.front();
            posted.pop_front();
            if (m != WM_SLGCOMMAND) {
                mode.CombatStep();
                continue;
            }
            if (mode.Phase == phase::kTurnStart && GameProgress.Turn() > turns) return;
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
            mode.PhaseButtonClick();
        } else {
            return;
        }
    }
    // A turn machine that never settles is a fault of its own.
    std::fprintf(stderr, "fuzz_world_turn: the turn machine did not settle\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    GameProgress = {};
    GameState = {};
    MessageLines.Clear();
    TurnHistory = std::make_unique<platform::MemoryStream>();
    platform::SetRandSeed(20261219);

    std::deque<uint32_t> posted;
    auto mode = std::make_unique<TSLGMode>(nullptr);
    mode->SetServices(std::make_unique<QueuedServices>(*mode, posted));
    if (StartNewGame(*mode, SourcesFrom(data, size))) Play(*mode, posted, 2);
    mode.reset();
    TurnHistory.reset();
    return 0;
}
