/*
 * Shifts the items on chosen pages of the front document, with one range and offset for each page
 * parity, driven by a dialog whose fields are read afresh at every run. Update keeps the ranges
 * ordered and the groups enabled, then MoveItemsInPages walks the spreads and hands each matching
 * page to MovePageItems. One command sequence opens with the dialog, and the preview code rolls it
 * back and reopens it before it applies the move again, so offsets do not add up. OK and Cancel
 * end that sequence, keeping or undoing what it holds.
 */
#include "brindlemax/texttools/itemtools/MoveItems.h"

#include <algorithm>
#include <set>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/ICommandData.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/ILockPosition.h"
#include "host/document/IPageList.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/ui/IControlView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// AutoAttach and AutoDetach both walk these two lists, so a widget entered here is attached and
// detached alike. The boxes are heard through the tri-state protocol and are also cleared when the
// dialog opens.
const K2Vector<WidgetID> kBoxes = {kBrindlemaxMoveItemsEvenCheckWidgetID, kBrindlemaxMoveItemsOddCheckWidgetID,
                                   kBrindlemaxMoveItemsPreviewCheckWidgetID};
// The page lists stand beside the offset boxes because both are heard through the text protocol.
const K2Vector<WidgetID> kTexts = {kBrindlemaxMoveItemsEvenXTextWidgetID,    kBrindlemaxMoveItemsEvenYTextWidgetID,
                                   kBrindlemaxMoveItemsOddXTextWidgetID,     kBrindlemaxMoveItemsOddYTextWidgetID,
                                   kBrindlemaxMoveItemsEvenFromListWidgetID, kBrindlemaxMoveItemsEvenToListWidgetID,
                                   kBrindlemaxMoveItemsOddToListWidgetID,    kBrindlemaxMoveItemsOddFromListWidgetID};

// One half of the dialog: the pages of one parity, their range and offset.
struct PageSet {
    bool16 on;
    // A page belongs to the set when its index modulo 2 equals parity; first and last are
    // inclusive, zero-based indexes over the whole document.
    int32_t parity, first, last;
    PMReal dx, dy;
    // With parity 0, first 1 and last 4, pages 2 and 4 are held: 1 and 3 fail the parity test, and
    // 0 lies before the range.
    bool Holds(int32_t page) const { return on && page % 2 == parity && first <= page && page <= last; }
};

// Moves the page's items; locked ones only when asked, unlocked for the move
// and locked again. An item moved already in this run (its centre has moved
// onto the next page) stays where it is now.
int32_t MovePageItems(const ISpread* spread, int32_t page, const PageSet& set, bool16 moveLocked,
                      std::set<UID>& moved) {
    // Both lists carry the spread's database, since the UIDs appended to them mean nothing without
    // it.
    UIDList onPage(GetDataBase(spread)), items(GetDataBase(spread));
    spread->GetItemsOnPage(page, &onPage, 0, 0, 1);
    // The set is shared by all pages and both parities of a run. An item pushed from page 0 onto
    // page 1 would otherwise also get the odd offset. Locked items are recorded too, even when
    // they are not going to be moved.
    for (UID u : onPage)
        if (moved.insert(u).second) items.Append(u);
    UIDList locked(items.GetDataBase()), others(items.GetDataBase());
    SplitLockedItems(items, locked, others);
    if (moveLocked && !locked.IsEmpty()) {
        // The three steps depend on their order and stop at the first failure. A failure after the
        // unlocking leaves items unlocked, and it is the caller's rollback of the sequence that
        // restores them.
        if (SetItemsLocked(locked, 0) != kSuccess || MoveItemListBy(locked, set.dx, set.dy) != kSuccess ||
            SetItemsLocked(locked, 1) != kSuccess)
            return 1;
    }
    if (!others.IsEmpty() && MoveItemListBy(others, set.dx, set.dy) != kSuccess) return 1;
    return 0;
}

}  // namespace

void MoveItemsDialogObserver::AutoAttach() {
    // The offsets are set to 0 before the text widgets are attached, so this observer is not yet
    // listening to them when they are written.
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetPanelControlData();
    for (WidgetID w : {kBrindlemaxMoveItemsEvenXTextWidgetID, kBrindlemaxMoveItemsEvenYTextWidgetID,
                       kBrindlemaxMoveItemsOddXTextWidgetID, kBrindlemaxMoveItemsOddYTextWidgetID})
        SetWidgetTextValue(panel, w, 0, 0);
    for (WidgetID w : kBoxes) AttachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
    for (WidgetID w : kTexts) AttachWidgetObserver(panel, this, w, IID_ITEXTCONTROLDATA);
}

void MoveItemsDialogObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetPanelControlData();
    for (WidgetID w : kBoxes) DetachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
    for (WidgetID w : kTexts) DetachWidgetObserver(panel, this, w, IID_ITEXTCONTROLDATA);
}

void MoveItemsDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    // The opening message is handled before the subject is looked at. The lists are filled afresh,
    // both groups start disabled to match their cleared boxes, and the sequence that later
    // branches rely on is begun.
    if (change == kDialogOpenedMessage) {
        for (WidgetID w : {kBrindlemaxMoveItemsEvenFromListWidgetID, kBrindlemaxMoveItemsEvenToListWidgetID,
                           kBrindlemaxMoveItemsOddFromListWidgetID, kBrindlemaxMoveItemsOddToListWidgetID})
            FillPageList(panel, w);
        for (WidgetID w : kBoxes) DeselectWidget(panel, w, 0);
        DisableWidget(panel, kBrindlemaxMoveItemsEvenGroupWidgetID);
        DisableWidget(panel, kBrindlemaxMoveItemsOddGroupWidgetID);
        fPreview = 0;
        fSequence.Begin();
        return;
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    const WidgetID widget = view->GetWidgetID();
    // The list just changed wins and the other end of its range follows, so the range never runs
    // backwards.
    if (widget == kBrindlemaxMoveItemsEvenFromListWidgetID) {
        KeepRangeTo(panel, widget, kBrindlemaxMoveItemsEvenToListWidgetID);
    } else if (widget == kBrindlemaxMoveItemsEvenToListWidgetID) {
        KeepRangeFrom(panel, kBrindlemaxMoveItemsEvenFromListWidgetID, widget);
    } else if (widget == kBrindlemaxMoveItemsOddFromListWidgetID) {
        KeepRangeTo(panel, widget, kBrindlemaxMoveItemsOddToListWidgetID);
    } else if (widget == kBrindlemaxMoveItemsOddToListWidgetID) {
        KeepRangeFrom(panel, kBrindlemaxMoveItemsOddFromListWidgetID, widget);
    } else if (widget == kBrindlemaxMoveItemsEvenCheckWidgetID || widget == kBrindlemaxMoveItemsOddCheckWidgetID) {
        // Even and odd share this branch; only the group that follows the box differs. Refresh
        // comes after it and does nothing unless the preview is on.
        const WidgetID group = widget == kBrindlemaxMoveItemsEvenCheckWidgetID ? kBrindlemaxMoveItemsEvenGroupWidgetID
                                                                               : kBrindlemaxMoveItemsOddGroupWidgetID;
        if (change == kTrueStateMessage)
            EnableWidget(panel, group);
        else
            DisableWidget(panel, group);
        Refresh();
    } else if (widget == kBrindlemaxMoveItemsPreviewCheckWidgetID) {
        if (change == kTrueStateMessage) {
            fPreview = 1;
            Refresh();
        } else {
            fPreview = 0;
            // Undoes the previewed move, then opens an empty sequence so that OK still has one to
            // run in.
            fSequence.End(true);
            fSequence.Begin();
        }
    } else if (widget == kOKButtonWidgetID) {
        if (change != kTrueStateMessage) return;
        // With the preview on, the document already shows the result, so it is only kept; running
        // the move here would apply the offsets twice. Without it the move runs now and is rolled
        // back if it fails.
        if (fPreview) {
            fSequence.End(false);
        } else {
            fLastStatus = MoveItemsInPages();
            fSequence.End(fLastStatus != 0);
        }
    } else if (widget == kCancelButtonWidgetID) {
        // Only a preview has put changes into the sequence, so only then is there something to
        // roll back.
        if (change == kTrueStateMessage) fSequence.End(fPreview);
    } else {
        Refresh();
    }
}

void MoveItemsDialogObserver::Refresh() {
    if (!fPreview) return;
    // Going back to the mark first makes each preview start from the untouched positions: changing
    // an offset from 5 to 8 moves the items by 8, not 13.
    fSequence.End(true);
    fSequence.Begin();
    fLastStatus = MoveItemsInPages();
    // A move that failed halfway is undone at once, and the fresh sequence leaves nothing for OK
    // to keep.
    if (fLastStatus != 0) {
        fSequence.End(true);
        fSequence.Begin();
    }
}

