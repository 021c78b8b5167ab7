// The document's paragraph and character style trees, the styles' attribute
// lists and the workspace's text defaults.
#include "host/text/ITextStyles.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/document/IObjectStyles.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentHooks.h"
#include "host/document/detail/NameIndexes.h"
#include "host/document/detail/ReadCheck.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StyleTrees.h"

namespace {

template <class T>
InterfacePtr<T> Get(IDataBase* db, UID uid, PMIID iid = T::kDefaultIID) {
    return InterfacePtr<T>{uid != kInvalidUID ? Instantiate<T>({db, uid}, iid) : nullptr};
}

// Style groups nest no deeper than the walks up a tree look: a tree whose
// chain from a node to its root holds more does not open, so none is made.
constexpr int32_t kMostStyleLevels = 64;

// The nodes of one tree by name and by full path, kept on its root: built at
// the first look-up, then kept in step as nodes are added a leaf at a time
// (styles made or copied); any other change of a node it holds (renamed,
// moved, removed, of another kind) and any undo make it start again.
struct StyleTreeIndex {
    NameIndexStamp stamp;
    std::unordered_set<UID> nodes;
    std::unordered_map<WideString, std::vector<UID>, NameHash> byName, byPath;
    void Enter(UID uid, const IStyleHierarchy& node) {
        nodes.insert(uid);
        byName[node.GetName()].push_back(uid);
        byPath[node.GetFullPath()].push_back(uid);
    }
};

class StyleHierarchy;
// The root of the tree that holds the node by its chain of parents (the node
// itself when it has no parent); null when the chain breaks.
StyleHierarchy* RootNode(IDataBase* db, UID uid);
// That root when its index (built if need be) holds the node (a root holds
// itself); null otherwise.
StyleHierarchy* IndexedRoot(IDataBase* db, UID uid);
// The node's name or place changed: its tree's index starts again if it holds it.
void NodeChanged(IDataBase* db, UID uid);

class StyleHierarchy : public CPMPersist<IStyleHierarchy> {
public:
    using InterfaceType = IStyleHierarchy;
    using CPMPersist::CPMPersist;
    int32_t GetKind() const override { return fKind; }
    WideString GetName() const override {
        if (InterfacePtr<ITextStyle> style(this, IID_ITEXTSTYLE); style) return style->GetName();
        if (InterfacePtr<IObjectStyleAttributes> style(this, IID_IOBJECTSTYLEATTRIBUTES); style)
            return style->GetName();
        return fName;
    }
    WideString GetFullPath() const override {
        WideString path = GetName();
        IDataBase* db = PersistDataBase();
        UID parent = fParent;
        for (int depth = 0; parent != kInvalidUID && depth < kMostStyleLevels; ++depth) {
            auto node = Get<IStyleHierarchy>(db, parent);
            if (!node || node->GetKind() == kRoot) break;
            WideString joined = node->GetName();
            joined.Append(UTF32TextChar(kStylePathSeparator));
            joined.Append(path);
            path = joined;
            parent = node->GetParentUID();
        }
        return path;
    }
    UID GetParentUID() const override { return fParent; }
    UID GetRootUID() const override {
        IDataBase* db = PersistDataBase();
        UID at = PersistUID();
        for (int depth = 0; depth < kMostStyleLevels; ++depth) {
            auto node = Get<IStyleHierarchy>(db, at);
            if (!node || node->GetParentUID() == kInvalidUID) break;
            at = node->GetParentUID();
        }
        return at;
    }
    int32_t GetChildCount() const override { return fChildren.Count(); }
    UID GetChildUID(int32_t i) const override { return fChildren.At(i); }
    int32_t GetChildIndex(UID child) const override { return fChildren.IndexOf(child); }
    void SetKind(int32_t kind) override {
        JournaledSet(&StyleHierarchy::fKind, kind);
        NodeChanged(PersistDataBase(), PersistUID());
    }
    void SetGroupName(const WideString& name) override {
        JournaledSet(&StyleHierarchy::fName, name);
        NodeChanged(PersistDataBase(), PersistUID());
    }
    // Told before and after: the tree it leaves and the one it joins.
    void SetParentUID(UID parent) override {
        NodeChanged(PersistDataBase(), PersistUID());
        JournaledSet(&StyleHierarchy::fParent, parent);
        NodeChanged(PersistDataBase(), PersistUID());
    }
    // A style group's list grows with the document: its edits are journaled
    // one by one, and so are the node's other fields.
    void AddChild(UID child, int32_t at) override {
        StyleHierarchy* root = IndexedRoot(PersistDataBase(), PersistUID());
        StyleTreeIndex* index = root ? &root->Index() : nullptr;
        // The tree's index holds every node of its groups: a new node is
        // in none, and a group of thousands is not walked to see it.
        if ((!index || index->nodes.count(child)) && fChildren.IndexOf(child) >= 0) return;
        JournaledInsert(&StyleHierarchy::fChildren, child, at);
        if (!index) return;
        auto node = InterfacePtr<IStyleHierarchy>{Instantiate<IStyleHierarchy>({PersistDataBase(), child})};
        if (node && node->GetChildCount() == 0 && !index->nodes.count(child))
            index->Enter(child, *node);
        else
            index->stamp.Forget();
    }
    void RemoveChild(UID child) override {
        if (JournaledRemove(&StyleHierarchy::fChildren, child)) NodeChanged(PersistDataBase(), PersistUID());
    }
    // On a tree's root: its index, built when it is not in step.
    StyleTreeIndex& Index() const {
        if (!fIndex) fIndex = std::make_unique<StyleTreeIndex>();
        IDataBase* db = PersistDataBase();
        if (!fIndex->stamp.Current(db)) {
            *fIndex = StyleTreeIndex();
            for (UID u : TextStyles::WalkTree(db, PersistUID()))
                if (InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, u})}) fIndex->Enter(u, *node);
            fIndex->stamp.Built(db);
        }
        return *fIndex;
    }
    // On a tree's root: whether its index, if any, holds the node.
    bool IndexHolds(UID uid) const { return fIndex && (uid == PersistUID() || fIndex->nodes.count(uid)); }
    void ForgetIndex() const {
        if (fIndex) fIndex->stamp.Forget();
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        if (s->IsReading()) ForgetIndex();
        s->XferInt32(fKind);
        s->XferString(fName);
        s->XferUID(fParent);
        fChildren.ReadWrite(s);
    }
    std::string CheckRead(ReadCheck& check) const override {
        return CheckTreeNode<IStyleHierarchy>(check, kStyleHierarchyImpl.Get(), PersistUID(), fParent, *this,
                                              kMostStyleLevels, true);
    }

