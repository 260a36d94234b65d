// Replaces one of the five world tables of a small valid world by the input (its first byte
// picks the table, as for fuzz_world_tables) and, when the tables load, plays the world as a new
// game: the turn machine from the opening through two whole turns, every phase and every
// computer player, the player's phases ended by the phase button. Battles end at once, as
// without the battle screen. Whatever the tables hold, nothing may overflow, read out of bounds
// or stall the turn machine.
#include "engine/app_state.h"
#include "engine/records.h"
#include "fuzz_turns.h"
#include "platform/log.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "support/table_lines_world.h"
#include "world/strategy_mode.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    mode->SetServices(std::make_unique<fuzz::QueuedServices>(*mode, posted));
    if (fuzz::StartNewGame(*mode, SourcesFrom(data, size))) fuzz::Play(*mode, posted, 2);
    mode.reset();
    TurnHistory.reset();
    return 0;
}
