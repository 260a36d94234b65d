#pragma once
// Byte-level text routines of the script reader. Script text is CP932 bytes; these routines
// work on bytes (upper-casing touches the trail bytes of double-byte characters too, and labels
// only match because both sides get the same treatment).
#include "engine/general_routines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Without the leading and trailing bytes of code 0..32.
std::string TrimControl(std::string_view text);
// Without the leading bytes of code 0..32.
std::string TrimLeftControl(std::string_view text);
// A decimal integer with an optional sign that fits in 32 bits; nullopt for anything else.
std::optional<int32_t> ParseScriptInt(std::string_view text);
