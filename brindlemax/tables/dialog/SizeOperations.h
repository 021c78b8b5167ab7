#pragma once
// Fitting tables to their frames: column widths, row heights and their
// maximum. Statuses: 0 success (an out-of-range width or height is told in
// an alert and leaves the rest of that table as it is), 1 failure.
#include "host/base/UIDRef.h"
#include "host/geometry/PMTypes.h"
#include "host/ui/IPanelControlData.h"

// Width target: 0 the frame holding the table, 1 its frame column, 2 the
// typed width; sharing as tables::WidthSharing. A table in overset text
// asks whether to skip it (0) or undo everything (1).
int32_t FitColumnWidths(const UIDRef& table, int32_t target, int32_t sharing, PMReal typedWidth);
// Whether the frame space after the table may be spread over its rows, and
// whether its last piece takes part.
bool16 CanSpreadTableRows(const UIDRef& table, bool16* includeLast);
// Spreads each piece's free space up to `largest` over the piece's body rows.
int32_t SpreadFrameSpaceOverRows(const UIDRef& table, PMReal largest);
int32_t ShrinkRowsToMinimum(const UIDRef& table);
int32_t SetMaxRowHeight(const UIDRef& table, const PMReal* height);

int32_t FitColumnWidthsOfTargets(IPanelControlData* panel);
int32_t FitRowHeights(IPanelControlData* panel);
int32_t ShrinkRowsOfTargets(IPanelControlData* panel);
int32_t SetMaxRowHeightOfTargets(IPanelControlData* panel);
