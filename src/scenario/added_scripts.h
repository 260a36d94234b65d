#pragma once
// The eight slots of GameState that name the script files appended with "ADD", so that a
// restored game can append them again.
#include "engine/records.h"
#include "platform/string_list.h"

#include <string>

// The adventure mode's admission of an appended file: false when a slot already holds the name
// (exact comparison) or all slots are used; otherwise the name, cut to 16 bytes, takes the
// first free slot.
bool AddScriptSlot(GameStateRecord& State, const std::string& FileName);
void ClearAddedScripts(GameStateRecord& State);
// Appends the lines of every file named in a slot, in slot order, logging
// "<name> is Loaded !" for each. Names that are not plain file names are skipped.
void AppendAddedScripts(const GameStateRecord& State, platform::StringList& Lines);
