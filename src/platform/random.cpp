/*
 * Draws numbers by stepping one shared seed, which can be read and set to repeat a sequence.
 */
#include "platform/random.h"

namespace platform {
namespace {
uint32_t seed = 0;
}

int32_t Random(int32_t n) {
    seed = seed * 134775813u + 1u;
    // Scales seed / 2^32 to n: a seed of 0x80000000 with n = 6 gives 3.
    return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(n)) >> 32);
}

uint32_t RandSeed() {
    return seed;
}
void SetRandSeed(uint32_t s) {
    seed = s;
}

} // namespace platform
