#pragma once
#include "host/core/HostAPI.h"
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "host/document/UIDRef.h"

// A module paints the items of its own kinds (graphics): the painter answers
// true when it painted the item, whose path is then not drawn. Painters are
// asked in the order they were added.
using SvgItemPainter = std::function<bool(const UIDRef& item, std::ostream& out)>;
HOST_API void AddSvgItemPainter(SvgItemPainter painter);
// For painters: a number as the pictures write it (at most three decimals),
// and a text escaped for XML.
std::string SvgNumber(double v);
std::string SvgEscape(const std::string& text);

// Writes spreads as SVG so that a person can look at a document: pages as
// white sheets, page items as paths with their fill and stroke, groups as
// groups, text frames with their text and table cells (Scene.h).
// Coordinates are pasteboard points. Named page items show their name above
// their top-left corner; a master spread shows its name above its first page.
HOST_API void WriteSpreadSvg(const UIDRef& spread, std::ostream& out);
// One file per spread, "<prefix>-<n>.svg" (n from 1), and one per master
// spread, "<prefix>-master-<n>.svg"; false when a file cannot be written.
HOST_API bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error);
