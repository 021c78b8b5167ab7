/*
 * Checks a conversion that multiplies by 65536, rounds to the nearest whole number with halves
 * going up, and stops at the int32 limits: 16384.52 becomes 1073775903, and 40000 becomes
 * 2147483647.
 */
#include <gtest/gtest.h>

#include "brindlemax/annotation/adornments/RealToFixed.h"

namespace {

TEST(RealToFixed, RoundsToSixteenSixteenAndClamps) {
    const struct {
        PMReal x;
        int32_t fixed;
    } cases[] = {
        {-16394.015, -1074398167},
        {16384.015, 1073742807},
        {-16384.01, -1073742479},  // the draw priorities
        {16384.01, 1073742479},
        {16384.52, 1073775903},
        {40000, 2147483647},
        {-40000, -2147483647 - 1},
        {0.5 / 65536, 1},  // clamped; half a unit rounds up
        {0, 0},
        {-0.5 / 65536, 0},
        {1, 65536},
    };
    for (const auto& c : cases) EXPECT_EQ(RealToFixed(c.x), c.fixed) << c.x;
}

}  // namespace
