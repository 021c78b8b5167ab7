/*
 * Runs the frame-creation panel: its observer turns widget messages into small layout tools that
 * work on items of one name or on the selection. Update is the hub: it refills style lists, counts
 * items, remembers a table column or an arrow, and runs the document-changing tools inside named
 * command sequences. The remembered references link separate clicks: a table must be remembered
 * before its texts can be inserted, and an arrow before a copy can be laid along a line. The tools
 * return 0 for success, and another result makes the sequence fail.
 */
#include "brindlemax/tables/createframes/CreatFramesObserver.h"

#include <string>
#include <vector>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/tables/createframes/ItemPlacement.h"
#include "brindlemax/tables/createframes/NamedItemTools.h"
#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ItemTargets.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

constexpr PMIID kObjectStyles = 0x1B924;

// The buttons Attach observes. A button handled in Update or listed in kSequenceButtons must be
// here too, or its clicks do not arrive.
const WidgetID kButtons[] = {
    kBrindlemaxCreatFramesCountButtonWidgetID,       kBrindlemaxCreatFramesExchangeButtonWidgetID,
    kBrindlemaxCreatFramesWidthButtonWidgetID,       kBrindlemaxCreatFramesTableButtonWidgetID,
    kBrindlemaxCreatFramesBackgroundButtonWidgetID,  kBrindlemaxCreatFramesArrowButtonWidgetID,
    kBrindlemaxCreatFramesCreateArrowButtonWidgetID, kBrindlemaxCreatFramesInsertButtonWidgetID,
    kBrindlemaxCreatFramesFitButtonWidgetID};
const K2Vector<WidgetID> kShapeRadios{kBrindlemaxCreatFramesEllipseRadioWidgetID,
                                      kBrindlemaxCreatFramesRectangleRadioWidgetID};
const WidgetID kRefreshes[] = {kBrindlemaxCreatFramesParaStyleRefreshWidgetID,
                               kBrindlemaxCreatFramesObjectStyleRefreshWidgetID};

void FillParagraphStyles(IPanelControlData* panel) {
    SetupStyleDropDown(panel, kBrindlemaxCreatFramesParaStyleListWidgetID, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
}

void FillObjectStyles(IPanelControlData* panel) {
    FillStyleDropDown(panel, kBrindlemaxCreatFramesObjectStyleListWidgetID, kObjectStyles, kInvalidUID);
}

// The texts of the column's cells, top to bottom, a merged cell once (at
// its anchor); none for a column outside the table.
std::vector<WideString> ColumnTexts(const UIDRef& table, int32_t column) {
    std::vector<WideString> texts;
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    InterfacePtr<ITextModel> story(cells ? cells->QueryTextModel() : nullptr);
    // Columns count from 0. A column of -1, the value when nothing is remembered, is turned away
    // here, as is one beyond a table that has lost columns since.
    if (!grid || !story || column < 0 || column >= grid->GetTotalCols().count) return texts;
    // A cell covered by a merge is not an anchor and adds no text. A column of five rows whose
    // first two are merged gives four texts, so four frames are needed; a cell merged from a
    // column to the left gives none here.
    for (int32_t row = 0; row < grid->GetTotalRows().count; ++row)
        if (grid->IsAnchor({row, column}))
            texts.push_back(GetCellText(cells.get(), story.get(), grid->GetCellArea({row, column})));
    return texts;
}

// Replaces the frame's story with the text, the paragraph style over all of
// it. 1 for an item that is not a text frame, or whose story runs through
// other frames too: emptying it would take what those frames show.
int32_t PutTextIntoFrame(const UIDRef& frame, const WideString& text, UID paraStyle) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    InterfacePtr<ITextModel> model(column ? column->QueryTextModel() : nullptr);
    if (!model || column->GetPrevFrameUID() != kInvalidUID || column->GetNextFrameUID() != kInvalidUID) return 1;
    // The story's last character is left in place: a story of length 4 loses the 3 characters from
    // position 0, and one of length 1 has nothing to delete.
    if (model->TotalLength() >= 2 && model->Delete(0, model->TotalLength() - 1) != kSuccess) return 1;
    if (InsertFrameText(frame, 0, text) != kSuccess) return 1;
    // Without a chosen style the inserted text counts as success and keeps the formatting it got
    // on insertion.
    if (paraStyle == kInvalidUID) return 0;
    // The length is read again after the insertion, so the range covers the new text and the last
    // character that was kept.
    return ApplyStyleToRange(model.get(), paraStyle, RangeData(0, model->TotalLength()), kParaAttrStrandBoss) !=
                   kSuccess
               ? 1
               : 0;
}

