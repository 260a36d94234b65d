#pragma once
// The music and loop player: three Ogg sources (channel 0 music, channel 2 loops and voices;
// channel 1 is never played), the mixer, and the sound output's streaming buffer that the
// notification thread refills from the mixer.
#include "engine/ogg_data.h"
#include "engine/ogg_player.h"
#include "engine/sound_source.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class AudioDevice;
}

class TOVPlayer {
  public:
    static constexpr uint32_t kBufferSize = 0x28000;
    static constexpr int kChannelCount = 3;
    static constexpr int kSlotCount = 4;

    // Starts the stream on the device's channel; it carries silence while nothing plays.
    TOVPlayer(platform::AudioDevice* device, int streamChannel, TSoundSource* source,
              TOggDecoderFactory factory = {});
    ~TOVPlayer();
    TOVPlayer(const TOVPlayer&) = delete;
    TOVPlayer& operator=(const TOVPlayer&) = delete;

    // False (nothing changed) when the file is found nowhere; throws the decoder's error when
    // it is not Ogg Vorbis.
    bool Load(int channel, const std::string& fileName);
    void AttachStream(int channel, std::vector<uint8_t> stream);
    void SetChannel(int channel, bool loop, double volume);
    void Stop(int channel);
    // The stream buffer's fill callback (notification thread).
    void FillBuffer(uint32_t offset, uint32_t size);

    TOggData* Channels(int channel) const;
    TOggPlayer& Mixer() { return mixer_; }

  private:
    platform::AudioDevice* device_;
    int streamChannel_;
    TSoundSource* source_;
    TOggPlayer mixer_;
    std::array<std::unique_ptr<TOggData>, kChannelCount> channels_;
    bool streaming_ = false;
};
