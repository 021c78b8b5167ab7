#pragma once
#include "host/actions/IMenuManager.h"
#include "host/geometry/PMTypes.h"

class IActiveContext;
class IPMUnknownWidget;

// What a plug-in gives the host to run its menu actions.
class IActionComponent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONCOMPONENT;
    virtual void UpdateActionStates() {}  // 3
    virtual void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint,
                          IPMUnknownWidget* widget) = 0;  // 4
};

// The base the plug-ins derive from.
#include "host/core/CPMUnknown.h"
class CActionComponent : public CPMUnknown<IActionComponent> {
public:
    using CPMUnknown::CPMUnknown;
    void UpdateActionStates() override {}
};
