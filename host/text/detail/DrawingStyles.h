#pragma once
#include "host/base/HostAPI.h"
// Making drawing styles and reporting a run's attributes to them.
#include <string>

#include "host/base/UIDRef.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/TextAttributes.h"

// A new drawing style of the font (full name) and size, scales 1, no skew
// and no adornments, with a reference; null when no host runs. In vertical
// text the font matrix is turned 90 degrees: glyphs stand upright in lines
// that run down the page.
HOST_API IDrawingStyle* NewDrawingStyle(const std::string& fontName, double pointSize, bool vertical = false);
// Every attribute class set on the text at the index, on its paragraph or in
// either's style chain (root styles included), with the value the scanner
// resolves there.
HOST_API TextAttrMap AttributesInForce(const UIDRef& story, int32_t index);
// Calls the report of each attribute in force at the index whose class has
// one, in ascending class order, on an attribute object holding the value.
HOST_API void ReportAttributes(const UIDRef& story, int32_t index, IDrawingStyle* style);
