#pragma once
#include "host/core/IPMUnknown.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"

// The widget utilities (0x17E02 on the session).
class IWidgetUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDGETUTILS;
    // Brings a view and its children into their normal state before observers attach.
    virtual void PrepareView(IControlView* view) = 0;
};
