#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"
#include "host/graphics/detail/PortSvg.h"

// A module paints the items of its own kinds (graphics): the painter answers
// true when it painted the item, whose path is then not drawn. Painters are
// asked in the order they were added.
using SvgItemPainter = std::function<bool(const UIDRef& item, std::ostream& out)>;
HOST_API void AddSvgItemPainter(SvgItemPainter painter);

// Writes spreads as SVG so that a person can look at a document: pages as
// white sheets, page items as paths with their fill and stroke, groups as
// groups, text frames with their text and table cells (Scene.h), the text
// drawn as the text drawing draws it. Coordinates are pasteboard points.
// Named page items show their name above their top-left corner; a master
// spread shows its name above its first page.

class IGraphicsPort;
// Draws what a text frame page item shows into a port; set by the text
// module. The SVG writes what the port records (graphics/detail/PortSvg.h)
// for a frame's text. Without it frames show no text.
HOST_API void SetSvgTextDrawer(std::function<void(const UIDRef& frame, IGraphicsPort* port)> drawer);

HOST_API void WriteSpreadSvg(const UIDRef& spread, std::ostream& out);
// Draws the text of the spread's text frames and the page items' adornments
// into the port, in the SVG's order.
HOST_API void DrawSpreadText(const UIDRef& spread, IGraphicsPort* port);
// One file per spread, "<prefix>-<n>.svg" (n from 1), and one per master
// spread, "<prefix>-master-<n>.svg"; false when a file cannot be written.
HOST_API bool WriteDocumentSvg(IDataBase* db, const std::filesystem::path& prefix, std::string* error);
