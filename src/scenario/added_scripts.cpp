/*
 * Keeps the names of appended scripts in the game state's slots and, on a restore, loads each
 * named entry and adds its lines behind those already in the list. Slot order decides where the
 * lines land.
 */
#include "scenario/added_scripts.h"

#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/stg_loaders.h"
#include "platform/bare_file_name.h"
#include "scenario/script_text.h"
#include "scenario/xcript_statement.h"

bool AddScriptSlot(GameStateRecord& State, const std::string& FileName) {
    // The whole array is searched before a slot is taken, because a free slot may precede the
    // duplicate: with slot 0 empty and the name in slot 1, the answer is false.
    for (const auto& slot : State.AddedScripts)
        if (!slot.Empty() && slot.Get() == FileName) return false;
    for (auto& slot : State.AddedScripts) {
        if (!slot.Empty()) continue;
        slot.Set(FileName);
        return true;
    }
    return false;
}

void ClearAddedScripts(GameStateRecord& State) {
    for (auto& slot : State.AddedScripts)
        slot.Set("");
}

void AppendAddedScripts(const GameStateRecord& State, platform::StringList& Lines) {
    for (const auto& slot : State.AddedScripts) {
        if (slot.Empty()) continue;
        const std::string name = slot.Get();
        if (!platform::IsBareFileName(name, kXcriptFieldBytes)) {
            DebugLog("Script file name refused: " + name);
            continue;
        }
        TStgStringList added;
        added.Archive = TextArchive;
        added.LoadEntry(name);
        DebugLog(name + " is Loaded !");
        for (const std::string& line : added.Strings)
            Lines.Add(line);
    }
}
