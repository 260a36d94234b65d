#pragma once
// Reads the five world tables from their lines. Everything is checked in a scratch copy first:
// a bad file gives one error naming the file, section and line, and leaves the live tables
// as they were; a good load replaces them whole, so a new game never sees the last one's rows.
#include "world/world_tables.h"

#include <optional>
#include <string>
#include <vector>

// The lines of one CSV file (CP932), or nullopt when the file was found nowhere.
using TableLines = std::optional<std::vector<std::string>>;

struct TableSources {
    TableLines Area;  // "AreaData.csv"
    TableLines Camp;  // "CampData.csv"
    TableLines Inst;  // "InstData.csv"
    TableLines Arms;  // "ArmsData.csv"
    TableLines Butai; // "ButaiData.csv"
};

struct TableLoadError {
    std::string File;
    std::string Section; // "#AREAINFO" ..., empty for the file as a whole
    int Line = 0;        // 1-based line of the file, 0 when no line is to blame
    std::string Message; // ASCII
    // One log line: "AreaData.csv #AREACONNECT line 12: ..."
    std::string Describe() const;
    // What the player is told, in the game's language (Shift-JIS): the file, its line and
    // section, and what to do about it.
    std::string PlayerText() const;
};

// Fills `tables` from the sources. `butaiSerial` gives the serials of the initial units and is
// advanced past them. On failure the error is logged once and returned, and neither `tables`
// nor `butaiSerial` changes. A load without a transport-ship type keeps the
// TransportShipArms that `tables` held.
std::optional<TableLoadError> LoadWorldTables(const TableSources& sources, WorldTables& tables,
                                              int32_t& butaiSerial);

// The file names as the game stores them.
extern const char* const AreaDataFile;
extern const char* const CampDataFile;
extern const char* const InstDataFile;
extern const char* const ArmsDataFile;
extern const char* const ButaiDataFile;
