/*
 * Builds and edits a document's object tree: spreads hold spread layers, one of them for pages and
 * the others for page items, all linked through IHierarchy. The document's lists of spreads,
 * masters and pages stand beside that tree, so adding or moving a page has to update both. New
 * objects are checked for kInvalidUID, which NewUID gives when the numbers run out. Hooks hear of
 * items once they are made or copied, but before they are deleted.
 */
#include "host/document/detail/DocumentBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/document/IDocumentLayer.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILayerList.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IPageList.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadLayer.h"
#include "host/document/ISpreadList.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/ITransform.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentHooks.h"
#include "host/document/detail/PageItemHooks.h"
#include "host/document/detail/TreeLevels.h"
#include "host/document/detail/WorkspaceReferences.h"

namespace {

template <class T>
InterfacePtr<T> Get(const UIDRef& ref) {
    return InterfacePtr<T>{Instantiate<T>(ref)};
}

UIDRef New(IDataBase* db, ClassID cls) { return {db, db->NewUID(cls)}; }

UID AddSwatch(IDataBase* db, ISwatchList* list, const char* name, ISwatchData::ColorSpace space,
              std::vector<double> values) {
    UIDRef swatch = New(db, kSwatchBoss);
    Get<ISwatchData>(swatch)->Set(WideString(name), space, values);
    list->AddSwatch(swatch.GetUID());
    return swatch.GetUID();
}

UIDRef NewSpreadLayer(const UIDRef& spread, UID documentLayer) {
    UIDRef layer = New(spread.GetDataBase(), kSpreadLayerBoss);
    if (layer.GetUID() == kInvalidUID) return kInvalidUIDRef;
    // A spread layer with no document layer set is the one for pages; NewSpread makes it first.
    if (documentLayer != kInvalidUID) Get<ISpreadLayer>(layer)->SetDocLayerUID(documentLayer);
    Get<IHierarchy>(spread)->AddChild(layer.GetUID());
    return layer;
}

// The size new pages take. The defaults serve only while no listed page has a geometry to measure.
PMRect FirstPageSize(const UIDRef& document) {
    auto pages = Get<IPageList>(document);
    if (pages && pages->GetPageCount() > 0) {
        auto g = Get<IGeometry>({document.GetDataBase(), pages->GetNthPageUID(0)});
        if (g) return g->GetBoundingBox();
    }
    return {0, 0, kDefaultPageWidth, kDefaultPageHeight};
}

// The pasteboard y at which a new spread below every one listed starts.
PMReal NextSpreadTop(IDataBase* db, const std::vector<UID>& spreads) {
    // Starts one gap above zero, so that with no spreads the result is exactly 0. With a lowest
    // edge at 800 it is 800 plus the gap.
    PMReal bottom = -kSpreadGap;
    for (UID u : spreads) {
        auto g = Get<IGeometry>({db, u});
        auto t = Get<ITransform>({db, u});
        if (g && t) bottom = std::max(bottom, t->GetInnerToParentMatrix().Transform(g->GetBoundingBox()).Bottom());
    }
    return bottom + kSpreadGap;
}

std::vector<UID> ListedSpreads(const UIDRef& document) {
    std::vector<UID> out;
    auto spreads = Get<ISpreadList>(document);
    for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i) out.push_back(spreads->GetNthSpreadUID(i));
    return out;
}

std::vector<UID> ListedMasterSpreads(const UIDRef& document) {
    std::vector<UID> out;
    auto masters = Get<IMasterSpreadList>(document);
    for (int32_t i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
        out.push_back(masters->GetNthMasterSpreadUID(i));
    return out;
}

// A spread of the class at the top, with its spread layers and no pages.
UIDRef NewSpread(const UIDRef& document, ClassID cls, PMReal top) {
    auto layers = Get<ILayerList>(document);
    UIDRef spread = New(document.GetDataBase(), cls);
    if (spread.GetUID() == kInvalidUID) return kInvalidUIDRef;
    Get<ITransform>(spread)->SetInnerToParentMatrix(PMMatrix::Translation(0, top));
    // Layer 0 of the document stands for the pages, so its spread layer is made without a document
    // layer. The others follow in the document's order, one for each listed layer.
    for (int32_t i = 0; i < layers->GetLayerCount(); ++i)
        if (!NewSpreadLayer(spread, i == 0 ? kInvalidUID : layers->GetNthLayerUID(i)).ExistsInDB())
            return kInvalidUIDRef;
    return spread;
}

// Appends the item first and each parent before its children.
void CollectSubtree(const UIDRef& item, std::vector<UID>& out) {
    out.push_back(item.GetUID());
    auto h = Get<IHierarchy>(item);
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) CollectSubtree({item.GetDataBase(), h->GetChildUID(i)}, out);
}

}  // namespace

