/*
 * Passes geometry through a stream as plain reals, with the same code for reading and writing:
 * values go into locals, through the stream by reference, and back.
 */
#pragma once
#include "host/document/IPMStream.h"
#include "host/geometry/PMBezier.h"
#include "host/geometry/PMMatrix.h"

// Geometry values through a stream.
inline void XferPoint(IPMStream* s, PMPoint& p) {
    double x = p.X(), y = p.Y();
    s->XferReal(x);
    s->XferReal(y);
    p = {x, y};
}

inline void XferMatrix(IPMStream* s, PMMatrix& m) {
    // The order of the six values is the stored format, so it must match the constructor call
    // below.
    double v[6] = {m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()};
    for (double& x : v) s->XferReal(x);
    m = {v[0], v[1], v[2], v[3], v[4], v[5]};
}

inline void XferPathPoint(IPMStream* s, PMPathPoint& p) {
    XferPoint(s, p.left);
    XferPoint(s, p.anchor);
    XferPoint(s, p.right);
}
