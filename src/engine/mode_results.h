#pragma once
// Result codes that modes of different libraries hand each other.
#include <cstdint>

// What the adventure mode writes into its parent's result when it hands control back.
inline constexpr int32_t ResultAdvReturn = 0x400000;
