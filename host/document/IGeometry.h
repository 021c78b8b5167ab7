#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/geometry/PMMatrix.h"

// The bounds of an item: those of its paths, or of its children for a group,
// spread or layer. The stroke is not included.
class IGeometry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGEOMETRY;
    // In inner coordinates; the empty rectangle when there is nothing.
    virtual PMRect GetBoundingBox() const = 0;
    // The bounds of the item's paths mapped through the matrix.
    virtual PMRect GetBoundingBox(const PMMatrix& innerTo) const = 0;
};
