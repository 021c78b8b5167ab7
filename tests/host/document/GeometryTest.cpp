/*
 * Checks the numbering of a rectangle's nine points, and rotation, joining and inversion of
 * matrices, with plain values and no document.
 */
#include <gtest/gtest.h>

#include "host/geometry/PMMatrix.h"

namespace {

TEST(Geometry, GetPointFollowsTheThreeByThreeGrid) {
    PMRect r(0, 0, 10, 20);
    struct Case {
        int index;
        PMPoint point;
    };
    // Sides' midpoints are 0 to 3, corners 4 to 7, the centre 8.
    for (Case c : {Case{4, {0, 0}}, Case{0, {5, 0}}, Case{5, {10, 0}}, Case{1, {0, 10}}, Case{8, {5, 10}},
                   Case{3, {10, 10}}, Case{7, {0, 20}}, Case{2, {5, 20}}, Case{6, {10, 20}}})
        EXPECT_EQ(r.GetPoint(c.index), c.point) << c.index;
}

TEST(Geometry, RotationTurnsXTowardsYAndInverts) {
    PMMatrix m;
    m.Rotate(90);
    EXPECT_TRUE(NearlyEqual(m.Transform({1, 0}), {0, 1}));
    EXPECT_NEAR(m.RotationAngle(), 90, 1e-12);
    PMMatrix t = m.Then(PMMatrix::Translation(3, 4)), inverse;
    ASSERT_TRUE(t.Invert(inverse));
    EXPECT_TRUE(NearlyEqual(inverse.Transform(t.Transform({7, -2})), {7, -2}));
    // All four linear terms are zero, so no inverse exists.
    EXPECT_FALSE(PMMatrix(0, 0, 0, 0, 1, 1).Invert(inverse));
}

}  // namespace
