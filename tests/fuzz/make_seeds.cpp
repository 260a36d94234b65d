// Writes small valid inputs for the fuzz targets, so fuzzing starts from real file layouts:
// make_seeds <corpus folder>, one sub-folder per target.
#include "engine/app_state.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/storage.h"
#include "frontend/save_file.h"
#include "platform/memory_stream.h"
#include "platform/picture.h"
#include "platform/random.h"
#include "support/archive_bytes.h"
#include "support/bmp_bytes.h"
#include "support/bounds_world.h"
#include "support/strategy_turns.h"
#include "support/table_lines_world.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using archive_bytes::Bytes;

void Save(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

platform::Picture Sample(int w, int h) {
    platform::Picture p;
    p.Resize(w, h);
    for (std::size_t i = 0; i < p.Pixels.size(); ++i)
        p.Pixels[i] = static_cast<uint8_t>(i * 37);
    return p;
}

// Armies for a later game: the owner's infantry and planes in every land area, ships, boats and
// transports of the first two blocs at sea, so that the computer players have work to do.
void RaiseArmies(TSLGWorld& w) {
    for (TArea* area : w.Areas) {
        if (!area || !area->Slots[0]) continue;
        if (area->IsSea()) {
            for (int32_t camp : {3, 4})
                for (int32_t arms : {1, 2, 4})
                    w.NewButai(area->Slots[0], arms)->SetCamp(w.CampAt(camp));
        } else if (area->Owner) {
            for (int32_t arms : {0, 0, 3})
                w.NewButai(area->Slots[0], arms)->SetCamp(area->Owner);
        }
    }
}

// A seeded new game over the small world, `before` done to its world first, played for `turns`
// turns with `atPlayerPhase` called in each of the player's phases.
void PlaySmallWorld(int turns, const std::function<void(TSLGWorld&)>& before,
                    const strategy_turns::PlayerPhaseHook& atPlayerPhase) {
    GameProgress = {};
    GameState = {};
    TurnHistory = std::make_unique<platform::MemoryStream>();
    platform::SetRandSeed(20261219);
    std::deque<uint32_t> posted;
    auto mode = std::make_unique<TSLGMode>(nullptr);
    mode->SetServices(std::make_unique<strategy_turns::QueuedServices>(*mode, posted));
    if (!strategy_turns::StartNewGame(*mode, fixture::Sources())) {
        std::fprintf(stderr, "make_seeds: the small world does not load\n");
        return;
    }
    if (before) before(mode->World());
    strategy_turns::Play(*mode, posted, turns, atPlayerPhase);
    mode.reset();
    TurnHistory.reset();
}

void SaveGame(const std::filesystem::path& file, TSLGWorld& world) {
    // Without the story no statement has handed control back; say the first one did.
    if (GameState.ScriptPC < 1) GameState.ScriptPC = 1;
    Save(file, BuildSaveBytes(world, MakeSaveHeader(world, std::tm{})));
}

// Saves of seeded games over the small world, made in the player's phases of their first turns
// as the save screen would make them: one as the tables start it, one with armies raised.
void SaveSeeds(const std::filesystem::path& dir, bool armies) {
    PlaySmallWorld(3, armies ? RaiseArmies : nullptr, [&dir, armies](TSLGMode& m) {
        const std::string name = std::string(armies ? "armies_" : "") + "turn" +
                                 std::to_string(GameProgress.Turn()) +
                                 (m.Phase == phase::kPrepare ? "_prepare" : "_command");
        SaveGame(dir / "fuzz_save_turn" / name, m.World());
        return false;
    });
}

// Saves of the small world's game in its first player's phase with the values its reader
// keeps within bounds at one bound, or every other number at one of int32's.
void BoundsSaveSeeds(const std::filesystem::path& dir) {
    using bounds_world::Extreme;
    using bounds_world::Saved;
    for (Saved which : {Saved::Bounded, Saved::Unbounded})
        for (Extreme at : {Extreme::Lowest, Extreme::Highest})
            PlaySmallWorld(1, nullptr, [&](TSLGMode& m) {
                bounds_world::SetSavedValues(m.World(), which, at);
                SaveGame(dir / "fuzz_save_turn" /
                             (std::string("bounds_") +
                              (which == Saved::Bounded ? "bounded" : "any") +
                              (at == Extreme::Lowest ? "_lowest" : "_highest")),
                         m.World());
                return true;
            });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const auto pic = Sample(9, 5);
    const Bytes png = platform::EncodePng(pic), jpeg = platform::EncodeJpeg(pic, 75),
                bmp24 = platform::EncodeBmp(pic, 24), bmp32 = platform::EncodeBmp(pic, 32);
    // The loader target reads its first byte as the kind (0 BMP, 1 PNG, 2 JPEG), then a picture
    // and a mask of equal halves.
    auto pair = [](uint8_t kind, const Bytes& p) {
        Bytes out{kind};
        out.insert(out.end(), p.begin(), p.end());
        out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    Save(dir / "fuzz_pictures" / "png", png);
    Save(dir / "fuzz_pictures" / "jpeg", jpeg);
    Save(dir / "fuzz_pictures" / "bmp24", bmp24);
    Save(dir / "fuzz_pictures" / "bmp32", bmp32);
    Save(dir / "fuzz_pictures" / "pair_bmp", pair(0, bmp24));
    // Bitmap kinds the game never writes itself: run-length coded, and 16-bit bit fields.
    const std::vector<uint32_t> palette{0x102030, 0xF0E0D0, 0x445566, 0};
    Save(dir / "fuzz_pictures" / "bmp_rle8",
         bmp_bytes::BmpBytes(
             {.width = 5,
              .height = 3,
              .bits = 8,
              .compression = bmp_bytes::kRle8,
              .palette = palette,
              .pixels = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 1, 3, 0, 2, 2, 1, 1, 1, 0, 1}}));
    Save(dir / "fuzz_pictures" / "bmp_rle4",
         bmp_bytes::BmpBytes({.width = 5,
                              .height = 2,
                              .bits = 4,
                              .compression = bmp_bytes::kRle4,
                              .palette = palette,
                              .pixels = {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 1}}));
    Save(dir / "fuzz_pictures" / "bmp16_v4",
         bmp_bytes::BmpBytes(
             {.width = 3,
              .height = 2,
              .bits = 16,
              .compression = bmp_bytes::kBitfields,
              .header = 108,
              .masks = {0xF800, 0x07E0, 0x001F},
              .pixels = bmp_bytes::Rows(16, {{0xF800, 0x07E0, 0x0821}, {0x001F, 0xFFFF, 0}})}));
    Save(dir / "fuzz_pictures" / "pair_png", pair(1, png));
    Save(dir / "fuzz_pictures" / "pair_jpeg", pair(2, jpeg));
    Save(dir / "fuzz_archive" / "two",
         archive_bytes::ArchiveBytes({{"a", png}, {"b", Bytes{'x', 'y'}}}));
    // The world-table target: the first byte picks the table the rest replaces.
    const TableSources world = fixture::Sources();
    const TableLines* tables[] = {&world.Area, &world.Camp, &world.Inst, &world.Arms, &world.Butai};
    for (uint8_t t = 0; t < 5; ++t) {
        Bytes seed{t};
        for (const std::string& line : **tables[t]) {
            seed.insert(seed.end(), line.begin(), line.end());
            seed.push_back('\n');
        }
        Save(dir / "fuzz_world_tables" / ("table" + std::to_string(t)), seed);
        Save(dir / "fuzz_world_turn" / ("table" + std::to_string(t)), seed);
    }
    // The same tables with every bounded column at its lowest, at its highest, and each cell at
    // one of the two.
    for (int variant = 0; variant < 3; ++variant) {
        TableSources bounds = fixture::Sources();
        if (variant < 2)
            bounds_world::SetAll(bounds, variant == 0 ? bounds_world::Extreme::Lowest
                                                      : bounds_world::Extreme::Highest);
        else
            bounds_world::SetMixed(bounds, 1);
        const TableLines* changed[] = {&bounds.Area, &bounds.Camp, &bounds.Inst, &bounds.Arms,
                                       &bounds.Butai};
        static const char* const names[] = {"lowest", "highest", "mixed"};
        for (uint8_t t = 0; t < 5; ++t) {
            Bytes seed{t};
            for (const std::string& line : **changed[t]) {
                seed.insert(seed.end(), line.begin(), line.end());
                seed.push_back('\n');
            }
            Save(dir / "fuzz_world_turn" /
                     ("bounds_" + std::string(names[variant]) + "_table" + std::to_string(t)),
                 seed);
        }
    }
    // The world commands' target: after the byte of how the story stood, one statement of each
    // command with the same argument bytes.
    for (uint8_t c = 0; c < 44; ++c)
        Save(dir / "fuzz_save_commands" / ("command" + std::to_string(c)),
             Bytes{c, c, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Settings files: the defaults, and the values of damaged files that once overflowed.
    struct Damage {
        const char* name;
        int index;
        int32_t value;
    } damages[] = {{"defaults", SettingsRecord::kTextSpeed, 0},
                   {"speed_min", SettingsRecord::kTextSpeed, -2147483647 - 1},
                   {"speed_max", SettingsRecord::kTextSpeed, 2147483647},
                   {"speed_300m", SettingsRecord::kTextSpeed, 300000000},
                   {"full_screen_200m", SettingsRecord::kFullScreen, 200000000}};
    for (const Damage& d : damages) {
        Settings = {};
        Settings.TextAnimation() = 1;
        Settings[d.index] = d.value;
        Save(dir / "fuzz_settings" / d.name, BuildConfigBytes());
    }
    // The script targets start from the sample story's scripts.
    for (const char* script : {"opening.txt", "mainscr.txt"}) {
        std::ifstream in(std::filesystem::path(GAME_STORY_DIR) / script, std::ios::binary);
        const Bytes text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Save(dir / "fuzz_script" / script, text);
        Save(dir / "fuzz_adventure" / script, text);
    }
    SaveSeeds(dir, false);
    SaveSeeds(dir, true);
    BoundsSaveSeeds(dir);
    return 0;
}
