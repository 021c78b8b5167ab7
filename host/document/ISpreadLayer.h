#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// A spread's part of one document layer; the first spread layer of a spread
// holds its pages and belongs to no document layer.
class ISpreadLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREADLAYER;
    virtual UID GetDocLayerUID() const = 0;
    virtual void SetDocLayerUID(UID layer) = 0;
    virtual bool IsPagesLayer() const = 0;
};
