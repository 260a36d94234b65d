#pragma once
// The main form's sound operations: sound effects on their own output channel, music on Ogg
// channel 0 and loops and voices on Ogg channel 2, with the volumes of the settings.
#include "engine/ov_player.h"
#include "engine/sound_source.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace platform {
class AudioDevice;
}

class TSoundFrontEnd {
  public:
    static constexpr int kMusicStreamChannel = 0; // output channel of the music stream
    static constexpr int kEffectChannel = 1;      // output channel of the sound effect
    static constexpr int kMusic = 0;              // Ogg channels
    static constexpr int kLoop = 2;

    // Without a device (nullptr) every operation returns at once (NoSound).
    TSoundFrontEnd(std::unique_ptr<platform::AudioDevice> device,
                   std::unique_ptr<TSoundSource> source, TOggDecoderFactory factory = {});
    ~TSoundFrontEnd();

    void PlaySE(int32_t number, bool loop);
    void PlayBGM(int32_t number) { PlayBGMEx(number, true); }
    void PlayBGMEx(int32_t number, bool loop);
    void PlayLoop(const std::string& name, bool loop);

    // "SE" + at least three digits + ".wav"; "BGM" + at least two digits + ".ogg".
    static std::string SEFileName(int32_t number);
    static std::string BGMFileName(int32_t number);
    // The sound-effect channel's volume in hundredths of a decibel (-3000..0).
    static int32_t SEChannelVolume(int32_t settingsVolume);
    // The decoder gain of a settings volume (0..1).
    static double OggGain(int32_t settingsVolume);

    bool NoSound = false;
    int32_t CurrentBGM = 0;
    int32_t CurrentSE = 0;
    std::string CurrentLoop;

    platform::AudioDevice* DDSD1() const { return device_.get(); }
    TOVPlayer* OVPlayer() const { return player_.get(); }
    TSoundSource* SoundLoader() const { return source_.get(); }

  private:
    bool Load(int channel, const std::string& fileName);
    // A file that cannot be played is logged the first time only, not at every play.
    void ReportUnplayable(const std::string& fileName, const std::string& why);

    std::unique_ptr<platform::AudioDevice> device_;
    std::unique_ptr<TSoundSource> source_;
    std::unique_ptr<TOVPlayer> player_;
    std::set<std::string> reported_;
};
