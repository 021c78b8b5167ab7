#pragma once
// Applying object styles to page items (utilities 0x1B90C on the utilities boss).
#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/document/IObjectStyles.h"

constexpr PMIID IID_IOBJECTSTYLEUTILS = 0x1B90C;
constexpr PMIID IID_IAPPLYOBJECTSTYLECMDDATA = 0xF00240;
constexpr ImplementationID kObjectStyleUtilsImpl = 0xF00240;
constexpr ImplementationID kApplyObjectStyleCmdImpl = 0xF00241;
constexpr ImplementationID kApplyObjectStyleCmdDataImpl = 0xF00242;
constexpr ClassID kApplyObjectStyleCmdBoss = 0xF00240;

class IObjectStyleUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLEUTILS;
    // Processes one command that gives every item with a fill and stroke the
    // style's values of the listed attribute classes that the style sets;
    // other items are passed over. With clearOthers, the item's attributes
    // that this leaves out go back to their defaults (no fill, no stroke,
    // weight 1). 1 when the style is not one of the workspace styles, or they
    // belong to another database than the items; else the command's code
    // (1 for an item that does not exist).
    virtual ErrorCode ApplyObjectStyle(const UIDList& items, IWorkspaceStyles* styles, UID style,
                                       const K2Vector<ClassID>& attributes, bool16 clearOthers) = 0;  // 4
};

// The data of the apply-object-style command (0xF00240).
class IApplyObjectStyleCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLYOBJECTSTYLECMDDATA;
    virtual void Set(UID style, const K2Vector<ClassID>& attributes, bool16 clearOthers) = 0;
    virtual UID GetStyle() const = 0;
    virtual const K2Vector<ClassID>& GetAttributes() const = 0;
    virtual bool16 GetClearOthers() const = 0;
};
