#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "host/document/UIDRef.h"
#include "host/strings/WideString.h"

// Writes spreads as SVG so that a person can look at a document: pages as
// white sheets, page items as paths with their fill and stroke, groups as
// groups, text frames with their text (once stories give it). Coordinates are
// pasteboard points.

// What a text frame shows; set by the text model. Without it frames show no text.
void SetSvgTextSource(std::function<WideString(const UIDRef& frame)> source);

void WriteSpreadSvg(const UIDRef& spread, std::ostream& out);
// One file per spread, "<prefix>-<n>.svg" (n from 1); false when a file cannot be written.
bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error);
