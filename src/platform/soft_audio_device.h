#pragma once
// The software mixer behind the sound output: the channels, their buffers, format conversion,
// volume and the notification thread. The SDL output calls Render from its audio callback;
// tests call Render themselves and read what was mixed.
#include "platform/audio_device.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class SoftAudioDevice : public AudioDevice {
  public:
    enum class Notify {
        Thread, // fill callbacks run on the notification thread (the game)
        Inline, // fill callbacks run inside Render, after the mix (deterministic tests)
    };

    explicit SoftAudioDevice(Notify notify = Notify::Thread);
    ~SoftAudioDevice() override;
    SoftAudioDevice(const SoftAudioDevice&) = delete;
    SoftAudioDevice& operator=(const SoftAudioDevice&) = delete;

    bool CreateStaticBuffer(int channel, uint32_t bytes, const AudioFormat& format) override;
    bool CreateStreamBuffer(int channel, uint32_t bytes, const AudioFormat& format,
                            AudioFillCallback fill) override;
    bool WriteBuffer(int channel, uint32_t offset, const void* data, uint32_t bytes) override;
    void ReleaseBuffer(int channel) override;
    void Play(int channel, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, int32_t hundredthsDb) override;
    bool IsPlaying(int channel) const override;
    int32_t Volume(int channel) const override;

    // Mixes the next `frames` stereo frames at 44,100 Hz into out (2 × frames samples).
    void Render(int16_t* out, size_t frames);

    // Q16 gain of a DirectSound-style volume: 10^(v / 2000); the minimum is silence.
    static int32_t GainOf(int32_t hundredthsDb);

  protected:
    // Stops the notification thread; a derived output calls it after it has stopped calling
    // Render, so no notification is queued afterwards.
    void StopNotifications();

  private:
    struct Buffer {
        std::vector<uint8_t> bytes;
        AudioFormat format;
        uint32_t frameBytes = 4;
        uint32_t frames = 0;
        bool streaming = false;
        std::shared_ptr<AudioFillCallback> fill;
        uint64_t serial = 0; // tells a notification of this buffer from one of a replaced buffer
    };
    struct Channel {
        std::unique_ptr<Buffer> buffer;
        bool playing = false;
        bool looping = false;
        int32_t volume = 0;
        int32_t gain = 65536;
        uint64_t position = 0; // frames in 32.32 fixed point
        int lastHalf = -1;     // streaming: the half playback is in; -1 = not yet entered
    };
    struct Notification {
        int channel;
        uint64_t serial;
        std::shared_ptr<AudioFillCallback> fill;
        uint32_t offset;
        uint32_t size;
    };

    bool ValidChannel(int channel) const;
    bool Attach(int channel, uint32_t bytes, const AudioFormat& format, bool streaming,
                AudioFillCallback fill);
    void MixChannel(Channel& ch, int32_t* acc, size_t frames, std::vector<Notification>& out);
    void NoteHalf(int index, Channel& ch, std::vector<Notification>& out);
    void Deliver(std::vector<Notification>& notes);
    void NotificationLoop();

    Notify notify_;
    mutable std::mutex mutex_;
    Channel channels_[kChannelCount];
    std::vector<int32_t> accumulator_;
    uint64_t nextSerial_ = 1;

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::condition_variable idleCv_;
    std::deque<Notification> queue_;
    int runningChannel_ = -1;
    uint64_t runningSerial_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace platform
