#pragma once
// One Ogg source: a file held in memory, decoded into 16-bit stereo 44,100 Hz PCM half a
// buffer at a time for the mixer. Mono and 22,050 Hz sources are converted, the volume is
// applied, an optional "ALPHAOGG" header adds jump points, and the end loops or stops.
// The main thread loads, starts, stops and re-volumes; the mixer's thread decodes.
#include "engine/ogg_decoder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

struct TOggJump {
    float Target = 0;  // seconds
    float Trigger = 0; // seconds
    int32_t Count = 0; // -1: every time
};

class TOggData {
  public:
    static constexpr int kJumpCount = 16;
    static constexpr size_t kHeaderSize = 200;
    static constexpr int kScratchSize = 4096;
    static constexpr int kBytesPerSecond = 44100 * 4;

    // Statuses of GetStatus.
    static constexpr uint8_t kNoStream = 0;
    static constexpr uint8_t kOpen = 1;
    static constexpr uint8_t kPlayingOnce = 2;
    static constexpr uint8_t kPlayingLooped = 3;

    // The factory defaults to the game's decoder library.
    explicit TOggData(uint32_t bufferSize, TOggDecoderFactory factory = {});
    ~TOggData();
    TOggData(const TOggData&) = delete;
    TOggData& operator=(const TOggData&) = delete;

    void Clear();
    // False for no stream. Throws std::runtime_error "ファイルの読み込みに失敗" (CP932) when the
    // data does not decode; the source is then cleared.
    bool LoadFromStream(std::optional<std::vector<uint8_t>> stream);
    void Play(bool loop);
    void Stop();
    void Seek(double seconds);
    void SetVolumeImmediate(double volume);
    double GetVolume() const { return volume_; }
    uint8_t GetStatus() const;

    // The decode call: Bytes (a multiple of 4) of output into dest; answers the bytes filled.
    int Read(uint8_t* dest, int bytes);
    // Flips to the other half of the PCM buffer and decodes into it; answers the byte count.
    int NextHalf();
    // Adds the half decoded last to a 32-bit stereo accumulator of `frames` frames.
    void AddHalfTo(int32_t* accumulator, size_t frames);
    uint32_t HalfBytes() const { return static_cast<uint32_t>(halves_.size() / 2); }

    bool Opened() const { return opened_; }
    bool Playing() const { return playing_; }
    bool Looping() const { return looping_; }
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    float TotalTime() const { return totalTime_; }
    std::array<TOggJump, kJumpCount> Jumps() const;

    // Reads the header from the front of the data into jumps; answers where the Ogg data
    // starts (kHeaderSize, or 0 without a header).
    static size_t ReadAlphaHeader(const std::vector<uint8_t>& data,
                                  std::array<TOggJump, kJumpCount>& jumps);

  private:
    uint8_t LiveStatus() const;
    void ClearLocked();
    void StopLocked();
    void SeekLocked(double seconds);
    int Fill(uint8_t* dest, int bytes);
    int ReadConverted(uint8_t* dest, int bytes);
    void ApplyVolume(uint8_t* dest, int bytes) const;
    uint8_t* Half(uint32_t offset) { return halves_.data() + offset; }

    mutable std::mutex lock_;
    TOggDecoderFactory factory_;
    std::unique_ptr<TOggDecoder> decoder_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> playing_{false};
    std::atomic<bool> looping_{false};
    std::vector<uint8_t> halves_; // the PCM buffer, two halves
    uint32_t halfOffset_ = 0;
    std::array<TOggJump, kJumpCount> jumps_{};
    std::array<int32_t, kJumpCount> useCount_{};
    std::vector<uint8_t> scratch_;
    std::atomic<uint8_t> lastStatus_{kNoStream};
    std::atomic<double> volume_{1.0};
    std::atomic<double> targetVolume_{1.0};
    int channels_ = 0;
    int rate_ = 0;
    float totalTime_ = 0;
};
