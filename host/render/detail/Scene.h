#pragma once
#include "host/base/HostAPI.h"
// What a spread shows, in painting order, for the pictures that a person
// looks at (SVG, PDF): its pages, then the page items of its layers, each
// with its paths in pasteboard coordinates, its colours and, for a text
// frame, the text and table cells that composition put into it.
#include <functional>
#include <optional>
#include <vector>

#include "host/base/UIDRef.h"
#include "host/document/IPathGeometry.h"
#include "host/geometry/PMMatrix.h"
#include "host/geometry/PMRect.h"
#include "host/graphics/detail/ShownColor.h"
#include "host/strings/WideString.h"

// One composed line of a frame: its text, where its baseline starts
// (pasteboard), its point size and its composed advance, to which a picture
// stretches the text (the viewer's fonts differ from the host's advances).
struct SceneTextLine {
    WideString text;
    PMPoint origin;
    double size = 12;
    double width = 0;
};

// A page item anchored in a frame's text, shown where its anchor puts it:
// the placement maps the item's pasteboard coordinates there.
struct SceneAnchoredItem {
    UIDRef item;
    PMMatrix placement;
};

// What a text frame shows: its lines (those of its table cells too), the
// boxes of the table cells in it and the page items anchored in its text.
struct SceneFrameContent {
    std::vector<SceneTextLine> lines;
    std::vector<PMRect> cells;
    std::vector<SceneAnchoredItem> anchored;
};
// Set by the text model. Without it frames show no text.
HOST_API void SetFrameContentSource(std::function<SceneFrameContent(const UIDRef& frame)> source);

// A swatch's colour as pictures show it (graphics/detail/ShownColor.h).
using SceneColor = ShownColor;

struct SceneItem {
    UIDRef item;
    PMMatrix toPasteboard;                   // from the item's inner space
    std::vector<PMPath> paths;               // pasteboard
    std::optional<SceneColor> fill, stroke;  // none: not painted
    WideString processFill;                  // the swatch name of a process fill
    double strokeWeight = 1;
    bool textFrame = false;
    bool guide = false;
    SceneFrameContent content;  // text frames
};

class SceneVisitor {
public:
    virtual ~SceneVisitor() = default;
    virtual void Page(const UIDRef& page, const std::vector<PMPath>& paths) = 0;
    // An item, then (between BeginChildren and EndChildren) the items below it.
    virtual void Item(const SceneItem& item) = 0;
    virtual void BeginChildren() {}
    virtual void EndChildren() {}
    // The items until EndPlaced (an item anchored in text, with everything
    // below it) are shown through the placement.
    virtual void BeginPlaced(const PMMatrix&) {}
    virtual void EndPlaced() {}
};

// The spread's pages, then each page item of its content layers, depth
// first; after a text frame and its children, the items anchored in its
// text, each placed.

HOST_API void VisitSpread(const UIDRef& spread, SceneVisitor& visitor);
// The bounds of everything the spread shows (pasteboard).
HOST_API PMRect SpreadSceneBounds(const UIDRef& spread);
