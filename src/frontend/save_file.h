#pragma once
// Saved games: the file of one save, its header and thumbnail, the writer and the checked reader.
// A save is the raw records of the running game, one block after another, all little-endian.
#include "engine/records.h"
#include "platform/safe_file.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TSLGWorld;
class TABitmap;

inline constexpr std::array<int32_t, 3> SaveFormatVersion = {3, 1, 0};
inline constexpr int32_t kSaveNumbers = 1000;

struct TSaveHeaderRec {
    ShortString<36> Title;
    ShortString<32> SavedAt;
    uint8_t Reserved70[2] = {};
    int32_t Version[3] = {};
    uint8_t Reserved84[52] = {};
};
static_assert(sizeof(TSaveHeaderRec) == 136);
static_assert(offsetof(TSaveHeaderRec, SavedAt) == 37);
static_assert(offsetof(TSaveHeaderRec, Version) == 72);

// Where each block starts; the installation and unit blocks depend on their counts.
namespace save_layout {
inline constexpr int64_t kGameState = 136;
inline constexpr int64_t kAdvScreenState = 1416;
inline constexpr int64_t kGameProgress = 1464;
inline constexpr int64_t kAreaRows = 6664;
inline constexpr int64_t kCampRows = 169904;
inline constexpr int64_t kArmsRows = 369104;
inline constexpr int64_t kInstData = 687104;
inline constexpr int64_t kInstSize = 544;
inline constexpr int64_t kButaiSize = 720;
inline constexpr int64_t kIfBlocks = 13000 + 52000;
// Offset of the IF results; the IF links follow 13000 bytes later, then the turn history.
inline constexpr int64_t IfResultsAt(int64_t insts, int64_t units) {
    return kInstData + insts * kInstSize + units * kButaiSize;
}
} // namespace save_layout

// "Save\Tolvek007.sav" for 7.
std::string SaveFileName(int32_t number);
// The thumbnail beside a save: the same name with ".jpg".
std::string ThumbnailNameOf(const std::string& saveFileName);
// The six digits that a save must carry to be loaded ("030100").
std::string VersionKey(const int32_t (&version)[3]);
std::string CurrentVersionKey();

// The header's title: faction, difficulty, date and phase joined by ",", at most 36 bytes.
std::string SaveTitle(const TSLGWorld& world);
// "2026/12/18 23:05:09".
std::string DateTimeText(const std::tm& time);
TSaveHeaderRec MakeSaveHeader(const TSLGWorld& world, const std::tm& savedAt);

// The whole save of the running game. Sets GameState's unit and installation counts first.
std::vector<uint8_t> BuildSaveBytes(TSLGWorld& world, const TSaveHeaderRec& header);
// Writes the save and MapThumbnail (when there is one) as its JPEG, each through a temporary
// file, both written before either replaces its old file: a failed write keeps the old save
// with its old thumbnail. The old thumbnail goes before the new save takes its place and the
// new thumbnail comes after it, so a stop anywhere leaves beside the save its own thumbnail or
// none; then the save folder is synced, so that a save that is done survives a power loss.
// True once the new save is in place, also when its thumbnail's rename failed (the save then
// has none, and the log says so); false, with a log line, when the old save stands.
bool WriteSaveFile(const std::string& saveFileName, TSLGWorld& world, const std::tm& savedAt,
                   const platform::FileWriter& writer = platform::WriteNewFile,
                   const platform::FileRenamer& renamer = platform::RenameFile,
                   const platform::FolderSyncer& syncer = platform::SyncFolder);
// Removes the temporary files that a save stopped before its end left in the save folder.
void RemoveLeftoverSaveFiles();

// The header of a save file; none when the file is missing or shorter than a header.
std::optional<TSaveHeaderRec> ReadSaveHeader(const std::string& saveFileName);

// Reads a save over the global records and the world (which the strategy mode has just built
// from the tables, without units). Everything is checked before anything is changed: on a
// refused file the answer is false with the reason in error, and the game is as it was.
bool ReadSaveFile(const std::string& saveFileName, TSLGWorld& world, std::string* error = nullptr);
// Checks a save as the reader would, changing nothing: against the given running world, or
// (none) against a world built from the tables, as a load from the title reads it over.
bool CheckSaveFile(const std::string& saveFileName, const TSLGWorld* world,
                   std::string* error = nullptr);
bool CheckSaveBytes(std::span<const uint8_t> bytes, const TSLGWorld& world,
                    std::string* error = nullptr);
// The same from bytes already in memory.
bool ReadSaveBytes(std::span<const uint8_t> bytes, TSLGWorld& world, std::string* error = nullptr);