private:
    int32_t fKind = kStyle;
    WideString fName;
    UID fParent = kInvalidUID;
    UIDSequence fChildren;
    mutable std::unique_ptr<StyleTreeIndex> fIndex;
};

StyleHierarchy* RootNode(IDataBase* db, UID uid) {
    for (int32_t depth = 0; depth <= kMostStyleLevels; ++depth) {
        auto node = Get<IStyleHierarchy>(db, uid);
        if (!node) return nullptr;
        if (node->GetParentUID() == kInvalidUID) return dynamic_cast<StyleHierarchy*>(node.get());
        uid = node->GetParentUID();
    }
    return nullptr;
}

StyleHierarchy* IndexedRoot(IDataBase* db, UID uid) {
    StyleHierarchy* root = RootNode(db, uid);
    if (!root) return nullptr;
    root->Index();
    return root->IndexHolds(uid) ? root : nullptr;
}

void NodeChanged(IDataBase* db, UID uid) {
    if (StyleHierarchy* root = RootNode(db, uid); root && root->IndexHolds(uid)) root->ForgetIndex();
}

// A style's or an object style's name is kept by its own interface.
NameChangeHookRecord gRenamed(NodeChanged);

// Where a node stands in its tree: its place in each group from the root down.
std::vector<int32_t> TreePlace(IDataBase* db, UID uid) {
    std::vector<int32_t> place;
    for (int32_t depth = 0; depth <= kMostStyleLevels; ++depth) {
        auto node = Get<IStyleHierarchy>(db, uid);
        auto parent = node ? Get<IStyleHierarchy>(db, node->GetParentUID()) : InterfacePtr<IStyleHierarchy>();
        if (!parent) break;
        place.push_back(parent->GetChildIndex(uid));
        uid = node->GetParentUID();
    }
    std::reverse(place.begin(), place.end());
    return place;
}

