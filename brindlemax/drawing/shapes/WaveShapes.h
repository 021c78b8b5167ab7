#pragma once
// The path geometry of the drawing dialog's single shapes and cosine waves,
// in pasteboard coordinates (y grows downwards).
#include <cstdint>
#include <vector>

#include "host/geometry/PMBezier.h"

using PathPointList = std::vector<PMPathPoint>;

// The two halves of a cubic curve split at t (de Casteljau): each as its
// four control points.
void SplitBezier(const PMPoint (&curve)[4], double t, PMPoint (&first)[4], PMPoint (&second)[4]);

// A cosine wave of n periods of length w and amplitude h: 2n + 1 anchors at
// x = cx + w / 4 + i w / 2, alternately at cy - h and cy + h, each with
// horizontal handles of (pi - 2) / pi of the half period. Subdivided, every
// segment is split in two (4n + 1 points; none for n = 0).
PathPointList BuildCosineWave(PMPoint centre, int32_t n, double w, double h, bool subdivide);
// The same wave starting and ending on the middle line, at x = cx + w / 4
// and x = cx + (n + 1/4) w. n = 0 gives no point.
PathPointList BuildTrimmedCosineWave(PMPoint centre, int32_t n, double w, double h, bool subdivide);

// The apex of the isosceles triangle over the base a-b with the apex angle
// (degrees), on the side of (b - a) turned by -90 degrees.
PMPoint ApexPoint(PMPoint a, PMPoint b, double apexDegrees);
double SinDegrees(double degrees);
double CosDegrees(double degrees);
