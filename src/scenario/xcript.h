#pragma once
// The scenario script interpreter: reads a script into statement records and runs them step by
// step across frames. Keywords (flow, variables, appended files) run inside the interpreter;
// every other statement names a registered command that the adventure mode supplies.
#include "engine/records.h"
#include "engine/stg_loaders.h"
#include "scenario/xcript_operation.h"
#include "scenario/xcript_statement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Answers an "@" operand: the query text without the operand's closing character.
using XcriptQuery = std::function<int32_t(const std::string& Query)>;

class TXcript {
  public:
    static constexpr int kMaxStatements = kScriptStatementCapacity;
    // Keywords that one frame may run before it gives up the rest to the next frame, so that a
    // loop of jumps without a command cannot stall the game.
    static constexpr int kMaxKeywordsPerFrame = 10000;

    TXcript();
    virtual ~TXcript();
    TXcript(const TXcript&) = delete;
    TXcript& operator=(const TXcript&) = delete;

    // The script text; the owner may point it at its own list. Line i is statement i.
    TStgStringList* Lines;
    std::vector<TXcriptStatement> Statements; // kMaxStatements records
    int32_t* PC = &GameState.ScriptPC;        // index of the next statement
    GameProgressRecord* Vars = &GameProgress; // the #N variables
    int32_t GosubReturn = 0;                  // index of the last GOSUB
    // Counts what the statements did: the commands run, the variables changed and the files
    // added. A pass over the statements that leaves it as it was would run the same way again.
    uint64_t EffectCount = 0;
    std::vector<std::pair<std::string, std::unique_ptr<TXcriptOperation>>> Operations;
    TXcriptOperation* Pending = nullptr; // the command dispatched last
    std::function<void()> OnEnd;         // run when execution passes the last statement
    XcriptQuery OnAtOperand;             // set only under the strategy mode
    std::function<bool(const std::string& FileName)> OnAdd; // admits an appended file
    int32_t RunMode = 0; // 0 main scenario, 1 gallery replay, 3 opening

    // The run mode the adventure mode takes from its script name.
    static int32_t RunModeForScript(const std::string& ScriptName);

    // Cuts Line into its fields: each ASCII space ends a field until twelve are ended (what
    // follows the twelfth space is dropped), the text after the last space is the next field;
    // every field is trimmed of bytes 0..32 and cut to 64 bytes. The Name keeps its case here.
    static void ParseStatement(std::string_view Line, TXcriptStatement& Statement);

    // Loading and preparing.
    void LoadFile(const std::string& FileName);
    void PrepareHighSearch(platform::StringList& Source);
    void PrepareHighSearch() { PrepareHighSearch(*Lines); }
    void DoAdd(const std::string& FileName);
    // Copies the saved IF arrays into every record; an owner outside the records becomes -1.
    void ApplySavedIfArrays(const SavedIfResultsRecord& Results, const SavedIfLinksRecord& Links);
    // The IF blocks as a save keeps them, so that a restore branches as the game did.
    void StoreIfArrays(SavedIfResultsRecord& Results, SavedIfLinksRecord& Links) const;

    // Execution.
    virtual bool Step();
    // Steps until a step ends the frame (or the keyword limit is reached).
    void RunFrame();
    bool ExecStatement(TXcriptStatement& Statement);
    TXcriptOperation* RegisterOperation(const std::string& Name, XcriptHandler Handler);
    TXcriptOperation* FindOperation(const std::string& Name) const;
    // The GOTO keyword: jumps after the label, records it in ReadLabels and sets
    // SceneAlreadyRead. False, nothing changed, when no statement bears the label.
    bool GotoLabel(const std::string& Label);

    int32_t EvalOperand(const std::string& Text);
    bool EvalCondition(const std::string& Text);

    int StatementCount() const;

  private:
    void RunKeyword(int keyword, TXcriptStatement& Statement);
    int FindLabel(const std::string& Label) const;
    // The first statement after the current one that matches; -1 when none.
    template <typename Match> int FindForward(Match match) const;
    // PC := index, so that the statement after it runs next; a missing end marker ends the script.
    void JumpAfter(int index, const char* missing);
    void LinkIfBlocks(int count);
    void Store(const std::string& Dest, int32_t Value);
    void SetKeyword(const TXcriptStatement& Statement);
    void Arithmetic(int keyword, const TXcriptStatement& Statement);
    int32_t ReadVariable(const std::string& IndexText);
    int32_t Integer(const std::string& Text);
    void Warn(const std::string& Text) const;

    TStgStringList ownLines_;
};