// The first of the nodes in tree order.
UID FirstInTree(IDataBase* db, const std::vector<UID>& nodes) {
    if (nodes.size() < 2) return nodes.empty() ? kInvalidUID : nodes.front();
    UID first = nodes.front();
    std::vector<int32_t> firstPlace = TreePlace(db, first);
    for (size_t i = 1; i < nodes.size(); ++i)
        if (std::vector<int32_t> place = TreePlace(db, nodes[i]); place < firstPlace) {
            first = nodes[i];
            firstPlace = std::move(place);
        }
    return first;
}

// Of the nodes of the root's tree that the index finds under the path (or
// the name too), the first in tree order that `keep` keeps; the index starts
// again once when it holds a node that is gone.
template <class Keep>
UID FindInIndex(IDataBase* db, StyleHierarchy* root, const WideString& key, bool byName, Keep&& keep) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        StyleTreeIndex& index = root->Index();
        std::vector<UID> found;
        bool gone = false;
        auto take = [&](const std::unordered_map<WideString, std::vector<UID>, NameHash>& map) {
            if (auto it = map.find(key); it != map.end())
                for (UID u : it->second) {
                    auto node = Get<IStyleHierarchy>(db, u);
                    gone = gone || !node;
                    if (node && keep(u, *node)) found.push_back(u);
                }
        };
        take(index.byPath);
        if (byName) take(index.byName);
        if (!gone || attempt > 0) {
            // A node whose path is its name is found under both.
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            return FirstInTree(db, found);
        }
        root->ForgetIndex();
    }
    return kInvalidUID;
}

class StyleGroupManager : public CPMPersist<IStyleGroupManager> {
public:
    using InterfaceType = IStyleGroupManager;
    using CPMPersist::CPMPersist;
    UID GetRootHierarchyUID() const override { return fRoot; }
    UID GetRootStyleUID() const override { return fRootStyle; }
    UID GetDefaultStyleUID() const override { return fDefault; }
    bool16 HasStyle(UID style) const override {
        IDataBase* db = PersistDataBase();
        auto node = Get<IStyleHierarchy>(db, style);
        return node && fRoot != kInvalidUID && node->GetKind() == IStyleHierarchy::kStyle &&
               node->GetRootUID() == fRoot;
    }
    void SetTree(UID root, UID rootStyle, UID defaultStyle) override {
        PreDirty();
        fRoot = root;
        fRootStyle = rootStyle;
        fDefault = defaultStyle;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fRoot);
        s->XferUID(fRootStyle);
        s->XferUID(fDefault);
    }

private:
    UID fRoot = kInvalidUID, fRootStyle = kInvalidUID, fDefault = kInvalidUID;
};

