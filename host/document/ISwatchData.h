#pragma once
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/graphics/GraphicsIDs.h"
#include "host/strings/WideString.h"

// A swatch's name and colour. Colour spaces: RGB (three values 0..1), CMYK
// (process colour: four values 0..1, cyan, magenta, yellow, black) and
// "none" (no values; paints nothing).
class ISwatchData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHDATA;
    enum ColorSpace : int32_t { kNoColor = kPortNoColor, kRGB = kPortRGB, kCMYK = kPortCMYK };
    virtual WideString GetName() const = 0;
    virtual ColorSpace GetColorSpace() const = 0;
    virtual std::vector<double> GetColorValues() const = 0;
    virtual void Set(const WideString& name, ColorSpace space, const std::vector<double>& values) = 0;
};
