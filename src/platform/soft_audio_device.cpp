/*
 * Mixes each channel's PCM buffer, resampled and scaled, into clipped 16-bit stereo, and asks a
 * stream's owner for new data as playback moves from one half of its buffer to the other. Render
 * collects these requests while it mixes and passes them to Deliver, which runs them at once or
 * queues them for NotificationLoop. mutex_ guards the channels and queueMutex_ the queue; the two
 * are never held together, and no fill callback runs under either, so a callback may call back
 * into the device. A serial number per buffer tells a late request from a current one.
 */
#include "platform/soft_audio_device.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Buffers come from sound files; this keeps a damaged size from becoming a huge allocation.
constexpr uint32_t kMaxBufferBytes = 64u << 20;

bool FormatSupported(const AudioFormat& f) {
    return (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) && f.rate >= 100 &&
           f.rate <= 200000;
}

// Both widths come out on the signed 16-bit scale: the 8-bit bytes 0, 128 and 255 give -32768, 0
// and 32512. The 16-bit bytes are joined low byte first, whatever the host's byte order.
int32_t ReadSample(const uint8_t* p, int bits) {
    if (bits == 8) return (static_cast<int32_t>(p[0]) - 128) * 256;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

SoftAudioDevice::SoftAudioDevice(Notify notify) : notify_(notify) {
    if (notify_ == Notify::Thread) thread_ = std::thread([this] { NotificationLoop(); });
}

SoftAudioDevice::~SoftAudioDevice() {
    StopNotifications();
}

// Pending notes are dropped, but a callback already running finishes before join returns. The join
// stays outside the lock because the loop must take queueMutex_ again to see stopping_. A second
// call, as from the destructor, finds nothing to join.
void SoftAudioDevice::StopNotifications() {
    {
        std::lock_guard<std::mutex> lk(queueMutex_);
        stopping_ = true;
        queue_.clear();
    }
    queueCv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// For example 0 gives 65536 (unchanged), -600 gives 32846 (about half) and -2000 gives 6554 (a
// tenth).
int32_t SoftAudioDevice::GainOf(int32_t hundredthsDb) {
    const int32_t v = std::clamp(hundredthsDb, kMinVolume, kMaxVolume);
    if (v <= kMinVolume) return 0;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, v / 2000.0)));
}

bool SoftAudioDevice::ValidChannel(int channel) const {
    return channel >= 0 && channel < kChannelCount;
}

bool SoftAudioDevice::Attach(int channel, uint32_t bytes, const AudioFormat& format, bool streaming,
                             AudioFillCallback fill) {
    if (!ValidChannel(channel)) {
        Log("sound: no channel " + std::to_string(channel));
        return false;
    }
    auto buffer = std::make_unique<Buffer>();
    buffer->format = format;
    buffer->frameBytes = static_cast<uint32_t>(format.channels * (format.bits / 8));
    // FormatSupported must come first: 4-bit samples would make frameBytes 0, and the modulo would
    // divide by it. A stream needs an even number of frames so that each half holds whole ones;
    // 16-bit stereo needs a multiple of 8 bytes.
    const bool ok = FormatSupported(format) && bytes > 0 && bytes <= kMaxBufferBytes &&
                    bytes % buffer->frameBytes == 0 &&
                    (!streaming || (bytes % (2 * buffer->frameBytes) == 0 && fill));
    if (!ok) {
        Log("sound: buffer refused (" + std::to_string(bytes) + " bytes, " +
            std::to_string(format.channels) + " ch, " + std::to_string(format.bits) + " bits, " +
            std::to_string(format.rate) + " Hz) on channel " + std::to_string(channel));
        // A refused buffer still costs the channel its old one, so after this failure the channel
        // is empty.
        ReleaseBuffer(channel);
        return false;
    }
    // Silence is 0x80 in unsigned 8-bit samples and 0 in 16-bit ones.
    buffer->bytes.assign(bytes, format.bits == 8 ? 0x80 : 0);
    buffer->frames = bytes / buffer->frameBytes;
    buffer->streaming = streaming;
    if (streaming) buffer->fill = std::make_shared<AudioFillCallback>(std::move(fill));
    // Called before mutex_ is taken, since it locks mutex_ itself and may wait for a callback that
    // needs it. The channel's volume and gain carry over to the new buffer.
    ReleaseBuffer(channel);
    std::lock_guard<std::mutex> lk(mutex_);
    buffer->serial = nextSerial_++;
    Channel& ch = channels_[channel];
    ch.buffer = std::move(buffer);
    ch.playing = false;
    ch.looping = false;
    ch.position = 0;
    ch.lastHalf = -1;
    return true;
}

