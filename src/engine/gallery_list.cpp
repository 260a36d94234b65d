/*
 * Turns the gallery's CSV list into two fixed tables and keeps the seen flags beside them.
 * LoadCGList fetches the lines and ParseCGList clears both tables, then gives ReadSection a marker
 * and a callback per section; ReadSection finds the section, splits its lines and returns the row
 * count. Parsing never touches the flags, which are tied to rows by position alone, so reordering
 * the list changes what they mean.
 */
#include "engine/gallery_list.h"

#include "engine/general_routines.h"
#include "engine/stg_loaders.h"
#include "platform/log.h"

#include <optional>

std::array<CGRow, kCGRows> CGTable;
std::array<EventRow, kEventRows> EventTable;
int32_t CGCount = 0;
int32_t CGImageCount = 0;
int32_t EventCount = 0;
std::array<uint32_t, kCGSeenFlagCount> CGSeenFlags{};
std::array<uint32_t, kEventSeenFlagCount> EventSeenFlags{};

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool Contains(const std::string& line, const char* marker) {
    // Only the line is upper-cased, so markers must be passed in capitals; a match anywhere in the
    // line counts.
    return Upper(line).find(marker) != std::string::npos;
}

// The line after the first one containing the marker, or nullopt without such a line.
std::optional<int> SectionStart(const platform::StringList& lines, const char* marker) {
    for (int i = 0; i < lines.Count(); ++i)
        if (Contains(lines[i], marker)) return i + 1;
    return std::nullopt;
}

std::string Cell(const platform::StringList& fields, int i, const char* missing) {
    if (i >= fields.Count()) return missing;
    return fields[i].substr(0, kGalleryCellBytes); // may cut a double-byte character, as stored
}

// Calls row(fields) for each line of the section until "#END", at most maxRows times.
template <typename RowFn>
int ReadSection(const platform::StringList& lines, const char* marker, int maxRows, RowFn row) {
    const auto start = SectionStart(lines, marker);
    if (!start) {
        platform::Log(std::string("CGLIST.csv: no ") + marker + " section");
        return 0;
    }
    int rows = 0;
    for (int i = *start; i < lines.Count() && !Contains(lines[i], "#END"); ++i) {
        // Tested before the callback runs, because the callbacks index their tables with the row
        // number unchecked.
        if (rows == maxRows) {
            platform::Log(std::string("CGLIST.csv: rows past the table's end in ") + marker);
            break;
        }
        platform::StringList fields; // a fresh list: a blank line must not repeat the last row
        SplitDelimited(lines[i], ',', fields);
        row(rows, fields);
        ++rows;
    }
    return rows;
}

} // namespace

int CGSeenFlagIndex(int row, int cell) {
    if (row < 0 || row >= kCGRows || cell < 0 || cell >= kCGPictureCells) return -1;
    // Row 2 cell 12 gives 32, the same element as row 3 cell 2; row 39 cell 10 gives 400, past the
    // end, hence -1.
    const int index = 10 * row + cell;
    return index < kCGSeenFlagCount ? index : -1;
}

bool SetCGSeenFlag(int row, int cell, uint32_t value) {
    const int index = CGSeenFlagIndex(row, cell);
    if (index < 0) return false;
    CGSeenFlags[static_cast<std::size_t>(index)] = value;
    return true;
}

void ParseCGList(const platform::StringList& lines) {
    for (auto& r : CGTable)
        r.fill(std::string());
    for (auto& r : EventTable)
        r.fill(std::string());
    CGImageCount = 0;
    CGCount = ReadSection(lines, "#CGLIST", kCGRows, [](int r, const platform::StringList& f) {
        CGRow& row = CGTable[static_cast<std::size_t>(r)];
        for (int c = 0; c < kCGPictureCells; ++c) {
            row[static_cast<std::size_t>(c)] = Cell(f, c, "-1");
            // Anything but "-1" counts as a picture, and short rows were padded with "-1" just
            // above, so their missing cells add nothing.
            if (row[static_cast<std::size_t>(c)] != "-1") ++CGImageCount;
        }
        row[kCGPictureCells] = Cell(f, kCGPictureCells, "");
    });
    EventCount =
        ReadSection(lines, "#EVELIST", kEventRows, [](int r, const platform::StringList& f) {
            EventRow& row = EventTable[static_cast<std::size_t>(r)];
            for (int c = 0; c < kEventCells; ++c)
                row[static_cast<std::size_t>(c)] = Cell(f, c, "");
        });
}

void LoadCGList() {
    TStgStringList lines;
    // A missing file is only logged; parsing still runs so that the tables and counts are reset.
    if (!lines.LoadEntry("CGLIST.csv")) platform::Log("CGLIST.csv: not found");
    ParseCGList(lines);
}
