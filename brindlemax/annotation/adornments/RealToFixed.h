#pragma once
#include <cstdint>

#include "host/geometry/PMTypes.h"

// A real as a 16.16 fixed-point value, clamped to what 16.16 holds
// (-32768 .. 32767.99998): floor(x * 65536 + 0.5).
int32_t RealToFixed(PMReal x);
