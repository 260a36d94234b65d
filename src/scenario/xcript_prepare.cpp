// Reading script files into statement records: the line filter, the statements, the IF links
// and appended files.
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "platform/bare_file_name.h"
#include "scenario/script_text.h"
#include "scenario/xcript.h"

#include <algorithm>

// All records are allocated once and the vector is not resized in the shown code, so references to
// statements stay valid while ADD refills them.
TXcript::TXcript() : Lines(&ownLines_), Statements(kMaxStatements) {}

TXcript::~TXcript() = default;

int32_t TXcript::RunModeForScript(const std::string& ScriptName) {
    if (ScriptName == "mainscr.txt") return 0;
    if (ScriptName == "opening.txt") return 3;
    return 1;
}

namespace {

// Loads a named script text; a name that is not a plain file name counts as missing.
bool LoadScriptText(TStgStringList& list, const std::string& FileName) {
    if (!platform::IsBareFileName(FileName, kXcriptFieldBytes)) {
        DebugLog("Script file name refused: " + FileName);
        return false;
    }
    // An archive the list already has is kept; the text archive is only the default.
    if (!list.Archive) list.Archive = TextArchive;
    return list.LoadEntry(FileName);
}

void TrimLeftAll(platform::StringList& list) {
    for (auto& line : list.Strings)
        line = TrimLeftControl(line);
}

} // namespace

// Starts from statement 0. Left trimming must come before the preparation, whose comment test
// looks for "//" at the very start of a line.
void TXcript::LoadFile(const std::string& FileName) {
    *PC = 0;
    LoadScriptText(*Lines, FileName);
    TrimLeftAll(*Lines);
    PrepareHighSearch();
}

// Filters the lines, parses the survivors into records and links the IF blocks. Commands must be
// registered before this runs: a line that names only an unregistered command, with no colon or
// keyword in it, is dropped and the later statements move up.
void TXcript::PrepareHighSearch(platform::StringList& Source) {
    std::vector<std::string> names;
    for (const auto& [name, operation] : Operations)
        names.push_back(UpperAscii(name));

    auto& lines = Source.Strings;
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::string upper = UpperAscii(line);
        // Comments go first, since a colon or a keyword inside one would otherwise keep it as a
        // statement.
        if (upper.starts_with("//")) continue;
        bool keep = line.find(':') != std::string::npos;
        // The tests look for a name anywhere in the line, not just in its first field, so a line
        // may be kept that later matches no command.
        for (std::size_t k = 0; !keep && k < kXcriptKeywords.size(); ++k)
            keep = upper.find(kXcriptKeywords[k]) != std::string::npos;
        for (std::size_t k = 0; !keep && k < names.size(); ++k)
            keep = !names[k].empty() && upper.find(names[k]) != std::string::npos;
        if (keep) kept.push_back(line);
    }
    // Without the cut, the parse loop below would index past the fixed set of records.
    if (kept.size() > static_cast<std::size_t>(kMaxStatements)) {
        DebugLog("Script longer than " + std::to_string(kMaxStatements) +
                 " statements; the rest is dropped");
        kept.resize(static_cast<std::size_t>(kMaxStatements));
    }
    // The filtered lines replace the source, because Step logs line i while it runs record i and
    // the two must stay aligned.
    lines = std::move(kept);
    DebugLog("PrepareHighSearch is " + std::to_string(lines.size()));

    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        TXcriptStatement& statement = Statements[static_cast<std::size_t>(i)];
        TXcript::ParseStatement(lines[static_cast<std::size_t>(i)], statement);
        // Keyword and label comparisons at run time are exact and in upper case, so the name is
        // converted once here.
        statement.Name = UpperAscii(statement.Name);
    }
    LinkIfBlocks(count);
}

// Gives each statement its IF depth and each THEN or ELSE the index of its IF. For IF, THEN, IF,
// THEN, ENDIF, ELSE, ENDIF at 0 to 6, the depths are 1, 1, 2, 2, 1, 1, 0; the THEN at 3 belongs to
// the IF at 2 and the ELSE at 5 to the IF at 0.
void TXcript::LinkIfBlocks(int count) {
    int depth = 0;
    std::array<int, kXcriptMaxIfDepth + 1> open{};
    for (int i = 0; i < count; ++i) {
        TXcriptStatement& statement = Statements[static_cast<std::size_t>(i)];
        const std::string& name = statement.Name;
        if (name == "IF") {
            ++depth;
            // Blocks that are too deep are still counted, so their ENDIFs balance, but their THEN
            // and ELSE get owner -1 and act as if the condition were false.
            if (depth <= kXcriptMaxIfDepth)
                open[static_cast<std::size_t>(depth)] = i;
            else
                Warn("IF nested deeper than 8 blocks");
        } else if (name == "THEN" || name == "ELSE") {
            if (depth >= 1 && depth <= kXcriptMaxIfDepth) {
                statement.IfOwner = open[static_cast<std::size_t>(depth)];
            } else {
                statement.IfOwner = -1;
                DebugLog("Script line " + std::to_string(i) + ": " + name +
                         " without an IF it can belong to");
            }
        } else if (name == "ENDIF") {
            if (depth > 0)
                --depth;
            else
                DebugLog("Script line " + std::to_string(i) + ": ENDIF without IF");
        }
        // Set after the decrement, so an ENDIF carries the depth outside its block; the searches
        // in RunKeyword rely on this when they look for depth - 1.
        statement.IfDepth = depth;
    }
}

void TXcript::DoAdd(const std::string& FileName) {
    if (!platform::IsBareFileName(FileName, kXcriptFieldBytes)) {
        DebugLog("Script file name refused: " + FileName);
        return;
    }
    // Without an OnAdd callback nothing is appended; a refusal leaves the lines and EffectCount
    // unchanged.
    if (!OnAdd || !OnAdd(FileName)) return;
    ++EffectCount;
    TStgStringList added;
    LoadScriptText(added, FileName);
    DebugLog(std::to_string(added.Count()) + " is Add");
    // New lines go at the end. Lines kept earlier pass the filter again as long as their commands
    // stay registered, so existing statements keep their indices and PC still points at the right
    // one.
    for (const std::string& line : added.Strings)
        Lines->Add(TrimLeftControl(line));
    PrepareHighSearch();
}

void TXcript::ApplySavedIfArrays(const SavedIfResultsRecord& Results,
                                 const SavedIfLinksRecord& Links) {
    for (std::size_t i = 0; i < Statements.size(); ++i) {
        const int32_t owner = Links[i];
        // An owner becomes an index into Statements when THEN or ELSE runs, so a saved value
        // outside the records is turned into -1, which reads as a false condition.
        Statements[i].IfOwner = owner >= 0 && owner < kMaxStatements ? owner : -1;
        Statements[i].IfResult = Results[i];
    }
}

void TXcript::StoreIfArrays(SavedIfResultsRecord& Results, SavedIfLinksRecord& Links) const {
    for (std::size_t i = 0; i < Statements.size(); ++i) {
        Links[i] = Statements[i].IfOwner;
        Results[i] = Statements[i].IfResult;
    }
}

int TXcript::StatementCount() const {
    // The list can be longer than the records, so the limit keeps every index below this count
    // valid for Statements.
    return std::min(Lines->Count(), kMaxStatements);
}
