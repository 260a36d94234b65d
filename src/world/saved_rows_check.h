#pragma once
// The rows of a save file checked against the world that the tables built, before any of them
// replaces a row: the same areas, factions, weapon types and installations in the same places,
// every name the world links its objects by naming something, and every value that a rule uses
// as an index, a loop bound or a term of int32 arithmetic within the bound that the table reader
// and the script's commands keep as well. Whatever the game can hold otherwise is taken.
#include "world/world_records.h"

#include <optional>
#include <span>
#include <string>

class TSLGWorld;

struct SavedRows {
    std::span<const TAreaRec> Areas; // at least the world's area count
    std::span<const TCampRec> Camps; // at least the faction count
    std::span<const TArmsRec> Arms;  // at least the weapon type count
    std::span<const TInstRec> Insts; // one per installation of the world, in list order
    std::span<const TButaiRec> Units;
};

// None when every row fits the world; else what does not, for the log.
std::optional<std::string> CheckSavedRows(const SavedRows& rows, const TSLGWorld& world);