UIDRef GetDocumentRef(IDataBase* db) { return db ? UIDRef(db, db->GetRootUID()) : kInvalidUIDRef; }

UIDRef BuildNewDocument(DataBase& db, const WideString& name, PMReal pageWidth, PMReal pageHeight) {
    UIDRef document = New(&db, kDocBoss);
    // GetDocumentRef finds the document through the root UID, so the root is set before anything
    // may look for it.
    db.SetRootUID(document.GetUID());
    auto doc = Get<IDocument>(document);
    doc->SetName(name);
    UIDRef workspace = New(&db, kDocWorkspaceBoss);
    doc->SetDocWorkspace(workspace.GetUID());
    auto swatches = Get<ISwatchList>(workspace);
    AddSwatch(&db, swatches, "None", ISwatchData::kNoColor, {});
    AddSwatch(&db, swatches, "Paper", ISwatchData::kRGB, {1, 1, 1});
    // Black is both listed and made the default swatch.
    swatches->SetDefaultSwatchUID(AddSwatch(&db, swatches, "Black", ISwatchData::kRGB, {0, 0, 0}));
    AddSwatch(&db, swatches, "Red", ISwatchData::kRGB, {1, 0, 0});
    AddSwatch(&db, swatches, "Green", ISwatchData::kRGB, {0, 0.6, 0});
    AddSwatch(&db, swatches, "Blue", ISwatchData::kRGB, {0, 0, 1});
    AddSwatch(&db, swatches, "Cyan", ISwatchData::kRGB, {0, 0.68, 0.94});
    AddSwatch(&db, swatches, "Magenta", ISwatchData::kRGB, {0.93, 0, 0.55});
    AddSwatch(&db, swatches, "Yellow", ISwatchData::kRGB, {1, 0.95, 0});
    // The first document layer stands for every spread's pages; content
    // layers follow it.
    for (const char* name : {"Pages", "Layer 1"}) {
        UIDRef layer = New(&db, kDocumentLayerBoss);
        Get<IDocumentLayer>(layer)->SetName(WideString(name));
        // Both layers must be listed before AddSpread runs, since a new spread gets one spread
        // layer for each: here one for pages and one for content.
        Get<ILayerList>(document)->InsertLayer(layer.GetUID());
    }
    // The first page sets the size every later page takes.
    UIDRef spread = AddSpread(document, 0);
    // Made by hand and not by AddPage, which copies the size of the first listed page. There is
    // none yet, so AddPage would use the default size and not the one asked for.
    UIDRef page = New(&db, kPageBoss);
    Get<IPathGeometry>(page)->SetPaths({RectanglePath({0, 0, pageWidth, pageHeight})});
    Get<IHierarchy>({&db, Get<ISpread>(spread)->GetPagesLayer()})->AddChild(page.GetUID());
    Get<IPageList>(document)->InsertPage(page.GetUID());
    DocumentEvents::Built(document);
    // Comes last, because the steps above count as changes; a new document starts out unmodified.
    db.SetModified(false);
    return document;
}

UIDRef AddSpread(const UIDRef& document, int32_t pageCount, int32_t position) {
    IDataBase* db = document.GetDataBase();
    auto spreads = Get<ISpreadList>(document);
    auto layers = Get<ILayerList>(document);
    if (!spreads || !layers) return kInvalidUIDRef;
    // The top is worked out before the new spread is listed, so the spread doesn't count itself.
    // It goes below all the others, even when position puts it earlier in the list.
    UIDRef spread = NewSpread(document, kSpreadBoss, NextSpreadTop(db, ListedSpreads(document)));
    if (spread.GetUID() == kInvalidUID) return kInvalidUIDRef;
    // Listed before its pages are added: AddPage walks the spread list to find where a page
    // belongs in document order.
    spreads->InsertSpread(spread.GetUID(), position);
    for (int32_t i = 0; i < pageCount; ++i)
        if (!AddPage(spread).ExistsInDB()) return kInvalidUIDRef;
    return spread;
}