int32_t MoveItemsDialogObserver::MoveItemsInPages() {
    IPanelControlData* panel = GetPanelControlData();
    const bool16 moveLocked = GetWidgetBool(panel, kBrindlemaxMoveItemsLockedCheckWidgetID);
    // The rows follow the field order of PageSet: on, parity, first, last, dx, dy. Both are read
    // once, before any item moves.
    const PageSet sets[2] = {{GetWidgetBool(panel, kBrindlemaxMoveItemsEvenCheckWidgetID), 0,
                              GetDropDownSelection(panel, kBrindlemaxMoveItemsEvenFromListWidgetID),
                              GetDropDownSelection(panel, kBrindlemaxMoveItemsEvenToListWidgetID),
                              GetWidgetTextValue(panel, kBrindlemaxMoveItemsEvenXTextWidgetID),
                              GetWidgetTextValue(panel, kBrindlemaxMoveItemsEvenYTextWidgetID)},
                             {GetWidgetBool(panel, kBrindlemaxMoveItemsOddCheckWidgetID), 1,
                              GetDropDownSelection(panel, kBrindlemaxMoveItemsOddFromListWidgetID),
                              GetDropDownSelection(panel, kBrindlemaxMoveItemsOddToListWidgetID),
                              GetWidgetTextValue(panel, kBrindlemaxMoveItemsOddXTextWidgetID),
                              GetWidgetTextValue(panel, kBrindlemaxMoveItemsOddYTextWidgetID)}};
    IDocument* document = GetFrontDocument();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!document || !spreads) return 1;
    IDataBase* db = GetDataBase(document);
    const int32_t count = spreads->GetSpreadCount();
    RangeProgressBar bar(PMString("chuli"), 0, count, false);
    // Counts pages across all spreads while p restarts in each one: Holds needs the document-wide
    // index, MovePageItems the place within the spread.
    int32_t page = 0;
    std::set<UID> moved;
    for (int32_t s = 0; s < count; ++s) {
        bar.SetPosition(s);
        InterfacePtr<ISpread> spread{Instantiate<ISpread>({db, spreads->GetNthSpreadUID(s)})};
        if (!spread) return 1;
        for (int32_t p = 0; p < spread->GetNumPages(); ++p, ++page)
            for (const PageSet& set : sets)
                if (set.Holds(page) && MovePageItems(spread.get(), p, set, moveLocked, moved) != 0) return 1;
    }
    return 0;
}

ErrorCode MoveItemListBy(const UIDList& items, PMReal dx, PMReal dy) {
    return MoveItemsFromTo(items, PMPoint(0, 0), PMPoint(dx, dy));
}

// An item that offers no lock interface counts as unlocked. The order of the items is kept within
// both lists.
void SplitLockedItems(const UIDList& items, UIDList& locked, UIDList& others) {
    for (int32_t i = 0; i < items.Length(); ++i) {
        InterfacePtr<ILockPosition> lock{Instantiate<ILockPosition>(items.GetRef(i))};
        (lock && lock->IsLocked() ? locked : others).Append(items.At(i));
    }
}

ErrorCode SetItemsLocked(const UIDList& items, int32_t flag) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kSetLockPositionCmdBoss)};
    InterfacePtr<IIntData> data(cmd.get(), IID_IINTDATA);
    if (!cmd || !data) return kFailure;
    data->Set(flag);
    cmd->SetItemList(items);
    return CmdUtils::ProcessCommand(cmd);
}

void FillPageList(IPanelControlData* panel, WidgetID list) {
    InterfacePtr<IStringListControlData> names(panel ? panel->FindWidget(list) : nullptr, IID_ISTRINGLISTCONTROLDATA);
    if (!names) return;
    // Clearing first prevents doubled names when a list is filled again. An entry's index serves
    // as the page's index in PageSet, so names must be added in page order, with none skipped.
    names->Clear(0, 0);
    IDocument* document = GetFrontDocument();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    for (int32_t i = 0; pages && i < pages->GetPageCount(); ++i)
        names->AddString(pages->GetPageName(pages->GetNthPageUID(i)), -1, 0, 0);
    SetDropDownIndex(panel, list, 0);
}

int32_t GetDropDownSelection(IPanelControlData* panel, WidgetID list) {
    // A negative index, meaning no choice, becomes 0, so a range always has usable ends.
    return std::max(0, GetDropDownIndex(panel, list));
}

void KeepRangeTo(IPanelControlData* panel, WidgetID first, WidgetID last) {
    const int32_t from = GetDropDownSelection(panel, first);
    // If the first page becomes index 5 while the last is 3, the last becomes 5; a last page of 7
    // would stay.
    if (GetDropDownSelection(panel, last) < from) SetDropDownIndex(panel, last, from);
}

void KeepRangeFrom(IPanelControlData* panel, WidgetID first, WidgetID last) {
    const int32_t to = GetDropDownSelection(panel, last);
    // If the last page becomes index 2 while the first is 5, the first becomes 2.
    if (to < GetDropDownSelection(panel, first)) SetDropDownIndex(panel, first, to);
}

HOST_IMPLEMENTATION(MoveItemsDialogController, kBrindlemaxMoveItemsDialogControllerImpl);
HOST_IMPLEMENTATION(MoveItemsDialogObserver, kBrindlemaxMoveItemsDialogObserverImpl);
