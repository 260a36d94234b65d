// Reads the input as a script and runs it for a bounded number of frames, with one command that
// finishes at once and one that stays pending for a few frames; nothing it holds may crash.
#include "engine/debug_log.h"
#include "platform/log.h"
#include "scenario/xcript.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    DebugMode = 1; // the diagnostics build their texts too
    GameProgress = {};
    GameState = {};

    TXcript script;
    script.RegisterOperation("MARK", [](TXcriptOperation& op, const XcriptFields&) { op.Done(); });
    script.RegisterOperation("HOLD", [](TXcriptOperation& op, const XcriptFields&) {
        if (++op.Phase >= 3) op.Done();
    });
    script.OnAdd = [](const std::string&) { return false; };
    script.OnAtOperand = [](const std::string& q) { return static_cast<int32_t>(q.size()); };
    script.OnEnd = [&script] { *script.PC = 0; };
    script.Lines->SetText(std::string(reinterpret_cast<const char*>(data), size));
    script.PrepareHighSearch();
    for (int frame = 0; frame < 16; ++frame)
        script.RunFrame();
    return 0;
}
