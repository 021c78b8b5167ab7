/*
 * Walks a spread and reports it to a visitor: first the pages, then the items of the other layers,
 * depth first, each with its outline in pasteboard coordinates and its colours reduced to RGB.
 * Children and anchored items come after the item that holds them, bracketed by begin and end
 * calls. What a text frame contains comes from a function installed beforehand; until one is set,
 * frames are visited without content and so without anchored items.
 */
#include "host/document/detail/Scene.h"

#include "host/core/InterfacePtr.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpread.h"
#include "host/document/ISwatchData.h"
#include "host/document/TransformUtils.h"

namespace {

std::function<SceneFrameContent(const UIDRef&)>& ContentSource() {
    // A local static is built on first use, so the source can be installed even during another
    // module's static initialisation.
    static std::function<SceneFrameContent(const UIDRef&)> source;
    return source;
}

// Gives no colour for a missing swatch, another colour space, or a value count that does not fit
// the space, so callers can index nothing out of range.
std::optional<SceneColor> Color(IDataBase* db, UID swatch) {
    InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({db, swatch})};
    if (!data) return std::nullopt;
    const auto values = data->GetColorValues();
    if (data->GetColorSpace() == ISwatchData::kRGB && values.size() == 3)
        return SceneColor{values[0], values[1], values[2]};
    if (data->GetColorSpace() != ISwatchData::kCMYK || values.size() != 4) return std::nullopt;
    // Black scales down what the other inks leave. For example 0.2, 0, 0 with black 0.5 makes
    // white 0.5 and the result 0.4, 0.5, 0.5.
    const double white = 1 - values[3];
    return SceneColor{(1 - values[0]) * white, (1 - values[1]) * white, (1 - values[2]) * white};
}

std::vector<PMPath> PasteboardPaths(const UIDRef& item) {
    InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)};
    if (!paths) return {};
    const PMMatrix m = InnerToPasteboardMatrix(item);
    std::vector<PMPath> out = paths->GetPaths();
    for (PMPath& path : out)
        for (PMPathPoint& p : path.points) p = {m.Transform(p.left), m.Transform(p.anchor), m.Transform(p.right)};
    return out;
}

void VisitItem(const UIDRef& ref, SceneVisitor& visitor, int depth) {
    // Levels 0 to 64 are visited. Anchored items add to the same depth, so a frame anchored inside
    // itself ends here too.
    if (depth > 64) return;  // a malformed hierarchy must not recurse forever
    IDataBase* db = ref.GetDataBase();
    const ClassID cls = db->GetClass(ref.GetUID());
    SceneItem item;
    item.item = ref;
    item.paths = PasteboardPaths(ref);
    item.guide = cls == kGuideItemBoss;
    item.textFrame = cls == kTextFrameBoss;
    if (InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(ref)}) {
        item.fill = Color(db, style->GetFillSwatch());
        // Color has already turned the fill into RGB, so the swatch is asked again for its colour
        // space and, for CMYK, its name is kept beside the converted colour.
        InterfacePtr<ISwatchData> fill{Instantiate<ISwatchData>({db, style->GetFillSwatch()})};
        if (item.fill && fill && fill->GetColorSpace() == ISwatchData::kCMYK) item.processFill = fill->GetName();
        item.stroke = Color(db, style->GetStrokeSwatch());
        item.strokeWeight = style->GetStrokeWeight();
    }
    if (item.textFrame && ContentSource()) item.content = ContentSource()(ref);
    // The item goes out before its children, so a visitor that paints in call order puts them on
    // top of it.
    visitor.Item(item);
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(ref)};
    // A leaf gets no begin and end pair, so a visitor never sees an empty group of children.
    if (h && h->GetChildCount() > 0) {
        visitor.BeginChildren();
        for (int32_t i = 0; i < h->GetChildCount(); ++i) VisitItem({db, h->GetChildUID(i)}, visitor, depth + 1);
        visitor.EndChildren();
    }
    for (const SceneAnchoredItem& anchored : item.content.anchored) {
        // The placement is only passed on: the paths reported inside the pair still come from the
        // anchored item's own matrix.
        visitor.BeginPlaced(anchored.placement);
        VisitItem(anchored.item, visitor, depth + 1);
        visitor.EndPlaced();
    }
}

}  // namespace

void SetFrameContentSource(std::function<SceneFrameContent(const UIDRef&)> source) {
    ContentSource() = std::move(source);
}

void VisitSpread(const UIDRef& spread, SceneVisitor& visitor) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(spread)};
    for (int32_t i = 0; s && i < s->GetNumPages(); ++i) {
        const UIDRef page(db, s->GetNthPageUID(i));
        visitor.Page(page, PasteboardPaths(page));
    }
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
        const UIDRef layer(db, h->GetChildUID(i));
        // Pages were reported above and must not appear again as items. Without an ISpread the
        // comparison is with kInvalidUID, so the layers are all walked.
        if (layer.GetUID() == (s ? s->GetPagesLayer() : kInvalidUID)) continue;
        InterfacePtr<IHierarchy> lh{Instantiate<IHierarchy>(layer)};
        for (int32_t j = 0; lh && j < lh->GetChildCount(); ++j) VisitItem({db, lh->GetChildUID(j)}, visitor, 0);
    }
}

PMRect SpreadSceneBounds(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(spread)};
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(spread)};
    // The box grows from the spread's own bounds by those of each layer, the pages layer included,
    // all in pasteboard coordinates so that they can be united.
    PMRect box = g ? g->GetBoundingBox(InnerToPasteboardMatrix(spread)) : PMRect();
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
        const UIDRef layer(db, h->GetChildUID(i));
        InterfacePtr<IGeometry> lg{Instantiate<IGeometry>(layer)};
        if (lg) box = box.Union(lg->GetBoundingBox(InnerToPasteboardMatrix(layer)));
    }
    return box;
}
