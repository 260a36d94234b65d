// The sound front-end driven from the main thread while another thread renders the output and
// the notification thread mixes: new music, loops and stops replace the streams the mixer is
// decoding, and none is closed while it decodes, up to the shut-down.
#include "engine/ov_player.h"
#include "engine/records.h"
#include "engine/sound_front_end.h"
#include "fake_ogg_decoder.h"
#include "platform/soft_audio_device.h"
#include "support/handshake.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class Tracks : public TSoundSource {
  public:
    std::optional<std::vector<uint8_t>> LoadSound(const std::string& name) override {
        if (name == "BGM01.ogg") return FakeOggFile(2, 44100, 30000);
        if (name == "BGM02.ogg") return FakeOggFile(1, 22050, 9000);
        if (name == "BGM03.ogg") return std::vector<uint8_t>{1, 2}; // does not decode
        if (name == "wind_loop.ogg") return FakeOggFile(2, 22050, 5000);
        if (name == "voice.ogg") return FakeOggFile(1, 44100, 2000);
        return std::nullopt;
    }
};

// The sound output whose writes of mixed halves the test counts: a fill has mixed once it wrote.
class CountedOutput : public platform::SoftAudioDevice {
  public:
    CountedOutput(Handshake& steps, int& written) : steps_(steps), written_(written) {}
    bool WriteBuffer(int channel, uint32_t offset, const void* data, uint32_t bytes) override {
        const bool ok = SoftAudioDevice::WriteBuffer(channel, offset, data, bytes);
        steps_.Update([&] { ++written_; });
        return ok;
    }

  private:
    Handshake& steps_;
    int& written_;
};

bool IsMusic(const TOggDecoder& d) { // the decoders of BGM01 and BGM02 (see Tracks)
    return (d.Channels() == 2 && d.Rate() == 44100) || (d.Channels() == 1 && d.Rate() == 22050);
}

// Each step renders half the stream buffer, which has the notification thread mix one half. When
// the mix reads, its first read is held until the main thread is about to replace the stream
// being read, and goes on a little later: a replacement that does not wait closes it mid-read.
TEST(SoundStress, NoStreamIsClosedWhileTheOutputDecodesIt) {
    constexpr int kSteps = 40;
    constexpr size_t kHalfFrames = TOVPlayer::kBufferSize / 8;
    Settings.BgmVolume() = 30000;
    Settings.LoopVolume() = 30000;
    Settings.SeVolume() = 0;
    DecoderWatch watch;
    Handshake steps;
    int allowed = 0; // renders the main thread let run
    int written = 0; // halves mixed and written
    int reading = 0; // the last mix that reached a read
    bool readingMusic = false;
    int replacing = 0; // the last mix the main thread replaces a stream in
    int held = 0;      // the last mix whose read was held, on the notification thread
    watch.duringRead = [&](const TOggDecoder& d) {
        int mix = 0;
        steps.Update([&] { mix = written + 1; });
        if (held == mix) return;
        held = mix;
        steps.Update([&] {
            reading = mix;
            readingMusic = IsMusic(d);
        });
        steps.Wait([&] { return replacing == mix; });
        for (int i = 0; i < 3; ++i)
            std::this_thread::yield();
    };
    int replacedDuringAMix = 0;
    for (int pass = 0; pass < 3; ++pass) {
        auto device = std::make_unique<CountedOutput>(steps, written);
        platform::SoftAudioDevice* output = device.get();
        auto sound = std::make_unique<TSoundFrontEnd>(std::move(device), std::make_unique<Tracks>(),
                                                      WatchedFakeOgg(watch));
        const int base = written; // no other thread runs here
        reading = replacing = 0;
        std::thread renderer([&] {
            std::vector<int16_t> out(2 * kHalfFrames);
            for (int r = 1; r <= kSteps + 1; ++r) {
                steps.Wait([&] { return allowed >= base + r; });
                output->Render(out.data(), kHalfFrames);
            }
        });
        const char* loops[] = {"wind_loop", "voice", "", "missing"};
        for (int round = 0; round < kSteps; ++round) {
            const int m = base + round + 1;
            bool inMix = false, music = false;
            steps.Update([&] { allowed = m; });
            steps.Wait([&] { return reading == m || written == m; });
            steps.Update([&] {
                inMix = written < m;
                music = readingMusic;
                replacing = m;
            });
            if (inMix) {
                ++replacedDuringAMix;
                if (music)
                    sound->PlayBGMEx(sound->CurrentBGM == 1 ? 2 : 1, round % 2 == 0);
                else
                    sound->PlayLoop(sound->CurrentLoop == "voice" ? "wind_loop" : "voice", false);
            }
            sound->PlayBGMEx(round % 5, round % 2 == 0);
            sound->PlayLoop(loops[round % 4], false);
            if (round % 7 == 0) sound->OVPlayer()->SetChannel(0, true, (round % 3) / 2.0);
            if (round % 9 == 0) sound->OVPlayer()->Stop(2);
            (void)sound->OVPlayer()->Channels(2)->GetStatus();
            steps.Wait([&] { return written == m; });
        }
        // One more half, which nothing holds: the shut-down comes while it may still be mixed.
        steps.Update([&] { allowed = replacing = base + kSteps + 1; });
        renderer.join();
        sound.reset();
    }
    EXPECT_GE(replacedDuringAMix, kSteps); // streams were replaced while the output read them
    EXPECT_EQ(watch.closedWhileReading, 0);
}

} // namespace
