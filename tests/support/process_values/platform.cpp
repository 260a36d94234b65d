// The platform layer's process-wide values: the game folder, the log, the clock, the random
// generator and the message-box recorder.
#include "platform/clock.h"
#include "platform/file_resolver.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "support/process_reset.h"

namespace {

void ResetPlatformValues() {
    static const std::filesystem::path startRoot = platform::GameRoot();
    platform::SetGameRoot(startRoot);
    platform::SetLogSink(nullptr);
    platform::InstallClock(nullptr);
    platform::SetRandSeed(0);
    platform::SetMessageBoxRecorder(nullptr);
}

[[maybe_unused]] const bool added = support::AddProcessReset(ResetPlatformValues);

} // namespace
