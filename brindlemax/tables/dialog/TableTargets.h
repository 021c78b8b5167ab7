#pragma once
// Which tables a table tool works on, and what the dialog asks of the host
// around an operation.
#include "host/base/SelectionTypes.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/ui/IPanelControlData.h"

// The tables the selection designates: the table of a cell selection; else
// the table whose cell holds the text selection's start; else the tables
// anchored in the selected text, in text order.
void CollectTargetTables(UIDList& tables);
// Every table of the story, in the story's order of tables.
void CollectStoryTables(UIDList& tables, const UIDRef& story);
// The tables of the one box of the trio (document, story, selection) that
// is on, over the front document's database; none when no box is on.
UIDList CollectScopeTables(IPanelControlData* panel, WidgetID documentBox, WidgetID storyBox, WidgetID selectionBox);
// Draws the front document's views again.
void RefreshFrontDocument();
// The range a number box accepts.
void SetNumberBoxRange(IPanelControlData* panel, WidgetID widget, PMReal lowest, PMReal highest);
// The selected cells and their table; the empty area, and the table left as
// it was, without a table selection.
void GetTableSelectionArea(GridArea& area, UIDRef* table);
