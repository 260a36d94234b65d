// Loads the input as a save file over a small valid world, as a load from the title does (the
// world built from its tables, then the save read over it), and when the save is accepted plays
// on from it: the rest of the saved phase and two whole turns, every phase and every computer
// player, the player's phases ended by the phase button and every battle ended at once. An
// accepted save may never make a rule overflow, read out of bounds or stall the turn machine.
#include "engine/app_state.h"
#include "engine/records.h"
#include "frontend/save_file.h"
#include "fuzz_game_setup.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "support/strategy_turns.h"
#include "support/table_lines_world.h"
#include "world/slg_world.h"
#include "world/strategy_mode.h"
#include "world/world_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

// The strategy mode's services with the input as the save file it reads.
class SaveServices : public strategy_turns::QueuedServices {
  public:
    SaveServices(TSLGMode& mode, std::deque<uint32_t>& posted, std::span<const uint8_t> save)
        : QueuedServices(mode, posted), save_(save) {}
    bool ReadSaveFile(const std::string&) override { return ReadSaveBytes(save_, mode_.World()); }

  private:
    std::span<const uint8_t> save_;
};

// Where the rows that the small world uses lie in a save; the rest is rows past its tables,
// which no rule reads.
struct Region {
    int64_t at, size;
};
std::vector<Region> liveRegions;

void FindLiveRegions() {
    namespace L = save_layout;
    TSLGWorld world;
    int32_t serial = 0;
    if (world.LoadTables(fixture::Sources(), serial)) std::abort();
    const WorldTables& t = world.Tables();
    liveRegions = {
        {L::kGameState, L::kAreaRows - L::kGameState},
        {L::kAreaRows, t.AreaCount * int64_t{sizeof(TAreaRec)}},
        {L::kCampRows, t.CampCount * int64_t{sizeof(TCampRec)}},
        {L::kArmsRows, t.ArmsCount * int64_t{sizeof(TArmsRec)}},
    };
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Most mutations change a few bytes of the rows in use, in place, so that the blocks stay where
// the reader looks for them; the others are libFuzzer's own over the whole file.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    std::minstd_rand random(seed);
    const auto fileSize = static_cast<int64_t>(size);
    if (fileSize < save_layout::kInstData || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<Region> regions = liveRegions;
    // The installations and units, as many as the file says it holds.
    GameStateRecord state;
    std::memcpy(&state, data + save_layout::kGameState, sizeof state);
    const int64_t rows = save_layout::IfResultsAt(std::clamp(state.InstCount, 0, 10000),
                                                  std::clamp(state.ButaiCount, 0, 10000)) -
                         save_layout::kInstData;
    regions.push_back(
        {save_layout::kInstData, std::clamp<int64_t>(rows, 1, fileSize - save_layout::kInstData)});
    const Region& r = regions[random() % regions.size()];
    const int64_t window = std::min<int64_t>(r.size, 1 + random() % 32);
    const int64_t at = r.at + static_cast<int64_t>(random() % (r.size - window + 1));
    LLVMFuzzerMutate(data + at, static_cast<size_t>(window), static_cast<size_t>(window));
    return size;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    FindLiveRegions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    strategy_turns::ResetGameRecords();
    AdvScreenState = {};
    SavedIfResults = {};
    SavedIfLinks = {};

    std::deque<uint32_t> posted;
    auto mode = std::make_unique<TSLGMode>(nullptr);
    mode->SetServices(std::make_unique<SaveServices>(*mode, posted, std::span(data, size)));
    // What the strategy mode's start does when a save is chosen; building its screen reads the
    // save.
    IsRestoring = 1;
    TSLGWorld& world = mode->World();
    if (!world.LoadTables(fixture::Sources(), GameState.ButaiSerial)) {
        world.BuildWorld();
        world.PlaceButai(true);
        GameProgress.EventCode() = event_code::kTurnStart;
        mode->ModeState = mode_state::kBuildScreen;
        strategy_turns::Play(*mode, posted, 2);
    }
    IsRestoring = 0;
    mode.reset();
    TurnHistory.reset();
    return 0;
}
