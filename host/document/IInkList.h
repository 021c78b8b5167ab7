#pragma once
#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// The inks a swatch's colour prints on. The host models process colours
// only, which name no inks of their own: the list is empty.
class IInkList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINKLIST;
    virtual UIDList GetInkUIDs() const = 0;
};
