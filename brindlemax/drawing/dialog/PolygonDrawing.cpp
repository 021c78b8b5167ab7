/*
 * Puts polygons into the document as closed paths and supplies the swatch, layer, guide and path
 * point helpers the drawing commands build on. DrawTwoColourTiling shows the usual route: find or
 * make the swatches, generate the tiles, turn them into paths while collecting their UIDs, then
 * fill what was collected. Swatches, colour groups and guides go to the front document, while
 * paths and fills follow the UIDRef they are given. Changes such as fills, groups and guides run
 * through a host command, which gets its data through an interface queried from the command and is
 * then processed.
 */
#include "brindlemax/drawing/dialog/PolygonDrawing.h"

#include <algorithm>
#include <cmath>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/IDocumentCmdData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IColorGroups.h"
#include "host/document/IGraphicAttributes.h"
#include "host/document/IHierarchy.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/ILayerList.h"
#include "host/document/ILayerUtils.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISpread.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"

namespace {

// The front document's workspace interface; null without a front document.
template <class T>
InterfacePtr<T> FrontWorkspace() {
    IDocument* document = GetFrontDocument();
    return InterfacePtr<T>{document ? Instantiate<T>(document->GetDocWorkspace()) : nullptr};
}

}  // namespace

// The lower bound shuts out zero and negative lengths as well as tiny ones, and the finite test
// shuts out NaN and infinity. The upper bound itself is accepted.
bool IsDrawableLength(double length) {
    return std::isfinite(length) && length > 1e-8 && length <= GetPasteboardExtent();
}

// Judges the longer side after scaling: a 200 by 50 item at factor 3 becomes 600 long and passes
// if the pasteboard extent is at least 300. An infinite or NaN factor fails the finite test.
bool IsDrawableScale(const UIDRef& item, double factor) {
    const PMRect bounds = GetItemBounds(item, 0);
    const double side = std::max(bounds.Width(), bounds.Height()) * factor;
    return std::isfinite(side) && side <= 2 * GetPasteboardExtent();
}

K2Vector<PMPathPoint> PointsToPathPoints(std::span<const geometry::Point2> points) {
    K2Vector<PMPathPoint> out;
    out.reserve(points.size());
    for (const geometry::Point2& p : points) out.emplace_back(PMPoint(p.x, p.y));
    return out;
}

UIDRef CreatePathItem(const UIDRef& parent, const K2Vector<PMPathPoint>& points, int32_t kind, bool16 closed) {
    Utils<IPathUtils> utils;
    // The identity matrix adds no transform of its own to the points. Without the utility the
    // result is an invalid reference, which callers detect with ExistsInDB.
    return utils ? utils->CreateSpline(parent, points, kind, true, closed, PMMatrix(1, 0, 0, 1, 0, 0)) : kInvalidUIDRef;
}

// Appends to out without clearing it. Cancelling and failing both return 1, and out then lists the
// paths made up to that point, which stay in the document.
int32_t DrawPolygons(const UIDRef& parent, geometry::PolygonList polygons, UIDList& out) {
    RangeProgressBar bar(PMString("Drawing"), 0, int32_t(polygons.size()), true);
    for (size_t i = 0; i < polygons.size(); ++i) {
        bar.SetPosition(int32_t(i));
        if (bar.WasCancelled()) return 1;
        const UIDRef item = CreatePathItem(parent, PointsToPathPoints(polygons[i]), kDrawnPathKind, true);
        // An item the host could not make would leave a hole reported as drawn.
        if (!item.ExistsInDB()) return 1;
        out.Append(item.GetUID());
        // Swapping with an empty list releases the polygon's memory as soon as it is drawn;
        // clear() would keep the capacity. This is why the polygons are taken by value.
        geometry::PointList().swap(polygons[i]);
    }
    return 0;
}

// The generator is called once, after both swatches exist, so a swatch that cannot be made ends
// the run before a tile is computed or drawn.
ErrorCode DrawTwoColourTiling(const UIDRef& parent, const TwoClassGenerator& generator, IDataBase* db,
                              const UIDRef& colourGroup, double edge) {
    UID swatches[2] = {kInvalidUID, kInvalidUID};
    for (int i = 0; i < 2; ++i)
        if (FindOrCreateProcessSwatch(kTwoColours[size_t(i)], &swatches[i], colourGroup) != kSuccess) return 1;
    geometry::PolygonList classes[2];
    // Just the two class lists are used; the combined list that the generator returns is ignored.
    generator(edge, &classes[0], &classes[1]);
    UIDList lists[2] = {UIDList(db), UIDList(db)};
    RangeProgressBar bar(PMString("Drawing"), 0, 2, true);
    for (int i = 0; i < 2; ++i) {
        bar.SetPosition(i + 1);
        if (bar.WasCancelled()) return 1;
        if (DrawPolygons(parent, std::move(classes[i]), lists[i]) != 0) return 1;
        // A fill error comes back as 1 for the first class but as the host's own code for the
        // second, so compare the result with kSuccess and not with a particular error.
        if (const ErrorCode e = ApplyFillSwatch(lists[i], swatches[i]); e != kSuccess) return i == 0 ? 1 : e;
    }
    return kSuccess;
}

