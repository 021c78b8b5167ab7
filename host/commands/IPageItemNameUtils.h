#pragma once
#include "host/base/UIDRef.h"
#include "host/commands/CommandIDs.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/WideString.h"

// Names of page items (utilities 0x2C05). A name is set by a command, so it
// joins the open command sequence; set outside every sequence it is an undo
// step of its own, as any command is.
class IPageItemNameUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMNAMEUTILS;
    // The item's name; empty when it has none or cannot be named.
    virtual WideString GetPageItemName(const UIDRef& item) const = 0;  // 3
    // 1 for an item that cannot be named; else the command's result.
    virtual ErrorCode SetPageItemName(const UIDRef& item, const WideString& name) = 0;  // 5
};
