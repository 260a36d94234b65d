/*
 * Sums the attached sources into 16-bit stereo. FillHalf flips its own half and calls Mix, which
 * has each source decode its next half, adds those that gave data in 32 bits and clamps the total.
 * Slots hold plain pointers that are not owned, so a source must be taken out before it is
 * destroyed.
 */
#include "engine/ogg_player.h"

#include <algorithm>

TOggPlayer::TOggPlayer(uint32_t bufferSize, int slotCount)
    : buffer_(bufferSize / 8 * 8, 0), slots_(static_cast<size_t>(std::max(slotCount, 0)), nullptr),
      accumulator_(buffer_.size() / 4, 0) {}

void TOggPlayer::SetChannel(int slot, TOggData* decoder) {
    if (!ValidSlot(slot)) return;
    std::lock_guard<std::mutex> lk(mixing_);
    // A source in two slots would decode two halves per mix and run at double speed.
    if (decoder)
        std::replace(slots_.begin(), slots_.end(), decoder, static_cast<TOggData*>(nullptr));
    slots_[static_cast<size_t>(slot)] = decoder;
}

TOggData* TOggPlayer::Channel(int slot) const {
    return ValidSlot(slot) ? slots_[static_cast<size_t>(slot)] : nullptr;
}

void TOggPlayer::SetVolume(int slot, double volume) {
    if (TOggData* d = Channel(slot)) d->SetVolumeImmediate(volume);
}

void TOggPlayer::SetLoop(int slot, bool loop) {
    if (TOggData* d = Channel(slot)) d->Play(loop);
}

void TOggPlayer::Stop(int slot) {
    if (TOggData* d = Channel(slot)) d->Stop();
}

void TOggPlayer::FillHalf() {
    halfOffset_ = halfOffset_ == 0 ? HalfBytes() : 0;
    Mix(buffer_.data() + halfOffset_, HalfBytes());
}

void TOggPlayer::Mix(uint8_t* dest, uint32_t bytes) {
    std::lock_guard<std::mutex> lk(mixing_);
    busy_ = 1;
    const size_t frames = std::min<size_t>(bytes / 4, accumulator_.size() / 2);
    std::fill(accumulator_.begin(), accumulator_.begin() + static_cast<long>(frames * 2), 0);
    for (TOggData* d : slots_)
        if (d && d->NextHalf() > 0) d->AddHalfTo(accumulator_.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i) {
        // Summing in 32 bits and limiting once at the end keeps loud passages from wrapping round:
        // 30,000 + 10,000 becomes 32,767.
        const int32_t v = std::clamp(accumulator_[i], -32767, 32767);
        const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
        dest[2 * i] = static_cast<uint8_t>(u & 0xFF);
        dest[2 * i + 1] = static_cast<uint8_t>(u >> 8);
    }
    busy_ = 0;
}