// The buttons that change the document, each in its own named sequence.
struct SequenceButton {
    WidgetID button;
    const char* sequence;
    // A plain function pointer is enough because the lambdas below capture nothing; the observer
    // and the panel are passed in. The result goes to RunInCommandSequence, so 0 must mean
    // success.
    int32_t (*run)(CreatFramesObserver&, IPanelControlData*);
};
// Update finds the tool for a button here. Tools that need the remembered table or arrow go
// through the observer; the others work from the panel alone.
const SequenceButton kSequenceButtons[] = {
    {kBrindlemaxCreatFramesInsertButtonWidgetID, "insertstring",
     [](CreatFramesObserver& o, IPanelControlData* p) { return o.InsertColumnTexts(p); }},
    {kBrindlemaxCreatFramesFitButtonWidgetID, "fit",
     [](CreatFramesObserver&, IPanelControlData* p) { return FitNamedItems(p); }},
    {kBrindlemaxCreatFramesExchangeButtonWidgetID, "Exchange",
     [](CreatFramesObserver&, IPanelControlData* p) { return RotateNamedItemsOnPage(p); }},
    {kBrindlemaxCreatFramesCreateArrowButtonWidgetID, "CreatArrow",
     [](CreatFramesObserver& o, IPanelControlData* p) { return o.CreateArrowOnLine(p); }},
    {kBrindlemaxCreatFramesWidthButtonWidgetID, "CreatFrames",
     [](CreatFramesObserver&, IPanelControlData* p) { return SetNamedItemsWidth(p); }},
    {kBrindlemaxCreatFramesBackgroundButtonWidgetID, "CreatBG",
     [](CreatFramesObserver&, IPanelControlData* p) { return CreateNamedItemBackgrounds(p); }},
};

// The temporary pointer releases the interface again at the end of the expression; what remains is
// whether the item has a path.
bool HasPath(const UIDRef& item) { return InterfacePtr<IPathGeometry>{Instantiate<IPathGeometry>(item)} != nullptr; }

}  // namespace

// Sets the panel up before Attach, so that filling the lists and choosing the ellipse radio do not
// come back through Update as if the user had acted. Without a view or a panel nothing is
// attached.
void CreatFramesObserver::AutoAttach() {
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!view || !panel) return;
    PreparePanel(view);
    FillParagraphStyles(panel);
    FillObjectStyles(panel);
    // A refresh list is a style list of its kind too: choosing in it refreshes.
    SetupStyleDropDown(panel, kBrindlemaxCreatFramesParaStyleRefreshWidgetID, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
    FillStyleDropDown(panel, kBrindlemaxCreatFramesObjectStyleRefreshWidgetID, kObjectStyles, kInvalidUID);
    SelectOneButton(panel, kBrindlemaxCreatFramesEllipseRadioWidgetID, kShapeRadios);
    Forget(panel);
    Attach(panel, true);
}

void CreatFramesObserver::AutoDetach() {
    ActiveSelectionObserver::AutoDetach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (panel) Attach(panel, false);
}

