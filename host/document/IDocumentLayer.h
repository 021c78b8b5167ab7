#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// A layer of the document; each spread has a spread layer for it.
class IDocumentLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTLAYER;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};
