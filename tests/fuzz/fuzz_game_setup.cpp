#include "fuzz_game_setup.h"

#include "engine/archives.h"
#include "engine/sound_front_end.h"
#include "platform/log.h"
#include "platform/soft_audio_device.h"

namespace fuzz {

void QuietLog() {
    platform::SetLogSink([](const std::string&) {});
}

GameSetup::GameSetup(const std::string& tag) : folder_(tag) {
    QuietLog();
    platform::InstallClock(&clock_);
    OpenGameArchives();
    form_ = std::make_unique<BareMainForm>(window_);
    form_->Sound = std::make_unique<TSoundFrontEnd>(
        std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
        std::make_unique<NoSounds>());
}

} // namespace fuzz
