#pragma once
// A decoder of known PCM for the mixer tests. The "file" after any header is a descriptor:
// channels (1 byte), rate (4 bytes LE), frames (4 bytes LE). Sample f of channel 0 is the low
// 14 bits of f, of channel 1 the bits above, so any output sample tells where it came from.
// A decoder made with a constant gives that sample everywhere instead.
// Reads behave like libvorbisfile's: whole frames, at most 4096 bytes, an error below a frame.
#include "engine/ogg_decoder.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

class FakeOggDecoder : public TOggDecoder {
  public:
    FakeOggDecoder(int channels, int rate, int64_t frames, std::optional<int16_t> constant = {})
        : channels_(channels), rate_(rate), frames_(frames), constant_(constant) {}
    int Channels() const override { return channels_; }
    int Rate() const override { return rate_; }
    double TimeTotal() override { return static_cast<double>(frames_) / rate_; }
    bool Seekable() override { return true; }
    void TimeSeek(double s) override { position_ = static_cast<int64_t>(s * rate_ + 0.5); }
    double TimeTell() override { return static_cast<double>(position_) / rate_; }
    long Read(uint8_t* dest, int bytes) override {
        const int frameBytes = 2 * channels_;
        if (bytes < frameBytes) return -131; // OV_EINVAL
        int64_t n = std::min<int64_t>(std::min(bytes, 4096) / frameBytes, frames_ - position_);
        if (n <= 0) return 0;
        for (int64_t i = 0; i < n; ++i, ++position_)
            for (int c = 0; c < channels_; ++c) {
                const int16_t s = constant_ ? *constant_ : Sample(position_, c);
                std::memcpy(dest + (i * channels_ + c) * 2, &s, 2);
            }
        return static_cast<long>(n * frameBytes);
    }
    static int16_t Sample(int64_t frame, int channel) {
        return static_cast<int16_t>(channel == 0 ? (frame & 0x3FFF) : (frame >> 14));
    }

  private:
    int channels_, rate_;
    int64_t frames_;
    int64_t position_ = 0;
    std::optional<int16_t> constant_;
};

// A factory of stereo 44,100 Hz decoders that give one sample value throughout.
inline TOggDecoderFactory ConstantOgg(int16_t value) {
    return [value](std::vector<uint8_t>, size_t) {
        return std::unique_ptr<TOggDecoder>(
            std::make_unique<FakeOggDecoder>(2, 44100, 1 << 20, value));
    };
}

inline std::vector<uint8_t> FakeOggFile(int channels, int rate, uint32_t frames) {
    std::vector<uint8_t> d(9);
    d[0] = static_cast<uint8_t>(channels);
    for (int i = 0; i < 4; ++i) {
        d[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(rate) >> (8 * i));
        d[5 + i] = static_cast<uint8_t>(frames >> (8 * i));
    }
    return d;
}

inline std::unique_ptr<TOggDecoder> OpenFakeOgg(std::vector<uint8_t> bytes, size_t start) {
    if (bytes.size() < start + 9) return nullptr;
    const uint8_t* d = bytes.data() + start;
    auto u32 = [d](int at) {
        return static_cast<uint32_t>(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
                                     (static_cast<uint32_t>(d[at + 3]) << 24));
    };
    if (d[0] < 1 || d[0] > 2) return nullptr;
    return std::make_unique<FakeOggDecoder>(d[0], static_cast<int>(u32(1)), u32(5));
}

// What the threaded tests watch of their decoders: the reads that ran, the decoders closed or
// sought by another thread while one of their reads ran, and a step that runs on the reading
// thread in the middle of each read (given the decoder read), where a test holds the read while
// another thread acts.
struct DecoderWatch {
    std::atomic<int> reads{0};
    std::atomic<int> closedWhileReading{0};
    std::atomic<int> soughtWhileReading{0};
    std::function<void(const TOggDecoder&)> duringRead;
};

// A fake decoder that reports its reads to a watch. A read keeps the decoder it reads alive, so
// that one closed under a held read is counted, and the read still ends on a live decoder.
class WatchedOggDecoder : public TOggDecoder {
  public:
    WatchedOggDecoder(std::unique_ptr<TOggDecoder> inner, DecoderWatch& watch)
        : state_(std::make_shared<State>(std::move(inner))), watch_(watch) {}
    ~WatchedOggDecoder() override {
        if (state_->reading) ++watch_.closedWhileReading;
    }
    int Channels() const override { return state_->inner->Channels(); }
    int Rate() const override { return state_->inner->Rate(); }
    double TimeTotal() override { return state_->inner->TimeTotal(); }
    bool Seekable() override { return state_->inner->Seekable(); }
    void TimeSeek(double s) override {
        if (state_->reading) ++watch_.soughtWhileReading;
        state_->inner->TimeSeek(s);
    }
    double TimeTell() override { return state_->inner->TimeTell(); }
    long Read(uint8_t* dest, int bytes) override {
        const std::shared_ptr<State> state = state_; // this decoder may be gone after the step
        DecoderWatch& watch = watch_;
        state->reading = true;
        ++watch.reads;
        if (watch.duringRead) watch.duringRead(*state->inner);
        const long n = state->inner->Read(dest, bytes);
        state->reading = false;
        return n;
    }

  private:
    struct State {
        explicit State(std::unique_ptr<TOggDecoder> d) : inner(std::move(d)) {}
        std::unique_ptr<TOggDecoder> inner;
        std::atomic<bool> reading{false};
    };
    std::shared_ptr<State> state_;
    DecoderWatch& watch_;
};

inline TOggDecoderFactory WatchedFakeOgg(DecoderWatch& watch) {
    return [&watch](std::vector<uint8_t> bytes, size_t start) -> std::unique_ptr<TOggDecoder> {
        auto inner = OpenFakeOgg(std::move(bytes), start);
        if (!inner) return nullptr;
        return std::make_unique<WatchedOggDecoder>(std::move(inner), watch);
    };
}