UIDRef AddMasterSpread(const UIDRef& document, int32_t pageCount, const WideString& name) {
    auto masters = Get<IMasterSpreadList>(document);
    if (!masters || !Get<ILayerList>(document)) return kInvalidUIDRef;
    // Masters are stacked among themselves: only other masters count for the top, so a master and
    // a spread may share the same y.
    UIDRef spread =
        NewSpread(document, kMasterSpreadBoss, NextSpreadTop(document.GetDataBase(), ListedMasterSpreads(document)));
    if (spread.GetUID() == kInvalidUID) return kInvalidUIDRef;
    Get<IMasterSpread>(spread)->SetName(name);
    masters->InsertMasterSpread(spread.GetUID());
    for (int32_t i = 0; i < pageCount; ++i)
        if (!AddPage(spread).ExistsInDB()) return kInvalidUIDRef;
    return spread;
}

UIDRef AddPage(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    auto s = Get<ISpread>(spread);
    if (!s) return kInvalidUIDRef;
    UIDRef document = GetDocumentRef(db);
    PMRect size = FirstPageSize(document);
    // Counted before the new page joins, so it is also the new page's index in the spread. It sets
    // the x below: with pages 600 wide and two already there, the new one starts at 1200.
    int32_t n = s->GetNumPages();
    UIDRef page = New(db, kPageBoss);
    if (page.GetUID() == kInvalidUID) return kInvalidUIDRef;
    Get<IPathGeometry>(page)->SetPaths({RectanglePath({0, 0, size.Width(), size.Height()})});
    Get<ITransform>(page)->SetInnerToParentMatrix(PMMatrix::Translation(size.Width() * n, 0));
    Get<IHierarchy>({db, s->GetPagesLayer()})->AddChild(page.GetUID());
    // A master's pages are none of the document's.
    if (Get<IMasterSpread>(spread)) return page;
    // Document order: after the last page of this spread or of the spreads before it.
    auto pages = Get<IPageList>(document);
    auto spreads = Get<ISpreadList>(document);
    int32_t at = 0;
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) {
        auto other = Get<ISpread>({db, spreads->GetNthSpreadUID(i)});
        at += other ? other->GetNumPages() : 0;
        if (spreads->GetNthSpreadUID(i) == spread.GetUID()) break;
    }
    // The new page is already in the tree and so in the sum, hence the minus one. With spreads of
    // two pages and one page, adding to the first makes its count 3 and the index 2, just before
    // the second spread's page.
    pages->InsertPage(page.GetUID(), at - 1);
    return page;
}

// Content layers are counted from 0 without the pages' layer, so index 0 is document layer 1. With
// two document layers, index 1 is already out of range.
UIDRef GetContentLayer(const UIDRef& spread, int32_t contentIndex) {
    auto layers = Get<ILayerList>(GetDocumentRef(spread.GetDataBase()));
    auto s = Get<ISpread>(spread);
    if (!layers || !s || contentIndex < 0 || contentIndex + 1 >= layers->GetLayerCount()) return kInvalidUIDRef;
    UID layer = s->GetSpreadLayerFor(layers->GetNthLayerUID(contentIndex + 1));
    return layer == kInvalidUID ? kInvalidUIDRef : UIDRef(spread.GetDataBase(), layer);
}

