// The whole chain through SDL: music decoded by the system library, mixed on the notification
// thread and written by SDL's disk audio driver. The driver waits 5 ms per buffer instead of the
// buffer's 23 ms, and the test waits for what was written, not for the music's playing time.
#include "audio_writers/ogg_encoder.h"
#include "engine/records.h"
#include "engine/sound_front_end.h"
#include "engine/vorbis_file_dll.h"
#include "platform/sdl/audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

class OneTrack : public TSoundSource {
  public:
    explicit OneTrack(std::vector<uint8_t> ogg) : ogg_(std::move(ogg)) {}
    std::optional<std::vector<uint8_t>> LoadSound(const std::string& name) override {
        if (name != "BGM01.ogg") return std::nullopt;
        return ogg_;
    }

  private:
    std::vector<uint8_t> ogg_;
};

TEST(SoundOutput, PlayingMusicReachesTheDiskDriverAtItsFrequency) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("tolvek-disk-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    InitVorbisDLL(kVorbisLibraryName);

    constexpr double kHz = 441.0;
    std::vector<int16_t> pcm;
    for (int i = 0; i < 44100 * 3; ++i)
        for (int c = 0; c < 2; ++c)
            pcm.push_back(static_cast<int16_t>(10000 * std::sin(2 * M_PI * kHz * i / 44100)));
    Settings.BgmVolume() = 32767;
    {
        auto device = platform::OpenSystemAudioDevice();
        ASSERT_NE(device, nullptr);
        TSoundFrontEnd sound(std::move(device), std::make_unique<OneTrack>(
                                                    audio_writers::EncodeOggVorbis(pcm, 2, 44100)));
        sound.PlayBGM(1);
        // Until 1.6 s were written and half a second of it sounds, however long the output takes
        // to get there on a busy machine.
        std::ifstream written;
        std::uintmax_t read = 0, frames = 0, sounding = 0;
        while (frames < 44100 * 16 / 10 || sounding < 22050) {
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(out, ec);
            if (ec || size < read + 4096) {
                std::this_thread::yield();
                continue;
            }
            if (!written.is_open()) written.open(out, std::ios::binary);
            std::vector<int16_t> block((size - read) / 4 * 2);
            written.seekg(static_cast<std::streamoff>(read));
            written.read(reinterpret_cast<char*>(block.data()),
                         static_cast<std::streamsize>(block.size() * 2));
            read += block.size() * 2;
            frames += block.size() / 2;
            for (std::size_t f = 0; f < block.size(); f += 2)
                if (block[f] != 0) ++sounding;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(out, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    const size_t frames = samples.size() / 2;
    ASSERT_GT(frames, 22050u); // at least half a second was written

    // The stream starts after its first half (about 0.46 s), and on a loaded machine the
    // notification thread can fall behind and leave a stale half in the ring. Neither changes
    // the period between rising zero crossings, so the median period gives the frequency.
    std::vector<size_t> periods;
    double energy = 0;
    size_t sounding = 0;
    size_t lastRise = 0;
    for (size_t f = 1; f < frames; ++f) {
        const int16_t s = samples[2 * f];
        if (s != 0) {
            energy += static_cast<double>(s) * s;
            ++sounding;
        }
        if (samples[2 * (f - 1)] < 0 && s >= 0) {
            if (lastRise != 0) periods.push_back(f - lastRise);
            lastRise = f;
        }
    }
    ASSERT_GT(sounding, 11025u);
    ASSERT_GT(periods.size(), 50u);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(sounding)), 3000.0);
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    const double hz = 44100.0 / static_cast<double>(periods[periods.size() / 2]);
    EXPECT_NEAR(hz, kHz, 8.0);
}

} // namespace
