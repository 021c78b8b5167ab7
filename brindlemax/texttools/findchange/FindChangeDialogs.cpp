// What the two find-and-change dialogs share: opening, the widgets' rules,
// list loading and OK.
#include "brindlemax/texttools/findchange/FindChangeDialogs.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/common/text/ListFile.h"
#include "brindlemax/texttools/findchange/FindChangeOptions.h"
#include "host/alerts/CAlert.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"

namespace {

// AutoAttach and AutoDetach both walk this list, so what is attached is also detached. A radio or
// style box left out of it would never reach its branch in Update.
const WidgetID kTristateWidgets[] = {
    kBrindlemaxFindChangeTextRadioWidgetID, kBrindlemaxParaStyleCheck1WidgetID, kBrindlemaxCharStyleCheck1WidgetID,
    kBrindlemaxParaStyleCheck2WidgetID,     kBrindlemaxCharStyleCheck2WidgetID, kBrindlemaxFindChangeGrepRadioWidgetID,
    kBrindlemaxScopeDocumentsRadioWidgetID, kBrindlemaxScopeStoryRadioWidgetID, kBrindlemaxScopeSelectionRadioWidgetID};

// Which style list of the document fills a drop-down; InitFields picks one per widget.
constexpr PMIID kParagraphStyles = 0xCA0C, kCharacterStyles = 0xCA0D;

const K2Vector<WidgetID> kScopeRadios{kBrindlemaxScopeDocumentsRadioWidgetID, kBrindlemaxScopeStoryRadioWidgetID,
                                      kBrindlemaxScopeSelectionRadioWidgetID};

// Each style check box and the drop-down it enables.
const std::pair<WidgetID, WidgetID> kStyleBoxes[] = {
    {kBrindlemaxParaStyleCheck1WidgetID, kBrindlemaxParaStyleList1WidgetID},
    {kBrindlemaxCharStyleCheck1WidgetID, kBrindlemaxCharStyleList1WidgetID},
    {kBrindlemaxParaStyleCheck2WidgetID, kBrindlemaxParaStyleList2WidgetID},
    {kBrindlemaxCharStyleCheck2WidgetID, kBrindlemaxCharStyleList2WidgetID}};

// The style chosen in a drop-down, in the front document.
UIDRef ChosenStyle(IPanelControlData* panel, WidgetID list) {
    // A style UID means something only together with its database. With no style chosen or no
    // document open the result is kInvalidUIDRef, which the style filters take as "not used".
    const UID style = GetChosenStyleUID(panel, list);
    IDataBase* db = GetFrontDocumentDataBase();
    return style != kInvalidUID && db ? UIDRef(db, style) : kInvalidUIDRef;
}

}  // namespace

// InitFields runs before this class attaches its own observers, so on opening the select and
// deselect calls there do not come back through Update. It is virtual: the ordered dialog's
// version runs here.
void FindChangeDialogObserverBase::AutoAttach() {
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    InitFields(panel);
    for (WidgetID w : kTristateWidgets) AttachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
    AttachWidgetObserver(panel, this, kBrindlemaxListImportButtonWidgetID, IID_IBOOLEANCONTROLDATA);
}

void FindChangeDialogObserverBase::AutoDetach() {
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    for (WidgetID w : kTristateWidgets) DetachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
    DetachWidgetObserver(panel, this, kBrindlemaxListImportButtonWidgetID, IID_IBOOLEANCONTROLDATA);
}

