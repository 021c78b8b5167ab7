#pragma once
#include "host/core/HostAPI.h"
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <vector>

#include "host/document/UIDRef.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/WideString.h"

// Writes spreads as SVG so that a person can look at a document: pages as
// white sheets, page items as paths with their fill and stroke, groups as
// groups, text frames with their text (once stories give it). Coordinates are
// pasteboard points.

// One composed line of a frame: its text, where its baseline starts (pasteboard) and its point size.
struct SvgTextLine {
    WideString text;
    PMPoint origin;
    double size = 12;
    double width = 0;  // composed advance; the picture stretches the text to it
};
// What a text frame shows, line by line; set by the text model. Without it frames show no text.
HOST_API void SetSvgTextSource(std::function<std::vector<SvgTextLine>(const UIDRef& frame)> source);

HOST_API void WriteSpreadSvg(const UIDRef& spread, std::ostream& out);
// One file per spread, "<prefix>-<n>.svg" (n from 1); false when a file cannot be written.
HOST_API bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error);