UIDRef CreatePageItem(const UIDRef& parent, ClassID cls, const std::vector<PMPath>& paths) {
    // UID 0 of a database: an item of no parent, as copies to a database's root are.
    const bool noParent = parent.GetDataBase() && parent.GetUID() == kInvalidUID;
    auto h = noParent ? InterfacePtr<IHierarchy>{} : Get<IHierarchy>(parent);
    if (!h && !noParent) return kInvalidUIDRef;
    UIDRef item = New(parent.GetDataBase(), cls);
    if (item.GetUID() == kInvalidUID) return kInvalidUIDRef;
    // Not every class has a path geometry; for one without it the paths are ignored.
    if (auto p = Get<IPathGeometry>(item)) p->SetPaths(paths);
    if (h) h->AddChild(item.GetUID());
    // Hooks may add content to the item, so the depth is tested only after this call.
    PageItemEvents::Made(item);
    // What the item holds once made (a text frame's text) counts too.
    if (!FitUnder(parent, UIDList(item))) {
        // The hooks have already heard of the item, so it goes through DeletePageItem, which tells
        // them of the deletion and takes its subtree along.
        DeletePageItem(item);
        return kInvalidUIDRef;
    }
    return item;
}

// Returns an empty string when the items can be grouped, otherwise the reason they can't.
// GroupItems relies on this check and does not test the items again.
std::string GroupProblem(const UIDList& items) {
    if (items.IsEmpty()) return "a group needs items";
    IDataBase* db = items.GetDataBase();
    auto first = Get<IHierarchy>(items.GetRef(0));
    const UIDRef parent(db, first ? first->GetParentUID() : kInvalidUID);
    // The common parent must itself have a hierarchy, so items without a parent can't be grouped.
    bool shared = bool(Get<IHierarchy>(parent));
    for (UID u : items) {
        auto h = Get<IHierarchy>({db, u});
        shared = shared && h && h->GetParentUID() == parent.GetUID();
    }
    if (!shared) return "the items of a group must share a parent";
    // The 1 is for the level that the group itself puts between parent and items.
    if (!FitUnder(parent, items, 1)) return TooDeepProblem();
    return {};
}

UIDRef GroupItems(const UIDList& items) {
    if (!GroupProblem(items).empty()) return kInvalidUIDRef;
    IDataBase* db = items.GetDataBase();
    auto ph = Get<IHierarchy>({db, Get<IHierarchy>(items.GetRef(0))->GetParentUID()});
    UIDRef group = New(db, kGroupItemBoss);
    if (group.GetUID() == kInvalidUID) return kInvalidUIDRef;
    // The group takes the place of the first item given, and its index must be read while that
    // item is still a child. From A, B, C, D, grouping B and D gives A, group, C.
    ph->AddChild(group.GetUID(), ph->GetChildIndex(items.At(0)));
    auto gh = Get<IHierarchy>(group);
    ph->RemoveChildren(items);
    // The order inside the group is the order of the list passed in, which need not be the order
    // under the parent.
    for (UID u : items) gh->AddChild(u);
    return group;
}

UIDList UngroupItems(const UIDRef& group) {
    IDataBase* db = group.GetDataBase();
    if (!db || !group.ExistsInDB() || db->GetClass(group.GetUID()) != kGroupItemBoss) return UIDList();
    auto gh = Get<IHierarchy>(group);
    auto ph = gh ? Get<IHierarchy>({db, gh->GetParentUID()}) : InterfacePtr<IHierarchy>();
    if (!ph) return UIDList();
    const auto gt = Get<ITransform>(group);
    const PMMatrix groupToParent = gt ? gt->GetInnerToParentMatrix() : PMMatrix();
    int32_t at = ph->GetChildIndex(group.GetUID());
    // The UIDs are copied out first, since the loop below takes the children from the group as it
    // goes.
    UIDList children(db);
    for (int32_t i = 0; i < gh->GetChildCount(); ++i) children.Append(gh->GetChildUID(i));
    for (UID u : children) {
        gh->RemoveChild(u);
        // The group's matrix is applied after the child's own, so the child stays where it was
        // seen: at x 10 in a group moved by 100, it ends at 110.
        if (auto t = Get<ITransform>({db, u}); t && !groupToParent.IsIdentity())
            t->SetInnerToParentMatrix(t->GetInnerToParentMatrix().Then(groupToParent));
        // Children go in at the group's index and push it along. From A, group, C with B and D
        // inside, the parent holds A, B, D, group, C until the group is removed.
        ph->AddChild(u, at++);
    }
    // Lets go of the group before DeleteUID, so that this pointer doesn't keep the object alive.
    gh.reset();
    ph->RemoveChild(group.GetUID());
    db->DeleteUID(group.GetUID());
    return children;
}

