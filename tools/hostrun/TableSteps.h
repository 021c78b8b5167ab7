#pragma once
// Table steps that the style steps share.
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"
#include "tools/hostrun/Step.h"

namespace hostrun {
// The n-th table ("table", from 0) of the named frame's ("item") story.
UIDRef NamedTable(Step& step);
// Gives the n-th table ("table") of the named frame's ("item") story the table
// style, or the cells of its "area" (or "row" and "col") the cell style.
void ApplyTableStyle(Step& step, PMIID kind, UID style);
}  // namespace hostrun
