#include "brindlemax/annotation/adornments/RealToFixed.h"

#include <cmath>

int32_t RealToFixed(PMReal x) {
    if (x < -32768.00000001)
        x = -32768;
    else if (x > 32767.99998001)
        x = 32767.99998;
    // After clamping the product lies within the 32-bit range, so the cast is exact.
    return int32_t(std::floor(x * 65536 + 0.5));
}
