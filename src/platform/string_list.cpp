#include "platform/string_list.h"

#include "platform/cp932.h"
#include "platform/memory_stream.h"

#include <fstream>
#include <iterator>

namespace platform {

namespace {

bool IsBlankOrControl(unsigned char b) {
    return b >= 1 && b <= 32;
}

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The byte after the character at i: a lead byte takes the byte after it only when that byte
// can trail it, so a lone lead byte never swallows a separator, blank or quote.
std::size_t NextChar(const std::string& s, std::size_t i) {
    return SjisPairAt(s, i) ? i + 2 : i + 1;
}

// The next quote at or after i, stepping over double-byte characters; npos if none.
std::size_t ScanQuote(const std::string& s, std::size_t i, char quote) {
    while (i < s.size()) {
        if (s[i] == quote) return i;
        i = NextChar(s, i);
    }
    return std::string::npos;
}

// A quoted field starting at the quote at `pos`. Leaves pos after the closing quote. An
// unterminated field runs to the end of the text and loses its last byte, as the runtime did.
std::string ExtractQuoted(const std::string& s, std::size_t& pos, char quote) {
    std::string out;
    std::size_t p = pos + 1;
    for (;;) {
        const std::size_t q = ScanQuote(s, p, quote);
        if (q == std::string::npos) {
            if (s.size() > p) out.append(s, p, s.size() - p - 1);
            pos = s.size();
            return out;
        }
        out.append(s, p, q - p);
        if (q + 1 < s.size() && s[q + 1] == quote) {
            out += quote;
            p = q + 2;
            continue;
        }
        pos = q + 1;
        return out;
    }
}

} // namespace

ListIndexError::ListIndexError(long long index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

const std::string& StringList::Get(long long i) const {
    if (i < 0 || i >= static_cast<long long>(Strings.size())) throw ListIndexError(i);
    return Strings[static_cast<std::size_t>(i)];
}

std::string& StringList::Get(long long i) {
    if (i < 0 || i >= static_cast<long long>(Strings.size())) throw ListIndexError(i);
    return Strings[static_cast<std::size_t>(i)];
}

int StringList::IndexOf(const std::string& s) const {
    for (std::size_t i = 0; i < Strings.size(); ++i) {
        const std::string& t = Strings[i];
        if (t.size() != s.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < t.size() && same; ++k)
            same = FoldAscii(t[k]) == FoldAscii(s[k]);
        if (same) return static_cast<int>(i);
    }
    return -1;
}

void StringList::SetText(std::span<const char> text) {
    Strings.clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] != '\0') {
        const std::size_t start = i;
        while (i < n && text[i] != '\0' && text[i] != '\r' && text[i] != '\n')
            ++i;
        Strings.emplace_back(text.data() + start, i - start);
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
    }
}

std::string StringList::Text() const {
    std::string out;
    for (const auto& s : Strings) {
        out += s;
        out += "\r\n";
    }
    return out;
}

bool StringList::LoadFromFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    SetText(std::string(bytes.begin(), bytes.end()));
    return true;
}

void StringList::SetDelimitedText(const std::string& whole, char delimiter, char quote) {
    const std::string s = whole.substr(0, whole.find('\0'));
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto skipBlanks = [&](std::size_t& i) {
        while (i < s.size() && IsBlankOrControl(byte(i)))
            ++i;
    };
    Strings.clear();
    std::size_t p = 0;
    skipBlanks(p);
    while (p < s.size()) {
        if (s[p] == quote) {
            Strings.push_back(ExtractQuoted(s, p, quote));
        } else {
            const std::size_t start = p;
            while (p < s.size() && byte(p) > 32 && s[p] != delimiter)
                p = NextChar(s, p);
            Strings.emplace_back(s, start, p - start);
        }
        skipBlanks(p);
        if (p < s.size() && s[p] == delimiter) {
            p = NextChar(s, p);
            if (p >= s.size()) Strings.emplace_back(); // a delimiter at the end: a last empty field
            skipBlanks(p);
        }
    }
}

} // namespace platform
