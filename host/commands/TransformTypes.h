#pragma once
#include "host/geometry/PMMatrix.h"

// The parts of a transform request. Coordinate kind 0 is the pasteboard, the
// only kind the host serves.
struct TransformCoordinateSpace {
    int32_t kind = 0;
    PMMatrix matrix;
};

struct TransformReferencePoint {
    int32_t kind = 0;
    PMMatrix matrix;
    int32_t option1 = 0;
    int32_t option2 = 1;
    PMPoint point;
};

// (0, 0): the matrix is concatenated with each item's own about the reference
// point; (1, 4): the item's rotation is set to the matrix's rotation about it.
struct TransformOperation {
    PMMatrix matrix;
    int32_t option1 = 0;
    int32_t option2 = 0;
    bool IsConcatenation() const { return option1 == 0 && option2 == 0; }
    bool IsAbsoluteRotation() const { return option1 == 1 && option2 == 4; }
};
