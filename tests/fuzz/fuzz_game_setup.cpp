#include "fuzz_game_setup.h"

#include "engine/archives.h"
#include "engine/bitmap.h"
#include "engine/compositor.h"
#include "engine/mode.h"
#include "engine/sound_front_end.h"
#include "engine/sprite_draws.h"
#include "engine/stg_bitmap.h"
#include "platform/log.h"
#include "platform/picture.h"
#include "platform/soft_audio_device.h"
#include "scenario/adv_mode.h"
#include "scenario/background_commands.h"

namespace fuzz {

namespace {
constexpr uint32_t kFrameMs = 100;
}

void QuietLog() {
    platform::SetLogSink([](const std::string&) {});
}

void ActivateAgain(TAdvMode& adv) {
    adv.Script.Pending = nullptr;
    adv.BacklogTexts.clear(); // else it grows with every input until it is full
    adv.BacklogPos = 0;
    for (auto& [name, operation] : adv.Script.Operations)
        operation->Phase = operation->Step2 = 0;
    adv.Activate();
}

GameSetup::GameSetup(const std::string& tag) : folder_(tag) {
    QuietLog();
    // Every input loads the same pictures of the sample game: each is decoded once.
    platform::KeepDecodedPictures(std::size_t{768} << 20);
    KeepLoadedPictures(std::size_t{768} << 20);
    KeepRulePictures();
    // And the screens it builds again take the pixel rows of those it built before.
    RecycleFreedPixels(std::size_t{256} << 20);
    platform::InstallClock(&clock_);
    OpenGameArchives();
    form_ = std::make_unique<BareMainForm>(window_);
    form_->Sound = std::make_unique<TSoundFrontEnd>(
        std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
        std::make_unique<NoSounds>());
}

void GameSetup::Frame(int i, bool last) {
    clock_.Advance(kFrameMs);
    if (last || i % 32 == 31) return form_->DoFrame(nullptr, 0);
    if (form_->CurrentMode) form_->CurrentMode->Tick(nullptr, 0);
    if (i % (form_->Compositor->Animating ? 8 : 16) == 7) MoveSprites();
}

void GameSetup::MoveSprites() {
    TABmpSprite& frame = *form_->Compositor;
    if (!frame.Enabled || frame.Frozen || !frame.Mode) return;
    TPendingBackground background{frame.BackColor};
    TSpriteDraws draws;
    if (frame.Mode->DrawParent && frame.Mode->ParentMode)
        frame.Mode->ParentMode->CollectSprites(draws, frame.BackBuffer, &background);
    frame.Mode->CollectSprites(draws, frame.BackBuffer, &background);
}

} // namespace fuzz
