#pragma once
// A registered script command: its handler runs once per frame with the statement's fields for
// as long as the command is pending, and ends it with Done.
#include "scenario/xcript_statement.h"

#include <cstdint>
#include <functional>

class TXcriptOperation;
using XcriptHandler = std::function<void(TXcriptOperation& Operation, const XcriptFields& Fields)>;

class TXcriptOperation {
  public:
    static constexpr int32_t kFinished = -1;

    explicit TXcriptOperation(XcriptHandler handler) : Handler(std::move(handler)) {}

    XcriptHandler Handler;
    int32_t Phase = 0;     // the command's own step counter; kFinished once Done
    int32_t Step2 = 0;     // a second counter (the page within a dialogue entry)
    XcriptFields Fields{}; // the statement it last ran

    // Stores the fields, turns a finished Phase into 0 and calls the handler.
    void Execute(const XcriptFields& fields);
    // Ends the command; the first command completed after a restore also ends the restore.
    void Done();
    bool IsPending() const { return Phase != kFinished; }
};
