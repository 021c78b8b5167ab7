/*
 * Checks a colour against its colour space and, when it suits, hands it to a graphics port as one
 * value with its swatch and inks.
 */
#include <cmath>

#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/ISwatchData.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/render/IDrawingUtils.h"

namespace {

bool ValuesSuit(int32_t space, const std::vector<double>& values) {
    // The range holds for every space, unknown ones too. isfinite turns NaN away, which would pass
    // both comparisons.
    for (double v : values)
        if (!std::isfinite(v) || v < 0 || v > 1) return false;
    switch (space) {
    case ISwatchData::kNoColor: return values.empty();
    case ISwatchData::kRGB: return values.size() == 3;
    case ISwatchData::kCMYK: return values.size() == 4;
    default: return true;  // spaces the host does not model keep their values as given
    }
}

class DrawingUtils : public CPMUnknown<IDrawingUtils> {
public:
    using InterfaceType = IDrawingUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode SetPortColor(IGraphicsPort* port, int32_t space, const std::vector<double>& values, UID renderingObject,
                           const UIDList& inks) override {
        // Tested before the port is touched: three values given as CMYK return 1 and leave the
        // earlier colour set.
        if (!port || !ValuesSuit(space, values)) return 1;
        port->SetColor({space, values, renderingObject, inks.UIDs()});
        return 0;
    }
};

HOST_IMPLEMENTATION(DrawingUtils, kDrawingUtilsImpl);
HostClassAddIn gUtils(kUtilsBoss, nullptr, {{IID_IDRAWINGUTILS, kDrawingUtilsImpl}});

}  // namespace
