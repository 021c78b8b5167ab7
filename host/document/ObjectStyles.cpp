/*
 * Keeps a document's object styles: the list in the workspace, the attributes and built-in mark of
 * a style, and the style applied to a page item. A lookup by name goes from the database to the
 * document, its workspace and the name index there. A rename travels the other way: SetName calls
 * NameChanged, and the hook registered here passes the UID on to the same index. Any new way to
 * change a name has to call NameChanged as well, or the index falls out of step.
 */
#include <algorithm>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocument.h"
#include "host/document/IObjectStyles.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/NameIndexes.h"

namespace {

// Its index by name is built once, then kept in step as styles are added and
// renamed: a copy that brings thousands of styles never walks the list.
class WorkspaceStyles : public CPMPersist<IWorkspaceStyles> {
public:
    using InterfaceType = IWorkspaceStyles;
    using CPMPersist::CPMPersist;
    int32_t GetObjectStyleCount() const override { return fStyles.Count(); }
    UID GetNthObjectStyle(int32_t i) const override { return fStyles.At(i); }
    bool16 HasObjectStyle(UID u) const override {
        return u != kInvalidUID && PersistDataBase() && fIndex.Holds(PersistDataBase(), fStyles.UIDs(), u);
    }
    void AddObjectStyle(UID u) override {
        if (HasObjectStyle(u)) return;
        PreDirty();
        fStyles.Insert(u, -1);
        // The list and the index change together; an insertion into fStyles alone would leave the
        // index behind.
        fIndex.Added(PersistDataBase(), u);
    }
    // The first style of the name.
    UID Find(const WideString& name) const {
        return PersistDataBase() ? fIndex.Find(PersistDataBase(), fStyles.UIDs(), name) : kInvalidUID;
    }
    void Renamed(UID style) { fIndex.Renamed(style); }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        // Reading replaces the list, so an index built from the old one is dropped first.
        if (s->IsReading()) fIndex.Forget();
        fStyles.ReadWrite(s);
    }

private:
    UIDSequence fStyles;
    // Mutable because lookups are const, yet may have to build the index.
    mutable NameIndex<IObjectStyleAttributes> fIndex;
};

bool IsStyleAttribute(ClassID cls) {
    return cls == kFillSwatchAttrBoss || cls == kStrokeSwatchAttrBoss || cls == kStrokeWeightAttrBoss;
}

// A style's values, together with the list of those it really sets. The fields hold a value even
// for an attribute the style doesn't set, such as the weight of 1 in a new style, so HasAttribute
// must be asked before a getter's answer is taken as the style's own.
class ObjectStyleAttributes : public CPMPersist<IObjectStyleAttributes> {
public:
    using InterfaceType = IObjectStyleAttributes;
    using CPMPersist::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        PreDirty();
        const bool renamed = name != fName;
        fName = name;
        // fName is already set here, so a hook that reads the name gets the new one. Setting the
        // same name again calls no hooks.
        if (renamed) NameChanged(PersistDataBase(), PersistUID());
    }
    K2Vector<ClassID> GetAttributeClasses() const override { return fClasses; }
    bool16 HasAttribute(ClassID cls) const override {
        return std::find(fClasses.begin(), fClasses.end(), cls) != fClasses.end();
    }
    void RemoveAttribute(ClassID cls) override {
        if (!HasAttribute(cls)) return;
        PreDirty();
        // Only the class leaves the list; the field keeps its value. After SetStrokeWeight(2) and
        // a removal, GetStrokeWeight still gives 2 while HasAttribute gives false.
        std::erase(fClasses, cls);
    }
    UID GetFillSwatch() const override { return fFill; }
    void SetFillSwatch(UID s) override { Set(kFillSwatchAttrBoss, fFill, s); }
    UID GetStrokeSwatch() const override { return fStroke; }
    void SetStrokeSwatch(UID s) override { Set(kStrokeSwatchAttrBoss, fStroke, s); }
    double GetStrokeWeight() const override { return fWeight; }
    void SetStrokeWeight(double w) override { Set(kStrokeWeightAttrBoss, fWeight, w); }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferString(fName);
        int32_t n = int32_t(fClasses.size());
        XferCount(s, n);
        // Giving the list its size first lets the loop below serve both directions: it fills the
        // blanks when reading, and puts back the same values when writing.
        if (s->IsReading()) fClasses.assign(size_t(n), ClassID());
        for (ClassID& cls : fClasses) {
            uint32_t v = cls.Get();
            s->XferID(v);
            cls = v;
        }
        s->XferUID(fFill);
        s->XferUID(fStroke);
        s->XferReal(fWeight);
        // The classes are checked after the last field, so the full record has been taken from the
        // stream before it is refused.
        if (s->IsReading() && !ClassesValid()) RefuseStream(s);
    }

