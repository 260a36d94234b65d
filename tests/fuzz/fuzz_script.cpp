// Reads the input as a script and runs it for a bounded number of frames, with one command that
// finishes at once and one that stays pending for a few frames; nothing it holds may crash.
// The interpreter and its 13000 statement records are made once: building them is most of what
// a fresh one costs, so each input only clears the records the last one used.
#include "engine/debug_log.h"
#include "platform/log.h"
#include "scenario/xcript.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

class Interpreter {
  public:
    Interpreter() {
        platform::SetLogSink([](const std::string&) {});
        script_.RegisterOperation("MARK",
                                  [](TXcriptOperation& op, const XcriptFields&) { op.Done(); });
        script_.RegisterOperation("HOLD", [](TXcriptOperation& op, const XcriptFields&) {
            if (++op.Phase >= 3) op.Done();
        });
        script_.OnAdd = [](const std::string&) { return false; };
        script_.OnAtOperand = [](const std::string& q) { return static_cast<int32_t>(q.size()); };
        script_.OnEnd = [this] { *script_.PC = 0; };
    }

    void Run(const std::string& text) {
        Clear();
        script_.Lines->SetText(text);
        script_.PrepareHighSearch();
        used_ = script_.StatementCount();
        for (int frame = 0; frame < 16; ++frame)
            script_.RunFrame();
    }

  private:
    // Back to what a fresh interpreter holds.
    void Clear() {
        std::fill_n(script_.Statements.begin(), used_, TXcriptStatement{});
        for (auto& [name, operation] : script_.Operations) {
            operation->Phase = 0;
            operation->Step2 = 0;
            operation->Fields = {};
        }
        script_.Pending = nullptr;
        script_.GosubReturn = 0;
        script_.Lines->Clear();
        DebugMode = 1; // the diagnostics build their texts too
        GameProgress = {};
        GameState = {};
    }

    TXcript script_;
    int used_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Interpreter interpreter;
    interpreter.Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
