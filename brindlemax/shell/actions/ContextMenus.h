#pragma once
#include <vector>

#include "host/base/IDs.h"

struct ContextMenuEntry {
    ActionID action;
    double position;
};

struct ContextMenu {
    const char* path;
    std::vector<ContextMenuEntry> entries;
};

// The plug-in's context menus and their entries; each menu also gets a
// separator under "<path>:-" at 0.1.
const std::vector<ContextMenu>& ContextMenus();
// Adds every entry, menu by menu (entries, then the separator); installing
// twice leaves one entry each.
int32_t InstallContextMenus();
// Removes the same entries, each from the path it was added under.
int32_t RemoveContextMenus();
