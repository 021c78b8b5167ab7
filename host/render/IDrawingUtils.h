#pragma once
#include <vector>

#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/graphics/GraphicsIDs.h"

class IGraphicsPort;

// Drawing utilities (reached with Utils<IDrawingUtils>()).
class IDrawingUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAWINGUTILS;
    // Sets the port's colour: the colour space and its values (ISwatchData),
    // the rendering object (the swatch) and its inks. 1, with the port left
    // as it was, for a null port, a value that is not within 0..1, or a
    // value count that does not suit a known colour space.
    virtual ErrorCode SetPortColor(IGraphicsPort* port, int32_t space, const std::vector<double>& values,
                                   UID renderingObject, const UIDList& inks) = 0;  // 14
};
