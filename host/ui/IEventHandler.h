#pragma once
// What the user does to a widget besides clicking and typing: hovering for
// its tip, turning the mouse wheel and pressing keys. A widget's boss answers
// its tip (ITip); the event handler (IEventHandler) of the nearest boss up
// from the widget that has one gets the wheel and the keys. The driver sends
// them (host/ui/detail/UIDriver.h).
#include "host/core/CPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/PMString.h"
#include "host/ui/UIIDs.h"

constexpr PMIID IID_ITIP = 0xF40030;
constexpr PMIID IID_IEVENTHANDLER = 0xF40031;

// An event: the wheel's amount (lines, y positive toward the top) and
// whether the modifier key that asks for larger steps (Ctrl) is held, or the
// key pressed.
class IEvent {
public:
    virtual ~IEvent() = default;
    virtual PMPoint GetMouseWheelAmount() const = 0;
    virtual bool16 IsModifierKeyHeld() const = 0;
    virtual int32_t GetVirtualKey() const = 0;
};

class ITip : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITIP;
    virtual PMString GetTipText(const PMPoint& mouseLocation) = 0;
};

class IEventHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEVENTHANDLER;
    // True when handled; false passes the event on to the host.
    virtual bool16 MouseWheel(IEvent* event) = 0;
    virtual bool16 KeyDown(IEvent* event) = 0;
};

class AbstractTip : public CPMUnknown<ITip> {
public:
    using InterfaceType = ITip;
    using CPMUnknown::CPMUnknown;
    PMString GetTipText(const PMPoint&) override { return PMString(); }
};

class CEventHandler : public CPMUnknown<IEventHandler> {
public:
    using InterfaceType = IEventHandler;
    using CPMUnknown::CPMUnknown;
    bool16 MouseWheel(IEvent*) override { return 0; }
    bool16 KeyDown(IEvent*) override { return 0; }
};
