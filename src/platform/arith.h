#pragma once
// The game's arithmetic: 32-bit integers that wrap instead of overflowing (the rules and the
// saved games keep the wrapped values), rounding half to even, and truncating conversions that
// never hit undefined behaviour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapNeg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

// Addition held at int32's bounds, for sums such as funds, where a wrap would turn a rich
// faction into a bankrupt one.
inline int32_t ClampAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

inline int32_t ClampSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) - b,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Integer division truncating toward zero, except that x / 0 gives 0 and MIN / -1 wraps.
inline int32_t SafeDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return WrapNeg(a);
    return a / b;
}
inline int32_t SafeMod(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

// Conversion of a floating value to int32 that saturates (and gives 0 for NaN) instead of UB.
inline int32_t ClampToInt32(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0L) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0L) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Truncation toward zero, saturating at the ends of int32.
inline int32_t Trunc(long double v) {
    return ClampToInt32(std::trunc(v));
}

// Round half to even (banker's rounding), saturating at the ends of int32.
inline int32_t Round(long double v) {
    if (std::isnan(v)) return 0;
    long double r = std::nearbyint(v); // default rounding mode is to nearest, ties to even
    return ClampToInt32(r);
}

} // namespace platform
