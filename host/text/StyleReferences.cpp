// Text that goes into another document brings the styles and the other
// objects its runs name (WorkspaceReferences): the target's style of the
// same name, else a copy of the style made there.
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/WorkspaceReferences.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/CopyText.h"
#include "host/text/detail/StyleTrees.h"

namespace {

InterfacePtr<IStyleGroupManager> Tree(IDataBase* db, PMIID kind) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return InterfacePtr<IStyleGroupManager>{doc ? Instantiate<IStyleGroupManager>(doc->GetDocWorkspace(), kind)
                                                : nullptr};
}

InterfacePtr<IStyleHierarchy> Node(IDataBase* db, UID uid) {
    return InterfacePtr<IStyleHierarchy>{uid != kInvalidUID ? Instantiate<IStyleHierarchy>({db, uid}) : nullptr};
}

// The group of the tree under `parent` named `name`, made when there is none.
UID GroupNamed(IDataBase* db, UID parent, const WideString& name) {
    const UID group = StyleChildNamed(db, parent, name, IStyleHierarchy::kGroup);
    return group != kInvalidUID ? group : NewStyleNode(db, kStyleGroupBoss, parent, name, IStyleHierarchy::kGroup);
}

void BringValues(TextAttrMap& attributes, WorkspaceReferences& references) {
    for (auto& [cls, value] : attributes)
        if (const UID* uid = std::get_if<UID>(&value)) value = references.Bring(*uid);
}

// A chain of based-on styles, however long, is brought without recursion:
// along the chain each style is found or made, and each made one taken at
// once (so that a chain that comes back to it ends); then, from the far end
// back, each made one is given what it is based on and its attributes.
UID BringTextStyle(WorkspaceReferences& references, UID style) {
    IDataBase* from = &references.From();
    std::vector<std::pair<UID, UID>> made;  // source style and its copy, along the chain
    UID brought = kInvalidUID;
    for (UID at = style;;) {
        bool isMade = false;
        const UID copy =
            FindOrMakeStyleLike(references, at, {IID_IPARASTYLEGROUPMANAGER, IID_ICHARSTYLEGROUPMANAGER}, &isMade);
        if (at == style)
            brought = copy;
        else
            references.Take(at, copy);
        InterfacePtr<ITextStyle> source{Instantiate<ITextStyle>({from, at})};
        InterfacePtr<ITextStyle> into{isMade ? Instantiate<ITextStyle>({&references.Into(), copy}) : nullptr};
        if (!source || !into) break;
        references.Take(at, copy);
        made.emplace_back(at, copy);
        // What was brought already, or is no text style, comes as Bring brings it.
        at = source->GetBasedOn();
        if (at == kInvalidUID || references.Brought(at) || from->GetClass(at) != kTextStyleBoss) break;
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        InterfacePtr<ITextStyle> source{Instantiate<ITextStyle>({from, it->first})};
        InterfacePtr<ITextStyle> into{Instantiate<ITextStyle>({&references.Into(), it->second})};
        if (!into) continue;
        into->SetBasedOn(references.Bring(source->GetBasedOn()));
        TextAttrMap attributes = source->GetAttributes();
        BringValues(attributes, references);
        for (const auto& [cls, value] : attributes) into->SetAttribute(cls, value);
    }
    return brought;
}

WorkspaceReferenceHookRecord gTextStyles(kTextStyleBoss, BringTextStyle);

}  // namespace

UID FindOrMakeStyleLike(WorkspaceReferences& references, UID style, std::initializer_list<PMIID> kinds, bool* made) {
    IDataBase* from = &references.From();
    IDataBase* into = &references.Into();
    *made = false;
    auto node = Node(from, style);
    if (!node) return kInvalidUID;
    const WideString name = node->GetName();
    for (PMIID kind : kinds) {
        InterfacePtr<IStyleGroupManager> tree = Tree(from, kind);
        if (!tree || !tree->HasStyle(style)) continue;
        InterfacePtr<IStyleGroupManager> target = Tree(into, kind);
        if (!target || target->GetRootHierarchyUID() == kInvalidUID) return kInvalidUID;
        if (style == tree->GetRootStyleUID()) return target->GetRootStyleUID();
        // The style of the same path, else the first of the same name that
        // the target had: one this copy made stands for another style.
        if (const UID same = FindStyleInTree(into, target.get(), node->GetFullPath()); same != kInvalidUID) return same;
        if (const UID same = FindNodeInTree(into, target.get(), name, IStyleHierarchy::kStyle,
                                            [&](UID uid) { return references.Made(uid); });
            same != kInvalidUID)
            return same;
        // A copy in the groups of its path, made where the target lacks them.
        std::vector<WideString> groups;
        for (auto up = Node(from, node->GetParentUID()); up && up->GetKind() == IStyleHierarchy::kGroup;
             up = Node(from, up->GetParentUID()))
            groups.insert(groups.begin(), up->GetName());
        UID parent = target->GetRootHierarchyUID();
        for (const WideString& group : groups)
            if ((parent = GroupNamed(into, parent, group)) == kInvalidUID) return kInvalidUID;
        const UID copy = NewStyleNode(into, from->GetClass(style), parent, name, IStyleHierarchy::kStyle);
        *made = copy != kInvalidUID;
        if (*made) references.NoteMade(copy);
        return copy;
    }
    // A style of no tree (made directly) comes as a style of no tree.
    const UID copy = into->NewUID(from->GetClass(style));
    auto copied = Node(into, copy);
    if (!copied) return kInvalidUID;
    if (InterfacePtr<ITextStyle> text{Instantiate<ITextStyle>({into, copy})})
        text->SetName(name);
    else
        copied->SetGroupName(name);
    copied->SetKind(node->GetKind());
    *made = true;
    return copy;
}

void BringText(TextScrap& scrap, IDataBase* into) {
    if (!scrap.source || !into || scrap.source == into) return;
    WorkspaceReferences references(scrap.source, into);
    // The ruby strand's runs carry numbers of their own, not objects.
    for (AttributeRuns* runs : {&scrap.paragraph, &scrap.character}) {
        for (AttributeRun& run : *runs) {
            run.style = references.Bring(run.style);
            BringValues(run.overrides, references);
        }
        RunEdit::Normalize(*runs);
    }
    scrap.source = into;
}
