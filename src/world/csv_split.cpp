/*
 * Cuts a line into columns in a single pass: each round reads one quoted or plain column, then
 * skips blanks and at most one comma. For example, a,,"b ""c""", gives a, an empty column, b "c"
 * and a final empty column.
 */
#include "world/csv_split.h"

#include "platform/cp932.h"

namespace {

// NUL is no blank: at() returns 0 past the end, and that must stop the skipping loops.
bool IsBlank(unsigned char c) {
    return c >= 1 && c <= ' ';
}

} // namespace

std::vector<std::string> SplitCsvRow(std::string_view line) {
    // A NUL byte ends the text, as it ended the original's character scan.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    std::vector<std::string> out;
    const auto at = [&](std::size_t i) -> unsigned char {
        return i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
    };
    std::size_t p = 0;
    while (IsBlank(at(p)))
        ++p;
    while (p < line.size()) {
        std::string field;
        if (at(p) == '"') {
            ++p;
            while (p < line.size()) {
                const unsigned char c = at(p);
                if (c == '"') {
                    if (at(p + 1) == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                // A double-byte character is copied whole, so its second byte is never tested as a
                // quote.
                if (platform::IsSjisLeadByte(c) && p + 1 < line.size()) {
                    field += line.substr(p, 2);
                    p += 2;
                } else {
                    field += static_cast<char>(c);
                    ++p;
                }
            }
        } else {
            const std::size_t start = p;
            while (at(p) > ' ' && at(p) != ',')
                p += (platform::IsSjisLeadByte(at(p)) && p + 1 < line.size()) ? 2 : 1;
            field = std::string(line.substr(start, p - start));
        }
        out.push_back(std::move(field));
        // Without a comma after the blanks, the next text still starts a new column: a b gives
        // two.
        while (IsBlank(at(p)))
            ++p;
        if (at(p) == ',') {
            // The loop ends with the line, so the empty column after a final comma has to be added
            // here.
            if (p + 1 >= line.size()) out.emplace_back();
            do
                ++p;
            while (IsBlank(at(p)));
        }
    }
    return out;
}
