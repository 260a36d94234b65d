#pragma once
// The machine's sound output: the software mixer driven by SDL's audio callback.
#include "platform/audio_device.h"

#include <memory>

namespace platform {

// Opens the machine's sound output through SDL; nullptr (with a log line) when SDL cannot open
// one, which the game treats as "no sound device". SDL's dummy and disk drivers count as devices.
std::unique_ptr<AudioDevice> OpenSystemAudioDevice();

// Makes OpenSystemAudioDevice answer "no device", for tests of the no-sound paths.
void SimulateMissingAudioDevice(bool missing);

} // namespace platform
