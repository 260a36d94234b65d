#pragma once
// The input vocabulary of modes and sprites, shared with the platform layer.
#include "platform/input.h"

#include <cstdint>

using TShiftState = platform::ShiftState;
using TMouseButton = platform::MouseButton;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};
