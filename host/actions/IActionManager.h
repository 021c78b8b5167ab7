#pragma once
#include <string>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/actions/IMenuManager.h"

// One action of a plug-in's resource definitions ("actions" section):
//   {"id": "kBrindlemaxClearSpaceActionID", "component": "<boss class>", "title": "..."}
// The action is found by the name its ID is written with ("name" may give another).
struct ActionDefinition {
    ActionID id;
    std::string name;
    ClassID component;
    std::string title;
};

// The application's actions: read from the loaded plug-ins' resources on first use.
class IActionManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONMANAGER;
    virtual std::vector<ActionDefinition> GetActions() const = 0;
    // The action of that ID name; false when there is none.
    virtual bool FindAction(const std::string& name, ActionDefinition* out) const = 0;
    // Runs the action through its component; false for an unknown action or a missing component.
    virtual bool PerformAction(ActionID action) = 0;
};

// The application's action manager and menu manager; null when no host runs. No reference added.
HOST_API IActionManager* GetActionManager();
HOST_API IMenuManager* GetMenuManager();
