#pragma once
// The clearing of style overrides that OK starts in the clear-overrides
// dialog: for each kind whose box is on, every place in the front document
// that uses one of the styles marked in the kind's tree gets its style again
// without its local overrides. Every function returns 0 for success, 1 for a
// failure or a cancelled bar.
#include <vector>

#include "host/base/IDs.h"
#include "host/base/UIDList.h"
#include "host/strings/PMString.h"
#include "host/ui/IPanelControlData.h"

class ITextModel;

// The kinds in run order: their box, tree, style group, bar title and clearing.
struct ClearOverRideKind {
    WidgetID check, tree;
    PMIID group;
    const char* title;
    int32_t (*clear)(const UIDList& styles);
};
const std::vector<ClearOverRideKind>& ClearOverRideKinds();

// The dialog's OK: each kind that is on, in order, in the sequence "clear
// override"; a kind that fails rolls its sequence back, earlier kinds of it
// included, and the run goes on in a new one.
void RunClearOverRide(IPanelControlData* panel);

int32_t ClearParaStyleOverridesInDocument(const UIDList& styles);
int32_t ClearCharStyleOverridesInDocument(const UIDList& styles);
int32_t ClearTableStyleOverridesInDocument(const UIDList& styles);
int32_t ClearCellStyleOverridesInDocument(const UIDList& styles);
int32_t ClearObjectStyleOverrides(const UIDList& styles);
int32_t ClearTextStyleOverrides(ITextModel* story, const UIDList& styles, ClassID strand);
int32_t ClearTableStyleOverrides(ITextModel* story, const UIDList& styles);
int32_t ClearCellStyleOverrides(ITextModel* story, const UIDList& styles);
// Appends the anchored and inline page items of every story of the front document.
void CollectStoryOwnedItems(UIDList& items);

// The style's name as the trees list it: a style inside a group is followed
// by its path in parentheses; empty for a group or anything not a style.
PMString StyleDisplayName(UID style);
// Appends the styles marked in the tree's rows, in row order.
void CollectCheckedStyles(IPanelControlData* panel, WidgetID tree, UIDList& styles);
