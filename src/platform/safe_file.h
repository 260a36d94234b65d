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

// A file and its companions (a save and its thumbnail): every temporary file is written first,
// then each companion's old file is removed, the first file is renamed into place and the
// companions after it. A write that fails or is cut off leaves all of them as they were; a stop
// after that leaves the first file old or new and each companion either missing or the one
// written with the first file now in place, never an old companion beside a new file or a new
// one beside the old. False, with the temporary files removed, when any step fails.
struct FileReplacement {
    std::filesystem::path Target;
    std::span<const uint8_t> Bytes;
};
bool ReplaceFiles(std::span<const FileReplacement> files, const FileWriter& writer = WriteNewFile,
                  const FileRenamer& renamer = RenameFile);

} // namespace platform
