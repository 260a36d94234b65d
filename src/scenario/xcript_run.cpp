// Running the statements: the step model, the keywords and the command registry.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/settings_file.h"
#include "platform/arith.h"
#include "scenario/adventure_values.h"
#include "scenario/script_text.h"
#include "scenario/xcript.h"

namespace {
constexpr int Keyword(XcriptKeyword k) {
    return static_cast<int>(k);
}
} // namespace

// Runs one unit of work and returns true when the frame should end. A pending command goes first
// and runs again with its stored fields; PC moved past it when it was dispatched, so it stays put
// meanwhile.
bool TXcript::Step() {
    if (Pending && Pending->IsPending()) {
        Pending->Execute(Pending->Fields);
        return true;
    }
    int32_t& pc = *PC;
    if (pc < 0) {
        Warn("statement index " + std::to_string(pc) + " before the start; running from 0");
        pc = 0;
    }
    if (pc < StatementCount()) {
        const int at = pc;
        DebugLog(Lines->Get(at));
        const bool endsFrame = ExecStatement(Statements[static_cast<std::size_t>(at)]);
        // The 1 is added after the statement has run, so a keyword jumps by setting PC to its
        // target: a GOTO to a label at 20 continues at 21. Every jump below depends on this.
        pc = platform::WrapAdd(*PC, 1);
        return endsFrame;
    }
    // PC is not moved here, so OnEnd is called again at each later step until something changes
    // PC.
    if (OnEnd) OnEnd();
    return true;
}

void TXcript::RunFrame() {
    for (int i = 0; i < kMaxKeywordsPerFrame; ++i)
        if (Step()) return;
    Warn("no command reached within " + std::to_string(kMaxKeywordsPerFrame) +
         " keywords; going on next frame");
}

bool TXcript::ExecStatement(TXcriptStatement& Statement) {
    const int keyword = FindXcriptKeyword(Statement.Name);
    // ENDSWITCH takes the command path instead: with no operation of that name it does nothing but
    // end the frame.
    if (keyword >= 0 && keyword != Keyword(XcriptKeyword::EndSwitch)) {
        RunKeyword(keyword, Statement);
        return false;
    }
    Pending = FindOperation(Statement.Name);
    if (Pending) {
        ++EffectCount;
        Pending->Execute(Statement.Fields());
    }
    // Names that match neither a keyword nor an operation also end the frame, with nothing
    // pending, so the next step goes on to the following statement.
    return true;
}

TXcriptOperation* TXcript::RegisterOperation(const std::string& Name, XcriptHandler Handler) {
    // Each operation is held by its own pointer, so the returned address stays valid when the
    // vector grows.
    Operations.emplace_back(Name, std::make_unique<TXcriptOperation>(std::move(Handler)));
    return Operations.back().second.get();
}

TXcriptOperation* TXcript::FindOperation(const std::string& Name) const {
    const std::string upper = UpperAscii(Name);
    for (const auto& [name, operation] : Operations)
        if (UpperAscii(name) == upper) return operation.get();
    return nullptr;
}

int TXcript::FindLabel(const std::string& Label) const {
    // A label statement keeps its colon in the name, so the target "start" is looked up as
    // "START:". With duplicate labels the first one wins.
    const std::string name = UpperAscii(Label) + ":";
    const int count = StatementCount();
    for (int i = 0; i < count; ++i)
        if (Statements[static_cast<std::size_t>(i)].Name == name) return i;
    return -1;
}

bool TXcript::GotoLabel(const std::string& Label) {
    const int at = FindLabel(Label);
    if (at < 0) {
        Warn("label " + Label + " not found");
        return false;
    }
    *PC = at;
    // Cleared on every successful jump and set again only when the label was recorded earlier and
    // read text is to be skipped. The first visit therefore just records the label.
    SceneAlreadyRead = 0;
    const std::string name = UpperAscii(Label) + ":";
    if (ReadLabels.IndexOf(name) < 0)
        ReadLabels.Add(name);
    else if (Settings.SkipRead() == 1 && !SkipReadSuppressed) // the gallery's replays never skip
        SceneAlreadyRead = 1;
    return true;
}

template <typename Match> int TXcript::FindForward(Match match) const {
    const int count = StatementCount();
    // The search begins after the current statement and never wraps, so blocks are closed only by
    // markers further down.
    for (int i = *PC + 1; i < count; ++i)
        if (match(Statements[static_cast<std::size_t>(i)])) return i;
    return -1;
}

void TXcript::JumpAfter(int index, const char* missing) {
    if (index >= 0) {
        *PC = index;
        return;
    }
    // PC goes to the last statement, and the 1 that Step adds takes it past the end, so the next
    // step calls OnEnd.
    Warn(std::string("no ") + missing + " follows; the script ends");
    *PC = StatementCount() - 1;
}

