#pragma once
#include "host/base/HostAPI.h"
// What a recording port drew, written out: as SVG elements (the pages' SVG
// draws text frames this way) and as a log of one line per operation.
#include <ostream>
#include <string>
#include <vector>

#include "host/graphics/IGraphicsPort.h"

// SVG elements for the operations, in drawing order: a filled path in the
// port's colour and opacity; each glyph as the text of the character its
// font maps to it in the fonts fixture (else its glyph number, "#12"),
// placed by the font matrix at its point; a marked run of text as a <text>
// at its baseline, stretched to its composed width.
HOST_API void WritePortSvg(const std::vector<PortOperation>& operations, std::ostream& out);
// A number as the SVG writes it: every digit before the point, at most three
// decimals, no trailing zeros.
HOST_API std::string SvgNumber(double v);
// The same, put at the end of the text.
HOST_API void AppendSvgNumber(std::string& out, double v);
// A text escaped for XML.
std::string SvgEscape(const std::string& text);
// One line per operation, e.g. "set-font BrindleSans-Regular [12 0 0 12 0 0]".
HOST_API std::string DescribePortOperation(const PortOperation& operation);
