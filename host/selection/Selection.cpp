/*
 * Holds the session's one selection and lets other code read it through target objects that keep
 * no state of their own. Each setter empties the old selection, stores the new one and then tells
 * observers through the subject of the active selection object. The targets answer only while the
 * selected database belongs to the front document, whereas the state's own getters answer
 * regardless. Hooks near the end feed in story edits, closed documents and changes of the front
 * document, which keep the stored selection in step.
 */
#include <algorithm>

#include "host/architecture/ISubject.h"
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentList.h"
#include "host/document/detail/DocumentHooks.h"
#include "host/document/detail/StoryChangeHooks.h"
#include "host/selection/ISelection.h"

// The deletion is applied first and the insertion then works on the shrunk range. For the range 10
// to 20 with start 5, removed 8 and inserted 3, the deletion gives 5 to 12 and the insertion at
// its left edge gives 5 to 15.
RangeData FollowChange(const RangeData& range, int32_t start, int32_t removed, int32_t inserted) {
    RangeData r = range;
    if (removed > 0) {
        // A bound past the removed text moves back by its length, one inside it falls to start,
        // and one before it stays.
        auto after = [&](int32_t bound) { return bound >= start + removed ? bound - removed : std::min(bound, start); };
        r.start = after(r.start);
        r.end = after(r.end);
    }
    if (inserted > 0) {
        // Tested after the deletion, so a range whose text was wholly removed counts as a caret
        // too: 10 to 12 with start 8, removed 6 and inserted 2 collapses to 8 and ends as a caret
        // at 10.
        if (r.start == r.end) {
            // A caret: text typed at it or before it pushes it on.
            if (start <= r.start) r.start = r.end = r.start + inserted;
        } else if (start < r.start) {
            r.start += inserted;
            r.end += inserted;
        } else if (start <= r.end) {
            r.end += inserted;  // inside, or at either edge: the selection grows
        }
    }
    return r;
}

namespace {

constexpr ImplementationID kSelectionStateImpl = 0xF00300;
constexpr ImplementationID kSelectionUtilsImpl = 0xF00301;
constexpr ImplementationID kIntegratorTargetImpl = 0xF00302;
constexpr ImplementationID kLayoutTargetImpl = 0xF00303;
constexpr ImplementationID kTextTargetImpl = 0xF00304;
constexpr ImplementationID kTableTargetImpl = 0xF00305;

class SelectionState : public CPMUnknown<ISelectionState> {
public:
    using InterfaceType = ISelectionState;
    using CPMUnknown::CPMUnknown;
    Kind GetKind() const override { return fKind; }
    // An empty list acts as Clear: the old kind is still told as gone.
    void SelectItems(const UIDList& items, UID key) override {
        // Reset has to come first: it hands back the old kind for Tell and wipes the fields of the
        // other kinds, on which the getters rely.
        Kind was = Reset();
        if (!items.IsEmpty()) {
            fKind = kLayout;
            fItems = items;
            fKey = key;
        }
        Tell(was);
    }
    // Unlike an empty item list, an empty range is a real selection, namely a caret.
    void SelectText(const UIDRef& story, const RangeData& range) override {
        Kind was = Reset();
        fKind = kText;
        fStory = story;
        fRange = range;
        Tell(was);
    }
    void SelectTableCells(const UIDRef& table, const GridArea& cells) override {
        Kind was = Reset();
        fKind = kTable;
        fTable = table;
        fCells = cells;
        Tell(was);
    }
    void SelectPathPoints(const PathSelectionList& points) override {
        Kind was = Reset();
        if (!points.items.IsEmpty()) {
            fKind = kLayout;
            fItems = points.items;
            fPath = points;
            // Keeps one component list per item: three items given with one list get two empty
            // lists more, and surplus lists are dropped. The key item stays invalid, as Reset left
            // it.
            fPath.components.resize(size_t(points.items.Length()));
        }
        Tell(was);
    }
    void Clear() override { Tell(Reset()); }
    const UIDList& GetItems() const override { return fItems; }
    const PathSelectionList& GetPathSelection() const override { return fPath; }
    UID GetKeyItem() const override { return fKey; }
    UIDRef GetStory() const override { return fStory; }
    RangeData GetRange() const override { return fRange; }
    UIDRef GetTable() const override { return fTable; }
    GridArea GetCells() const override { return fCells; }

