#pragma once
// What a value read from the tables or a save may hold before a rule uses it as a bound, an
// index or a term of int32 arithmetic. The table reader and the save reader share them.
#include <cstdint>

namespace value_bounds {

// Funds, industry and development points: a few of them summed or a cost taken away stay
// inside int32.
inline constexpr int32_t kPoints = 1'000'000'000;
// Per-turn and per-unit amounts, combat values and positions: summed over every installation
// (110 areas x 5 slots) or multiplied by a full strength they stay far inside int32.
inline constexpr int32_t kAmount = 1'000'000;
// Costs paid from the points; a development cost summed along eleven parents still fits.
inline constexpr int32_t kCost = 100'000'000;
// Turns counted down once a turn, strengths of a full unit, weights and percentages.
inline constexpr int32_t kTurns = 1000;
inline constexpr int32_t kStrength = 1000;
inline constexpr int32_t kWeight = 1000;
// A link value stands in for a distance, which the table keeps in 16 bits.
inline constexpr int32_t kLinkValue = 65535;

struct Bound {
    int32_t Lo, Hi;
    constexpr bool Admits(int64_t v) const { return v >= Lo && v <= Hi; }
};
// Attack, defence and evasion of a weapon type, an area's defence bonus and an installation's
// hit points: combat multiplies and sums them. The tables, the script's commands that set them
// and the save reader all keep to it.
inline constexpr Bound kCombatValue{-kAmount, kAmount};

} // namespace value_bounds
