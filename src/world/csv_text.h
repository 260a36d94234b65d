#pragma once
// Text conversions of the world tables: integers with a default, hexadecimal colours, a decimal
// point that does not depend on the locale, ASCII-only upper case and the letter-table numbers.
// All text is CP932 bytes.
#include "engine/general_routines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Decimal (or "$"/"0x" hexadecimal) integer; nullopt for anything else, overflow included.
std::optional<int32_t> StrToInt(std::string_view text);
// The same with `def` for a text that is no int32.
int32_t StrToIntDef(std::string_view text, int32_t def);
// A colour column holds hex digits without prefix; nullopt when it is no number.
std::optional<int32_t> HexColourValue(std::string_view text);
// The same with 0 for a text that is no number.
int32_t HexColour(std::string_view text);
// A decimal number with '.' whatever the locale; nullopt when the text is none.
std::optional<long double> StrToFloat(std::string_view text);
// The number of a letter in a table of two-byte letters: (byte position from 1 - 1) div 2,
// 0 when the text is empty or does not occur. Matches byte by byte, not letter by letter.
int32_t LetterNumber(std::string_view text, std::string_view letters);
// True when `text` occurs in `letters` byte-wise (empty text never occurs).
bool LetterOccurs(std::string_view text, std::string_view letters);
