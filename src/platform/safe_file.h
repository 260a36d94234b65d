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

// Files that belong together: every temporary file is written before the first is renamed, and
// they are renamed in the given order, so a failed or cut-off write leaves all of them as they
// were, and only a stop between two renames splits the group. False, with the temporary files
// removed, when any write or rename fails.
struct FileReplacement {
    std::filesystem::path Target;
    std::span<const uint8_t> Bytes;
};
bool ReplaceFiles(std::span<const FileReplacement> files, const FileWriter& writer = WriteNewFile);

} // namespace platform
