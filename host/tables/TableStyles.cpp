// The table and cell style trees, the styles' attributes and the trees of a
// new document.
#include "host/tables/ITableStyles.h"

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentHooks.h"
#include "host/document/detail/WorkspaceReferences.h"
#include "host/tables/TableIDs.h"
#include "host/tables/detail/TableAttrs.h"
#include "host/text/detail/StyleTrees.h"

namespace {

// Builds the trees of table and cell styles, stores each style's attributes as numbers by ClassID,
// and works out the value an attribute has on a table or cell. Both trees use the same style boss
// and differ in the group manager that holds them, so callers choose a tree by the manager's
// PMIID. One hook gives a new document its two trees, and another brings a style over from a
// different document. Creating a style or group needs the tree's manager, and without it the
// result is kInvalidUID.
template <class T>
InterfacePtr<T> Get(IDataBase* db, UID uid, PMIID iid = T::kDefaultIID) {
    return InterfacePtr<T>{uid != kInvalidUID ? Instantiate<T>({db, uid}, iid) : nullptr};
}

}  // namespace

// Serves both the attributes of a style and the overrides of tables and cells, so a change of
// layout here affects all three.
void XferTableAttributes(IPMStream* s, TableAttrMap& map) {
    int32_t n = int32_t(map.size());
    XferCount(s, n, 2);
    if (s->IsReading()) {
        // Old entries go first, so the map ends up with just what the stream held. If a class
        // occurs twice, the later value wins.
        map.clear();
        for (int32_t i = 0; i < n && !s->Failed(); ++i) {
            uint32_t cls = 0;
            double value = 0;
            s->XferID(cls);
            s->XferReal(value);
            map[ClassID(cls)] = value;
        }
        return;
    }
    for (auto& [cls, value] : map) {
        // The key is const within the map, so its number is copied out to be passed by reference.
        uint32_t id = cls.Get();
        s->XferID(id);
        s->XferReal(value);
    }
}

