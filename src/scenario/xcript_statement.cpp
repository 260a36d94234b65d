/*
 * Cuts a script line at its spaces into a name and arguments, finds a name's keyword number, and
 * hands a statement back as one flat array with the name in front.
 */
#include "scenario/xcript_statement.h"

#include "scenario/xcript.h"

#include "scenario/script_text.h"

XcriptFields TXcriptStatement::Fields() const {
    XcriptFields fields;
    fields[0] = Name;
    for (int i = 0; i < kXcriptArgCount; ++i)
        fields[static_cast<std::size_t>(i) + 1] = Args[i];
    return fields;
}

int FindXcriptKeyword(std::string_view Name) {
    for (std::size_t i = 0; i < kXcriptKeywords.size(); ++i)
        if (kXcriptKeywords[i] == Name) return static_cast<int>(i);
    return -1;
}

namespace {
std::string FieldText(std::string_view raw) {
    std::string field = TrimControl(raw);
    if (field.size() > kXcriptFieldBytes) field.resize(kXcriptFieldBytes);
    return field;
}
} // namespace

// Two spaces in a row leave an empty field between them, so "SET A  5" gives "SET", "A", "" and
// "5". Whatever follows the twelfth field is dropped. All arguments are overwritten, so a reused
// Statement keeps none from an earlier line; its IF members stay untouched.
void TXcript::ParseStatement(std::string_view Line, TXcriptStatement& Statement) {
    XcriptFields fields;
    int ended = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Line.size() && ended < kXcriptFieldCount; ++i) {
        if (Line[i] != ' ') continue;
        fields[static_cast<std::size_t>(ended++)] = FieldText(Line.substr(start, i - start));
        start = i + 1;
    }
    // The last field has no space behind it to end it in the loop.
    if (ended < kXcriptFieldCount)
        fields[static_cast<std::size_t>(ended)] = FieldText(Line.substr(start));
    Statement.Name = std::move(fields[0]);
    for (int i = 0; i < kXcriptArgCount; ++i)
        Statement.Args[i] = std::move(fields[static_cast<std::size_t>(i) + 1]);
}
