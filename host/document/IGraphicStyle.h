#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// Fill and stroke of a page item: swatch UIDs (kInvalidUID: none) and the stroke weight.
class IGraphicStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICSTYLE;
    virtual UID GetFillSwatch() const = 0;
    virtual void SetFillSwatch(UID swatch) = 0;
    virtual UID GetStrokeSwatch() const = 0;
    virtual void SetStrokeSwatch(UID swatch) = 0;
    virtual double GetStrokeWeight() const = 0;
    virtual void SetStrokeWeight(double weight) = 0;
};
