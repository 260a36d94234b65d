// Operands, conditions and the variable keywords.
#include "platform/arith.h"
#include "scenario/script_text.h"
#include "scenario/xcript.h"

#include <array>
#include <string_view>

// Literal numbers come through here; a malformed one is logged and counts as 0, so the script
// keeps running.
int32_t TXcript::Integer(const std::string& Text) {
    if (const auto value = ParseScriptInt(Text)) return *value;
    Warn("\"" + Text + "\" is not a number; taken as 0");
    return 0;
}

int32_t TXcript::ReadVariable(const std::string& IndexText) {
    const auto index = ParseScriptInt(IndexText);
    if (!index) {
        Warn("bad variable #" + IndexText + "; taken as 0");
        return 0;
    }
    // The range is checked before the read, so a computed or mistyped index gives 0 and a log
    // line.
    if (!GameProgressRecord::InRange(*index)) {
        Warn("variable #" + IndexText + " outside the variables; taken as 0");
        return 0;
    }
    return Vars->Get(*index);
}

void TXcript::Store(const std::string& Dest, int32_t Value) {
    const std::size_t hash = Dest.find('#');
    // No warning is needed here, because SetKeyword and Arithmetic have already reported a
    // destination without "#".
    if (hash == std::string::npos) return;
    const std::string indexText = Dest.substr(hash + 1);
    const auto index = ParseScriptInt(indexText);
    const int32_t before = index ? Vars->Get(*index) : 0;
    if (!index || !Vars->Set(*index, Value))
        Warn("cannot store into " + Dest);
    else if (Value != before)
        ++EffectCount;
}

// Splits off one optional offset, resolves the base as a variable, a world query or a literal, and
// adds the two with wraparound. "#5+3" gives base "#5" and offset 3; with 10 in variable 5 the
// result is 13.
int32_t TXcript::EvalOperand(const std::string& Text) {
    std::string base = Text;
    int32_t add = 0;
    // "+" is looked for before "-", and the first "+" cuts the text. Only one offset is supported:
    // in "10-3+2" the base would be "10-3", which is then parsed as a single number.
    if (const std::size_t plus = Text.find('+'); plus != std::string::npos) {
        add = Integer(Text.substr(plus + 1));
        base = Text.substr(0, plus);
    } else if (const std::size_t minus = Text.find('-'); minus != std::string::npos) {
        // The offset is negated so that one addition at the end serves both signs; WrapNeg keeps
        // the lowest int32 value from overflowing.
        add = platform::WrapNeg(Integer(Text.substr(minus + 1)));
        base = Text.substr(0, minus);
    }
    int32_t value = 0;
    if (const std::size_t hash = base.find('#'); hash != std::string::npos) {
        value = ReadVariable(base.substr(hash + 1));
    } else if (base.find('@') != std::string::npos) {
        // The base holds at least the "@", so its size is not zero and the subtraction cannot
        // wrap.
        if (OnAtOperand)
            value = OnAtOperand(base.substr(0, base.size() - 1));
        else
            Warn("no world to answer " + base + "; taken as 0");
    } else {
        value = Integer(base);
    }
    return platform::WrapAdd(value, add);
}

bool TXcript::EvalCondition(const std::string& Text) {
    // IF evaluates every argument slot, so an unused slot has to count as true or no IF could
    // succeed.
    if (Text.empty()) return true;
    // The first and last characters are dropped whatever they are: "(#3=5)" becomes "#3=5". Text
    // shorter than two characters leaves nothing and fails below for want of an operator.
    const std::string inner = Text.size() >= 2 ? Text.substr(1, Text.size() - 2) : std::string();

    std::string_view op;
    std::size_t at = std::string::npos;
    // Two-character operators are tried first, because the single-character scan would count "<>"
    // as two operators and reject it. If both pairs occur, the leftmost is used.
    for (std::string_view pair : {std::string_view("<>"), std::string_view("^&")}) {
        const std::size_t p = inner.find(pair);
        if (p != std::string::npos && p < at) {
            at = p;
            op = pair;
        }
    }
    if (op.empty()) {
        int found = 0;
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const char c = inner[i];
            if (c == '<' || c == '>' || c == '=' || c == '&') {
                ++found;
                at = i;
                op = std::string_view(inner).substr(i, 1);
            }
        }
        // The position and operator hold the last match of the scan, so they can be used only when
        // there was exactly one.
        if (found != 1) {
            Warn("condition " + Text + " has no single operator; taken as false");
            return false;
        }
    }
    const std::string left = inner.substr(0, at);
    const std::string right = inner.substr(at + op.size());
    constexpr std::string_view kOperatorBytes = "<>=&^";
    // Catches what the scans let through: a missing side, as in "=5", or a second operator, as in
    // "1<>2=3", where the right side "2=3" still holds "=".
    if (left.empty() || right.empty() || left.find_first_of(kOperatorBytes) != std::string::npos ||
        right.find_first_of(kOperatorBytes) != std::string::npos) {
        Warn("condition " + Text + " is malformed; taken as false");
        return false;
    }
    const int32_t l = EvalOperand(left);
    const int32_t r = EvalOperand(right);
    if (op == "=") return l == r;
    if (op == "<>") return l != r;
    if (op == "<") return l < r;
    if (op == ">") return l > r;
    // True when every bit of the right side is set in the left: 6 & 2 holds, while 6 & 3 gives 2
    // and fails. A right side of 0 holds for any left side. "^&" below is the exact opposite.
    if (op == "&") return (l & r) == r;
    return (l & r) != r; // "^&"
}

void TXcript::SetKeyword(const TXcriptStatement& Statement) {
    const std::string& dest = Statement.Args[0];
    // The value is the third argument; the second is not read.
    const std::string& source = Statement.Args[2];
    if (dest.find('#') == std::string::npos) {
        Warn("SET without a #variable stores nothing");
        return;
    }
    // The source is one variable or one literal. It does not pass through EvalOperand, so neither
    // an offset nor an "@" query is worked out here.
    const std::size_t hash = source.find('#');
    const int32_t value =
        hash == std::string::npos ? Integer(source) : ReadVariable(source.substr(hash + 1));
    Store(dest, value);
}

void TXcript::Arithmetic(int keyword, const TXcriptStatement& Statement) {
    const std::string& dest = Statement.Args[0];
    const std::string& operand = Statement.Args[1];
    if (dest.find('#') == std::string::npos) {
        Warn(Statement.Name + " without a #variable stores nothing");
        return;
    }
    const int32_t d = EvalOperand(dest);
    int32_t value = d;
    switch (static_cast<XcriptKeyword>(keyword)) {
    case XcriptKeyword::Inc:
        // INC and DEC without an operand step by 1; the other operations evaluate whatever operand
        // they are given.
        value = platform::WrapAdd(d, operand.empty() ? 1 : EvalOperand(operand));
        break;
    case XcriptKeyword::Dec:
        value = platform::WrapSub(d, operand.empty() ? 1 : EvalOperand(operand));
        break;
    case XcriptKeyword::Mul:
        value = platform::WrapMul(d, EvalOperand(operand));
        break;
    case XcriptKeyword::Div:
    case XcriptKeyword::Mod: {
        const int32_t n = EvalOperand(operand);
        // A zero divisor leaves the value at its old content, so the Store below writes the same
        // number and counts no effect.
        if (n != 0)
            value = static_cast<XcriptKeyword>(keyword) == XcriptKeyword::Div
                        ? platform::SafeDiv(d, n)
                        : platform::SafeMod(d, n);
        break;
    }
    default:
        break;
    }
    Store(dest, value);
}