UIDRef FindOrCreateColorGroup(const PMString& name) {
    IDocument* document = GetFrontDocument();
    auto groups = FrontWorkspace<IColorGroupList>();
    Utils<IColorGroupUtils> utils;
    if (!document || !groups || !utils) return kInvalidUIDRef;
    const WideString wide(name.GetWideString());
    // Reusing a group of the same name keeps repeated runs from adding another one.
    if (const UID found = groups->FindGroup(wide); found != kInvalidUID) return {GetDataBase(document), found};
    return utils->CreateColorGroup(groups.get(), wide, -1);
}

// Takes ink values in percent and looks a swatch up by name before making one. A match is returned
// as it stands: its colour is not compared with the values and it is not added to colourGroup.
ErrorCode FindOrCreateProcessSwatch(double c, double m, double y, double k, const PMString& name, UID* swatch,
                                    const UIDRef& colourGroup) {
    IDocument* document = GetFrontDocument();
    auto list = FrontWorkspace<ISwatchList>();
    if (!document || !list) return kFailure;
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kNewColorCmdBoss)};
    InterfacePtr<IUIDData> listData(cmd.get(), IID_IUIDDATA);
    if (!cmd || !listData) return kFailure;
    IDataBase* db = GetDataBase(document);
    // The command is told which swatch list to work on: the one in the document's workspace, the
    // same one searched below.
    listData->Set({db, document->GetDocWorkspace().GetUID()});
    // The swatch data takes fractions, so 50 percent becomes 0.5.
    const std::vector<double> values{c / 100, m / 100, y / 100, k / 100};
    WideString swatchName(name.GetWideString());
    // The derived name has to be settled before the search, since the name is the sole key for
    // finding a swatch again.
    if (swatchName.IsEmpty()) {
        Utils<ISwatchUtils> names;
        if (!names) return kFailure;
        swatchName = names->GetColorName(ISwatchData::kCMYK, values);
    }
    // On a match the command prepared above is dropped without being processed, so the document is
    // unchanged.
    if (const UID found = list->FindSwatchByName(swatchName); found != kInvalidUID) {
        *swatch = found;
        return kSuccess;
    }
    InterfacePtr<IWideStringData> nameData(cmd.get(), IID_ICOLORNAMEDATA);
    InterfacePtr<ISwatchData> colour(cmd.get(), IID_ISWATCHDATA);
    InterfacePtr<IIntData> ink(cmd.get(), IID_ICOLORINKDATA);
    if (!nameData || !colour || !ink) return kFailure;
    nameData->Set(swatchName);
    colour->Set(swatchName, ISwatchData::kCMYK, values);
    ink->Set(0);
    // The new swatch is read from the command's item list, which is why an empty list counts as
    // failure even after a successful run.
    if (CmdUtils::ProcessCommand(cmd) != kSuccess || cmd->GetItemList().IsEmpty()) return kFailure;
    const UIDRef made = cmd->GetItemList().GetRef(0);
    // An invalid group means the swatch is wanted without one. If adding to a real group fails,
    // *swatch is left unwritten.
    if (colourGroup != kInvalidUIDRef) {
        Utils<IColorGroupUtils> groups;
        if (!groups || groups->AddSwatchToGroup(colourGroup, made, -1) != kSuccess) return kFailure;
    }
    *swatch = made.GetUID();
    // The check runs on the same workspace for the swatch just made, and its result becomes the
    // function's. *swatch is already set by then, so callers must go by the return value.
    InterfacePtr<ICommand> check{CmdUtils::CreateCommand(kCheckSwatchesCmdBoss)};
    InterfacePtr<IUIDData> checkList(check.get(), IID_IUIDDATA);
    if (!check || !checkList) return kFailure;
    checkList->Set(listData->GetRef());
    check->SetItemList(UIDList(made));
    return CmdUtils::ProcessCommand(check);
}

ErrorCode FindOrCreateProcessSwatch(const ProcessColor& colour, UID* swatch, const UIDRef& colourGroup) {
    // No name is passed, so the swatch is named by the host from its four values.
    return FindOrCreateProcessSwatch(colour[0], colour[1], colour[2], colour[3], PMString(), swatch, colourGroup);
}