bool SoftAudioDevice::CreateStaticBuffer(int channel, uint32_t bytes, const AudioFormat& format) {
    return Attach(channel, bytes, format, false, nullptr);
}

bool SoftAudioDevice::CreateStreamBuffer(int channel, uint32_t bytes, const AudioFormat& format,
                                         AudioFillCallback fill) {
    return Attach(channel, bytes, format, true, std::move(fill));
}

bool SoftAudioDevice::WriteBuffer(int channel, uint32_t offset, const void* data, uint32_t bytes) {
    if (!ValidChannel(channel)) return false;
    std::lock_guard<std::mutex> lk(mutex_);
    Buffer* b = channels_[channel].buffer.get();
    if (!b) return false;
    // Subtracting offset, already known to fit, avoids the 32-bit wrap that offset + bytes could
    // have.
    if (offset > b->bytes.size() || bytes > b->bytes.size() - offset) {
        Log("sound: write outside the buffer of channel " + std::to_string(channel));
        return false;
    }
    if (bytes) std::memcpy(b->bytes.data() + offset, data, bytes);
    return true;
}

// With the notification thread, once this returns to another thread the old stream's callback is
// not running and will not run again, so its owner may be destroyed.
void SoftAudioDevice::ReleaseBuffer(int channel) {
    if (!ValidChannel(channel)) return;
    std::unique_ptr<Buffer> old;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        old = std::move(channels_[channel].buffer);
        channels_[channel].playing = false;
    }
    if (!old || !old->streaming) return;
    std::unique_lock<std::mutex> lk(queueMutex_);
    std::erase_if(queue_, [&](const Notification& n) { return n.channel == channel; });
    // Waiting here would never end, as only this thread can clear runningSerial_.
    if (std::this_thread::get_id() == thread_.get_id()) return; // released from its own callback
    idleCv_.wait(lk, [&] { return runningSerial_ != old->serial; });
}

void SoftAudioDevice::Play(int channel, bool loop) {
    if (!ValidChannel(channel)) return;
    std::lock_guard<std::mutex> lk(mutex_);
    Channel& ch = channels_[channel];
    if (!ch.buffer) return;
    ch.playing = true;
    // Streams loop whatever the caller asks. Resetting lastHalf makes the next Render request the
    // second half, so the first must be filled before Play.
    ch.looping = loop || ch.buffer->streaming;
    ch.position = 0;
    ch.lastHalf = -1;
}

void SoftAudioDevice::Stop(int channel) {
    if (!ValidChannel(channel)) return;
    std::lock_guard<std::mutex> lk(mutex_);
    channels_[channel].playing = false;
}

// Ignored while the channel has no buffer.
void SoftAudioDevice::SetVolume(int channel, int32_t hundredthsDb) {
    if (!ValidChannel(channel)) return;
    std::lock_guard<std::mutex> lk(mutex_);
    Channel& ch = channels_[channel];
    if (!ch.buffer) return;
    ch.volume = std::clamp(hundredthsDb, kMinVolume, kMaxVolume);
    ch.gain = GainOf(ch.volume);
}

bool SoftAudioDevice::IsPlaying(int channel) const {
    if (!ValidChannel(channel)) return false;
    std::lock_guard<std::mutex> lk(mutex_);
    return channels_[channel].buffer && channels_[channel].playing;
}

int32_t SoftAudioDevice::Volume(int channel) const {
    if (!ValidChannel(channel)) return kMinVolume;
    std::lock_guard<std::mutex> lk(mutex_);
    return channels_[channel].volume;
}

// Requests the half that is not playing; lastHalf must already be the one just entered. With 8000
// bytes, entering half 0 asks for 4000 bytes at offset 4000, entering half 1 for 4000 at offset 0.
void SoftAudioDevice::NoteHalf(int index, Channel& ch, std::vector<Notification>& out) {
    const Buffer& b = *ch.buffer;
    const uint32_t half = static_cast<uint32_t>(b.bytes.size() / 2);
    out.push_back({index, b.serial, b.fill, ch.lastHalf == 0 ? half : 0u, half});
}

