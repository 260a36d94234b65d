#pragma once
// The settings file "Save\config.sav": raw little-endian blocks, no header, no padding.
//   0     128 bytes  Settings (32 x int32)
//   128   1600 bytes CGSeenFlags (400 x uint32)
//   1728  400 bytes  EventSeenFlags (100 x uint32)
//   2128  33 bytes   MessageFontName: length byte (0..32), then 32 bytes
//   2161  ...        ReadLabels, every label followed by CR LF
#include "platform/safe_file.h"
#include "platform/string_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kConfigSettingsAt = 0;
inline constexpr std::size_t kConfigCGFlagsAt = 128;
inline constexpr std::size_t kConfigEventFlagsAt = 1728;
inline constexpr std::size_t kConfigFontNameAt = 2128;
inline constexpr std::size_t kConfigLabelsAt = 2161;
inline constexpr std::size_t kFontNameBytes = 32;
// Labels past this size are not read, so a damaged file cannot make a huge allocation.
inline constexpr std::size_t kConfigMaxBytes = 8u << 20;

// The adventure's message font face (CP932); nothing changes it after start-up.
extern std::string MessageFontName;
// The script labels already visited.
extern platform::StringList ReadLabels;

// The whole file as SaveConfig writes it, from the current values.
std::vector<uint8_t> BuildConfigBytes();
// Fills the values from a file's bytes: each block as far as the bytes go, the labels replaced.
void ReadConfigBytes(const std::vector<uint8_t>& bytes);

// Writes "Save\config.sav" through a temporary file renamed over the old one; on failure logs
// "EFCreateError" and keeps the old file and the values in memory.
void SaveConfig();
// Reads "Save\config.sav", or sets the defaults when it does not exist.
void LoadConfig();
// "Save\" holds the settings, the saved games and the screenshots; made when it is missing.
// False, with a log line, when it can be neither found nor made.
bool EnsureSaveFolder();

// The seam SaveConfig writes its temporary file through; tests put a failing writer in.
// Returns the previous writer.
platform::FileWriter SetConfigWriter(platform::FileWriter writer);
