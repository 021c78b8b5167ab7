/*
 * Carries the workspace objects that copied content refers to from one database into another, and
 * remembers which target UID stands for each source UID. Bring is the way in: it answers from that
 * record, or picks a bringer by the object's class, which reuses a target object of the same name
 * or makes one. Copies nested within a copy between the same two databases forward to the first
 * one open, so they share one record.
 */
#include "host/document/detail/WorkspaceReferences.h"

#include <algorithm>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/IColorGroups.h"
#include "host/document/IDocument.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/fonts/IDocFontMgr.h"

namespace {

// Built on first use, so a WorkspaceReferenceHookRecord constructed during static initialization
// elsewhere finds the map ready.
std::map<ClassID, WorkspaceReferences::Bringer>& Bringers() {
    static std::map<ClassID, WorkspaceReferences::Bringer> bringers;
    return bringers;
}

// The copies under way, the first made for each pair of databases first.
std::vector<WorkspaceReferences*>& Open() {
    static std::vector<WorkspaceReferences*> open;
    return open;
}

// Null when the database has no document or its workspace lacks the interface; callers test for
// it.
template <class T>
InterfacePtr<T> OnWorkspace(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return InterfacePtr<T>{doc ? Instantiate<T>(doc->GetDocWorkspace()) : nullptr};
}

}  // namespace

WorkspaceReferenceHookRecord::WorkspaceReferenceHookRecord(ClassID cls, WorkspaceReferences::Bringer bring) {
    // A later record for the same class replaces the earlier one.
    Bringers()[cls] = std::move(bring);
}

// Both pointers must be non-null and point to DataBase objects, as the casts are unchecked.
WorkspaceReferences::WorkspaceReferences(IDataBase* from, IDataBase* into)
    : fFrom(*static_cast<DataBase*>(from)), fInto(*static_cast<DataBase*>(into)) {
    for (WorkspaceReferences* open : Open())
        if (&open->fFrom == &fFrom && &open->fInto == &fInto) {
            // Only unshared instances enter the list, so forwarding takes a single step. The first
            // instance must outlive those that share it, since they keep a plain pointer to it.
            fShared = open;
            return;
        }
    Open().push_back(this);
}

WorkspaceReferences::~WorkspaceReferences() {
    // A sharing instance was never entered, so it has nothing to erase.
    if (!fShared) Open().erase(std::find(Open().begin(), Open().end(), this));
}

void WorkspaceReferences::Take(UID from, UID to) {
    if (fShared) return fShared->Take(from, to);
    // Sets the answer that Bring will give for this source UID, replacing one already recorded.
    fBrought[from] = to;
}

bool WorkspaceReferences::Brought(UID uid) const {
    if (fShared) return fShared->Brought(uid);
    return fBrought.count(uid) > 0;
}

// Takes UIDs of the target database, while Brought is asked about UIDs of the source.
void WorkspaceReferences::NoteMade(UID copy) {
    if (fShared) return fShared->NoteMade(copy);
    fMade.insert(copy);
}

bool WorkspaceReferences::Made(UID uid) const { return fShared ? fShared->Made(uid) : fMade.count(uid) > 0; }

UID WorkspaceReferences::Bring(UID uid) {
    if (fShared) return fShared->Bring(uid);
    if (uid == kInvalidUID) return kInvalidUID;
    // A second request for the same object ends here, which keeps it from being copied twice.
    if (auto it = fBrought.find(uid); it != fBrought.end()) return it->second;
    const ClassID cls = fFrom.GetClass(uid);
    UID brought = kInvalidUID;
    // The built-in classes are tested first, so a registered bringer for one of these three is not
    // reached.
    if (cls == kSwatchBoss)
        brought = BringSwatch(uid);
    else if (cls == kObjectStyleBoss)
        brought = BringObjectStyle(uid);
    else if (cls == kDocFontFamilyBoss)
        brought = BringFontFamily(uid);
    else if (auto it = Bringers().find(cls); it != Bringers().end())
        brought = it->second(*this, uid);
    // Stored by key only after the bringer returns, since a bringer may call Bring again and
    // change the map. A failure is stored too, as kInvalidUID: it is not tried again, and Brought
    // then answers true for it.
    fBrought[uid] = brought;
    return brought;
}

