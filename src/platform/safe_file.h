#pragma once
// Replacing a file so that a failed write keeps the old one: the bytes go to a temporary file
// beside it, which is renamed over the old file only once everything was written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace platform {

// Writes all bytes to a new file at path (created or truncated, flushed to disk).
// False on any failure; a partly written file may be left behind.
using FileWriter =
    std::function<bool(const std::filesystem::path& path, std::span<const uint8_t> bytes)>;
bool WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Replaces target with bytes through a temporary file in target's folder. False, with target
// untouched and the temporary file removed, when writing or renaming fails.
bool ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                 const FileWriter& writer = WriteNewFile);

// Puts a temporary file in the place of a file; the renames of a replacement go through it, so
// that a test can stop the replacement between two of them.
using FileRenamer =
    std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the renames in a folder last through a power loss: the folder's own entry list is
// written to the disk, as the files' bytes are before they are renamed.
using FolderSyncer = std::function<bool(const std::filesystem::path& folder)>;
bool SyncFolder(const std::filesystem::path& folder);

// A file and its companions (a save and its thumbnail): every temporary file is written first,
// then each companion's old file is removed, the first file is renamed into place and the
// companions after it, and last their folder is synced. A write that fails or is cut off leaves
// all of them as they were; a stop after that leaves the first file old or new and each
// companion either missing or the one written with the first file now in place, never an old
// companion beside a new file or a new one beside the old. A companion marked Remove is one the
// new first file goes without: nothing is written for it, and its old file goes in the step that
// removes the old companions.
struct FileReplacement {
    std::filesystem::path Target;
    std::span<const uint8_t> Bytes;
    bool Remove = false;
};
enum class ReplaceOutcome {
    Replaced,
    // Nothing was renamed: the first file is the old one (beside it the old companions, unless
    // the first file's own rename failed after they were removed). The temporary files are
    // removed.
    Failed,
    // The first file is the new one, but a companion's rename failed: it and the companions
    // after it are missing. Their temporary files are removed.
    CompanionsMissing,
};
ReplaceOutcome ReplaceFiles(std::span<const FileReplacement> files,
                            const FileWriter& writer = WriteNewFile,
                            const FileRenamer& renamer = RenameFile,
                            const FolderSyncer& syncer = SyncFolder);

} // namespace platform