namespace {

class TableStyleAttributes : public CPMPersist<ITableStyleAttributes> {
public:
    using InterfaceType = ITableStyleAttributes;
    using CPMPersist::CPMPersist;
    const TableAttrMap& GetAttributes() const override { return fAttributes; }
    void SetAttribute(ClassID attribute, double value) override {
        // PreDirty comes before the map is touched, here and in RemoveAttribute.
        PreDirty();
        fAttributes[attribute] = value;
    }
    void RemoveAttribute(ClassID attribute) override {
        // Removing an attribute the style does not have leaves it unmarked as well as unchanged.
        if (!fAttributes.count(attribute)) return;
        PreDirty();
        fAttributes.erase(attribute);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { XferTableAttributes(s, fAttributes); }

private:
    TableAttrMap fAttributes;
};

HOST_IMPLEMENTATION(TableStyleAttributes, kTableStyleAttributesImpl);
HostClassAddIn gTableStyle(kTableStyleBoss, "kTableStyleBoss",
                           {{IID_IPMPERSIST, kPMPersistImpl},
                            {IID_ISTYLEHIERARCHY, kStyleHierarchyImpl},
                            {IID_ITABLESTYLEATTRIBUTES, kTableStyleAttributesImpl}});
HostClassAddIn gWorkspaceTableStyles(kDocWorkspaceBoss, nullptr,
                                     {{IID_ITABLESTYLEGROUPMANAGER, kTableStyleGroupManagerImpl},
                                      {IID_ICELLSTYLEGROUPMANAGER, kCellStyleGroupManagerImpl}});

bool IsKind(PMIID kind) { return kind == IID_ITABLESTYLEGROUPMANAGER || kind == IID_ICELLSTYLEGROUPMANAGER; }

// A root and the built-in styles, the first of them the root style and the last the default.
void BuildTree(IDataBase* db, IStyleGroupManager* mgr, std::initializer_list<const char*> names) {
    // A tree that already has a root is left alone, so a second call adds no second set of styles.
    if (!mgr || mgr->GetRootHierarchyUID() != kInvalidUID) return;
    UID root = db->NewUID(kStyleGroupBoss);
    Get<IStyleHierarchy>(db, root)->SetKind(IStyleHierarchy::kRoot);
    // The root is known to the manager while the styles are made; the call is repeated below once
    // the first and last style exist.
    mgr->SetTree(root, kInvalidUID, kInvalidUID);
    UID first = kInvalidUID, last = kInvalidUID;
    for (const char* name : names) {
        last = NewStyleNode(db, kTableStyleBoss, root, WideString(name), IStyleHierarchy::kStyle);
        // For the two table styles, first stays at "[No Table Style]" and last moves on to "[Basic
        // Table]". The cell tree has one name, so there both are "[None]".
        if (first == kInvalidUID) first = last;
    }
    mgr->SetTree(root, first, last);
}

// Into another document: the target's table or cell style of the name, or a
// copy with its attributes.
WorkspaceReferenceHookRecord gBringStyles(kTableStyleBoss, [](WorkspaceReferences& references, UID style) {
    bool made = false;
    const UID brought =
        FindOrMakeStyleLike(references, style, {IID_ITABLESTYLEGROUPMANAGER, IID_ICELLSTYLEGROUPMANAGER}, &made);
    auto from = Get<ITableStyleAttributes>(&references.From(), style);
    // Attributes are copied only into a style made just now. A style the target already had keeps
    // its own, and into stays null.
    auto into = made ? Get<ITableStyleAttributes>(&references.Into(), brought) : InterfacePtr<ITableStyleAttributes>();
    if (from && into)
        for (const auto& [cls, value] : from->GetAttributes()) into->SetAttribute(cls, value);
    return brought;
});

NewDocumentHookRecord gNewDocument([](const UIDRef& document) {
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IStyleGroupManager> tables(TableStyles::QueryGroupManager(db, IID_ITABLESTYLEGROUPMANAGER));
    InterfacePtr<IStyleGroupManager> cells(TableStyles::QueryGroupManager(db, IID_ICELLSTYLEGROUPMANAGER));
    BuildTree(db, tables.get(), {"[No Table Style]", "[Basic Table]"});
    // The root made here is what GetCellStyle reports for cells without a style of their own.
    BuildTree(db, cells.get(), {"[None]"});
});

}  // namespace

// The managers live on the document's workspace, so the database must lead to a document. Returns
// null for any other kind. Callers put the raw pointer straight into an InterfacePtr, which then
// releases it.
IStyleGroupManager* TableStyles::QueryGroupManager(IDataBase* db, PMIID kind) {
    if (!db || !IsKind(kind)) return nullptr;
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return doc ? Instantiate<IStyleGroupManager>(doc->GetDocWorkspace(), kind) : nullptr;
}

// StyleGroupOf turns the group argument into the parent node; if it finds none, nothing is
// created. The new style starts without attributes set here.
UID TableStyles::CreateStyle(IDataBase* db, PMIID kind, const WideString& name, UID group) {
    InterfacePtr<IStyleGroupManager> mgr(QueryGroupManager(db, kind));
    UID parent = mgr ? StyleGroupOf(db, mgr.get(), group) : kInvalidUID;
    return parent == kInvalidUID ? kInvalidUID
                                 : NewStyleNode(db, kTableStyleBoss, parent, name, IStyleHierarchy::kStyle);
}

// Works like CreateStyle, but the node is a group and uses the style group boss.
UID TableStyles::CreateGroup(IDataBase* db, PMIID kind, const WideString& name, UID group) {
    InterfacePtr<IStyleGroupManager> mgr(QueryGroupManager(db, kind));
    UID parent = mgr ? StyleGroupOf(db, mgr.get(), group) : kInvalidUID;
    return parent == kInvalidUID ? kInvalidUID
                                 : NewStyleNode(db, kStyleGroupBoss, parent, name, IStyleHierarchy::kGroup);
}

UID TableStyles::FindStyle(IDataBase* db, PMIID kind, const WideString& nameOrPath) {
    InterfacePtr<IStyleGroupManager> mgr(QueryGroupManager(db, kind));
    return FindStyleInTree(db, mgr.get(), nameOrPath);
}

// A null address asks about the table, otherwise about that cell. An override comes first, then
// the attributes of the style itself: with 2.0 as override and 1.0 in the style, the result is
// 2.0. Neither parent styles nor, for a cell, the table's own values are consulted.
std::optional<double> TableStyles::TableAttributeValue(const UIDRef& table, ClassID attribute,
                                                       const GridAddress* address) {
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
    if (!data) return std::nullopt;
    const TableAttrMap overrides = address ? data->GetCellOverrides(*address) : data->GetTableOverrides();
    if (auto it = overrides.find(attribute); it != overrides.end()) return it->second;
    // A cell without a style gives the root cell style here, so that style's attributes apply to
    // it.
    const UID style = address ? data->GetCellStyle(*address) : data->GetTableStyle();
    auto attrs = Get<ITableStyleAttributes>(table.GetDataBase(), style);
    if (!attrs) return std::nullopt;
    auto it = attrs->GetAttributes().find(attribute);
    // Nullopt means that the attribute is not set, which callers can tell from a stored 0.
    return it == attrs->GetAttributes().end() ? std::nullopt : std::optional<double>(it->second);
}
