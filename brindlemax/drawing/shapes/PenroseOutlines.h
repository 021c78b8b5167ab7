#pragma once
// The dart and kite outlines of the containers and templates, and the small
// plane measures that place copies of them on tiles. Pasteboard coordinates
// (y grows downwards); angles in degrees.
#include <array>

#include "host/geometry/PMTypes.h"

using FourPoints = std::array<PMPoint, 4>;

// Around P with short edge e: the two 36-degree corners (0 and 2) either
// side of P, the 216-degree vertex P (1), and the 72-degree tip below P (3).
FourPoints MakeDart(PMPoint p, double e);
// Around P with short edge e: the two 72-degree corners (0 and 2), the
// 72-degree tip phi e above P (1), and the 144-degree vertex P (3).
FourPoints MakeKite(PMPoint p, double e);

// atan2 of b - a, in degrees.
double DirectionAngle(PMPoint a, PMPoint b);
double PointDistance(PMPoint a, PMPoint b);
// Whether the cross product of (a - o) and (b - o) exceeds the tolerance.
bool IsCounterClockwise(PMPoint o, PMPoint a, PMPoint b);
// The point dividing b-a in the golden ratio, nearer a: b + (a - b) / phi.
PMPoint GoldenPoint(PMPoint a, PMPoint b);
