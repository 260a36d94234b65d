#pragma once
// The statement record of the scenario script and the reading of one line into it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kXcriptFieldCount = 12; // the name and eleven arguments
inline constexpr int kXcriptArgCount = 11;
inline constexpr std::size_t kXcriptFieldBytes = 64;
inline constexpr int kXcriptMaxIfDepth = 8;

// The twelve fields of a statement as a command handler gets them: [0] the name, [1..11] the
// arguments.
using XcriptFields = std::array<std::string, kXcriptFieldCount>;

struct TXcriptStatement {
    std::string Name; // upper-cased first field: keyword, command name or "LABEL:"
    std::array<std::string, kXcriptArgCount> Args{};
    int32_t IfDepth = 0;  // IF nesting after this statement
    int32_t IfOwner = 0;  // THEN and ELSE: the index of their IF, -1 when they have none
    uint8_t IfResult = 0; // IF: the result of its conditions when it last ran

    XcriptFields Fields() const;
};

// The keywords, in the order that gives their numbers.
enum class XcriptKeyword {
    If,
    Then,
    Else,
    EndIf,
    Goto,
    End,
    Set,
    Add,
    Switch,
    Case,
    EndCase,
    Inc,
    Dec,
    Mul,
    Div,
    Mod,
    EndSwitch,
    HAppend,
    SetV,
    Gosub,
    Return,
    SAmpend,
};
inline constexpr std::array<std::string_view, 22> kXcriptKeywords = {
    "IF",        "THEN",    "ELSE",    "ENDIF", "GOTO",   "END",    "SET", "ADD",
    "SWITCH",    "CASE",    "ENDCASE", "INC",   "DEC",    "MUL",    "DIV", "MOD",
    "ENDSWITCH", "HAPPEND", "SET_V",   "GOSUB", "RETURN", "SAMPEND"};

// The keyword whose text equals Name exactly, or -1.
int FindXcriptKeyword(std::string_view Name);
