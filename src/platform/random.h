#pragma once
// The game's linear congruential generator. Every draw order in the game depends on it, so it
// is kept exactly: one global seed starting at 0, never seeded from a clock.
#include <cstdint>

namespace platform {

// A draw in [0, n) for n > 0. The seed advances first; Random(0) still advances it.
int32_t Random(int32_t n);
uint32_t RandSeed();
void SetRandSeed(uint32_t seed);

} // namespace platform