// Stops at the first failure, leaving the items before it filled. An empty list succeeds.
ErrorCode ApplyFillSwatch(const UIDList& items, UID swatch) {
    for (int32_t i = 0; i < items.Length(); ++i)
        if (const ErrorCode e = ApplyFillSwatchToItem(items.GetRef(i), swatch); e != kSuccess) return e;
    return kSuccess;
}

ErrorCode ApplyFillSwatchToItem(const UIDRef& item, UID swatch) {
    // An invalid swatch means that no fill is asked for, which is a success and leaves the item as
    // it is.
    if (swatch == kInvalidUID) return kSuccess;
    Utils<IGraphicAttributeUtils> utils;
    InterfacePtr<IPMUnknown> fill{utils ? utils->CreateFillRenderingAttribute(swatch) : nullptr};
    if (!fill) return kFailure;
    return ApplyGraphicAttribute(item, fill.get());
}

// The caller keeps its own reference to the attribute until the command has been processed, as
// ApplyFillSwatchToItem does with its InterfacePtr.
ErrorCode ApplyGraphicAttribute(const UIDRef& item, IPMUnknown* attribute) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyGraphicAttrCmdBoss)};
    InterfacePtr<IApplyGraphicAttrData> data(cmd.get(), IID_IAPPLYGRAPHICATTRDATA);
    if (!cmd || !data) return kFailure;
    data->AddAttribute(attribute);
    cmd->SetItemList(UIDList(item));
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode GroupItems(const UIDList& items, UIDRef* group) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kGroupCmdBoss)};
    InterfacePtr<IGroupCmdData> data(cmd.get(), IID_IGROUPCMDDATA);
    if (!cmd || !data) return kFailure;
    data->Set(cmd.get(), UIDList(items));
    // After processing, the first entry of the command's item list is taken as the new group.
    if (CmdUtils::ProcessCommand(cmd) != kSuccess || cmd->GetItemList().IsEmpty()) return kFailure;
    *group = cmd->GetItemList().GetRef(0);
    return kSuccess;
}

ErrorCode DuplicateItem(const UIDRef& item, UIDRef* copy) {
    const UIDRef parent = GetParentRef(item);
    if (parent == kInvalidUIDRef) return kFailure;
    return DuplicateItemInto(item, parent, copy);
}

// The order matters: the group is checked before anything changes, then given its new parent, and
// moved last. An error from the final move leaves the group already inside the container.
ErrorCode PlaceGroupInside(const UIDRef& group, const UIDRef& container) {
    Utils<IHierarchyUtils> utils;
    if (!utils) return kFailure;
    if (const ErrorCode e = utils->CheckGroup(group); e != kSuccess) return e;
    if (const ErrorCode e = utils->MoveIntoContainer(group, container.GetUID(), -1); e != kSuccess) return e;
    // Both calls name the same reference point of the bounds, so the group ends up aligned with
    // the container at that point.
    return MoveItemFromTo(group, GetItemBoundsPoint(group, 8), GetItemBoundsPoint(container, 8));
}

UIDRef GetParentRef(const UIDRef& item) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    // A parent UID has meaning only within the item's own database, so the two are paired here.
    return h ? UIDRef(item.GetDataBase(), h->GetParentUID()) : kInvalidUIDRef;
}

UIDRef GetActiveLayerRef(IDocument* document) {
    Utils<ILayerUtils> utils;
    return utils && document ? utils->GetActiveLayer(document) : kInvalidUIDRef;
}

// Page items hang from a spread's own layer, not from the document layer, so a document layer must
// be translated for the spread that will hold the item.
UIDRef GetSpreadLayerRef(IPMUnknown* spread, const UIDRef& documentLayer) {
    InterfacePtr<ISpread> s(spread, IID_ISPREAD);
    InterfacePtr<IPMUnknown> layer{Instantiate<IPMUnknown>(documentLayer, IID_IDOCUMENTLAYER)};
    if (!s || !layer) return kInvalidUIDRef;
    const UID spreadLayer = s->GetSpreadLayerFor(documentLayer.GetUID());
    // A missing layer becomes kInvalidUIDRef, giving callers one value to test.
    return spreadLayer == kInvalidUID ? kInvalidUIDRef : UIDRef(GetDataBase(spread), spreadLayer);
}

UIDRef GetDocumentLayer(const IPMUnknown* object, int32_t index) {
    // The object serves only to find the database; the layer list belongs to the database's root,
    // so the index counts document layers.
    IDataBase* db = GetDataBase(object);
    InterfacePtr<ILayerList> layers{db ? Instantiate<ILayerList>({db, db->GetRootUID()}) : nullptr};
    return layers ? UIDRef(db, layers->GetNthLayerUID(index)) : kInvalidUIDRef;
}

