// The shell's process-wide values: the sound device a test may pretend is missing.
#include "platform/audio_device.h"
#include "support/process_reset.h"

namespace {

void ResetShellValues() {
    platform::SimulateMissingAudioDevice(false);
}

[[maybe_unused]] const bool added = support::AddProcessReset(ResetShellValues);

} // namespace