// Attaches and detaches through the same three loops, so what AutoAttach observes is exactly what
// AutoDetach lets go. The protocol depends on the kind of widget: boolean for buttons, tri-state
// for radios, panel data for the refresh lists.
void CreatFramesObserver::Attach(IPanelControlData* panel, bool attach) {
    auto follow = [&](WidgetID w, PMIID protocol) {
        if (attach)
            AttachWidgetObserver(panel, this, w, protocol);
        else
            DetachWidgetObserver(panel, this, w, protocol);
    };
    for (WidgetID w : kButtons) follow(w, IID_IBOOLEANCONTROLDATA);
    for (WidgetID w : kShapeRadios) follow(w, IID_ITRISTATECONTROLDATA);
    for (WidgetID w : kRefreshes) follow(w, IID_IPANELCONTROLDATA);
}

// Clears the remembered targets together with the two texts that show them, so the panel does not
// name a table or arrow that is no longer held. The column of -1 makes ColumnTexts return nothing.
void CreatFramesObserver::Forget(IPanelControlData* panel) {
    fTable = UIDRef();
    fColumn = -1;
    fArrow = UIDRef();
    SetWidgetText(panel, kBrindlemaxCreatFramesTableTextWidgetID, PMString());
    SetWidgetText(panel, kBrindlemaxCreatFramesArrowTextWidgetID, PMString());
}

void CreatFramesObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    ActiveSelectionObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // Messages also arrive from subjects that are not widgets, such as the selection the base
    // class follows; they have no control view and end here.
    if (!panel || !view) return;
    const WidgetID widget = view->GetWidgetID();
    // The refresh lists are tested before the message kind, so a message from them refills the
    // matching list whatever the change was.
    if (widget == kBrindlemaxCreatFramesParaStyleRefreshWidgetID)
        FillParagraphStyles(panel);
    else if (widget == kBrindlemaxCreatFramesObjectStyleRefreshWidgetID)
        FillObjectStyles(panel);
    // The buttons act on the change to the true state, so the return to the false state does not
    // run a tool a second time.
    if (change == kTrueStateMessage) {
        if (widget == kBrindlemaxCreatFramesCountButtonWidgetID) {
            const int32_t count = CollectNamedItemsInOrder(GetItemName(panel)).Length();
            SetWidgetText(panel, kBrindlemaxCreatFramesCountTextWidgetID, PMString(std::to_string(count).c_str()));
        } else if (widget == kBrindlemaxCreatFramesTableButtonWidgetID) {
            RememberTable(panel);
        } else if (widget == kBrindlemaxCreatFramesArrowButtonWidgetID) {
            RememberArrow(panel);
        }
        // The tool runs inside the named sequence, and its non-zero result rolls back what it had
        // changed by then.
        for (const SequenceButton& b : kSequenceButtons)
            if (widget == b.button) RunInCommandSequence([&] { return b.run(*this, panel); }, PMString(b.sequence));
    }
    HandleRadioGroupClick(panel, widget, change, kShapeRadios);
}

void CreatFramesObserver::RememberTable(IPanelControlData* panel) {
    // Starts from an address of -1 and an empty table, so a click without a selected cell forgets
    // the earlier table instead of keeping it.
    GridAddress address{-1, -1};
    fTable = UIDRef();
    GetSelectedCellAddress(address, &fTable);
    fColumn = address.col;
    PMString shown;
    // The text appears when there is both a column and a table that can be reached. The number
    // shown counts from 0, so the first column reads "Col: 0"; otherwise the text is emptied.
    if (fColumn != -1 && InterfacePtr<ITableModel>{Instantiate<ITableModel>(fTable)})
        shown =
            PMString(("TableUID: " + std::to_string(fTable.GetUID()) + "  Col: " + std::to_string(fColumn)).c_str());
    SetWidgetText(panel, kBrindlemaxCreatFramesTableTextWidgetID, shown);
}

void CreatFramesObserver::RememberArrow(IPanelControlData* panel) {
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    // Exactly one item must be selected. With none or several, the arrow remembered before is
    // dropped as well, so a later click cannot copy an item the user no longer means.
    if (items.Length() != 1) {
        CAlert::InformationAlert(PMString("Wrong"));
        fArrow = UIDRef();
        SetWidgetText(panel, kBrindlemaxCreatFramesArrowTextWidgetID, PMString());
        return;
    }
    fArrow = items.GetRef(0);
    SetWidgetText(panel, kBrindlemaxCreatFramesArrowTextWidgetID,
                  PMString(("Arrow: " + std::to_string(fArrow.GetUID())).c_str()));
}

