#include "engine/request_method.h"

int32_t TRequestMethod::Count() const {
    if (!Slots) return 0;
    int32_t n = 0;
    for (int i = 0; i < kSlots; ++i)
        if (Slots[i].Value != kFree) ++n;
    return n;
}

void TRequestMethod::Add(int32_t value, int32_t parameter) {
    if (!Slots) return;
    const int32_t n = Count();
    if (n < kSlots - 1) Slots[n] = {value, parameter};
}

void TRequestMethod::Remove(int32_t i) {
    // A caller may pass -1 for a request it did not find; that must not write before the row.
    if (!Slots || i < 0 || i >= kSlots) return;
    for (int k = i; k + 1 < kSlots; ++k)
        Slots[k] = Slots[k + 1];
    Slots[kSlots - 1] = {kFree, 0};
}
