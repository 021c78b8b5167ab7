/*
 * Builds cosine waves as lists of cubic path points, along with some small triangle and angle
 * geometry. The trimmed wave is cut out of a longer full wave. Subdividing and trimming both halve
 * a cubic curve exactly, so the added points leave the outline unchanged. Nothing here keeps state
 * between calls.
 */
#include "brindlemax/drawing/shapes/WaveShapes.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// (pi - 2) / pi: the handle of a quarter cosine period, in half periods.
constexpr double kHandle = 0.3633802276324186;

PMPoint Lerp(PMPoint a, PMPoint b, double t) { return a + (b - a) * t; }

// The curve from a to b through a's right and b's left direction points.
void Split(const PMPathPoint& a, const PMPathPoint& b, PMPoint (&first)[4], PMPoint (&second)[4]) {
    const PMPoint curve[4] = {a.anchor, a.right, b.left, b.anchor};
    SplitBezier(curve, 0.5, first, second);
}

PathPointList Translated(PathPointList points, double dx) {
    for (PMPathPoint& p : points)
        for (PMPoint* q : {&p.left, &p.anchor, &p.right}) *q = PMPoint(q->X() + dx, q->Y());
    return points;
}

}  // namespace

void SplitBezier(const PMPoint (&c)[4], double t, PMPoint (&first)[4], PMPoint (&second)[4]) {
    const PMPoint ab = Lerp(c[0], c[1], t), bc = Lerp(c[1], c[2], t), cd = Lerp(c[2], c[3], t);
    const PMPoint abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t), mid = Lerp(abc, bcd, t);
    first[0] = c[0], first[1] = ab, first[2] = abc, first[3] = mid;
    second[0] = mid, second[1] = bcd, second[2] = cd, second[3] = c[3];
}

PathPointList BuildCosineWave(PMPoint centre, int32_t n, double w, double h, bool subdivide) {
    if (n < 0) return {};
    const double cx = centre.X(), cy = centre.Y();
    // Unit wave (half period 1, amplitude 1) scaled about the centre.
    auto at = [&](double x, double y) { return PMPoint(cx + (x - cx) * w / 2, cy + (y - cy) * h); };
    PathPointList anchors;
    anchors.reserve(size_t(2 * n + 1));
    for (int32_t i = 0; i <= 2 * n; ++i) {
        // With the centre at (0, 0), n = 1, w = 8 and h = 2, the anchors land on (2, -2), (6, 2)
        // and (10, -2).
        const double x = cx + 0.5 + i, y = i % 2 == 0 ? cy - 1 : cy + 1;
        anchors.emplace_back(at(x - kHandle, y), at(x, y), at(x + kHandle, y));
    }
    if (!subdivide) return anchors;
    if (n == 0) return {};
    PathPointList out;
    out.reserve(size_t(4 * n + 1));
    PMPoint first[4], second[4];
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        Split(anchors[i], anchors[i + 1], first, second);
        // Halving a segment halves the handles at its ends too, so the right handle of the point
        // already stored is replaced by the shorter one. The two ends of the path get no outward
        // handle.
        if (i == 0)
            out.emplace_back(first[0], first[0], first[1]);
        else
            out.back().right = first[1];
        out.emplace_back(first[2], first[3], second[1]);
        out.emplace_back(second[2], second[3], second[3]);
    }
    return out;
}

PathPointList BuildTrimmedCosineWave(PMPoint centre, int32_t n, double w, double h, bool subdivide) {
    if (n <= 0) return {};
    PathPointList wave = BuildCosineWave(centre, n + 1, w, h, subdivide);
    // P1 is at index 2 here, so index 3 is the middle of P1-P2, at x = cx + w, and the shift
    // brings it to cx + w / 4. For n = 1, indexes 3 to 7 of the 9 points stay.
    if (subdivide) return Translated(PathPointList(wave.begin() + 3, wave.end() - 1), -0.75 * w);
    // Anchors P0 .. P(2n+2): keep P2 .. P(2n+1) and the middles of the curves before and after them.
    const size_t last = wave.size() - 1;
    PMPoint first[4], second[4];
    Split(wave[1], wave[2], first, second);
    const PMPathPoint start(first[2], first[3], second[1]);
    // The kept half curve needs the shortened handle; with the old one it would no longer follow
    // the wave.
    wave[2].left = second[2];
    Split(wave[last - 1], wave[last], first, second);
    const PMPathPoint end(first[2], first[3], second[1]);
    wave[last - 1].right = first[1];
    PathPointList out;
    out.reserve(wave.size() - 1);
    out.push_back(start);
    out.insert(out.end(), wave.begin() + 2, wave.begin() + long(last));
    out.push_back(end);
    return Translated(std::move(out), -0.75 * w);
}

PMPoint ApexPoint(PMPoint a, PMPoint b, double apexDegrees) {
    const PMPoint v = b - a;
    // Tangent of half the apex angle. For a = (0, 0), b = (2, 0) and 90 degrees it is 1 and the
    // apex is (1, -1), above the base on the page.
    const double t = std::tan(apexDegrees * kPi / 360);
    return a + PMPoint(v.X() + v.Y() / t, v.Y() - v.X() / t) * 0.5;
}

double SinDegrees(double degrees) { return std::sin(degrees * kPi / 180); }
double CosDegrees(double degrees) { return std::cos(degrees * kPi / 180); }