    // The session's one active selection, made when first asked for; no reference added.
    IPMUnknown* ActiveSelection() {
        // With no running host nothing is made and null is returned; the next call tries again.
        if (!fActive)
            if (Host* host = Host::Current()) fActive.reset(host->Model().CreateObject(kSelectionBoss));
        return fActive.get();
    }

    // The database of what is selected; null for nothing.
    IDataBase* SelectedDataBase() const {
        // Each kind reads the field that its own setter filled.
        switch (fKind) {
        case kLayout: return fItems.GetDataBase();
        case kText: return fStory.GetDataBase();
        case kTable: return fTable.GetDataBase();
        default: return nullptr;
        }
    }
    // Whether the active selection answers what is selected: only while its
    // document is in front, as each window has its own selection.
    bool Answered() const {
        IDocumentList* list = fKind == kNothing ? nullptr : GetDocumentList();
        IDocument* front = list ? list->GetFrontDocument() : nullptr;
        // Compares databases, not documents, because the selection stores only references into a
        // database.
        return front && GetDataBase(front) == SelectedDataBase();
    }
    // A closed document leaves nothing selected.
    void Closed(const IDataBase* db) {
        // Clear goes through Tell, so observers hear that the selection went. The kind test keeps
        // an empty selection, whose database is null, out of the comparison.
        if (fKind != kNothing && SelectedDataBase() == db) Clear();
    }
    // Another document in front: the active selection's observers hear of it
    // when what it answers comes or goes.
    void FrontChanged() {
        // Only a flip is told. With the selection in document A, going from A to B tells, B to C
        // does not, and C back to A tells again. The message is the same for coming and going, so
        // an observer must ask the targets which it was.
        const bool answered = Answered();
        if (answered == fAnswered) return;
        // Stored before the message goes out, so that an observer that changes the front document
        // again is compared with the current value.
        fAnswered = answered;
        ISelectionState* self = this;
        if (InterfacePtr<ISubject> subject(ActiveSelection(), IID_ISUBJECT); subject)
            subject->Change(MessageOf(fKind), IID_ISELECTIONCHANGEPROTOCOL, self);
    }

    // The selected text follows each change of its story's characters as an
    // editor's selection does (rule in host/selection/README.md); it tells no one.
    void Follow(const StoryChange& c) {
        // Applies even while the document is not in front, so the range is right when it comes
        // back.
        if (fKind != kText || !c.text || c.story != fStory) return;
        fRange = FollowChange(fRange, c.start, c.removed, c.inserted);
    }

private:
    // Empties the selection; answers the kind it had.
    Kind Reset() {
        // Sends no message itself; its callers pass the returned kind to Tell once the new
        // selection is stored.
        Kind was = fKind;
        fKind = kNothing;
        fItems = UIDList();
        fPath = PathSelectionList();
        fKey = kInvalidUID;
        fStory = fTable = kInvalidUIDRef;
        fRange = RangeData();
        // Four times -1 stands for no cells, the same value the table target gives when nothing is
        // answered.
        fCells = GridArea(-1, -1, -1, -1);
        return was;
    }
    // Tells the observers of each kind that changed: the kind that went (when
    // another or none took its place), then the kind now selected.
    void Tell(Kind was) {
        // Updated before the subject is looked up, so FrontChanged compares with the right value
        // even if there was no one to tell.
        fAnswered = Answered();
        ISelectionState* self = this;
        InterfacePtr<ISubject> subject(ActiveSelection(), IID_ISUBJECT);
        if (!subject) return;
        // Going from text to items sends the text message and then the layout message; going from
        // one text range to another sends a single text message. The new selection is already
        // stored at this point, so observers of the old kind find it gone.
        if (was != kNothing && was != fKind) subject->Change(MessageOf(was), IID_ISELECTIONCHANGEPROTOCOL, self);
        if (fKind != kNothing) subject->Change(MessageOf(fKind), IID_ISELECTIONCHANGEPROTOCOL, self);
    }
    static MessageID MessageOf(Kind kind) {
        switch (kind) {
        case kLayout: return kLayoutSelectionChangedMessage;
        case kText: return kTextSelectionChangedMessage;
        // Stands for tables; callers do not come here with nothing selected.
        default: return kTableSelectionChangedMessage;
        }
    }

