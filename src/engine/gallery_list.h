#pragma once
// The gallery's list of pictures and story events ("CGLIST.csv") and the seen flags the
// adventure sets and the settings file stores.
#include "platform/string_list.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kCGRows = 40;
inline constexpr int kCGCells = 19; // cells 0..17 picture numbers ("-1" none), 18 the caption
inline constexpr int kCGPictureCells = 18;
inline constexpr int kEventRows = 100;
inline constexpr int kEventCells = 5; // key, script file, dialogue file, start label, caption
inline constexpr std::size_t kGalleryCellBytes = 32;
inline constexpr int kCGSeenFlagCount = 400;
inline constexpr int kEventSeenFlagCount = 100;

using CGRow = std::array<std::string, kCGCells>;
using EventRow = std::array<std::string, kEventCells>;

extern std::array<CGRow, kCGRows> CGTable;
extern std::array<EventRow, kEventRows> EventTable;
extern int32_t CGCount;
extern int32_t CGImageCount;
extern int32_t EventCount;

// Ten flags per picture row: cell c of row r is element 10 r + c, so cells 10..17 share their
// elements with cells 0..7 of the next row. Non-zero means seen.
extern std::array<uint32_t, kCGSeenFlagCount> CGSeenFlags;
// Element k belongs to event row k; non-zero means unlocked.
extern std::array<uint32_t, kEventSeenFlagCount> EventSeenFlags;

// The flag element of picture cell `cell` of row `row`, or -1 when it lies outside the array
// (cells 10..17 of the last row, or a bad index).
int CGSeenFlagIndex(int row, int cell);
// Stores value in the cell's flag; false (nothing stored) when the element does not exist.
bool SetCGSeenFlag(int row, int cell, uint32_t value);

// Fills the tables and counts from the lines of a gallery list, replacing what they held.
// Rows that are short get "-1" for their missing picture cells and empty texts elsewhere; rows
// past a table's end, and everything after a missing "#END", are left out.
void ParseCGList(const platform::StringList& lines);

// Reads "CGLIST.csv" (the loose file in "text\" first, else the text archive) and parses it.
// Without the file the tables stay empty and the counts 0.
void LoadCGList();
