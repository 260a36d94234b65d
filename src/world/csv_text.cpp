/*
 * Converts table text to numbers strictly: characters that do not fit make the whole text invalid
 * instead of ending the number early. The optional results let a caller tell a bad text from a
 * real 0, while the plain versions put a default in its place.
 */
#include "world/csv_text.h"

#include <charconv>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int32_t> StrToInt(std::string_view text) {
    std::size_t i = 0;
    // Only leading spaces are skipped; a trailing one makes the text invalid.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix without digits is no number.
    if (i >= text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d =
            hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // Hex may use all 32 bits, so $FFFFFFFF becomes -1, while decimal must fit int32.
    if (!hex && value > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    const uint32_t bits = static_cast<uint32_t>(value);
    // Negating as unsigned also handles -2147483648, whose positive value has no int32.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

int32_t StrToIntDef(std::string_view text, int32_t def) {
    return StrToInt(text).value_or(def);
}

// The added "$" makes FF00 read as 65280. A leading space fails, as it then stands after the
// prefix.
std::optional<int32_t> HexColourValue(std::string_view text) {
    return StrToInt("$" + std::string(text));
}

int32_t HexColour(std::string_view text) {
    return HexColourValue(text).value_or(0);
}

std::optional<long double> StrToFloat(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    // from_chars takes no leading plus sign, so one is removed here.
    if (b < e && text[b] == '+') ++b;
    if (b >= e || text[b] == '+') return std::nullopt;
    for (std::size_t k = b; k < e; ++k) {
        const char c = text[k];
        const bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt; // no "inf", "nan" or hex forms
    }
    long double value = 0;
    const auto [end, err] = std::from_chars(text.data() + b, text.data() + e, value);
    // The number must reach the end of the text, so 1.5-2 is refused.
    if (err != std::errc() || end != text.data() + e) return std::nullopt;
    return value;
}

int32_t LetterNumber(std::string_view text, std::string_view letters) {
    if (text.empty()) return 0;
    const std::size_t at = letters.find(text);
    const int32_t pos = at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
    // A match at byte 4 gives pos 5 and (5 - 1) / 2 = 2. No match gives -1 / 2, which truncates to
    // 0, the same as the first letter; LetterOccurs tells the two apart.
    return (pos - 1) / 2;
}

bool LetterOccurs(std::string_view text, std::string_view letters) {
    return !text.empty() && letters.find(text) != std::string_view::npos;
}
