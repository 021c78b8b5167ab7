#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/geometry/PMMatrix.h"

// The map from an object's inner coordinates to its parent's.
class ITransform : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORM;
    virtual PMMatrix GetInnerToParentMatrix() const = 0;
    virtual void SetInnerToParentMatrix(const PMMatrix& m) = 0;
};
