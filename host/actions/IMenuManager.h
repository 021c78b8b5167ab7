#pragma once
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_IMENUMANAGER = 0xD204;
constexpr PMIID IID_IACTIONMANAGER = 0xF00400;
constexpr PMIID IID_IACTIONCOMPONENT = 0xF00401;

// A menu entry: an action at a menu path and a position (lower first).
struct MenuEntry {
    ActionID action;
    PMString path;
    double position = 0;
};

// The menus and context menus of the application (0xD204).
class IMenuManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMENUMANAGER;
    // Adds the action at the path; the flags and extra values are the host's.
    virtual void AddMenuItem(ActionID action, const PMString& path, double position, bool16 f1, bool16 f2,
                             int32_t extra1, int32_t extra2) = 0;  // 3
    // Removes every entry of the action at exactly that path.
    virtual void RemoveMenuItem(ActionID action, const PMString& path) = 0;  // 4
    // The entries under a path, by position (ties in the order added).
    virtual std::vector<MenuEntry> GetEntries(const PMString& path) const = 0;
    virtual std::vector<MenuEntry> GetAllEntries() const = 0;
};
