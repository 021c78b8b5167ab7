#include "host/document/detail/DocumentBuilder.h"

#include <map>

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
#include "host/document/detail/DocumentHooks.h"
#include "host/document/detail/PageItemHooks.h"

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
    if (documentLayer != kInvalidUID) Get<ISpreadLayer>(layer)->SetDocLayerUID(documentLayer);
    Get<IHierarchy>(spread)->AddChild(layer.GetUID());
    return layer;
}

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
    Get<ITransform>(spread)->SetInnerToParentMatrix(PMMatrix::Translation(0, top));
    NewSpreadLayer(spread, kInvalidUID);
    for (int32_t i = 0; i < layers->GetLayerCount(); ++i) NewSpreadLayer(spread, layers->GetNthLayerUID(i));
    return spread;
}

void CollectSubtree(const UIDRef& item, std::vector<UID>& out) {
    out.push_back(item.GetUID());
    auto h = Get<IHierarchy>(item);
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) CollectSubtree({item.GetDataBase(), h->GetChildUID(i)}, out);
}

}  // namespace

UIDRef GetDocumentRef(IDataBase* db) { return db ? UIDRef(db, db->GetRootUID()) : kInvalidUIDRef; }

UIDRef BuildNewDocument(DataBase& db, const WideString& name, PMReal pageWidth, PMReal pageHeight) {
    UIDRef document = New(&db, kDocBoss);
    db.SetRootUID(document.GetUID());
    auto doc = Get<IDocument>(document);
    doc->SetName(name);
    UIDRef workspace = New(&db, kDocWorkspaceBoss);
    doc->SetDocWorkspace(workspace.GetUID());
    auto swatches = Get<ISwatchList>(workspace);
    AddSwatch(&db, swatches, "None", ISwatchData::kNoColor, {});
    AddSwatch(&db, swatches, "Paper", ISwatchData::kRGB, {1, 1, 1});
    swatches->SetDefaultSwatchUID(AddSwatch(&db, swatches, "Black", ISwatchData::kRGB, {0, 0, 0}));
    AddSwatch(&db, swatches, "Red", ISwatchData::kRGB, {1, 0, 0});
    AddSwatch(&db, swatches, "Green", ISwatchData::kRGB, {0, 0.6, 0});
    AddSwatch(&db, swatches, "Blue", ISwatchData::kRGB, {0, 0, 1});
    AddSwatch(&db, swatches, "Cyan", ISwatchData::kRGB, {0, 0.68, 0.94});
    AddSwatch(&db, swatches, "Magenta", ISwatchData::kRGB, {0.93, 0, 0.55});
    AddSwatch(&db, swatches, "Yellow", ISwatchData::kRGB, {1, 0.95, 0});
    UIDRef layer = New(&db, kDocumentLayerBoss);
    Get<IDocumentLayer>(layer)->SetName(WideString("Layer 1"));
    Get<ILayerList>(document)->InsertLayer(layer.GetUID());
    // The first page sets the size every later page takes.
    UIDRef spread = AddSpread(document, 0);
    UIDRef page = New(&db, kPageBoss);
    Get<IPathGeometry>(page)->SetPaths({RectanglePath({0, 0, pageWidth, pageHeight})});
    Get<IHierarchy>({&db, Get<ISpread>(spread)->GetPagesLayer()})->AddChild(page.GetUID());
    Get<IPageList>(document)->InsertPage(page.GetUID());
    DocumentEvents::Built(document);
    db.SetModified(false);
    return document;
}

UIDRef AddSpread(const UIDRef& document, int32_t pageCount, int32_t position) {
    IDataBase* db = document.GetDataBase();
    auto spreads = Get<ISpreadList>(document);
    auto layers = Get<ILayerList>(document);
    if (!spreads || !layers) return kInvalidUIDRef;
    UIDRef spread = NewSpread(document, kSpreadBoss, NextSpreadTop(db, ListedSpreads(document)));
    spreads->InsertSpread(spread.GetUID(), position);
    for (int32_t i = 0; i < pageCount; ++i) AddPage(spread);
    return spread;
}

UIDRef AddMasterSpread(const UIDRef& document, int32_t pageCount, const WideString& name) {
    auto masters = Get<IMasterSpreadList>(document);
    if (!masters || !Get<ILayerList>(document)) return kInvalidUIDRef;
    UIDRef spread =
        NewSpread(document, kMasterSpreadBoss, NextSpreadTop(document.GetDataBase(), ListedMasterSpreads(document)));
    Get<IMasterSpread>(spread)->SetName(name);
    masters->InsertMasterSpread(spread.GetUID());
    for (int32_t i = 0; i < pageCount; ++i) AddPage(spread);
    return spread;
}