private:
    // Stores the value and lists its class once, so setting an attribute again changes the value
    // and adds no second entry.
    template <class T>
    void Set(ClassID cls, T& field, T value) {
        PreDirty();
        field = value;
        if (!HasAttribute(cls)) fClasses.push_back(cls);
    }
    bool ClassesValid() const {
        // A class must be one of the three style attributes and must not appear before. For fill,
        // stroke, fill, the search at i = 2 covers the first two entries and finds index 0 instead
        // of its end, 2, so the list is refused.
        for (size_t i = 0; i < fClasses.size(); ++i)
            if (!IsStyleAttribute(fClasses[i]) || std::find(fClasses.begin(), fClasses.begin() + ptrdiff_t(i),
                                                            fClasses[i]) != fClasses.begin() + ptrdiff_t(i))
                return false;
        return true;
    }

    WideString fName;
    K2Vector<ClassID> fClasses;
    UID fFill = kInvalidUID;
    UID fStroke = kInvalidUID;
    double fWeight = 1;
};

class ObjectStyleInfo : public CPMPersist<IObjectStyleInfo> {
public:
    using InterfaceType = IObjectStyleInfo;
    using CPMPersist::CPMPersist;
    PMString GetName() const override {
        // The name is kept by the attributes interface on the same object; without it, the name is
        // empty.
        InterfacePtr<IObjectStyleAttributes> a(this, IID_IOBJECTSTYLEATTRIBUTES);
        PMString name(a ? a->GetName() : WideString());
        // Only a built-in style's name may be translated; a user's name has to appear as it was
        // typed.
        name.SetTranslatable(fBuiltIn);
        return name;
    }
    bool16 IsBuiltIn() const override { return fBuiltIn ? 1 : 0; }
    void SetBuiltIn(bool16 builtIn) override {
        PreDirty();
        fBuiltIn = builtIn != 0;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferBool(fBuiltIn); }

private:
    bool fBuiltIn = false;
};

class AppliedObjectStyle : public CPMPersist<IAppliedObjectStyle> {
public:
    using InterfaceType = IAppliedObjectStyle;
    using CPMPersist::CPMPersist;
    UID GetAppliedStyle() const override { return fStyle; }
    void SetAppliedStyle(UID style) override {
        PreDirty();
        fStyle = style;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fStyle); }

private:
    UID fStyle = kInvalidUID;
};

HOST_IMPLEMENTATION(ObjectStyleInfo, kObjectStyleInfoImpl);
HOST_IMPLEMENTATION(AppliedObjectStyle, kAppliedObjectStyleImpl);
// The page items that can carry an applied style are splines, text frames and groups. Another kind
// needs an entry here.
HostClassAddIn gAppliedStyle[] = {{kSplineItemBoss, nullptr, {{IID_IAPPLIEDOBJECTSTYLE, kAppliedObjectStyleImpl}}},
                                  {kTextFrameBoss, nullptr, {{IID_IAPPLIEDOBJECTSTYLE, kAppliedObjectStyleImpl}}},
                                  {kGroupItemBoss, nullptr, {{IID_IAPPLIEDOBJECTSTYLE, kAppliedObjectStyleImpl}}}};
HOST_IMPLEMENTATION(WorkspaceStyles, kWorkspaceStylesImpl);
HOST_IMPLEMENTATION(ObjectStyleAttributes, kObjectStyleAttributesImpl);
HostClassAddIn gWorkspaceStyles(kDocWorkspaceBoss, nullptr, {{IID_IWORKSPACESTYLES, kWorkspaceStylesImpl}});
HostClassAddIn gObjectStyle(kObjectStyleBoss, "kObjectStyleBoss",
                            {{IID_IPMPERSIST, kPMPersistImpl},
                             {IID_IOBJECTSTYLEATTRIBUTES, kObjectStyleAttributesImpl},
                             {IID_IOBJECTSTYLEINFO, kObjectStyleInfoImpl}});

// Gives a null pointer if the document or its workspace styles can't be had, so callers must test
// the result.
InterfacePtr<IWorkspaceStyles> StylesOf(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return InterfacePtr<IWorkspaceStyles>{doc ? Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace()) : nullptr};
}

// NameChanged calls its hooks for objects of any class, so other classes are turned away first. It
// has already ruled out a null database.
NameChangeHookRecord gRenamed([](IDataBase* db, UID uid) {
    if (db->GetClass(uid) != kObjectStyleBoss) return;
    InterfacePtr<IWorkspaceStyles> styles = StylesOf(db);
    // Renamed and Find belong to the class and not to IWorkspaceStyles, hence the cast.
    if (auto* list = dynamic_cast<WorkspaceStyles*>(styles.get())) list->Renamed(uid);
});

}  // namespace

// Gives kInvalidUID if the workspace styles can't be reached. If several styles share the name,
// the first one is returned.
UID FindObjectStyle(IDataBase* db, const WideString& name) {
    InterfacePtr<IWorkspaceStyles> styles = StylesOf(db);
    auto* list = dynamic_cast<WorkspaceStyles*>(styles.get());
    return list ? list->Find(name) : kInvalidUID;
}