void FindChangeDialogObserverBase::InitFields(IPanelControlData* panel) {
    // A list loaded earlier must not be run from a freshly opened dialog whose preview is empty.
    fPairs.clear();
    for (WidgetID w : {kBrindlemaxFindChangeTextRadioWidgetID, kBrindlemaxScopeDocumentsRadioWidgetID,
                       kBrindlemaxFindChangeOption5CheckWidgetID, kBrindlemaxFindChangeOption8CheckWidgetID,
                       kBrindlemaxFindChangeOption9CheckWidgetID})
        SelectWidget(panel, w, 0);
    for (WidgetID w :
         {kBrindlemaxScopeStoryRadioWidgetID, kBrindlemaxScopeSelectionRadioWidgetID,
          kBrindlemaxFindChangeGrepRadioWidgetID, kBrindlemaxParaStyleCheck1WidgetID,
          kBrindlemaxCharStyleCheck1WidgetID, kBrindlemaxParaStyleCheck2WidgetID, kBrindlemaxCharStyleCheck2WidgetID})
        DeselectWidget(panel, w, 0);
    // Update keeps each drop-down in step with its box, but it is not listening yet on opening, so
    // the unchecked state is applied by hand.
    for (const auto& [box, list] : kStyleBoxes) DisableWidget(panel, list);
    for (const auto& [box, list] : kStyleBoxes)
        SetupStyleDropDown(panel, list,
                           list == kBrindlemaxParaStyleList1WidgetID || list == kBrindlemaxParaStyleList2WidgetID
                               ? kParagraphStyles
                               : kCharacterStyles,
                           kInvalidUID);
    // Story and selection scope are off until the current selection shows that they have something
    // to work on.
    DisableWidget(panel, kBrindlemaxScopeSelectionRadioWidgetID);
    DisableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
    SetWidgetText(panel, kBrindlemaxListTextWidgetID, PMString());
    RangeData range;
    UIDRef story;
    GetTextSelectionRange(range, &story);
    // Selected text, say 10 to 25, enables both scopes. A caret at 10 has length 0 and skips this
    // block, but the story it stands in still enables the story scope below.
    if (range.Length() != 0) {
        EnableWidget(panel, kBrindlemaxScopeSelectionRadioWidgetID);
        EnableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
    }
    if (story != kInvalidUIDRef) EnableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
}

// Messages are sorted by widget: scope radios, mode radios, style boxes, OK, then import. A widget
// belongs to one branch, and each branch but the last returns.
void FindChangeDialogObserverBase::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK may close the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    IPanelControlData* panel = GetPanelControlData();
    if (!view || !panel) return;
    const WidgetID widget = view->GetWidgetID();
    // Whatever is not a true-state message counts as switching off.
    const bool on = change == kTrueStateMessage;

    for (WidgetID radio : kScopeRadios)
        if (widget == radio) {
            // Only switching on acts. Deselecting the others may send off messages of their own,
            // and those end here without touching any radio, so the handler cannot chase itself.
            if (on)
                for (WidgetID other : kScopeRadios)
                    if (other != radio) DeselectWidget(panel, other, 0);
            return;
        }
    // The two mode radios exclude each other in the same way, apart from the scope radios.
    if (widget == kBrindlemaxFindChangeTextRadioWidgetID || widget == kBrindlemaxFindChangeGrepRadioWidgetID) {
        if (on)
            DeselectWidget(panel,
                           widget == kBrindlemaxFindChangeTextRadioWidgetID ? kBrindlemaxFindChangeGrepRadioWidgetID
                                                                            : kBrindlemaxFindChangeTextRadioWidgetID,
                           0);
        return;
    }
    // Only the look of the drop-down changes here. PrepareOptions reads the box first, so a style
    // still chosen in a disabled list has no effect on the run.
    for (const auto& [box, list] : kStyleBoxes)
        if (widget == box) {
            if (on)
                EnableWidget(panel, list);
            else
                DisableWidget(panel, list);
            return;
        }
    if (widget == kOKButtonWidgetID && on && protocol == IID_IBOOLEANCONTROLDATA) {
        // A search left in progress by another tool must not decide where this run goes.
        SetFindChangeContextState(-1);
        // The whole run is one command sequence: a non-zero result, which cancelling also gives,
        // takes back the changes made so far.
        const int32_t result = RunInCommandSequence([&] { return RunFindChange(panel); }, PMString("findchange"));
        // The error must be fetched before the state is set to -1, because that call forgets it
        // and the alert would have no text.
        const PMString error = GetFindChangeError();
        SetFindChangeContextState(-1);
        // A run that stops without an engine error, such as a cancelled one, closes its sequence
        // without an alert.
        if (result != 0 && !error.IsEmpty()) CAlert::ErrorAlert(error);
        return;
    }
    if (widget == kBrindlemaxListImportButtonWidgetID && on) LoadListFile(panel);
}

