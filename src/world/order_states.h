#pragma once
// The order states of a unit (TButai.State).
#include <cstdint>

namespace order_state {
inline constexpr int32_t kStandby = 0;
inline constexpr int32_t kRefit = 1;
inline constexpr int32_t kInProduction = 3;
inline constexpr int32_t kOrdered = 4;  // a move order this turn
inline constexpr int32_t kCarried = 5;  // aboard another unit
inline constexpr int32_t kAirborne = 6; // dropped by an air landing
inline constexpr int32_t kOrderedCarried = 7;
} // namespace order_state
