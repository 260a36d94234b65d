/*
 * Trims script text and reads whole numbers from it without throwing, returning values of its own
 * so that the caller's buffer need not outlive the call.
 */
#include "scenario/script_text.h"

#include <charconv>

namespace {
bool IsControl(char c) {
    // Without the cast, CP932 bytes above 127 would be negative where char is signed, and would be
    // trimmed as control bytes.
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

std::string TrimControl(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsControl(text[begin]))
        ++begin;
    while (end > begin && IsControl(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string TrimLeftControl(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsControl(text[begin]))
        ++begin;
    return std::string(text.substr(begin));
}

std::optional<int32_t> ParseScriptInt(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == text.size()) return std::nullopt;
    uint64_t magnitude = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, magnitude);
    // from_chars stops at the first byte that is no digit, so "12a" fails on ptr; "--5" fails
    // because an unsigned number takes no minus.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    // The negative side reaches one further: 2147483648 passes only with a minus.
    if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    const int64_t value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return static_cast<int32_t>(value);
}