UID WorkspaceReferences::BringSwatch(UID swatch) {
    InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({&fFrom, swatch})};
    InterfacePtr<ISwatchList> list = OnWorkspace<ISwatchList>(&fInto);
    if (!data || !list) return kInvalidUID;
    // The name alone decides: a target swatch of that name is used even if its colour values
    // differ, and it joins no group here.
    if (const UID same = list->FindSwatchByName(data->GetName()); same != kInvalidUID) return same;
    const UID copy = fInto.NewUID(kSwatchBoss);
    InterfacePtr<ISwatchData> copyData{Instantiate<ISwatchData>({&fInto, copy})};
    if (!copyData) return kInvalidUID;
    copyData->Set(data->GetName(), data->GetColorSpace(), data->GetColorValues());
    list->AddSwatch(copy);
    JoinColorGroup(swatch, copy);
    return copy;
}

// A copied swatch joins the target's colour group of the name of the source's
// group that holds it (the first that does), made at the end when the target
// has none: the drawings' colours stay together, as the tools that made them
// put them.
void WorkspaceReferences::JoinColorGroup(UID swatch, UID copy) {
    InterfacePtr<IColorGroup> group{Instantiate<IColorGroup>({&fFrom, SourceGroupOf(swatch)})};
    // A swatch that stands in no source group gives kInvalidUID, and its copy stays ungrouped.
    if (!group) return;
    InterfacePtr<IColorGroupList> into = OnWorkspace<IColorGroupList>(&fInto);
    Utils<IColorGroupUtils> utils;
    if (!into || !utils) return;
    UIDRef target(&fInto, into->FindGroup(group->GetName()));
    if (target.GetUID() == kInvalidUID) target = utils->CreateColorGroup(into.get(), group->GetName(), -1);
    utils->AddSwatchToGroup(target, {&fInto, copy}, -1);
}

// The copy changes only the target: the source's groups are read once, not
// once per swatch brought.
UID WorkspaceReferences::SourceGroupOf(UID swatch) {
    if (!fSourceGroups) {
        // Filled before the list is read, so a source without groups also counts as read and is
        // not asked again.
        fSourceGroups.emplace();
        InterfacePtr<IColorGroupList> groups = OnWorkspace<IColorGroupList>(&fFrom);
        for (int32_t i = 0; groups && i < groups->GetGroupCount(); ++i) {
            InterfacePtr<IColorGroup> group{Instantiate<IColorGroup>({&fFrom, groups->GetNthGroupUID(i)})};
            // The emplace keeps an existing entry: a swatch in the first and third groups stays
            // mapped to the first.
            for (int32_t k = 0; group && k < group->GetSwatchCount(); ++k)
                fSourceGroups->emplace(group->GetNthSwatchUID(k), groups->GetNthGroupUID(i));
        }
    }
    auto it = fSourceGroups->find(swatch);
    return it == fSourceGroups->end() ? kInvalidUID : it->second;
}

UID WorkspaceReferences::BringObjectStyle(UID style) {
    InterfacePtr<IObjectStyleAttributes> from{Instantiate<IObjectStyleAttributes>({&fFrom, style})};
    if (!from) return kInvalidUID;
    // As with swatches, a style of the same name is taken as it stands, without comparing
    // attributes.
    if (const UID same = FindObjectStyle(&fInto, from->GetName()); same != kInvalidUID) return same;
    const UIDRef copy = CreateObjectStyle(&fInto, from->GetName());
    InterfacePtr<IObjectStyleAttributes> into{Instantiate<IObjectStyleAttributes>(copy)};
    if (!into) return kInvalidUID;
    // The attributes in the style's order, its swatches brought along.
    for (ClassID cls : from->GetAttributeClasses()) {
        // Swatches must go through Bring, as a source UID means nothing in the target. One used
        // for both fill and stroke is brought once.
        if (cls == kFillSwatchAttrBoss)
            into->SetFillSwatch(Bring(from->GetFillSwatch()));
        else if (cls == kStrokeSwatchAttrBoss)
            into->SetStrokeSwatch(Bring(from->GetStrokeSwatch()));
        else if (cls == kStrokeWeightAttrBoss)
            into->SetStrokeWeight(from->GetStrokeWeight());
    }
    return copy.GetUID();
}

// Fonts are matched by family name through the target's font manager, not copied part by part. An
// empty name or a missing manager gives kInvalidUID.
UID WorkspaceReferences::BringFontFamily(UID record) {
    InterfacePtr<IDocFontMgr> fonts = OnWorkspace<IDocFontMgr>(&fInto);
    const PMString family = GetDocFontFamilyName(&fFrom, record);
    return fonts && !family.IsEmpty() ? fonts->GetFontFamilyUID(family, true) : kInvalidUID;
}
