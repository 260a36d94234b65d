// Plays the input as a round of the story's strategy-world commands over a small valid world:
// its first byte tells how the story stood when the game was saved (handed back, a restore
// given up, a script that never hands back), the rest picks the statements and their arguments
// (names of the world's rows or names that name nothing, numbers out to the int32 bounds, any
// "#N" destination). Then a turn of the computer players, a save and the save read back over a
// world freshly built from the tables: every save the game writes must load and come back as it
// was written.
#include "engine/app_state.h"
#include "fuzz_game_setup.h"
#include "support/command_rounds.h"
#include "support/table_lines_world.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Made once: the tables, the names of their rows, the adventure mode and the world the saves
// are read over.
const TableSources* tables = nullptr;
const command_rounds::WorldNames* names = nullptr;
command_rounds::Shared shared;

// Draws from the input's bytes, 0 once they are used up.
class InputDraw {
  public:
    InputDraw(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint32_t operator()(uint32_t n) {
        uint32_t v = Byte();
        if (n > 256) v = v << 24 | Byte() << 16 | Byte() << 8 | Byte();
        return v % n;
    }

  private:
    uint32_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    static const TableSources sources = fixture::Sources();
    tables = &sources;
    static TSLGWorld world;
    int32_t serial = 0;
    if (world.LoadTables(sources, serial)) std::abort();
    world.BuildWorld();
    static const command_rounds::WorldNames rows(world);
    names = &rows;
    shared.Reader = &world;
    shared.Adv = new TAdvMode(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto end = static_cast<command_rounds::StoryEnd>(data[0] % 3);
    InputDraw input(data + 1, size - 1);
    const command_rounds::Draw draw = [&input](uint32_t n) { return input(n); };
    std::vector<std::string> lines;
    while (!input.Empty() && lines.size() < 64)
        lines.push_back(command_rounds::DrawStatement(draw, *names));
    const std::string fault = command_rounds::PlayRound(*tables, lines, 1, end, shared);
    TurnHistory.reset();
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_save_commands: %s\n", fault.c_str());
        for (const std::string& line : lines)
            std::fprintf(stderr, "  %s\n", line.c_str());
        std::abort();
    }
    return 0;
}
