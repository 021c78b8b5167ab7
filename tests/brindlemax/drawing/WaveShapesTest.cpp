// Cosine waves, single-tile apexes and the curve split, without a host.
#include <gtest/gtest.h>

#include "brindlemax/drawing/shapes/WaveShapes.h"

namespace {

constexpr double kHandle = 18.16901138162093;  // (pi - 2) / pi of a half period of 50

void ExpectPoint(PMPoint p, double x, double y) {
    EXPECT_NEAR(p.X(), x, 1e-9);
    EXPECT_NEAR(p.Y(), y, 1e-9);
}

TEST(WaveShapes, PlainWaveAnchorsAlternateWithHorizontalHandles) {
    const PathPointList wave = BuildCosineWave({0, 0}, 1, 100, 10, false);
    ASSERT_EQ(wave.size(), 3u);
    const double xs[] = {25, 75, 125}, ys[] = {-10, 10, -10};
    for (size_t i = 0; i < 3; ++i) {
        ExpectPoint(wave[i].anchor, xs[i], ys[i]);
        ExpectPoint(wave[i].left, xs[i] - kHandle, ys[i]);
        ExpectPoint(wave[i].right, xs[i] + kHandle, ys[i]);
    }
}

TEST(WaveShapes, WaveEndsAndCounts) {
    struct Case {
        bool trimmed, subdivide;
        int32_t n;
        size_t count;
        double firstX, firstY, lastX, lastY;
    };
    const Case cases[] = {
        {false, true, 1, 5, 25, -10, 125, -10}, {false, false, 0, 1, 25, -10, 25, -10},  // a period below 1: one anchor
        {false, true, 0, 0, 0, 0, 0, 0},        {false, false, 3, 7, 25, -10, 325, -10},
        {true, false, 1, 4, 25, 0, 125, 0},     {true, true, 1, 5, 25, 0, 125, 0},
        {true, false, 2, 6, 25, 0, 225, 0},     {true, true, 2, 9, 25, 0, 225, 0},
        {true, false, 0, 0, 0, 0, 0, 0},        {true, true, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trimmed) + std::to_string(c.subdivide) + " n=" + std::to_string(c.n));
        const PathPointList wave = c.trimmed ? BuildTrimmedCosineWave({0, 0}, c.n, 100, 10, c.subdivide)
                                             : BuildCosineWave({0, 0}, c.n, 100, 10, c.subdivide);
        ASSERT_EQ(wave.size(), c.count);
        if (c.count == 0) continue;
        ExpectPoint(wave.front().anchor, c.firstX, c.firstY);
        ExpectPoint(wave.back().anchor, c.lastX, c.lastY);
    }
}

TEST(WaveShapes, SubdividedWaveCrossesTheMiddleLine) {
    const PathPointList wave = BuildCosineWave({0, 0}, 1, 100, 10, true);
    ASSERT_EQ(wave.size(), 5u);
    ExpectPoint(wave[1].anchor, 50, 0);
    ExpectPoint(wave[3].anchor, 100, 0);
    // The ends keep a direction point on the anchor on their outer side.
    EXPECT_EQ(wave[0].left, wave[0].anchor);
    EXPECT_EQ(wave[4].right, wave[4].anchor);
    // The split keeps the curve: the joint's handles are collinear with it.
    EXPECT_NEAR(wave[2].left.Y(), wave[2].anchor.Y(), 1e-9);
}

TEST(WaveShapes, TrimmedWaveKeepsTheInnerCrestsAndCentresOnTheGivenPoint) {
    const PathPointList wave = BuildTrimmedCosineWave({10, 20}, 1, 100, 10, false);
    ASSERT_EQ(wave.size(), 4u);
    ExpectPoint(wave[0].anchor, 35, 20);
    ExpectPoint(wave[1].anchor, 60, 10);
    ExpectPoint(wave[2].anchor, 110, 30);
    ExpectPoint(wave[3].anchor, 135, 20);
    // The crest next to a cut end keeps the full handle towards the inside.
    ExpectPoint(wave[1].right, 60 + kHandle, 10);
    EXPECT_LT(wave[1].left.X() - 60, 0);
}

TEST(WaveShapes, ApexPoints) {
    struct Case {
        PMPoint a, b;
        double angle, x, y;
    };
    const double s = 0.5 / std::tan(18 * 3.141592653589793 / 180);  // half base over tan(18)
    const Case cases[] = {
        {{0, 0}, {2, 0}, 90, 1, -1},  // turned -90: above the base (y grows down)
        {{0, 0}, {1, 0}, 36, 0.5, -s},
        {{2, 0}, {0, 0}, 90, 1, 1},  // reversed base: below
        {{0, 0}, {0, 2}, 90, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ExpectPoint(ApexPoint(c.a, c.b, c.angle), c.x, c.y);
    }
    EXPECT_NEAR(SinDegrees(30), 0.5, 1e-15);
    EXPECT_NEAR(CosDegrees(60), 0.5, 1e-15);
}

}  // namespace
