#pragma once
// Turning polygons into page items: closed path items under a parent,
// process-colour swatches in a colour group, fills, groups, copies and a
// group placed inside a copy. Each returns a host error code (0 success)
// unless it says otherwise, and joins the caller's command sequence.
#include <array>
#include <functional>
#include <span>

#include "brindlemax/drawing/geometry/Point2.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/document/IDocument.h"
#include "host/geometry/PMBezier.h"
#include "host/strings/PMString.h"

// C, M, Y, K in percent.
using ProcessColor = std::array<double, 4>;

// Colour tables of the drawings: class k of a tiling takes entry k.
inline constexpr std::array<ProcessColor, 9> kNineColours{{{0, 77, 56, 0},
                                                           {0, 23, 39, 0},
                                                           {3, 0, 19, 0},
                                                           {0, 11, 18, 0},
                                                           {27, 0, 27, 0},
                                                           {9, 0, 35, 0},
                                                           {20, 20, 70, 0},
                                                           {0, 18, 13, 0},
                                                           {14, 15, 0, 0}}};
inline constexpr std::array<ProcessColor, 4> kFourColours{
    {{0, 100, 100, 0}, {0, 0, 100, 0}, {0, 100, 0, 0}, {100, 0, 100, 0}}};
inline constexpr std::array<ProcessColor, 2> kTwoColours{{{0, 100, 100, 0}, {0, 0, 100, 0}}};
inline constexpr std::array<ProcessColor, 4> kCellColours{
    {{10, 0, 40, 0}, {20, 0, 30, 0}, {30, 0, 20, 0}, {40, 0, 30, 0}}};
inline constexpr std::array<ProcessColor, 4> kTriangleColours{
    {{0, 20, 30, 0}, {0, 30, 40, 0}, {0, 40, 20, 0}, {0, 50, 30, 0}}};
inline constexpr const char* kPenroseColourGroup = "Brindlemax_Penrose";
inline constexpr const char* kVoronoiColourGroup = "Brindlemax_Group";

// Graphic-attribute kinds of the path utilities.
inline constexpr int32_t kDrawnPathKind = 1, kContainerPathKind = 2;

// A length a drawing takes: finite, above 1e-8 and no longer than the front
// document's pasteboard is wide or high (GetPasteboardExtent).
bool IsDrawableLength(double length);
// Whether a copy of the item scaled by the factor is drawable: its larger
// side (pasteboard bounds), scaled, finite and at most what a tile of the
// longest drawable edge spans, twice the pasteboard (a rhomb's long
// diagonal, a golden triangle's base, stay under twice their edge).
bool IsDrawableScale(const UIDRef& item, double factor);

// Corner path points: anchor and both direction points on the vertex.
K2Vector<PMPathPoint> PointsToPathPoints(std::span<const geometry::Point2> points);
// A path item of the kind under the parent from pasteboard path points;
// kInvalidUIDRef when the host could not make it.
UIDRef CreatePathItem(const UIDRef& parent, const K2Vector<PMPathPoint>& points, int32_t kind, bool16 closed);

// One closed path item per polygon under the parent, appended to `out`,
// under a cancellable "Drawing" bar. 1 when cancelled or when an item could
// not be made (what was made stays in `out`; the caller rolls back).
int32_t DrawPolygons(const UIDRef& parent, geometry::PolygonList polygons, UIDList& out);

// The two-class Penrose generators: (edge, class 1, class 2) -> all tiles.
using TwoClassGenerator =
    std::function<geometry::PolygonList(double edge, geometry::PolygonList* first, geometry::PolygonList* second)>;
ErrorCode DrawTwoColourTiling(const UIDRef& parent, const TwoClassGenerator& generator, IDataBase* db,
                              const UIDRef& colourGroup, double edge);

// The front document's colour group of the name, made when missing;
// kInvalidUIDRef without a front document.
UIDRef FindOrCreateColorGroup(const PMString& name);
// The front document's process swatch of the values. An empty name takes
// the host's name for the values; a swatch of that name is reused as it is.
// A new one is appended to the colour group when that is valid.
ErrorCode FindOrCreateProcessSwatch(double c, double m, double y, double k, const PMString& name, UID* swatch,
                                    const UIDRef& colourGroup);
ErrorCode FindOrCreateProcessSwatch(const ProcessColor& colour, UID* swatch, const UIDRef& colourGroup);
// Nothing, and 0, for the swatch UID 0.
ErrorCode ApplyFillSwatch(const UIDList& items, UID swatch);
ErrorCode ApplyFillSwatchToItem(const UIDRef& item, UID swatch);
ErrorCode ApplyGraphicAttribute(const UIDRef& item, IPMUnknown* attribute);

ErrorCode GroupItems(const UIDList& items, UIDRef* group);
// A copy of the item in its own parent.
ErrorCode DuplicateItem(const UIDRef& item, UIDRef* copy);
// The group becomes the container's content and is moved onto its bounds' centre.
ErrorCode PlaceGroupInside(const UIDRef& group, const UIDRef& container);
// kInvalidUIDRef when the item has no hierarchy.
UIDRef GetParentRef(const UIDRef& item);

UIDRef GetActiveLayerRef(IDocument* document);
// The spread's layer of the document layer; kInvalidUIDRef when either is missing.
UIDRef GetSpreadLayerRef(IPMUnknown* spread, const UIDRef& documentLayer);
// The document layer of the index of the object's document.
UIDRef GetDocumentLayer(const IPMUnknown* object, int32_t index);
// A path point's anchor, in pasteboard coordinates when asked; (0, 0)
// without path geometry or when the item has no such point.
PMPoint GetPathPointAnchor(const UIDRef& item, int32_t path, int32_t point, bool16 toPasteboard);
// Whether the item's path geometry has the path and that path the point.
bool PathPointExists(const UIDRef& item, int32_t path, int32_t point);
// The page of the front document under the pasteboard point, and its index
// in its spread; kInvalidUIDRef when no page lies there.
UIDRef GetPageAtPoint(const PMPoint& point, int32_t* index = nullptr);
// A closed path item through the points (pasteboard) on the spread of the
// front document under the first point, in that spread's layer of the
// document layer of the index; kInvalidUIDRef when any of them is missing.
UIDRef CreatePathOnFrontSpread(std::span<const geometry::Point2> points, int32_t layerIndex);
// A ruler guide through the point, horizontal or vertical, on the spread
// under it in the front document, in the spread's layer of the document
// layer; its position is measured from the centre of the page there.
ErrorCode AddRulerGuide(const PMPoint& point, const UIDRef& documentLayer, bool16 horizontal, int32_t option,
                        int32_t secondOption);
