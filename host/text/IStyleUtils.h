#pragma once
// The style utilities (0x23E on the utilities boss).
#include "host/core/IPMUnknown.h"
#include "host/text/TextIDs.h"

class ICommand;
class ITextStyle;

class IStyleUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTYLEUTILS;
    // A command (with a reference) that brings what is set in the style up to
    // date after its attributes changed; null for a null style. Processing
    // it fails for a style that no longer exists. Composition here is made
    // when asked, so there is nothing else for it to do.
    virtual ICommand* QueryRefreshStyleCmd(const ITextStyle* style) const = 0;
};
