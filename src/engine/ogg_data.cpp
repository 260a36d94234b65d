/*
 * Decodes an in-memory Ogg stream into a two-half PCM buffer and adds the finished half to a
 * mixer's accumulator. LoadFromStream opens the decoder and Play raises the flags; NextHalf then
 * picks a half for Read, which handles jump points, lets Fill gather blocks from ReadConverted and
 * scales the result, and AddHalfTo sums that same half. One mutex guards the decoder, the PCM
 * buffer and the jump table; it is not recursive, so code already holding it calls the Locked
 * variants. The state flags and volumes are atomics, touched without it.
 */
#include "engine/ogg_data.h"

#include "engine/vorbis_file_dll.h"
#include "platform/arith.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using platform::operator""_sj;

namespace {

int16_t LoadSample(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
void StoreSample(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}
float LoadFloat(const uint8_t* p) {
    uint32_t u = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
int32_t LoadInt(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

} // namespace

// Rounding down to a multiple of 8 makes each half a whole number of 4-byte stereo frames: 100
// becomes 96, two halves of 12 frames.
TOggData::TOggData(uint32_t bufferSize, TOggDecoderFactory factory)
    : factory_(factory ? std::move(factory) : TOggDecoderFactory(&OpenVorbisDecoder)),
      halves_(bufferSize / 8 * 8, 0), scratch_(kScratchSize) {}

TOggData::~TOggData() {
    Clear();
}

void TOggData::Clear() {
    std::lock_guard<std::mutex> lk(lock_);
    ClearLocked();
}

// The caller holds lock_. Volume and the jump table survive a clear; LoadFromStream replaces the
// table itself.
void TOggData::ClearLocked() {
    playing_ = false;
    looping_ = false;
    decoder_.reset(); // closing the decoder frees its source
    std::fill(halves_.begin(), halves_.end(), 0);
    opened_ = false;
}

// The header is 8 bytes of magic and 16 records of 12 bytes (target, trigger, count), 200 in all,
// so record 1 starts at byte 20. Without it the zeroed jumps stay inert, because a Count of 0 is
// not above a use count of 0.
size_t TOggData::ReadAlphaHeader(const std::vector<uint8_t>& data,
                                 std::array<TOggJump, kJumpCount>& jumps) {
    jumps = {};
    if (data.size() < kHeaderSize || std::memcmp(data.data(), "ALPHAOGG", 8) != 0) return 0;
    for (int j = 0; j < kJumpCount; ++j) {
        const uint8_t* r = data.data() + 8 + 12 * j;
        jumps[j] = {LoadFloat(r), LoadFloat(r + 4), LoadInt(r + 8)};
    }
    return kHeaderSize;
}

bool TOggData::LoadFromStream(std::optional<std::vector<uint8_t>> stream) {
    if (!stream) return false;
    std::lock_guard<std::mutex> lk(lock_);
    ClearLocked();
    // A plain file must not inherit the jumps of the file loaded before it.
    const size_t start = ReadAlphaHeader(*stream, jumps_);
    useCount_ = {};
    std::unique_ptr<TOggDecoder> decoder = factory_(std::move(*stream), start);
    if (!decoder) throw std::runtime_error("ファイルの読み込みに失敗"_sj);
    decoder_ = std::move(decoder);
    channels_ = decoder_->Channels();
    rate_ = decoder_->Rate();
    totalTime_ = static_cast<float>(decoder_->TimeTotal());
    // Read and LiveStatus test this flag without the lock, so it goes up only once the decoder and
    // its format are in place.
    opened_ = true;
    return true;
}

// Playback goes on from the decoder's current position. Call it after loading, which drops both
// flags; looping_ is set first so that a Read seeing playing_ also sees the right loop mode.
void TOggData::Play(bool loop) {
    looping_ = loop;
    playing_ = true;
}

void TOggData::Stop() {
    std::lock_guard<std::mutex> lk(lock_);
    StopLocked();
}

void TOggData::StopLocked() {
    playing_ = false;
    looping_ = false;
    SeekLocked(0);
    useCount_ = {};
    std::fill(halves_.begin(), halves_.end(), 0);
}

void TOggData::Seek(double seconds) {
    std::lock_guard<std::mutex> lk(lock_);
    SeekLocked(seconds);
}

void TOggData::SeekLocked(double seconds) {
    if (!opened_ || !decoder_ || !decoder_->Seekable()) return;
    // A negative total counts as 0, since std::clamp needs its lower bound not to exceed the
    // upper.
    seconds = std::clamp(seconds, 0.0, static_cast<double>(std::max(totalTime_, 0.0f)));
    decoder_->TimeSeek(seconds);
}

void TOggData::SetVolumeImmediate(double volume) {
    if (!(volume >= 0)) volume = 0; // NaN too
    volume = std::min(volume, 2.0);
    volume_ = volume;
    targetVolume_ = volume;
}

uint8_t TOggData::LiveStatus() const {
    if (!opened_) return kNoStream;
    if (!playing_) return kOpen;
    return looping_ ? kPlayingLooped : kPlayingOnce;
}

// Once playing_ drops, the answer is the status noted at the start of the last Read, so a source
// that ended within that half still reports as playing until the next Read.
uint8_t TOggData::GetStatus() const {
    return playing_ ? LiveStatus() : lastStatus_.load();
}

std::array<TOggJump, TOggData::kJumpCount> TOggData::Jumps() const {
    std::lock_guard<std::mutex> lk(lock_);
    return jumps_;
}

int TOggData::Read(uint8_t* dest, int bytes) {
    lastStatus_ = LiveStatus();
    // A source at zero volume is stopped, not decoded silently; raising the volume later does not
    // restart it without Play.
    if (volume_ < 0.01 && targetVolume_ < 0.01) {
        playing_ = false;
        looping_ = false;
    }
    if (!opened_ || !playing_) return 0;
    std::lock_guard<std::mutex> lk(lock_);
    // Another thread may have cleared the source between the unlocked test above and taking the
    // lock.
    if (!decoder_) return 0;
    const double t = decoder_->TimeTell();
    const double span = static_cast<double>(bytes) / kBytesPerSecond;
    // A 22,050 Hz source reads half as many bytes as it gives out; splitting on a whole source
    // frame keeps every later request at least one frame long.
    const int frameMask = rate_ == 22050 ? ~7 : ~3;
    bool acted = false;
    int result = 0;
    for (int j = 0; j < kJumpCount; ++j) {
        const TOggJump& r = jumps_[j];
        // At most one jump is taken per call. With t = 10 and 81,920 bytes the span is about 0.464
        // s, so a trigger at 10.25 fires: 44,100 bytes are filled up to it, then 37,820 from the
        // target.
        if (!acted && r.Trigger >= t && r.Trigger <= t + span &&
            (r.Count == -1 || r.Count > useCount_[j])) {
            if (r.Count != -1) ++useCount_[j];
            acted = true;
            const int n = std::clamp(platform::Round((r.Trigger - t) * kBytesPerSecond) & frameMask,
                                     0, bytes);
            const int before = Fill(dest, n);
            if (before < n) { // ended (or failed) before the jump point
                if (before >= 0) std::memset(dest + n, 0, static_cast<size_t>(bytes - n));
                result = before;
            } else {
                SeekLocked(r.Target);
                const int after = Fill(dest + n, bytes - n);
                result = after < 0 ? after : n + after;
            }
        }
        // Passing a trigger restores its full count. With Count 2, a backward jump is taken twice,
        // the third pass plays on beyond the trigger, and the next Read resets the count.
        if (r.Trigger < t) useCount_[j] = 0;
    }
    if (!acted) result = Fill(dest, bytes);
    if (result > 0) ApplyVolume(dest, bytes);
    return result;
}

// Needs lock_ held. Answers the bytes decoded, with silence after them if the stream ended, or a
// negative value after stopping the source on an error.
int TOggData::Fill(uint8_t* dest, int bytes) {
    int produced = 0;
    bool rewound = false;
    while (produced < bytes) {
        const int r = ReadConverted(dest + produced, bytes - produced);
        if (r < 0) {
            StopLocked();
            return r;
        }
        if (r == 0) {
            // A stream that gives nothing even from its start would loop here for ever.
            if (looping_ && !rewound) {
                SeekLocked(0);
                rewound = true;
                continue;
            }
            playing_ = false;
            looping_ = false;
            // Rewinding here lets the next Play start from the beginning.
            SeekLocked(0);
            std::memset(dest + produced, 0, static_cast<size_t>(bytes - produced));
            return produced;
        }
        // Data arrived, so another rewind is allowed; a short loop can thus repeat several times
        // within one fill.
        rewound = false;
        produced += r;
    }
    return produced;
}

// May give less than asked, and Fill calls again for the rest. For 400 bytes from a mono 22,050 Hz
// source it requests 100 bytes, 50 samples, and writes each four times: left and right, for two
// output frames. An unsupported format answers -1, which makes Fill stop the source.
int TOggData::ReadConverted(uint8_t* dest, int bytes) {
    if (rate_ == 44100 && channels_ == 2) return static_cast<int>(decoder_->Read(dest, bytes));
    int request;
    int unit; // bytes of one source frame
    int repeat;
    if (rate_ == 44100 && channels_ == 1) {
        request = bytes / 2, unit = 2, repeat = 2;
    } else if (rate_ == 22050 && channels_ == 2) {
        request = bytes / 2, unit = 4, repeat = 2;
    } else if (rate_ == 22050 && channels_ == 1) {
        request = bytes / 4, unit = 2, repeat = 4;
    } else {
        return -1;
    }
    request = std::min(request, kScratchSize);
    const long got = decoder_->Read(scratch_.data(), request);
    if (got <= 0) return static_cast<int>(got);
    const int whole = static_cast<int>(std::min<long>(got, request)) / unit * unit;
    uint8_t* out = dest;
    for (int i = 0; i < whole; i += unit)
        for (int k = 0; k < repeat; ++k, out += unit)
            std::memcpy(out, scratch_.data() + i, static_cast<size_t>(unit));
    return whole * repeat;
}

void TOggData::ApplyVolume(uint8_t* dest, int bytes) const {
    // Volume 1.0 gives 256 * 254 / 256 = 254, so a sample of 1000 becomes 992. Up to a factor of
    // 255 no sample can leave the 16-bit range, hence the clamp for larger factors only.
    const int32_t f = (platform::Trunc(256.0L * volume_.load()) * 254) / 256;
    for (int i = 0; i + 1 < bytes; i += 2) {
        int32_t v = LoadSample(dest + i) * f / 256;
        if (f > 255) v = std::clamp(v, -32766, 32766);
        StoreSample(dest + i, v);
    }
}

// The flip comes before decoding, so halfOffset_ afterwards names the fresh half for AddHalfTo. On
// a result of 0 or less that half may hold old sound and must not be added.
int TOggData::NextHalf() {
    const uint32_t half = HalfBytes();
    halfOffset_ = halfOffset_ == 0 ? half : 0;
    return Read(Half(halfOffset_), static_cast<int>(half));
}

void TOggData::AddHalfTo(int32_t* accumulator, size_t frames) {
    // Stop and Clear wipe the halves from another thread under this lock.
    std::lock_guard<std::mutex> lk(lock_);
    const uint8_t* p = Half(halfOffset_);
    const size_t n = std::min<size_t>(frames * 2, HalfBytes() / 2);
    for (size_t i = 0; i < n; ++i)
        accumulator[i] += LoadSample(p + 2 * i);
}