// A missing point yields (0, 0), which is also a possible anchor. Callers that must tell the two
// apart ask PathPointExists first, as TemplateTiling does.
PMPoint GetPathPointAnchor(const UIDRef& item, int32_t path, int32_t point, bool16 toPasteboard) {
    // A reshaped item may have lost the point: nothing past its paths is read.
    if (!PathPointExists(item, path, point)) return PMPoint(0, 0);
    InterfacePtr<IPathGeometry> geometry{Instantiate<IPathGeometry>(item)};
    const PMPoint anchor = geometry->GetPathPoint(path, point).anchor;
    // Anchors are stored in the item's inner coordinates. Points of different items, or of an item
    // that has been moved or turned, can be compared only after the change to pasteboard
    // coordinates.
    return toPasteboard ? InnerToPasteboardMatrix(item).Transform(anchor) : anchor;
}

bool PathPointExists(const UIDRef& item, int32_t path, int32_t point) {
    InterfacePtr<IPathGeometry> geometry{item.ExistsInDB() ? Instantiate<IPathGeometry>(item) : nullptr};
    // The order of the tests matters: the path index is proved valid before it is used to count
    // that path's points.
    return geometry && path >= 0 && path < geometry->GetNumPaths() && point >= 0 &&
           point < geometry->GetNumPathPoints(path);
}

UIDRef GetPageAtPoint(const PMPoint& point, int32_t* index) {
    int32_t at = 0;
    Utils<IPasteboardUtils> utils;
    IDocument* document = GetFrontDocument();
    InterfacePtr<IPMUnknown> spread{utils && document ? utils->QuerySpreadAtPoint(document, point) : nullptr};
    // A non-null spread implies that utils is present too, so the call needs no test of its own.
    // The local variable takes the page index when the caller does not want it.
    const UID page = spread ? utils->GetPageAtPoint(spread.get(), point, index ? index : &at) : kInvalidUID;
    return page == kInvalidUID ? kInvalidUIDRef : UIDRef(GetDataBase(spread.get()), page);
}

UIDRef CreatePathOnFrontSpread(std::span<const geometry::Point2> points, int32_t layerIndex) {
    // The first point is read below to choose the spread, so an empty list has to leave here. The
    // whole path goes on that spread, even if later points lie elsewhere.
    if (points.empty()) return kInvalidUIDRef;
    Utils<IPasteboardUtils> utils;
    IDocument* document = GetFrontDocument();
    InterfacePtr<IPMUnknown> spread{
        utils && document ? utils->QuerySpreadAtPoint(document, PMPoint(points[0].x, points[0].y)) : nullptr};
    if (!spread) return kInvalidUIDRef;
    const UIDRef parent = GetSpreadLayerRef(spread.get(), GetDocumentLayer(spread.get(), layerIndex));
    if (parent == kInvalidUIDRef) return kInvalidUIDRef;
    return CreatePathItem(parent, PointsToPathPoints(points), kDrawnPathKind, true);
}

// The point selects the spread and the page, and one of its coordinates places the guide. A point
// that lies on no page is a failure.
ErrorCode AddRulerGuide(const PMPoint& point, const UIDRef& documentLayer, bool16 horizontal, int32_t option,
                        int32_t secondOption) {
    Utils<IPasteboardUtils> utils;
    IDocument* document = GetFrontDocument();
    InterfacePtr<IPMUnknown> spread{utils && document ? utils->QuerySpreadAtPoint(document, point) : nullptr};
    if (!spread) return kFailure;
    const UIDRef layer = GetSpreadLayerRef(spread.get(), documentLayer);
    const UID page = utils->GetPageAtPoint(spread.get(), point, nullptr);
    if (layer == kInvalidUIDRef || page == kInvalidUID) return kFailure;
    const PMPoint centre = GetItemBounds({GetDataBase(spread.get()), page}, 0).GetCenter();
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kNewGuideCmdBoss)};
    InterfacePtr<INewGuideCmdData> data(cmd.get(), IID_INEWGUIDECMDDATA);
    if (!cmd || !data) return kFailure;
    // The position is measured from the page centre, by y for a horizontal guide and by x for a
    // vertical one. With the centre at y = 400, a horizontal guide through y = 250 gets -150.
    const double position = horizontal ? point.Y() - centre.Y() : point.X() - centre.X();
    data->Set(layer, horizontal, position, GetUIDRef(spread.get()).GetUID(), false, 0.05, option, secondOption);
    return CmdUtils::ProcessCommand(cmd);
}