UIDRef AddPage(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    auto s = Get<ISpread>(spread);
    if (!s) return kInvalidUIDRef;
    UIDRef document = GetDocumentRef(db);
    PMRect size = FirstPageSize(document);
    int32_t n = s->GetNumPages();
    UIDRef page = New(db, kPageBoss);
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
    pages->InsertPage(page.GetUID(), at - 1);
    return page;
}

UIDRef GetContentLayer(const UIDRef& spread, int32_t layerIndex) {
    auto layers = Get<ILayerList>(GetDocumentRef(spread.GetDataBase()));
    auto s = Get<ISpread>(spread);
    if (!layers || !s) return kInvalidUIDRef;
    UID layer = s->GetSpreadLayerFor(layers->GetNthLayerUID(layerIndex));
    return layer == kInvalidUID ? kInvalidUIDRef : UIDRef(spread.GetDataBase(), layer);
}

UIDRef CreatePageItem(const UIDRef& parent, ClassID cls, const std::vector<PMPath>& paths) {
    auto h = Get<IHierarchy>(parent);
    if (!h) return kInvalidUIDRef;
    UIDRef item = New(parent.GetDataBase(), cls);
    if (item.GetUID() == kInvalidUID) return kInvalidUIDRef;
    if (auto p = Get<IPathGeometry>(item)) p->SetPaths(paths);
    h->AddChild(item.GetUID());
    PageItemEvents::Made(item);
    return item;
}

UIDRef GroupItems(const UIDList& items) {
    IDataBase* db = items.GetDataBase();
    if (items.IsEmpty()) return kInvalidUIDRef;
    auto first = Get<IHierarchy>(items.GetRef(0));
    if (!first) return kInvalidUIDRef;
    UIDRef parent(db, first->GetParentUID());
    for (UID u : items) {
        auto h = Get<IHierarchy>({db, u});
        if (!h || h->GetParentUID() != parent.GetUID()) return kInvalidUIDRef;
    }
    auto ph = Get<IHierarchy>(parent);
    if (!ph) return kInvalidUIDRef;
    UIDRef group = New(db, kGroupItemBoss);
    ph->AddChild(group.GetUID(), ph->GetChildIndex(items.At(0)));
    auto gh = Get<IHierarchy>(group);
    for (UID u : items) {
        ph->RemoveChild(u);
        gh->AddChild(u);
    }
    return group;
}

void DeletePageItem(const UIDRef& item) {
    auto h = Get<IHierarchy>(item);
    if (!h) return;
    if (auto parent = Get<IHierarchy>({item.GetDataBase(), h->GetParentUID()})) parent->RemoveChild(item.GetUID());
    std::vector<UID> subtree;
    CollectSubtree(item, subtree);
    h.reset();
    for (UID u : subtree) PageItemEvents::Deleting({item.GetDataBase(), u});
    for (UID u : subtree) item.GetDataBase()->DeleteUID(u);
}

UIDRef CopyPageItem(const UIDRef& item, IDataBase* target, UID parent) {
    auto* source = static_cast<DataBase*>(item.GetDataBase());
    auto* into = static_cast<DataBase*>(target);
    if (!source || !into || !item.ExistsInDB()) return kInvalidUIDRef;
    std::vector<UID> subtree;
    CollectSubtree(item, subtree);
    std::map<UID, UID> renumber;
    for (UID u : subtree) renumber[u] = into->NewUID(source->GetClass(u));
    bool same = source == into;
    auto remap = [&](UID u) -> UID {
        auto it = renumber.find(u);
        if (it != renumber.end()) return it->second;
        return same ? u : kInvalidUID;
    };
    for (UID u : subtree) {
        into->PreDirty(renumber[u]);
        into->ReadParts(renumber[u], source->WriteParts(u), remap);
    }
    UIDRef copy(into, renumber[item.GetUID()]);
    auto h = Get<IHierarchy>(copy);
    if (h) h->SetParentUID(kInvalidUID);
    if (auto ph = Get<IHierarchy>({into, parent}); ph && parent != kInvalidUID) ph->AddChild(copy.GetUID());
    for (UID u : subtree) PageItemEvents::Copied({source, u}, {into, renumber[u]});
    return copy;
}

UID FindSwatch(IDataBase* db, const WideString& name) {
    auto doc = Get<IDocument>(GetDocumentRef(db));
    if (!doc) return kInvalidUID;
    auto list = Get<ISwatchList>(doc->GetDocWorkspace());
    for (int32_t i = 0; list && i < list->GetSwatchCount(); ++i) {
        auto data = Get<ISwatchData>({db, list->GetNthSwatchUID(i)});
        if (data && data->GetName() == name) return list->GetNthSwatchUID(i);
    }
    return kInvalidUID;
}
