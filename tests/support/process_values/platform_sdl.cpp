// The SDL half of the platform's process-wide values: the sound device a test may pretend is
// missing.
#include "platform/sdl/audio_device.h"
#include "support/process_reset.h"

namespace {

void ResetSdlValues() {
    platform::SimulateMissingAudioDevice(false);
}

[[maybe_unused]] const bool added = support::AddProcessReset(ResetSdlValues);

} // namespace
