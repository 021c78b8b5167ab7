#pragma once
// The graphic-in-text adornment (TestGGTAAdornment): the path of a linked page
// item painted in the front document's default swatch, in front of the text
// of every run whose graphic-in-text attribute is on.
#include "host/base/UIDRef.h"

class IGraphicsPort;

// Adds the item's paths to the port's current path: each path moves to its
// first anchor and goes on by cubic curves; a closed path curves back to its
// first anchor and is closed. A path without points adds nothing.
void AppendItemPathToPort(const UIDRef& item, IGraphicsPort* port);
