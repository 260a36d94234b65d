#include "scenario/script_restore.h"

#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "platform/bare_file_name.h"
#include "scenario/added_scripts.h"
#include "scenario/script_text.h"
#include "scenario/xcript_statement.h"

bool RebuildRestoredScript(TXcript& Script, const std::string& MainScript,
                           const std::string& HandBack) {
    TStgStringList& lines = *Script.Lines;
    lines.Clear();
    if (platform::IsBareFileName(MainScript, kXcriptFieldBytes)) {
        if (!lines.Archive) lines.Archive = TextArchive;
        lines.LoadEntry(MainScript);
    } else {
        DebugLog("Script file name refused: " + MainScript);
    }
    AppendAddedScripts(GameState, lines);
    for (auto& line : lines.Strings)
        line = TrimLeftControl(line);
    Script.PrepareHighSearch();
    Script.ApplySavedIfArrays(SavedIfResults, SavedIfLinks);

    const int32_t pc = *Script.PC;
    if (pc >= 0 && pc < Script.StatementCount() &&
        Script.Statements[static_cast<std::size_t>(pc)].Name == HandBack)
        return true;
    // A save at the top of the script (position 0, read back as -1) had no hand-back to run
    // again: the next event starts from the top, as after a restore given up.
    if (pc == -1)
        DebugLog("Restored script position is the top; the next event starts there");
    else
        DebugLog("Restored script position " + std::to_string(pc) + " is not " + HandBack +
                 "; the restore is given up");
    IsRestoring = 0;
    *Script.PC = 0;
    return false;
}
