#include "fuzz_game_setup.h"

#include "engine/archives.h"
#include "engine/sound_front_end.h"
#include "platform/log.h"
#include "platform/picture.h"
#include "platform/soft_audio_device.h"
#include "scenario/adv_mode.h"

namespace fuzz {

void QuietLog() {
    platform::SetLogSink([](const std::string&) {});
}

void ActivateAgain(TAdvMode& adv) {
    adv.Script.Pending = nullptr;
    for (auto& [name, operation] : adv.Script.Operations)
        operation->Phase = operation->Step2 = 0;
    adv.Activate();
}

GameSetup::GameSetup(const std::string& tag) : folder_(tag) {
    QuietLog();
    // Every input loads the same pictures of the sample game: each is decoded once.
    platform::KeepDecodedPictures(std::size_t{768} << 20);
    platform::InstallClock(&clock_);
    OpenGameArchives();
    form_ = std::make_unique<BareMainForm>(window_);
    form_->Sound = std::make_unique<TSoundFrontEnd>(
        std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
        std::make_unique<NoSounds>());
}

} // namespace fuzz
