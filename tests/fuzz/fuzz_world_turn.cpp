// Replaces one of the five world tables of a small valid world by the input (its first byte
// picks the table, as for fuzz_world_tables) and, when the tables load, plays the world as a new
// game: the turn machine from the opening through two whole turns, every phase and every
// computer player, the player's phases ended by the phase button. Battles end at once, as
// without the battle screen. Whatever the tables hold, nothing may overflow, read out of bounds
// or stall the turn machine.
#include "engine/app_state.h"
#include "engine/records.h"
#include "fuzz_table_input.h"
#include "platform/log.h"
#include "support/strategy_turns.h"
#include "world/strategy_mode.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    strategy_turns::ResetGameRecords();

    std::deque<uint32_t> posted;
    auto mode = std::make_unique<TSLGMode>(nullptr);
    mode->SetServices(std::make_unique<strategy_turns::QueuedServices>(*mode, posted));
    if (strategy_turns::StartNewGame(*mode, fuzz::TablesFromInput(data, size)))
        strategy_turns::Play(*mode, posted, 2);
    mode.reset();
    TurnHistory.reset();
    return 0;
}
