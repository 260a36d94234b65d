#include "fuzz_game_setup.h"

#include "engine/archives.h"
#include "engine/bitmap.h"
#include "engine/compositor.h"
#include "engine/mode.h"
#include "engine/picture_source.h"
#include "engine/sound_front_end.h"
#include "engine/sprite_draws.h"
#include "platform/log.h"
#include "platform/soft_audio_device.h"
#include "scenario/adv_mode.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

constexpr uint32_t kFrameMs = 100;

// Every input loads the same pictures of the sample game: each is made once, up to this many
// bytes of pixels, and copied after (a copy shares its pixels).
class PictureMemo {
  public:
    bool Make(const std::string& key, const TPictureMaker& make, TMadePicture& out) {
        if (const auto found = made_.find(key); found != made_.end()) {
            out = found->second;
            return true;
        }
        if (!make(out)) return false;
        const std::size_t bytes =
            out.Picture.RowBytes() * static_cast<std::size_t>(out.Picture.Height());
        if (bytes <= room_) {
            room_ -= bytes;
            made_.emplace(key, out);
        }
        return true;
    }

  private:
    std::size_t room_ = std::size_t{768} << 20;
    std::unordered_map<std::string, TMadePicture> made_;
};

// The screens each input builds again take the pixel rows of those built before: the checked
// build maps each large allocation afresh and pays for every page it touches. Only large rows
// are kept, by size, up to this many bytes.
class FreedRows : public TPixelRowPool {
  public:
    std::vector<uint8_t> Take(std::size_t bytes) override {
        const auto it = rows_.find(bytes);
        if (it == rows_.end()) return {};
        std::vector<uint8_t> rows = std::move(it->second);
        rows_.erase(it);
        room_ += bytes;
        return rows;
    }
    void Give(std::vector<uint8_t>&& rows) override {
        if (rows.size() < kMinBytes || rows.size() > room_) return;
        room_ -= rows.size();
        rows_.emplace(rows.size(), std::move(rows));
    }

  private:
    static constexpr std::size_t kMinBytes = std::size_t{64} << 10;
    std::size_t room_ = std::size_t{256} << 20;
    std::multimap<std::size_t, std::vector<uint8_t>> rows_;
};

} // namespace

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
    // Both live as long as the process: a picture may go after every other static has.
    static auto* const memo = new PictureMemo;
    InstallPictureSource([](const std::string& key, const TPictureMaker& make, TMadePicture& out) {
        return memo->Make(key, make, out);
    });
    InstallPixelRowPool(new FreedRows);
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
