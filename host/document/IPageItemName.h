#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// The name a user gives a page item; empty when it has none.
class IPageItemName : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMNAME;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
};
