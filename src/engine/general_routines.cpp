/*
 * Text helpers for CP932 strings: cutting at separators, unescaping, wrapping and splitting
 * delimited lines. StrBefore, StrAfter and GetField share FindOnBoundary, so a separator is never
 * matched inside a double-byte character. Without a separator StrBefore gives an empty text, while
 * StrAfter gives the whole text.
 */
#include "engine/general_routines.h"

#include "engine/message_text.h"
#include "platform/cp932.h"

namespace {

// The first occurrence of sep that starts on a character boundary of text.
std::size_t FindOnBoundary(const std::string& text, const std::string& sep) {
    // An empty separator would match at once at position 0; calling it not found makes GetField
    // return the whole trimmed text.
    if (sep.empty()) return std::string::npos;
    std::size_t i = 0;
    while (i + sep.size() <= text.size()) {
        if (text.compare(i, sep.size(), sep) == 0) return i;
        // Steps over both bytes of a double-byte character; a lead byte cut off at the very end
        // counts as one.
        i += (platform::IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
                 ? 2
                 : 1;
    }
    return std::string::npos;
}

bool IsBlankOrControl(char c) {
    // With a signed char, the bytes of Japanese text would be negative and be trimmed as control
    // characters.
    const auto b = static_cast<unsigned char>(c);
    return b <= 32;
}

std::string Trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsBlankOrControl(s[a]))
        ++a;
    while (b > a && IsBlankOrControl(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::string SingleBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

} // namespace

std::string StrBefore(const std::string& sep, const std::string& text) {
    const std::size_t at = FindOnBoundary(text, sep);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

std::string StrAfter(const std::string& sep, const std::string& text) {
    const std::size_t at = FindOnBoundary(text, sep);
    return at == std::string::npos ? text : text.substr(at + 1);
}

std::string UnescapeText(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The byte of "_" (0x5F) can also be a trail byte, and replacing it there would turn one
        // character into another.
        if (platform::IsSjisLeadByte(static_cast<unsigned char>(out[i]))) {
            ++i; // the trail byte belongs to the character
            continue;
        }
        if (out[i] == '_') out[i] = ' ';
    }
    for (char& c : out) // "%" is never a trail byte
        if (c == '%') c = '/';
    return out;
}

std::string WrappedLine(const std::string& text, int32_t k) {
    platform::StringList lines;
    lines.SetText(UnescapeText(text) + std::string(10, ' '));
    WrapLines(lines.Strings, 10);
    // An empty text wraps into one line, and callers read two.
    if (k < 0 || k >= lines.Count()) return std::string();
    return lines[k];
}

std::string GetField(const std::string& sep, const std::string& text, int32_t index) {
    // Only for a blank separator do runs count as one; with a comma, "a,,b" keeps its empty field
    // 1.
    std::string work = Trimmed(sep == " " ? SingleBlanks(text) : text);
    std::string result;
    for (int32_t n = 0; n <= index; ++n) {
        const std::size_t at = FindOnBoundary(work, sep);
        if (at == std::string::npos) {
            // Past the last field the answer stays the last one: "a,b" gives "b" for index 1 and
            // for index 5. A negative index skips the loop and gives an empty text.
            result = work;
            continue;
        }
        result = work.substr(0, at);
        work = work.substr(at + sep.size());
    }
    return result;
}

int32_t SplitDelimited(const std::string& text, char sep, platform::StringList& list) {
    // Returns before touching the list, which keeps its old contents, so a caller reusing one must
    // check for the 0.
    if (text.empty() || sep == '\0') return 0;
    list.SetDelimitedText(text, sep, '"');
    return list.Count();
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
