/*
 * Connects loaded sound files to a streaming device buffer. A channel number doubles as its mixer
 * slot: Load fetches the bytes, AttachStream decodes and attaches them, and SetChannel starts
 * playback, while the device's callback pulls mixed halves through FillBuffer.
 */
#include "engine/ov_player.h"

#include "platform/audio_device.h"

#include <algorithm>

TOVPlayer::TOVPlayer(platform::AudioDevice* device, int streamChannel, TSoundSource* source,
                     TOggDecoderFactory factory)
    : device_(device), streamChannel_(streamChannel), source_(source),
      mixer_(kBufferSize, kSlotCount) {
    // The sources exist before the stream starts, as its callback can run from then on.
    for (auto& c : channels_)
        c = std::make_unique<TOggData>(kBufferSize, factory);
    if (!device_) return;
    streaming_ = device_->CreateStreamBuffer(
        streamChannel_, kBufferSize, {2, 16, 44100},
        [this](uint32_t offset, uint32_t size) { FillBuffer(offset, size); });
    if (streaming_) device_->Play(streamChannel_, true);
}

TOVPlayer::~TOVPlayer() {
    if (!streaming_) return;
    device_->Stop(streamChannel_);
    device_->ReleaseBuffer(streamChannel_); // no fill runs after this
}

TOggData* TOVPlayer::Channels(int channel) const {
    if (channel < 0 || channel >= kChannelCount) return nullptr;
    return channels_[static_cast<size_t>(channel)].get();
}

bool TOVPlayer::Load(int channel, const std::string& fileName) {
    if (!Channels(channel) || !source_) return false;
    auto bytes = source_->LoadSound(fileName);
    if (!bytes) return false;
    AttachStream(channel, std::move(*bytes));
    return true;
}

void TOVPlayer::AttachStream(int channel, std::vector<uint8_t> stream) {
    TOggData* d = Channels(channel);
    if (!d) return;
    // If loading throws, the slot assignment is left as it was.
    d->LoadFromStream(std::move(stream));
    mixer_.SetChannel(channel, d);
}

void TOVPlayer::SetChannel(int channel, bool loop, double volume) {
    // Volume goes first: a mix falling between the two calls could otherwise stop a source still
    // at volume 0, or play it at the old level.
    mixer_.SetVolume(channel, volume);
    mixer_.SetLoop(channel, loop);
}

void TOVPlayer::Stop(int channel) {
    mixer_.Stop(channel);
}

void TOVPlayer::FillBuffer(uint32_t offset, uint32_t size) {
    mixer_.FillHalf();
    device_->WriteBuffer(streamChannel_, offset, mixer_.HalfData(),
                         std::min(size, mixer_.HalfBytes()));
}
