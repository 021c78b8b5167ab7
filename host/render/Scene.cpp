/*
 * Walks the pages and items of a spread and reports them to a visitor, parents before children,
 * with outlines already in pasteboard coordinates. Pages come first, then the items of the layers
 * other than the pages layer, driven by an explicit stack of steps. An Item call may be followed
 * by a group of children and then by the items anchored in its text, each between BeginPlaced and
 * EndPlaced. The source of frame contents is shared by the whole process and must be set before a
 * visit that should see them.
 */
#include "host/render/detail/Scene.h"

#include "host/core/InterfacePtr.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/ISpread.h"
#include "host/document/ISwatchData.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/TreeLevels.h"

#include <unordered_set>

namespace {

// A static inside the function is made at first use, so a setter that runs during static
// initialization finds it ready. It is empty until SetFrameContentSource is called.
std::function<SceneFrameContent(const UIDRef&)>& ContentSource() {
    static std::function<SceneFrameContent(const UIDRef&)> source;
    return source;
}

std::optional<SceneColor> Color(IDataBase* db, UID swatch) {
    InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({db, swatch})};
    return data ? ShowColor(data->GetColorSpace(), data->GetColorValues()) : std::nullopt;
}

std::vector<PMPath> PasteboardPaths(const UIDRef& item, const PMMatrix& m) {
    InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)};
    if (!paths) return {};
    std::vector<PMPath> out = paths->GetPaths();
    // The two direction points move with the anchor, so curves keep their shape under the matrix.
    for (PMPath& path : out)
        for (PMPathPoint& p : path.points) p = {m.Transform(p.left), m.Transform(p.anchor), m.Transform(p.right)};
    return out;
}

SceneItem SceneItemOf(const UIDRef& ref) {
    IDataBase* db = ref.GetDataBase();
    const ClassID cls = db->GetClass(ref.GetUID());
    SceneItem item;
    item.item = ref;
    item.toPasteboard = InnerToPasteboardMatrix(ref);
    item.paths = PasteboardPaths(ref, item.toPasteboard);
    item.guide = cls == kGuideItemBoss;
    item.textFrame = cls == kTextFrameBoss;
    if (InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(ref)}) {
        item.fill = Color(db, style->GetFillSwatch());
        InterfacePtr<ISwatchData> fill{Instantiate<ISwatchData>({db, style->GetFillSwatch()})};
        // The swatch name is kept only for a CMYK fill that also has a colour to show; an RGB fill
        // leaves processFill empty.
        if (item.fill && fill && fill->GetColorSpace() == ISwatchData::kCMYK) item.processFill = fill->GetName();
        item.stroke = Color(db, style->GetStrokeSwatch());
        item.strokeWeight = style->GetStrokeWeight();
    }
    if (item.textFrame && ContentSource()) item.content = ContentSource()(ref);
    return item;
}

// What is left to tell the visitor, the next last.
struct Pending {
    enum Kind { kItem, kEndChildren, kBeginPlaced, kEndPlaced } kind;
    UIDRef item = {};
    int32_t level = 0;  // of the item in its chain of parents
    PMMatrix placement = {};
};

// Each item, then the items below it, then the items anchored in its text,
// each placed. Without recursion: items nest as deep as a document holds
// (kMostItemLevels), which no call stack should take.
void VisitItems(const std::vector<std::pair<UIDRef, int32_t>>& items, SceneVisitor& visitor) {
    std::vector<Pending> steps;
    // Pushed from the back, so that the first item ends on top and is popped first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) steps.push_back({Pending::kItem, it->first, it->second});
    // A damaged file may anchor one item twice, even in text that it shows itself.
    std::unordered_set<UID> placed;
    while (!steps.empty()) {
        const Pending step = steps.back();
        steps.pop_back();
        if (step.kind == Pending::kEndChildren) visitor.EndChildren();
        if (step.kind == Pending::kBeginPlaced) visitor.BeginPlaced(step.placement);
        if (step.kind == Pending::kEndPlaced) visitor.EndPlaced();
        // Steps that only open or close a group end here. An item too deep is dropped with all
        // below it, so even a hierarchy that loops back on itself comes to an end.
        if (step.kind != Pending::kItem || step.level > kMostItemLevels) continue;
        IDataBase* db = step.item.GetDataBase();
        const SceneItem item = SceneItemOf(step.item);
        visitor.Item(item);
        for (auto it = item.content.anchored.rbegin(); it != item.content.anchored.rend(); ++it) {
            if (!placed.insert(it->item.GetUID()).second) continue;
            // Pushed in reverse: BeginPlaced is popped first, then the item with everything below
            // it, then EndPlaced. The loop runs backwards too, so of two anchored items the first
            // is told first.
            steps.push_back({Pending::kEndPlaced});
            steps.push_back({Pending::kItem, it->item, LevelsAbove(it->item)});
            steps.push_back({Pending::kBeginPlaced, {}, 0, it->placement});
        }
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(step.item)};
        if (!h || h->GetChildCount() == 0) continue;
        visitor.BeginChildren();
        // These go on top of the anchored items' steps, so the children are told before them. With
        // two children the stack gives child 0, child 1, then kEndChildren.
        steps.push_back({Pending::kEndChildren});
        for (int32_t i = h->GetChildCount(); i-- > 0;)
            steps.push_back({Pending::kItem, {db, h->GetChildUID(i)}, step.level + 1});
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
        visitor.Page(page, PasteboardPaths(page, InnerToPasteboardMatrix(page)));
    }
    // Each item with the levels above it: a layer's items all stand one below it.
    std::vector<std::pair<UIDRef, int32_t>> items;
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
        const UIDRef layer(db, h->GetChildUID(i));
        // The spread's pages have been told above, so their layer is skipped.
        if (layer.GetUID() == (s ? s->GetPagesLayer() : kInvalidUID)) continue;
        InterfacePtr<IHierarchy> lh{Instantiate<IHierarchy>(layer)};
        // Worked out once for the layer, since its items share it: a layer with one level above it
        // gives its items level 2.
        const int32_t level = lh && lh->GetChildCount() > 0 ? LevelsAbove(layer) + 1 : 0;
        for (int32_t j = 0; lh && j < lh->GetChildCount(); ++j) items.push_back({{db, lh->GetChildUID(j)}, level});
    }
    VisitItems(items, visitor);
}

PMRect SpreadSceneBounds(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(spread)};
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(spread)};
    // Joins the spread's own box with those of its direct children; what lies deeper counts only
    // as far as a layer's box covers it.
    PMRect box = g ? g->GetBoundingBox(InnerToPasteboardMatrix(spread)) : PMRect();
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
        const UIDRef layer(db, h->GetChildUID(i));
        InterfacePtr<IGeometry> lg{Instantiate<IGeometry>(layer)};
        if (lg) box = box.Union(lg->GetBoundingBox(InnerToPasteboardMatrix(layer)));
    }
    return box;
}
