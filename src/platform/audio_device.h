#pragma once
// The sound output: eight channels, each
// holding at most one buffer (static, or streaming with a fill callback), mixed in software
// into one 44,100 Hz 16-bit stereo output. Nothing above the platform layer sees SDL.
#include <cstdint>
#include <functional>

namespace platform {

struct AudioFormat {
    int channels = 2; // 1 or 2
    int bits = 16;    // 8 (unsigned) or 16 (signed little-endian)
    int rate = 44100; // samples per second, 100..200000
};

// Called from the notification thread with the half of a streaming buffer that is free.
using AudioFillCallback = std::function<void(uint32_t offset, uint32_t size)>;

class AudioDevice {
  public:
    static constexpr int kChannelCount = 8;
    static constexpr int kOutputRate = 44100;
    static constexpr int32_t kMinVolume = -10000; // hundredths of a decibel; silence
    static constexpr int32_t kMaxVolume = 0;

    virtual ~AudioDevice() = default;

    // Creates a buffer of the given size and format and attaches it to the channel, replacing
    // the channel's previous buffer. A refused request logs and leaves the channel without a
    // buffer (silent); the answer is false then.
    virtual bool CreateStaticBuffer(int channel, uint32_t bytes, const AudioFormat& format) = 0;
    // A streaming buffer plays looped without end; each time playback enters one half, the fill
    // callback runs on the notification thread for the other half.
    virtual bool CreateStreamBuffer(int channel, uint32_t bytes, const AudioFormat& format,
                                    AudioFillCallback fill) = 0;
    // Copies bytes into the channel's buffer; refused (with a log line) outside the buffer.
    virtual bool WriteBuffer(int channel, uint32_t offset, const void* data, uint32_t bytes) = 0;
    // Detaches and frees the channel's buffer. When it returns, no fill callback of that
    // buffer runs any more.
    virtual void ReleaseBuffer(int channel) = 0;

    // Rewind and play once or repeating. A channel without a buffer ignores these requests.
    virtual void Play(int channel, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    // Hundredths of a decibel, clamped to kMinVolume..kMaxVolume.
    virtual void SetVolume(int channel, int32_t hundredthsDb) = 0;

    virtual bool IsPlaying(int channel) const = 0;
    virtual int32_t Volume(int channel) const = 0;
};

} // namespace platform
