#pragma once
// The request list a computer player keeps per faction: 32 (value, parameter) pairs that live in
// the faction's row. -1 marks a free slot; used slots stay together at the front.
#include <cstdint>

struct RequestSlot {
    int32_t Value;
    int32_t Parameter;
};

class TRequestMethod {
  public:
    static constexpr int kSlots = 32;
    static constexpr int32_t kFree = -1;

    // The 32 pairs the object works on; owned by the faction row, never by this object.
    RequestSlot* Slots = nullptr;

    // The number of slots whose value is not -1, all 32 examined.
    int32_t Count() const;
    // Stores the pair in slot Count() while fewer than 31 are used; otherwise nothing.
    void Add(int32_t value, int32_t parameter);
    // Frees slot i and closes the gap; nothing unless 0 <= i < 32.
    void Remove(int32_t i);
};