void TXcript::RunKeyword(int keyword, TXcriptStatement& Statement) {
    const auto& args = Statement.Args;
    switch (static_cast<XcriptKeyword>(keyword)) {
    case XcriptKeyword::If: {
        bool all = true;
        // EvalCondition stands first in the expression, so every condition is evaluated even after
        // one has failed, and each malformed one is logged.
        for (const std::string& condition : args)
            all = EvalCondition(condition) && all;
        Statement.IfResult = all ? 1 : 0;
        break;
    }
    case XcriptKeyword::Then:
    case XcriptKeyword::Else: {
        const int owner = Statement.IfOwner;
        // A THEN or ELSE without a valid owner takes the result as false: the THEN branch is
        // skipped and the ELSE branch runs.
        const bool result = owner >= 0 && owner < kMaxStatements &&
                            Statements[static_cast<std::size_t>(owner)].IfResult != 0;
        const int depth = Statement.IfDepth;
        if (Statement.Name == "THEN" && !result) {
            // The depth keeps nested blocks from matching. For a THEN at depth 1, an inner ELSE
            // has depth 2 and an inner ENDIF depth 1, while the block's own ENDIF has depth 0.
            // Landing on ELSE continues after it, so the ELSE itself is not executed.
            JumpAfter(FindForward([depth](const TXcriptStatement& s) {
                          return (s.Name == "ELSE" && s.IfDepth == depth) ||
                                 (s.Name == "ENDIF" && s.IfDepth == depth - 1);
                      }),
                      "ELSE or ENDIF");
        } else if (Statement.Name == "ELSE" && result) {
            // An ELSE reached after the THEN branch has run jumps past the block's ENDIF.
            JumpAfter(FindForward([depth](const TXcriptStatement& s) {
                          return s.Name == "ENDIF" && s.IfDepth == depth - 1;
                      }),
                      "ENDIF");
        }
        break;
    }
    case XcriptKeyword::Goto:
        GotoLabel(args[0]);
        break;
    case XcriptKeyword::Gosub: {
        // The index of the GOSUB itself is kept, so RETURN followed by Step's increment continues
        // right after it. There is one slot, and a second GOSUB replaces it.
        GosubReturn = *PC;
        const int at = FindLabel(args[0]);
        if (at >= 0)
            *PC = at;
        else
            Warn("label " + args[0] + " not found");
        break;
    }
    case XcriptKeyword::Return:
        *PC = GosubReturn;
        break;
    // Step still adds 1, which leaves PC beyond the last statement, so the script ends all the
    // same.
    case XcriptKeyword::End:
        *PC = StatementCount();
        break;
    case XcriptKeyword::Set:
    case XcriptKeyword::SetV:
        SetKeyword(Statement);
        break;
    case XcriptKeyword::Inc:
    case XcriptKeyword::Dec:
    case XcriptKeyword::Mul:
    case XcriptKeyword::Div:
    case XcriptKeyword::Mod:
        Arithmetic(keyword, Statement);
        break;
    case XcriptKeyword::Switch: {
        const int32_t value = EvalOperand(args[0]);
        // Kept for CASE statements that are reached by running on from an earlier body rather than
        // by this jump.
        GameState.SwitchValue = value;
        // The jump lands on the matching CASE and continues in its body, so that CASE is not
        // tested again. With no match before the first ENDSWITCH, execution continues after it.
        JumpAfter(FindForward([this, value](const TXcriptStatement& s) {
                      return s.Name == "ENDSWITCH" ||
                             (s.Name == "CASE" && Integer(s.Args[0]) == value);
                  }),
                  "matching CASE or ENDSWITCH");
        break;
    }
    case XcriptKeyword::Case:
        // A CASE reached in sequence runs its body only if its number equals the stored value;
        // otherwise execution continues after the next ENDCASE.
        if (Integer(args[0]) != GameState.SwitchValue)
            JumpAfter(FindForward([](const TXcriptStatement& s) { return s.Name == "ENDCASE"; }),
                      "ENDCASE");
        break;
    case XcriptKeyword::EndCase:
        // The end of a body leaves the whole switch, so the cases after it are not tried.
        JumpAfter(FindForward([](const TXcriptStatement& s) { return s.Name == "ENDSWITCH"; }),
                  "ENDSWITCH");
        break;
    case XcriptKeyword::Add:
        DoAdd(args[0]);
        break;
    // ENDIF has nothing to do at run time, because depths and owners were settled when the script
    // was prepared.
    case XcriptKeyword::EndIf:
    case XcriptKeyword::EndSwitch:
    case XcriptKeyword::HAppend:
    case XcriptKeyword::SAmpend:
        break;
    }
}

void TXcript::Warn(const std::string& Text) const {
    // The number counts from 0 through the statements kept by the filter, so it can differ from
    // the line number in the script file.
    DebugLog("Script line " + std::to_string(*PC) + ": " + Text);
}