    Kind fKind = kNothing;
    UIDList fItems;
    PathSelectionList fPath;
    UID fKey = kInvalidUID;
    UIDRef fStory;
    RangeData fRange;
    UIDRef fTable;
    GridArea fCells{-1, -1, -1, -1};
    bool fAnswered = false;  // when the observers last heard
    InterfacePtr<IPMUnknown> fActive;
};

// The session's selection as the active selection answers it: null when
// nothing is selected or its document is not in front.
SelectionState* AnsweredSelection() {
    // The cast also turns a missing state into null, so callers need a single test. No reference
    // is added.
    auto* s = dynamic_cast<SelectionState*>(GetSelectionState());
    return s && s->Answered() ? s : nullptr;
}

// The active selection, with a reference.
IPMUnknown* NewSelection() {
    InterfacePtr<ISelectionState> state(GetExecutionContextSession(), IID_ISELECTIONSTATE);
    auto* s = dynamic_cast<SelectionState*>(state.get());
    IPMUnknown* active = s ? s->ActiveSelection() : nullptr;
    // This reference belongs to the caller, who must release it; the state keeps its own in
    // fActive.
    if (active) active->AddRef();
    return active;
}

class SelectionUtils : public CPMUnknown<ISelectionUtils> {
public:
    using InterfaceType = ISelectionUtils;
    using CPMUnknown::CPMUnknown;
    // Not tied to the front document or to a kind: the object is given even when nothing is
    // selected, so observers can attach to its subject beforehand.
    IPMUnknown* QueryActiveSelection() const override { return NewSelection(); }
    IPMUnknown* QueryActiveLayoutSelection() const override { return If(ISelectionState::kLayout); }
    IPMUnknown* QueryActiveTextSelection() const override { return If(ISelectionState::kText); }
    IPMUnknown* QueryActiveTableSelection() const override { return If(ISelectionState::kTable); }
    void DeselectAll() override {
        if (ISelectionState* s = GetSelectionState()) s->Clear();
    }
    void SelectPageItems(const UIDList& items) override {
        // Leaves the key item at its default, so none is set.
        if (ISelectionState* s = GetSelectionState()) s->SelectItems(items);
    }
    bool GetPathSelectionList(PathSelectionList* points) const override {
        ISelectionState* s = AnsweredSelection();
        // Path points count as a layout selection, so the kind alone does not tell them from whole
        // items; the path list is filled only by SelectPathPoints.
        if (!s || !points || s->GetKind() != ISelectionState::kLayout || s->GetPathSelection().items.IsEmpty())
            return false;
        *points = s->GetPathSelection();
        return true;
    }

private:
    // The kind only decides whether there is an answer; the object returned is the same one for
    // all kinds.
    static IPMUnknown* If(ISelectionState::Kind kind) {
        ISelectionState* s = AnsweredSelection();
        return s && s->GetKind() == kind ? NewSelection() : nullptr;
    }
};

class IntegratorTarget : public CPMUnknown<IIntegratorTarget> {
public:
    using InterfaceType = IIntegratorTarget;
    using CPMUnknown::CPMUnknown;
    // An interface ID that does not match the selected kind, or is none of the three, gives an
    // empty list.
    std::vector<IPMUnknown*> GetTargets(PMIID kind) const override {
        ISelectionState* s = AnsweredSelection();
        bool has = s && ((kind == IID_ILAYOUTTARGET && s->GetKind() == ISelectionState::kLayout) ||
                         (kind == IID_ITEXTTARGET && s->GetKind() == ISelectionState::kText) ||
                         (kind == IID_ITABLETARGET && s->GetKind() == ISelectionState::kTable));
        if (!has) return {};
        // The target interfaces sit on this same object, so it answers itself. QueryInterface adds
        // the reference that the caller has to release.
        return {QueryInterface(IID_IUNKNOWN)};
    }
};

class LayoutTarget : public CPMUnknown<ILayoutTarget> {
public:
    using InterfaceType = ILayoutTarget;
    using CPMUnknown::CPMUnknown;
    // Both options are ignored. Selected path points give their items here as well.
    UIDList GetUIDList(int32_t, int32_t) const override {
        ISelectionState* s = AnsweredSelection();
        return s && s->GetKind() == ISelectionState::kLayout ? s->GetItems() : UIDList();
    }
    UIDRef GetKeyItem() const override {
        ISelectionState* s = AnsweredSelection();
        // A layout selection made from path points or without a key item has no key to give.
        if (!s || s->GetKind() != ISelectionState::kLayout || s->GetKeyItem() == kInvalidUID) return kInvalidUIDRef;
        return {s->GetItems().GetDataBase(), s->GetKeyItem()};
    }
};

class TextTarget : public CPMUnknown<ITextTarget> {
public:
    using InterfaceType = ITextTarget;
    using CPMUnknown::CPMUnknown;
    UIDRef GetTextModel() const override {
        ISelectionState* s = AnsweredSelection();
        // No kind test is needed: for items or cells, Reset has left the story invalid, and the
        // range below is likewise the default one.
        return s ? s->GetStory() : kInvalidUIDRef;
    }
    RangeData GetRange() const override {
        ISelectionState* s = AnsweredSelection();
        return s ? s->GetRange() : RangeData();
    }
};

class TableTarget : public CPMUnknown<ITableTarget> {
public:
    using InterfaceType = ITableTarget;
    using CPMUnknown::CPMUnknown;
    UIDRef GetTable() const override {
        ISelectionState* s = AnsweredSelection();
        // Relies on Reset in the same way: the table is valid only while cells are selected.
        return s ? s->GetTable() : kInvalidUIDRef;
    }
    GridArea GetGridArea() const override {
        ISelectionState* s = AnsweredSelection();
        return s ? s->GetCells() : GridArea(-1, -1, -1, -1);
    }
    GridAddress GetGridAddress() const override {
        ISelectionState* s = AnsweredSelection();
        // Tests the kind so that other selections give a default address, not the corner of the -1
        // area.
        return s && s->GetKind() == ISelectionState::kTable ? s->GetCells().TopLeft() : GridAddress();
    }
};

// Stories can change while no session exists, so that is checked before the state is asked for.
// Changes without a change of characters are dropped early.
StoryChangeHookRecord gFollowText([](const StoryChange& change) {
    if (!change.text || !GetExecutionContextSession()) return;
    InterfacePtr<ISelectionState> state(GetExecutionContextSession(), IID_ISELECTIONSTATE);
    if (auto* s = dynamic_cast<SelectionState*>(state.get())) s->Follow(change);
});

// The first function gets the database that closed; the second gets nothing, so FrontChanged works
// out for itself whether the selection is answered now.
DocumentListHookRecord gFollowDocuments({
    [](const IDataBase* closed) {
        if (auto* s = dynamic_cast<SelectionState*>(GetSelectionState())) s->Closed(closed);
    },
    [] {
        if (auto* s = dynamic_cast<SelectionState*>(GetSelectionState())) s->FrontChanged();
    },
});

HOST_IMPLEMENTATION(SelectionState, kSelectionStateImpl);
HOST_IMPLEMENTATION(SelectionUtils, kSelectionUtilsImpl);
HOST_IMPLEMENTATION(IntegratorTarget, kIntegratorTargetImpl);
HOST_IMPLEMENTATION(LayoutTarget, kLayoutTargetImpl);
HOST_IMPLEMENTATION(TextTarget, kTextTargetImpl);
HOST_IMPLEMENTATION(TableTarget, kTableTargetImpl);
// The state lives on the session and the utilities on the utilities class, while the targets reach
// the state through GetSelectionState.
HostClassAddIn gSessionSelection(kSessionBoss, nullptr, {{IID_ISELECTIONSTATE, kSelectionStateImpl}});
HostClassAddIn gUtils(kUtilsBoss, nullptr, {{IID_ISELECTIONUTILS, kSelectionUtilsImpl}});
// The subject and all targets belong to one class, so any of them can be reached by QueryInterface
// from the active selection; IntegratorTarget depends on this.
HostClassAddIn gSelection(kSelectionBoss, "kSelectionBoss",
                          {{IID_ISUBJECT, kSubjectImpl},
                           {IID_IINTEGRATORTARGET, kIntegratorTargetImpl},
                           {IID_ILAYOUTTARGET, kLayoutTargetImpl},
                           {IID_ITEXTTARGET, kTextTargetImpl},
                           {IID_ITABLETARGET, kTableTargetImpl}});

}  // namespace

// The caller must not release the pointer or hold it beyond the session's life.
ISelectionState* GetSelectionState() {
    InterfacePtr<ISelectionState> s(GetExecutionContextSession(), IID_ISELECTIONSTATE);
    return s.get();  // the session keeps it
}