// A style's attribute list is its ITextStyle's attributes.
class StyleAttributeList : public CPMUnknown<ITextAttributeList> {
public:
    using InterfaceType = ITextAttributeList;
    using CPMUnknown::CPMUnknown;
    int32_t CountAttributes() const override { return int32_t(Attributes().size()); }
    ClassID GetClassOfNth(int32_t i) const override {
        const TextAttrMap& m = Attributes();
        if (i < 0 || size_t(i) >= m.size()) return ClassID();
        return std::next(m.begin(), i)->first;
    }
    bool16 HasAttribute(ClassID a) const override { return Attributes().count(a) > 0; }
    std::optional<TextAttrValue> GetValue(ClassID a) const override {
        auto it = Attributes().find(a);
        return it == Attributes().end() ? std::nullopt : std::optional<TextAttrValue>(it->second);
    }
    void ApplyAttribute(ClassID a, const TextAttrValue& v) override {
        if (InterfacePtr<ITextStyle> s(this, IID_ITEXTSTYLE); s) s->SetAttribute(a, v);
    }
    void RemoveAttribute(ClassID a) override {
        if (InterfacePtr<ITextStyle> s(this, IID_ITEXTSTYLE); s) s->RemoveAttribute(a);
    }

private:
    const TextAttrMap& Attributes() const {
        static const TextAttrMap kNone;
        InterfacePtr<ITextStyle> s(this, IID_ITEXTSTYLE);
        // The style lives as long as its boss, which outlives this call.
        return s ? s->GetAttributes() : kNone;
    }
};

