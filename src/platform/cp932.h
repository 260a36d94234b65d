#pragma once
// Conversion between the game's Shift-JIS (code page 932) bytes and UTF-8, used only where text
// meets the outside: glyph drawing and file names. Game text itself always stays CP932.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when b starts a double-byte character in CP932.
inline bool IsSjisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that may follow a lead byte as the second byte of a double-byte character.
inline bool IsSjisTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Whether a double-byte character starts at s[i]: a lead byte with a trail byte after it. The
// name checks read a name so, as its conversion does, so a "/" after a lone lead byte stays a
// separator (while a trail byte "\" is part of its character).
inline bool SjisPairAt(std::string_view s, std::size_t i) {
    return i + 1 < s.size() && IsSjisLeadByte(static_cast<unsigned char>(s[i])) &&
           IsSjisTrailByte(static_cast<unsigned char>(s[i + 1]));
}

// CP932 to UTF-8. Undecodable bytes (a lone lead byte at the end, 0x80, 0xA0, 0xFD-0xFF)
// become U+FFFD one byte at a time, so the conversion never fails.
std::string SjisToUtf8(const std::string& sjis);
// UTF-8 to CP932. Characters with no CP932 form become "?". U+301C and U+2212 (the wave dash
// and minus of the JIS mapping of the same bytes) are taken as their full-width forms.
std::string Utf8ToSjis(const std::string& utf8);

// A UTF-8 literal (u8"...") as a std::string of UTF-8 bytes.
inline std::string U8(const char8_t* s) {
    return std::string(reinterpret_cast<const char*>(s));
}

// Game texts are written in the UTF-8 sources as "ＭＳ ゴシック"_sj and are CP932 bytes in the
// program. Each literal is converted once and kept.
const std::string& SjisLiteral(const char* utf8, std::size_t length);
inline const std::string& operator""_sj(const char* utf8, std::size_t length) {
    return SjisLiteral(utf8, length);
}

} // namespace platform
