#pragma once
// The frame-creation panel's tools over the page items of the name in its
// name box. An empty name names no item for the tools that change items:
// they return 1 and change nothing (counting still counts the unnamed
// items). Statuses: 0 success, 1 failure (the caller rolls back).
#include "host/base/UIDList.h"
#include "host/strings/PMString.h"
#include "host/ui/IPanelControlData.h"

// The name in the panel's name box.
PMString GetItemName(IPanelControlData* panel);
// The named items of every page in one list, page after page, each page's
// in ascending UID order.
UIDList CollectNamedItemsInOrder(const PMString& name);

// Fits every named item to its content (twice); the first failure ends it.
int32_t FitNamedItems(IPanelControlData* panel);
// Gives every named item the width of the width box, its height kept, about
// its top-left corner.
int32_t SetNamedItemsWidth(IPanelControlData* panel);
// Puts an ellipse or a rectangle (as the radios say), enlarged by the
// margins, right behind every named item, in the object style of the list.
int32_t CreateNamedItemBackgrounds(IPanelControlData* panel);
// On the page under the first selected item, cycles the places of the named
// items from the selected one to the last (by UID): the selected one takes
// the last one's place, each later one the place of the one before it.
int32_t RotateNamedItemsOnPage(IPanelControlData* panel);
