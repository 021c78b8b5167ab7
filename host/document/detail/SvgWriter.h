#pragma once
#include "host/core/HostAPI.h"
#include <filesystem>
#include <ostream>
#include <string>

#include "host/document/UIDRef.h"

// Writes spreads as SVG so that a person can look at a document: pages as
// white sheets, page items as paths with their fill and stroke, groups as
// groups, text frames with their text and table cells (Scene.h).
// Coordinates are pasteboard points.
HOST_API void WriteSpreadSvg(const UIDRef& spread, std::ostream& out);
// One file per spread, "<prefix>-<n>.svg" (n from 1); false when a file cannot be written.
HOST_API bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error);