// The workspace's own text attributes.
class WorkspaceTextAttributes : public CPMPersist<ITextAttributeList> {
public:
    using InterfaceType = ITextAttributeList;
    using CPMPersist::CPMPersist;
    int32_t CountAttributes() const override { return int32_t(fMap.size()); }
    ClassID GetClassOfNth(int32_t i) const override {
        if (i < 0 || size_t(i) >= fMap.size()) return ClassID();
        return std::next(fMap.begin(), i)->first;
    }
    bool16 HasAttribute(ClassID a) const override { return fMap.count(a) > 0; }
    std::optional<TextAttrValue> GetValue(ClassID a) const override {
        auto it = fMap.find(a);
        return it == fMap.end() ? std::nullopt : std::optional<TextAttrValue>(it->second);
    }
    void ApplyAttribute(ClassID a, const TextAttrValue& v) override {
        PreDirty();
        fMap[a] = v;
    }
    void RemoveAttribute(ClassID a) override {
        if (!fMap.count(a)) return;
        PreDirty();
        fMap.erase(a);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { XferAttrMap(s, fMap); }

private:
    TextAttrMap fMap;
};

HOST_IMPLEMENTATION(StyleHierarchy, kStyleHierarchyImpl);
HOST_IMPLEMENTATION(StyleGroupManager, kParaStyleGroupManagerImpl);
HOST_IMPLEMENTATION(StyleGroupManager, kCharStyleGroupManagerImpl);
HOST_IMPLEMENTATION(StyleGroupManager, kTableStyleGroupManagerImpl);
HOST_IMPLEMENTATION(StyleGroupManager, kCellStyleGroupManagerImpl);
HOST_IMPLEMENTATION(StyleGroupManager, kObjectStyleGroupManagerImpl);
HOST_IMPLEMENTATION(StyleAttributeList, kStyleAttributeListImpl);
HOST_IMPLEMENTATION(WorkspaceTextAttributes, kWorkspaceTextAttributesImpl);

HostClassAddIn gStyleNode(kTextStyleBoss, nullptr,
                          {{IID_ISTYLEHIERARCHY, kStyleHierarchyImpl},
                           {IID_ITEXTATTRIBUTELIST, kStyleAttributeListImpl}});
HostClassAddIn gObjectStyleNode(kObjectStyleBoss, nullptr, {{IID_ISTYLEHIERARCHY, kStyleHierarchyImpl}});
HostClassAddIn gGroup(kStyleGroupBoss, "kStyleGroupBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ISTYLEHIERARCHY, kStyleHierarchyImpl}});
HostClassAddIn gWorkspaceStyles(kDocWorkspaceBoss, nullptr,
                                {{IID_IPARASTYLEGROUPMANAGER, kParaStyleGroupManagerImpl},
                                 {IID_ICHARSTYLEGROUPMANAGER, kCharStyleGroupManagerImpl},
                                 {IID_IOBJECTSTYLEGROUPMANAGER, kObjectStyleGroupManagerImpl},
                                 {IID_ITEXTATTRIBUTELIST, kWorkspaceTextAttributesImpl}});

bool IsKind(PMIID kind) { return kind == IID_IPARASTYLEGROUPMANAGER || kind == IID_ICHARSTYLEGROUPMANAGER; }

}  // namespace

std::string StyleNodeProblem(IDataBase* db, UID parent, const WideString& name) {
    auto parentNode = Get<IStyleHierarchy>(db, parent);
    if (!parentNode) return "its group is not in the style tree";
    if (name.Length() == 0) return "it needs a name";
    int32_t levels = 1;  // the new node and its chain of parents
    for (UID at = parent; at != kInvalidUID && levels <= kMostStyleLevels; ++levels) {
        auto node = Get<IStyleHierarchy>(db, at);
        at = node ? node->GetParentUID() : kInvalidUID;
    }
    if (levels > kMostStyleLevels)
        return "it would stand more than " + std::to_string(kMostStyleLevels) +
               " levels deep in its style tree (the root counted)";
    if (StyleChildNamed(db, parent, name) != kInvalidUID) return "its group holds one of that name already";
    return {};
}

UID StyleChildNamed(IDataBase* db, UID parent, const WideString& name, int32_t kind) {
    auto parentNode = Get<IStyleHierarchy>(db, parent);
    if (!parentNode) return kInvalidUID;
    auto fits = [&](UID, const IStyleHierarchy& node) {
        return node.GetParentUID() == parent && node.GetName() == name && (kind == 0 || node.GetKind() == kind);
    };
    // In a tree, the index finds it by the path it would have there.
    if (StyleHierarchy* root = IndexedRoot(db, parent)) {
        WideString path = name;
        if (parentNode->GetKind() != IStyleHierarchy::kRoot) {
            path = parentNode->GetFullPath();
            path.Append(UTF32TextChar(kStylePathSeparator));
            path.Append(name);
        }
        return FindInIndex(db, root, path, false, fits);
    }
    // A group of no tree: its own list.
    for (int32_t i = 0; i < parentNode->GetChildCount(); ++i)
        if (auto child = Get<IStyleHierarchy>(db, parentNode->GetChildUID(i));
            child && fits(parentNode->GetChildUID(i), *child))
            return parentNode->GetChildUID(i);
    return kInvalidUID;
}

UID NewStyleNode(IDataBase* db, ClassID cls, UID parent, const WideString& name, int32_t kind) {
    if (!StyleNodeProblem(db, parent, name).empty()) return kInvalidUID;
    auto parentNode = Get<IStyleHierarchy>(db, parent);
    UID uid = db->NewUID(cls);
    auto node = Get<IStyleHierarchy>(db, uid);
    if (!node) return kInvalidUID;
    node->SetKind(kind);
    node->SetParentUID(parent);
    if (auto style = Get<ITextStyle>(db, uid))
        style->SetName(name);
    else
        node->SetGroupName(name);
    parentNode->AddChild(uid);
    return uid;
}

// The group to add to: the root for kInvalidUID, else a group or the root of this kind's tree.
UID StyleGroupOf(IDataBase* db, IStyleGroupManager* mgr, UID group) {
    if (group == kInvalidUID) return mgr->GetRootHierarchyUID();
    auto node = Get<IStyleHierarchy>(db, group);
    if (!node || node->GetKind() == IStyleHierarchy::kStyle || node->GetRootUID() != mgr->GetRootHierarchyUID())
        return kInvalidUID;
    return group;
}

namespace {

void BuildTree(IDataBase* db, IStyleGroupManager* mgr, const char* rootName, const char* defaultName) {
    UID root = db->NewUID(kStyleGroupBoss);
    Get<IStyleHierarchy>(db, root)->SetKind(IStyleHierarchy::kRoot);
    mgr->SetTree(root, kInvalidUID, kInvalidUID);
    UID rootStyle = NewStyleNode(db, kTextStyleBoss, root, WideString(rootName), IStyleHierarchy::kStyle);
    UID defaultStyle = rootStyle;
    if (defaultName) {
        defaultStyle = NewStyleNode(db, kTextStyleBoss, root, WideString(defaultName), IStyleHierarchy::kStyle);
        Get<ITextStyle>(db, defaultStyle)->SetBasedOn(rootStyle);
    }
    mgr->SetTree(root, rootStyle, defaultStyle);
}

InterfacePtr<IStyleGroupManager> ObjectStyleTree(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return InterfacePtr<IStyleGroupManager>{
        doc ? Instantiate<IStyleGroupManager>(doc->GetDocWorkspace(), IID_IOBJECTSTYLEGROUPMANAGER) : nullptr};
}

// The object-style tree with its built-in styles, whose names are translatable.
void BuildObjectStyles(IDataBase* db) {
    InterfacePtr<IStyleGroupManager> tree = ObjectStyleTree(db);
    if (!tree || tree->GetRootHierarchyUID() != kInvalidUID) return;
    UID root = db->NewUID(kStyleGroupBoss);
    Get<IStyleHierarchy>(db, root)->SetKind(IStyleHierarchy::kRoot);
    tree->SetTree(root, kInvalidUID, kInvalidUID);
    UID first = kInvalidUID;
    for (const char* name : {"[None]", "[Basic Graphics Frame]", "[Basic Text Frame]", "[Basic Grid]"}) {
        const UIDRef style = CreateObjectStyle(db, WideString(name));
        if (auto info = Get<IObjectStyleInfo>(db, style.GetUID())) info->SetBuiltIn(1);
        if (first == kInvalidUID) first = style.GetUID();
    }
    tree->SetTree(root, first, first);
}

NewDocumentHookRecord gNewDocument([](const UIDRef& document) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(document)};
    if (doc) TextStyles::BuildDefaultStyles(doc->GetDocWorkspace());
    if (doc) BuildObjectStyles(document.GetDataBase());
});

}  // namespace

