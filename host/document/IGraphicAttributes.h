#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// A graphic attribute object: which paint of an item it sets, and the swatch.
class IGraphicAttrValue : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICATTRVALUE;
    enum Kind : int32_t { kFill = 0, kStroke = 1 };
    virtual void Set(Kind kind, UID swatch) = 0;
    virtual Kind GetKind() const = 0;
    virtual UID GetSwatch() const = 0;
};

// Makes graphic attribute objects (utilities 0x16D9); with a reference.
class IGraphicAttributeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICATTRIBUTEUTILS;
    // The fill of the swatch; null for the UID 0.
    virtual IPMUnknown* CreateFillRenderingAttribute(UID swatch) const = 0;
};