namespace {

// The item's box in spread coordinates, where pages and items can be compared; an empty box if it
// has no geometry.
PMRect SpreadBox(const UIDRef& item) {
    auto g = Get<IGeometry>(item);
    return g ? g->GetBoundingBox(InnerToSpreadMatrix(item)) : PMRect();
}

// The page items of the spread's content layers that lie on the page.
std::vector<UIDRef> ItemsOnPage(const UIDRef& spread, const PMRect& page) {
    std::vector<UIDRef> out;
    auto s = Get<ISpread>(spread);
    auto h = Get<IHierarchy>(spread);
    for (int32_t i = 0; s && h && i < h->GetChildCount(); ++i) {
        // The pages lie in this layer and would otherwise count as items on themselves.
        if (h->GetChildUID(i) == s->GetPagesLayer()) continue;
        auto lh = Get<IHierarchy>({spread.GetDataBase(), h->GetChildUID(i)});
        // Only direct children of a layer are tested; what sits inside a group goes with the
        // group.
        for (int32_t j = 0; lh && j < lh->GetChildCount(); ++j) {
            UIDRef item(spread.GetDataBase(), lh->GetChildUID(j));
            // The centre decides, edges included. An item centred at 600 lies on both of two pages
            // that meet there, which is why the callers guard against taking it twice.
            const PMPoint c = SpreadBox(item).GetCenter();
            if (c.X() >= page.Left() && c.X() <= page.Right() && c.Y() >= page.Top() && c.Y() <= page.Bottom())
                out.push_back(item);
        }
    }
    return out;
}

// The shift comes after the object's own matrix, so it is measured in the parent's coordinates and
// isn't turned or scaled with the object.
void Translate(const UIDRef& object, PMReal dx, PMReal dy) {
    if (auto t = Get<ITransform>(object))
        t->SetInnerToParentMatrix(t->GetInnerToParentMatrix().Then(PMMatrix::Translation(dx, dy)));
}

}  // namespace