// Pairs the named items in page order with the column's texts from top to bottom: the first item
// gets the topmost text. The checks come before any frame is touched.
int32_t CreatFramesObserver::InsertColumnTexts(IPanelControlData* panel) {
    const PMString name = GetItemName(panel);
    // Every unnamed item answers to the empty name: none is filled.
    if (name.IsEmpty()) return 1;
    const UIDList items = CollectNamedItemsInOrder(name);
    const UID paraStyle = GetChosenStyleUID(panel, kBrindlemaxCreatFramesParaStyleListWidgetID);
    // A table of a document closed since, or gone by an undo, reaches nothing.
    if (!InterfacePtr<ITableModel>{Instantiate<ITableModel>(fTable)}) {
        CAlert::InformationAlert(PMString("No Contents"));
        return 1;
    }
    const std::vector<WideString> texts = ColumnTexts(fTable, fColumn);
    // The counts must agree exactly: four frames for a column of five texts stop here with the
    // document unchanged, because a partial fill would leave it unclear which text belongs where.
    if (size_t(items.Length()) != texts.size()) {
        CAlert::InformationAlert(PMString("Wrong"));
        return 1;
    }
    // Stops at the first frame that cannot be filled. Frames filled before it are restored by the
    // rollback of the surrounding sequence.
    for (int32_t k = 0; k < items.Length(); ++k)
        if (PutTextIntoFrame(items.GetRef(k), texts[size_t(k)], paraStyle) != 0) return 1;
    return 0;
}

int32_t CreatFramesObserver::CreateArrowOnLine(IPanelControlData* panel) {
    const double width = GetWidgetTextValue(panel, kBrindlemaxCreatFramesArrowWidthTextWidgetID);
    // Rejects zero, negative and vanishingly small widths before the selection is looked at.
    if (width <= 1e-8) return 1;
    const UIDList selected = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (selected.Length() != 2) {
        CAlert::InformationAlert(PMString("Wrong num"));
        return 1;
    }
    const UIDRef first = selected.GetRef(0), second = selected.GetRef(1);
    if (!HasPath(first) || !HasPath(second)) return 1;
    // When both are lines, the second is the line.
    UIDRef line, target;
    if (IsStraightLine(second))
        line = second, target = first;
    else if (IsStraightLine(first))
        line = first, target = second;
    else
        return 1;
    InterfacePtr<IHierarchy> targetHierarchy{Instantiate<IHierarchy>(target)};
    if (!targetHierarchy) return 1;
    UIDRef copy;
    // The copy is made in the target's parent and document, not in the arrow's, so it becomes a
    // sibling of the item it will be tied to.
    if (DuplicateItemInto(fArrow, UIDRef(target.GetDataBase(), targetHierarchy->GetParentUID()), &copy) != kSuccess)
        return 1;
    // Reads the line's end points, so the line must still exist here; it is deleted as the last
    // step, once the copy is placed and tied.
    if (FitItemAlongLine(copy, line, width) != kSuccess) return 1;
    InterfacePtr<ICommand> tie{CmdUtils::CreateCommand(kSetItemTargetCmdBoss)};
    InterfacePtr<IIntData> kind(tie.get(), IID_IINTDATA);
    if (!tie || !kind) return 1;
    // The order matters: the copy comes first and the target second. Appending a bare UID works
    // because the copy was made in the target's document, whose database the list already carries.
    UIDList pair(copy);
    pair.Append(target.GetUID());
    tie->SetItemList(pair);
    kind->Set(1);
    if (CmdUtils::ProcessCommand(tie) != kSuccess) return 1;
    return DeleteItems(UIDList(line)) != kSuccess ? 1 : 0;
}

HOST_IMPLEMENTATION(CreatFramesObserver, kBrindlemaxCreatFramesObserverImpl);
