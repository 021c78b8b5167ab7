#pragma once
// A document's file (0x16321 on the document): the one it was opened from or
// saved to last, as the document list keeps it; empty before.
#include "host/core/IPMUnknown.h"
#include "host/strings/IDFile.h"

constexpr PMIID IID_IDOCFILE = 0x16321;
constexpr ImplementationID kDocFileImpl = 0xF00155;

class IDocFile : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCFILE;
    virtual IDFile GetSysFile() const = 0;
};
