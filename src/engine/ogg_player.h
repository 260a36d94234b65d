#pragma once
// The music mixer: sums the Ogg sources attached to its slots, half a buffer at a time, on the
// sound output's notification thread. The main thread changes the slots between mixes.
#include "engine/ogg_data.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class TOggPlayer {
  public:
    TOggPlayer(uint32_t bufferSize, int slotCount);

    // Waits until no mix runs, then puts the decoder into the slot (taking it out of any other
    // slot); nullptr empties the slot.
    void SetChannel(int slot, TOggData* decoder);
    void SetVolume(int slot, double volume);
    void SetLoop(int slot, bool loop); // starts the slot's decoder
    void Stop(int slot);
    TOggData* Channel(int slot) const;

    // Mixes the next half of the mix buffer; the result is then at HalfData().
    void FillHalf();
    const uint8_t* HalfData() const { return buffer_.data() + halfOffset_; }
    uint32_t HalfBytes() const { return static_cast<uint32_t>(buffer_.size() / 2); }
    // Sums the sources' next halves into dest (bytes / 4 stereo frames).
    void Mix(uint8_t* dest, uint32_t bytes);

    bool Busy() const { return busy_ != 0; }

  private:
    bool ValidSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(slots_.size()); }

    std::atomic<uint8_t> busy_{0};
    std::mutex mixing_; // held for a whole mix, so the slots never change half-way through
    std::vector<uint8_t> buffer_;
    uint32_t halfOffset_ = 0;
    std::vector<TOggData*> slots_;
    std::vector<int32_t> accumulator_;
};