IStyleGroupManager* TextStyles::QueryGroupManager(IDataBase* db, PMIID kind) {
    if (!db || !IsKind(kind)) return nullptr;
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return doc ? Instantiate<IStyleGroupManager>(doc->GetDocWorkspace(), kind) : nullptr;
}

void TextStyles::BuildDefaultStyles(const UIDRef& workspace) {
    IDataBase* db = workspace.GetDataBase();
    InterfacePtr<IStyleGroupManager> para{Instantiate<IStyleGroupManager>(workspace, IID_IPARASTYLEGROUPMANAGER)};
    InterfacePtr<IStyleGroupManager> chars{Instantiate<IStyleGroupManager>(workspace, IID_ICHARSTYLEGROUPMANAGER)};
    if (!para || !chars || para->GetRootHierarchyUID() != kInvalidUID) return;
    BuildTree(db, para, "[No Paragraph Style]", "[Basic Paragraph]");
    BuildTree(db, chars, "[None]", nullptr);
}

UID TextStyles::CreateStyle(IDataBase* db, PMIID kind, const WideString& name, UID group, UID basedOn) {
    InterfacePtr<IStyleGroupManager> mgr(QueryGroupManager(db, kind));
    if (!mgr) return kInvalidUID;
    UID parent = StyleGroupOf(db, mgr, group);
    if (basedOn == kInvalidUID) basedOn = mgr->GetRootStyleUID();
    if (parent == kInvalidUID || !mgr->HasStyle(basedOn)) return kInvalidUID;
    UID style = NewStyleNode(db, kTextStyleBoss, parent, name, IStyleHierarchy::kStyle);
    if (style != kInvalidUID) Get<ITextStyle>(db, style)->SetBasedOn(basedOn);
    return style;
}

UID TextStyles::CreateGroup(IDataBase* db, PMIID kind, const WideString& name, UID group) {
    InterfacePtr<IStyleGroupManager> mgr(QueryGroupManager(db, kind));
    if (!mgr) return kInvalidUID;
    UID parent = StyleGroupOf(db, mgr, group);
    return parent == kInvalidUID ? kInvalidUID
                                 : NewStyleNode(db, kStyleGroupBoss, parent, name, IStyleHierarchy::kGroup);
}