void SoftAudioDevice::MixChannel(Channel& ch, int32_t* acc, size_t frames,
                                 std::vector<Notification>& out) {
    const Buffer& b = *ch.buffer;
    const int index = static_cast<int>(&ch - channels_);
    // Source frames per output frame in 32.32 fixed point: 22050 Hz at a 44100 Hz output gives
    // 0.5, so each source frame is heard twice.
    const uint64_t step = (static_cast<uint64_t>(b.format.rate) << 32) / kOutputRate;
    const uint64_t length = static_cast<uint64_t>(b.frames) << 32;
    const uint32_t halfFrames = b.frames / 2;
    for (size_t i = 0; i < frames; ++i) {
        // The end is noticed only when a frame past it is wanted, so a one-shot that ends exactly
        // with a Render counts as playing until the next one. Looping keeps the fraction beyond
        // the end, so the pitch does not drift at the seam.
        if (ch.position >= length) {
            if (!ch.looping) {
                ch.playing = false;
                ch.position = 0;
                return;
            }
            ch.position %= length;
        }
        const uint32_t frame = static_cast<uint32_t>(ch.position >> 32);
        if (b.streaming) {
            const int half = frame >= halfFrames ? 1 : 0;
            if (half != ch.lastHalf) {
                ch.lastHalf = half;
                NoteHalf(index, ch, out);
            }
        }
        const uint8_t* p = b.bytes.data() + static_cast<size_t>(frame) * b.frameBytes;
        const int32_t left = ReadSample(p, b.format.bits);
        const int32_t right =
            b.format.channels == 2 ? ReadSample(p + b.format.bits / 8, b.format.bits) : left;
        // Channels add up unclipped; a sample of 20000 at gain 32768 adds 10000. Render clips the
        // sum, so 40000 becomes 32767.
        acc[2 * i] += static_cast<int32_t>((static_cast<int64_t>(left) * ch.gain) >> 16);
        acc[2 * i + 1] += static_cast<int32_t>((static_cast<int64_t>(right) * ch.gain) >> 16);
        ch.position += step;
    }
}

void SoftAudioDevice::Render(int16_t* out, size_t frames) {
    std::vector<Notification> notes;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        accumulator_.assign(frames * 2, 0);
        for (Channel& ch : channels_)
            if (ch.buffer && ch.playing) MixChannel(ch, accumulator_.data(), frames, notes);
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
    }
    // Delivered after mutex_ is released, since a callback that calls WriteBuffer would otherwise
    // deadlock.
    if (!notes.empty()) Deliver(notes);
}

void SoftAudioDevice::Deliver(std::vector<Notification>& notes) {
    if (notify_ == Notify::Inline) {
        for (const Notification& n : notes) {
            {
                std::lock_guard<std::mutex> lk(mutex_);
                const Buffer* b = channels_[n.channel].buffer.get();
                // Checked for each note, as an earlier callback in this batch may have released or
                // replaced the buffer.
                if (!b || b->serial != n.serial) continue;
            }
            (*n.fill)(n.offset, n.size);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lk(queueMutex_);
        if (stopping_) return;
        for (Notification& n : notes)
            queue_.push_back(std::move(n));
    }
    queueCv_.notify_one();
}

void SoftAudioDevice::NotificationLoop() {
    std::unique_lock<std::mutex> lk(queueMutex_);
    for (;;) {
        queueCv_.wait(lk, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Notification n = std::move(queue_.front());
        queue_.pop_front();
        runningChannel_ = n.channel;
        // Marked before the lock is dropped, so ReleaseBuffer finds the note either in the queue
        // or running, with no gap between. The note's own share of fill keeps the callback alive
        // even if it releases its buffer.
        runningSerial_ = n.serial;
        lk.unlock();
        bool current;
        {
            std::lock_guard<std::mutex> g(mutex_);
            const Buffer* b = channels_[n.channel].buffer.get();
            current = b && b->serial == n.serial;
        }
        // The buffer may have been released after the note was queued; its callback's owner
        // may be gone then, so only a note of the buffer still attached runs.
        if (current) (*n.fill)(n.offset, n.size);
        lk.lock();
        runningChannel_ = -1;
        runningSerial_ = 0;
        // Wakes every waiter, since each checks for its own serial.
        idleCv_.notify_all();
    }
}

} // namespace platform
