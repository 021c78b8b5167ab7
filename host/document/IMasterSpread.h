#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// The document's master spreads (0x1401 on the document), in order. They are
// spreads with pages and page items like the others, but no part of the
// spread list or the page list: the document's pages are not theirs.
class IMasterSpreadList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREADLIST;
    virtual UID GetNthMasterSpreadUID(int32_t index) const = 0;  // 5
    virtual int32_t GetMasterSpreadCount() const = 0;            // 7
    // -1 when the UID is no master spread of the list.
    virtual int32_t GetMasterSpreadIndex(UID spread) const = 0;
    virtual void InsertMasterSpread(UID spread, int32_t position = -1) = 0;
    virtual void RemoveMasterSpread(UID spread) = 0;
};

// What makes a spread a master spread (0x1402): only master spreads have it.
class IMasterSpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREAD;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
};
