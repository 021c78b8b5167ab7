#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// The document: the root object of its database.
class IDocument : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENT;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
    // The workspace that holds the swatches (and later the styles).
    virtual UIDRef GetDocWorkspace() const = 0;
    virtual void SetDocWorkspace(UID workspace) = 0;
};
