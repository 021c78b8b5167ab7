#pragma once
#include "host/core/IPMUnknown.h"
#include "host/ui/UIIDs.h"
#include "host/ui/UITypes.h"

// A widget's view (0x601): its ID, frame, and whether it is enabled and shown.
class IControlView : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICONTROLVIEW;
    virtual WidgetID GetWidgetID() const = 0;
    virtual void SetWidgetID(WidgetID id) = 0;
    virtual ViewFrame GetFrame() const = 0;
    virtual void SetFrame(const ViewFrame& frame, bool16 invalidate = 1) = 0;
    virtual void Enable(bool16 enable = 1, bool16 invalidate = 1) = 0;
    virtual void Disable(bool16 invalidate = 1) = 0;
    virtual bool16 IsEnabled() const = 0;
    virtual void Show(bool16 show = 1) = 0;
    virtual void Hide() = 0;
    virtual bool16 IsVisible() const = 0;
    virtual void Invalidate() = 0;
    // Brings the view up to date with its data; `now` asks for it at once.
    virtual void ForceRedraw(bool16 now) = 0;
    // How often the view was invalidated and redrawn (no screen here to look at).
    virtual int32_t GetInvalidationCount() const = 0;
    virtual int32_t GetRedrawCount() const = 0;
};