bool TextStyles::CanApply(IDataBase* db, UID style, bool paragraph) {
    if (!Get<ITextStyle>(db, style)) return false;
    InterfacePtr<IStyleGroupManager> other(
        QueryGroupManager(db, paragraph ? IID_ICHARSTYLEGROUPMANAGER : IID_IPARASTYLEGROUPMANAGER));
    return !other || !other->HasStyle(style);
}

std::vector<UID> TextStyles::WalkTree(IDataBase* db, UID root) {
    std::vector<UID> out, stack{root};
    std::set<UID> seen;
    // A damaged file may hold a cycle or a node twice: each node is visited once.
    while (!stack.empty()) {
        UID at = stack.back();
        stack.pop_back();
        if (!seen.insert(at).second) continue;
        if (at != root) out.push_back(at);
        auto node = Get<IStyleHierarchy>(db, at);
        for (int32_t i = node ? node->GetChildCount() - 1 : -1; i >= 0; --i) stack.push_back(node->GetChildUID(i));
    }
    return out;
}

UID FindNodeInTree(IDataBase* db, IStyleGroupManager* mgr, const WideString& nameOrPath, int32_t kind,
                   const std::function<bool(UID)>& skip) {
    const UID rootUID = mgr ? mgr->GetRootHierarchyUID() : kInvalidUID;
    auto root = Get<IStyleHierarchy>(db, rootUID);
    auto keep = [&](UID uid, const IStyleHierarchy& node) { return node.GetKind() == kind && !(skip && skip(uid)); };
    if (auto* tree = dynamic_cast<StyleHierarchy*>(root.get()); tree && root->GetParentUID() == kInvalidUID)
        return FindInIndex(db, tree, nameOrPath, true, keep);
    // A root that is some group's child (a file may hold one): its own walk.
    for (UID uid : root ? TextStyles::WalkTree(db, rootUID) : std::vector<UID>())
        if (auto node = Get<IStyleHierarchy>(db, uid);
            node && keep(uid, *node) && (node->GetName() == nameOrPath || node->GetFullPath() == nameOrPath))
            return uid;
    return kInvalidUID;
}

UID FindStyleInTree(IDataBase* db, IStyleGroupManager* mgr, const WideString& nameOrPath) {
    return FindNodeInTree(db, mgr, nameOrPath, IStyleHierarchy::kStyle);
}

UID TextStyles::FindStyle(IDataBase* db, PMIID kind, const WideString& nameOrPath) {
    InterfacePtr<IStyleGroupManager> mgr(QueryGroupManager(db, kind));
    return FindStyleInTree(db, mgr.get(), nameOrPath);
}

UIDRef CreateObjectStyle(IDataBase* db, const WideString& name) {
    InterfacePtr<IDocument> doc{db ? Instantiate<IDocument>(GetDocumentRef(db)) : nullptr};
    InterfacePtr<IWorkspaceStyles> styles{doc ? Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace()) : nullptr};
    if (!styles) return kInvalidUIDRef;
    UIDRef style(db, db->NewUID(kObjectStyleBoss));
    if (style.GetUID() == kInvalidUID) return kInvalidUIDRef;
    Get<IObjectStyleAttributes>(db, style.GetUID())->SetName(name);
    styles->AddObjectStyle(style.GetUID());
    InterfacePtr<IStyleGroupManager> tree = ObjectStyleTree(db);
    auto root = tree ? Get<IStyleHierarchy>(db, tree->GetRootHierarchyUID()) : InterfacePtr<IStyleHierarchy>{};
    if (root) {
        auto node = Get<IStyleHierarchy>(db, style.GetUID());
        node->SetKind(IStyleHierarchy::kStyle);
        node->SetParentUID(root->GetRootUID());
        root->AddChild(style.GetUID());
    }
    return style;
}
