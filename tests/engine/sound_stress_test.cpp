// The sound front-end driven from the main thread while another thread renders the output and
// the notification thread mixes: new music, loops and stops replace the streams the mixer is
// decoding, and none is closed while it decodes, up to the shut-down.
#include "engine/records.h"
#include "engine/sound_front_end.h"
#include "fake_ogg_decoder.h"
#include "platform/soft_audio_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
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

TEST(SoundStress, NoStreamIsClosedWhileTheOutputDecodesIt) {
    Settings.BgmVolume() = 30000;
    Settings.LoopVolume() = 30000;
    Settings.SeVolume() = 0;
    DecoderWatch watch;
    for (int pass = 0; pass < 3; ++pass) {
        auto device = std::make_unique<platform::SoftAudioDevice>();
        platform::SoftAudioDevice* output = device.get();
        auto sound = std::make_unique<TSoundFrontEnd>(std::move(device), std::make_unique<Tracks>(),
                                                      WatchedFakeOgg(watch));
        std::atomic<bool> done{false};
        std::thread renderer([&] {
            std::vector<int16_t> out(2 * 4096);
            while (!done) {
                output->Render(out.data(), 4096); // faster than real time
                std::this_thread::yield();        // but letting the changes in between
            }
        });
        const char* loops[] = {"wind_loop", "voice", "", "missing"};
        // At least 1500 rounds, and on until the output has decoded often enough beside them.
        const int readsBefore = watch.reads;
        for (int round = 0; round < 1500 || (watch.reads - readsBefore < 200 && round < 1000000);
             ++round) {
            sound->PlayBGMEx(round % 5, round % 2 == 0);
            sound->PlayLoop(loops[round % 4], false);
            if (round % 7 == 0) sound->OVPlayer()->SetChannel(0, true, (round % 3) / 2.0);
            if (round % 9 == 0) sound->OVPlayer()->Stop(2);
            (void)sound->OVPlayer()->Channels(2)->GetStatus();
            if (round % 50 == 0) std::this_thread::yield();
        }
        done = true;
        renderer.join();
        sound.reset(); // shut-down while queued notifications may still be running
    }
    EXPECT_GE(watch.reads, 600); // the output decoded alongside the changes
    EXPECT_EQ(watch.closedWhileReading, 0);
}

} // namespace