UIDRef MovePagesToNewSpread(const UIDRef& spread, int32_t first, int32_t count) {
    IDataBase* db = spread.GetDataBase();
    auto s = Get<ISpread>(spread);
    UIDRef document = GetDocumentRef(db);
    auto spreads = Get<ISpreadList>(document);
    auto pageList = Get<IPageList>(document);
    // At least one page must stay behind. Of three pages, two can go and three are refused.
    if (!s || !spreads || !pageList || first < 0 || count < 1 || first + count > s->GetNumPages() ||
        count >= s->GetNumPages())
        return kInvalidUIDRef;
    // Pages and items are gathered before anything moves, because finding an item's page depends
    // on both still being in the old spread.
    std::vector<UID> pages;
    std::vector<UIDRef> items;
    for (int32_t i = first; i < first + count; ++i) {
        pages.push_back(s->GetNthPageUID(i));
        for (const UIDRef& item : ItemsOnPage(spread, SpreadBox({db, pages.back()})))
            if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    // Measured while the old spread still has all its pages, so the new one clears its full
    // extent.
    const PMReal top = Get<IGeometry>(spread)->GetBoundingBox(InnerToPasteboardMatrix(spread)).Bottom() + kSpreadGap;
    const int32_t at = spreads->GetSpreadIndex(spread.GetUID()) + 1;
    // Made without pages of its own; it receives the moved ones below.
    UIDRef made = AddSpread(document, 0, at);
    auto ms = Get<ISpread>(made);
    if (!ms) return kInvalidUIDRef;
    // Pages and items go over as they stand in their spread.
    auto fromPages = Get<IHierarchy>({db, s->GetPagesLayer()});
    auto toPages = Get<IHierarchy>({db, ms->GetPagesLayer()});
    for (UID page : pages) {
        fromPages->RemoveChild(page);
        toPages->AddChild(page);
    }
    for (const UIDRef& item : items) {
        auto ih = Get<IHierarchy>(item);
        auto layer = ih ? Get<ISpreadLayer>({db, ih->GetParentUID()}) : InterfacePtr<ISpreadLayer>();
        // An item stays on its document layer, in the spread layer of the new spread that stands
        // for it. If there is none, the item remains in the old spread.
        UID into = layer ? ms->GetSpreadLayerFor(layer->GetDocLayerUID()) : kInvalidUID;
        auto from = ih ? Get<IHierarchy>({db, ih->GetParentUID()}) : InterfacePtr<IHierarchy>();
        auto to = Get<IHierarchy>({db, into});
        if (!from || !to) continue;
        from->RemoveChild(item.GetUID());
        to->AddChild(item.GetUID());
    }
    // Document order: the moved pages follow the last page left in the spread.
    for (UID page : pages) pageList->RemovePage(page);
    // Looked up only after the removals, which shift the indexes. With pages P0, P1, P2 and P3,
    // where P3 belongs to the next spread, moving P1 leaves P0, P2, P3; P2 is at 1, so P1 goes in
    // at 2.
    int32_t after = pageList->GetPageIndex(s->GetNthPageUID(s->GetNumPages() - 1));
    for (UID page : pages) pageList->InsertPage(page, ++after);
    // The new spread stands right below its old one; those after it move down.
    const PMRect box = Get<IGeometry>(made)->GetBoundingBox();
    // Negative when something reaches above the spread's origin. With a box top of -20 and a top
    // of 900, the origin goes to 920, so that the box starts at 900.
    const PMReal above = std::min<PMReal>(box.Top(), 0);
    Get<ITransform>(made)->SetInnerToParentMatrix(PMMatrix::Translation(0, top - above));
    // The height the new spread takes up, plus a gap. With a bottom of 800 and above at -20, the
    // later spreads move down by 820 and the gap.
    const PMReal room = box.Bottom() - above + kSpreadGap;
    for (int32_t i = at + 1; i < spreads->GetSpreadCount(); ++i) Translate({db, spreads->GetNthSpreadUID(i)}, 0, room);
    return made;
}

// Sets the pages side by side from x 0 in their present order and carries along the items lying on
// them. A page 600 wide left alone at x 600 moves by -600 with its items.
void ArrangeSpreadPages(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    auto s = Get<ISpread>(spread);
    if (!s) return;
    // What lies on each page is decided before anything moves.
    std::vector<std::pair<UIDRef, std::vector<UIDRef>>> pages;
    for (int32_t i = 0; i < s->GetNumPages(); ++i) {
        UIDRef page(db, s->GetNthPageUID(i));
        pages.push_back({page, ItemsOnPage(spread, SpreadBox(page))});
    }
    PMReal x = 0;
    std::vector<UIDRef> moved;
    for (const auto& [page, items] : pages) {
        const PMRect box = SpreadBox(page);
        const PMReal dx = x - box.Left();
        x += box.Width();
        // A page already in place is not touched, so no change is made for it; x has still moved
        // past it.
        if (std::abs(dx) < kGeometryTolerance) continue;
        Translate(page, dx, 0);
        for (const UIDRef& item : items)
            if (std::find(moved.begin(), moved.end(), item) == moved.end()) {
                Translate(item, dx, 0);
                moved.push_back(item);
            }
    }
}

// Takes the item out of its parent and deletes it with everything below it. An item without a
// hierarchy is ignored.
void DeletePageItem(const UIDRef& item) {
    auto h = Get<IHierarchy>(item);
    if (!h) return;
    const UIDRef parent(item.GetDataBase(), h->GetParentUID());
    if (auto ph = Get<IHierarchy>(parent)) ph->RemoveChild(item.GetUID());
    std::vector<UID> subtree;
    CollectSubtree(item, subtree);
    // Releases this function's hold on the item before its object is deleted.
    h.reset();
    // Hooks hear of all the items first, while the whole subtree can still be looked at; deleting
    // in the same loop would leave the children's parents gone.
    for (UID u : subtree) PageItemEvents::Deleting({item.GetDataBase(), u});
    for (UID u : subtree) item.GetDataBase()->DeleteUID(u);
    // Told last, when the parent no longer has the child and the child's objects are deleted.
    if (parent.GetUID() != kInvalidUID) PageItemEvents::LostChild(parent);
}

namespace {

// Copies one subtree without telling anyone; its (source, copy) pairs are appended.
UIDRef CopySubtree(const UIDRef& item, DataBase* into, UID parent, PageItemHooks::Copies& copies,
                   WorkspaceReferences* references) {
    auto* source = static_cast<DataBase*>(item.GetDataBase());
    std::vector<UID> subtree;
    CollectSubtree(item, subtree);
    // Each item gets its new UID before any data is read, so that items of the subtree can refer
    // to one another in either direction.
    std::map<UID, UID> renumber;
    for (UID u : subtree) {
        const UID made = into->NewUID(source->GetClass(u));
        if (made == kInvalidUID) {
            // Takes back what this subtree has made so far; subtrees copied earlier in the same
            // call are left to the caller.
            for (const auto& [from, to] : renumber) into->DeleteUID(to);
            return kInvalidUIDRef;
        }
        renumber[u] = made;
    }
    // Into another document, what the items use of their own comes along;
    // what names an item copied here names its copy.
    if (references)
        for (const auto& [from, to] : renumber) references->Take(from, to);
    // If item 40 was copied as 90, a reference to 40 is read as 90. A UID outside the subtree is
    // kept within the same database, and handed to Bring for another one.
    auto remap = [&](UID u) -> UID {
        auto it = renumber.find(u);
        if (it != renumber.end()) return it->second;
        return references ? references->Bring(u) : u;
    };
    for (UID u : subtree) {
        // ReadParts records nothing itself, so the journal is told here, before the copy is
        // filled.
        into->PreDirty(renumber[u]);
        into->ReadParts(renumber[u], source->WriteParts(u), remap);
    }
    UIDRef copy(into, renumber[item.GetUID()]);
    auto h = Get<IHierarchy>(copy);
    // The data read in names the source's parent. It is cleared first, so a copy given no parent
    // belongs to nothing, and AddChild starts from a free item.
    if (h) h->SetParentUID(kInvalidUID);
    if (auto ph = Get<IHierarchy>({into, parent}); ph && parent != kInvalidUID) ph->AddChild(copy.GetUID());
    for (UID u : subtree) copies.push_back({{source, u}, {into, renumber[u]}});
    return copy;
}

}  // namespace

UIDRef CopyPageItem(const UIDRef& item, IDataBase* target, UID parent) {
    UIDList copies = CopyPageItems(UIDList(item), target, parent);
    return copies.IsEmpty() ? kInvalidUIDRef : copies.GetRef(0);
}

UIDList CopyPageItems(const UIDList& items, IDataBase* target, UID parent) {
    auto* into = static_cast<DataBase*>(target);
    if (!items.GetDataBase() || !into) return UIDList();
    // All items are checked before the first is copied, so a missing one leaves the target
    // unchanged.
    for (UID u : items)
        if (!UIDRef(items.GetDataBase(), u).ExistsInDB()) return UIDList();
    if (parent != kInvalidUID && !FitUnder({into, parent}, items)) return UIDList();
    UIDList made(into);
    PageItemHooks::Copies copies;
    std::optional<WorkspaceReferences> references;
    // Needed only between databases: within one, UIDs outside the copied items still mean the same
    // objects. One instance serves all the items of the call.
    if (items.GetDataBase() != into) references.emplace(items.GetDataBase(), into);
    for (UID u : items) {
        const UIDRef copy =
            CopySubtree({items.GetDataBase(), u}, into, parent, copies, references ? &*references : nullptr);
        // Out of UIDs: what was copied goes with the edit that wanted it.
        if (copy.GetUID() == kInvalidUID) return UIDList();
        made.Append(copy.GetUID());
    }
    // Sent once for the whole call, so hooks see the pairs of all items together, when each copy
    // is in place. A call that fails sends nothing.
    PageItemEvents::Copied(copies);
    return made;
}

// Swatches are listed on the workspace, so the document is looked up first. No document, no list
// or no such name gives kInvalidUID.
UID FindSwatch(IDataBase* db, const WideString& name) {
    auto doc = Get<IDocument>(GetDocumentRef(db));
    if (!doc) return kInvalidUID;
    auto list = Get<ISwatchList>(doc->GetDocWorkspace());
    return list ? list->FindSwatchByName(name) : kInvalidUID;
}