void FindChangeDialogObserverBase::LoadListFile(IPanelControlData* panel) {
    if (!panel) return;
    // A file that cannot be read, or is not valid text, changes nothing loaded;
    // one without a line empties the preview and keeps the pairs.
    // The lines go straight into the pairs: no string is kept per line.
    ListFilePairs pairs;
    // A line without a TAB is accepted and gets an empty second item: "foo" alone means find "foo"
    // with an empty change string.
    const ListFileRead read =
        ChooseAndReadListFile("find/change list", [&](std::u16string_view line) { pairs.AddLine(line); });
    if (read != ListFileRead::kRead && read != ListFileRead::kNoLines) return;
    SetWidgetText(panel, kBrindlemaxListTextWidgetID, PMString());
    if (read == ListFileRead::kNoLines) return;
    // The new list is gathered in a local and moved in only once the file was read with lines in
    // it. The preview is then taken from fPairs, since the local no longer holds the text.
    fPairs = std::move(pairs);
    SetWidgetText(panel, kBrindlemaxListTextWidgetID, PMString(WideString(std::u16string(fPairs.Preview()))));
}

int32_t FindChangeDialogObserverBase::PrepareOptions(IPanelControlData* panel, bool16 flag6) {
    // The GREP radio alone decides the mode: 1 when it is on, otherwise 0.
    const int32_t mode = GetWidgetBool(panel, kBrindlemaxFindChangeGrepRadioWidgetID) ? 1 : 0;
    UIDRef styles[4];
    // The index ties styles[] to the order of kStyleBoxes, which matches the arguments of
    // SetFindChangeStyleFilters: find paragraph, find character, change paragraph, change
    // character. Reordering the table would swap the filters.
    for (int i = 0; i < 4; ++i)
        if (GetWidgetBool(panel, kStyleBoxes[i].first)) styles[i] = ChosenStyle(panel, kStyleBoxes[i].second);
    // The reset comes before the filters and flags are written; after them it could undo what this
    // run has set.
    ResetFindChangeOptions();
    SetFindChangeStyleFilters(mode, styles[0], styles[1], styles[2], styles[3]);
    auto flag = [&](WidgetID w) { return GetWidgetBool(panel, w); };
    // flag6 comes from the caller and sits after the box of option 5, so from there the widget
    // numbers lag the flag numbers by one. The box of option 6 feeds flag 7 (whole word), 7 feeds
    // flag 8 (case), 8 feeds flag 9 (kana) and 9 feeds flag 10 (width).
    SetFindChangeOptionFlags(
        mode, flag(kBrindlemaxFindChangeOption1CheckWidgetID), flag(kBrindlemaxFindChangeOption2CheckWidgetID),
        flag(kBrindlemaxFindChangeOption3CheckWidgetID), flag(kBrindlemaxFindChangeOption4CheckWidgetID),
        flag(kBrindlemaxFindChangeOption5CheckWidgetID), flag6, flag(kBrindlemaxFindChangeOption6CheckWidgetID),
        flag(kBrindlemaxFindChangeOption7CheckWidgetID), flag(kBrindlemaxFindChangeOption8CheckWidgetID),
        flag(kBrindlemaxFindChangeOption9CheckWidgetID));
    return mode;
}

// Each dialog needs its own observer because the run differs; the two controllers add nothing to
// CDialogController.
HOST_IMPLEMENTATION(FindChangeDialogObserver, kBrindlemaxFindChangeDialogObserverImpl);
HOST_IMPLEMENTATION(oneFindChangeDialogObserver, kBrindlemaxOneFindChangeDialogObserverImpl);
HOST_IMPLEMENTATION(FindChangeDialogController, kBrindlemaxFindChangeDialogControllerImpl);
HOST_IMPLEMENTATION(oneFindChangeDialogController, kBrindlemaxOneFindChangeDialogControllerImpl);
