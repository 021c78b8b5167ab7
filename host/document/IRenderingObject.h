#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// What paints with a swatch's colour. A swatch is its own rendering object:
// its value is the swatch's UID, so a port can tell which swatch coloured it.
class IRenderingObject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRENDERINGOBJECT;
    virtual WideString GetName() const = 0;
    virtual UID GetRenderingUID() const = 0;
};
