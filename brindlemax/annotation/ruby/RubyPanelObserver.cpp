/*
 * Turns clicks in the ruby panel into dictionary changes and ruby operations on text. AutoAttach
 * sets the widgets' first state and subscribes to them, to the document list and to selection
 * changes; Update then receives each change and sorts it by protocol and widget. The add and
 * remove buttons read the options from the widgets at the moment of the press, pick an operation
 * by scope and run it inside one command sequence. Operations report 0 for success, and another
 * value raises the alert and rolls the sequence back. The user dictionary lives in the observer,
 * so it lasts from one button press to the next.
 */
#include "brindlemax/annotation/ruby/RubyPanelObserver.h"

#include <functional>

#include "brindlemax/annotation/ruby/RubyScopeOperations.h"
#include "brindlemax/annotation/ruby/RubyWriting.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/text/ListFile.h"
#include "host/alerts/CAlert.h"
#include "host/commands/CmdUtils.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/text/ITextModel.h"
#include "host/ui/IDialog.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"
#include "lexorin/ILexorinData.h"

namespace {

constexpr PMIID kParagraphStyles = 0xCA0C, kCharacterStyles = 0xCA0D;

// The order in which the radios are listed has no bearing on the reading kind; ReadOptions maps
// each radio to its number.
const K2Vector<WidgetID> kReadingRadios{kBrindlemaxRubyPinyinRadioWidgetID, kBrindlemaxRubyPinyinCapitalRadioWidgetID,
                                        kBrindlemaxRubyPinyinUpperRadioWidgetID, kBrindlemaxRubyZhuyinRadioWidgetID};
const K2Vector<WidgetID> kScopeRadios{kBrindlemaxScopeDocumentsRadioWidgetID, kBrindlemaxScopeStoryRadioWidgetID,
                                      kBrindlemaxScopeSelectionRadioWidgetID};
const WidgetID kKeepChecks[] = {kBrindlemaxRubyKeepLettersCheckWidgetID, kBrindlemaxRubyKeepNumbersCheckWidgetID,
                                kBrindlemaxRubyKeepPunctuationCheckWidgetID};
// AutoAttach and AutoDetach both walk this array and kTristates, so a widget added here is
// attached and detached under the same protocol. It also needs its branch in Update.
const WidgetID kButtons[] = {kBrindlemaxRubyGroupButtonWidgetID, kBrindlemaxRubyMonoButtonWidgetID,
                             kBrindlemaxRubyRemoveButtonWidgetID, kBrindlemaxRubyClearButtonWidgetID,
                             kBrindlemaxListImportButtonWidgetID};
const WidgetID kTristates[] = {kBrindlemaxParaStyleCheck1WidgetID,          kBrindlemaxCharStyleCheck1WidgetID,
                               kBrindlemaxRubyPinyinRadioWidgetID,          kBrindlemaxRubyPinyinCapitalRadioWidgetID,
                               kBrindlemaxRubyPinyinUpperRadioWidgetID,     kBrindlemaxRubyZhuyinRadioWidgetID,
                               kBrindlemaxRubyKeepLettersCheckWidgetID,     kBrindlemaxRubyKeepNumbersCheckWidgetID,
                               kBrindlemaxRubyKeepPunctuationCheckWidgetID, kBrindlemaxScopeDocumentsRadioWidgetID,
                               kBrindlemaxScopeStoryRadioWidgetID,          kBrindlemaxScopeSelectionRadioWidgetID};

// Each refresh widget (a style drop-down of its own: any change of it lists
// the document's styles anew in its list, keeping that list's choice), the
// style list it rebuilds and that list's style group.
struct StyleList {
    WidgetID refresh, list;
    PMIID kind;
};
constexpr StyleList kCharacterList{kBrindlemaxRubyCharStyleRefreshWidgetID, kBrindlemaxCharStyleList1WidgetID,
                                   kCharacterStyles};
constexpr StyleList kParagraphList{kBrindlemaxRubyParaStyleRefreshWidgetID, kBrindlemaxParaStyleList1WidgetID,
                                   kParagraphStyles};

// The style filter of a check box and its list: off is kInvalidUIDRef.
UIDRef StyleFilter(IPanelControlData* panel, WidgetID box, WidgetID list) {
    if (!GetWidgetBool(panel, box)) return kInvalidUIDRef;
    // The chosen style is a bare UID, which means something only within a database, so it is
    // paired with that of the front document.
    return UIDRef(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, list));
}

// 2 the selection, 1 the story, 0 all stories.
int32_t Scope(IPanelControlData* panel) {
    // With neither the selection nor the story radio on, the result is 0, the widest scope.
    if (GetWidgetBool(panel, kBrindlemaxScopeSelectionRadioWidgetID)) return 2;
    return GetWidgetBool(panel, kBrindlemaxScopeStoryRadioWidgetID) ? 1 : 0;
}

RubyOptions ReadOptions(IPanelControlData* panel) {
    RubyOptions o;
    // These numbers are the cases of RubyUserDictionary::GetCharReading: 0 pinyin, 1 capitalized
    // pinyin, 2 upper-case pinyin, 3 zhuyin. Both places must change together. With no radio on,
    // plain pinyin is taken.
    o.kind = GetWidgetBool(panel, kBrindlemaxRubyZhuyinRadioWidgetID)          ? 3
             : GetWidgetBool(panel, kBrindlemaxRubyPinyinUpperRadioWidgetID)   ? 2
             : GetWidgetBool(panel, kBrindlemaxRubyPinyinCapitalRadioWidgetID) ? 1
                                                                               : 0;
    o.keepLetters = GetWidgetBool(panel, kBrindlemaxRubyKeepLettersCheckWidgetID);
    o.keepNumbers = GetWidgetBool(panel, kBrindlemaxRubyKeepNumbersCheckWidgetID);
    o.keepPunctuation = GetWidgetBool(panel, kBrindlemaxRubyKeepPunctuationCheckWidgetID);
    o.paraFilter = StyleFilter(panel, kBrindlemaxParaStyleCheck1WidgetID, kBrindlemaxParaStyleList1WidgetID);
    o.charFilter = StyleFilter(panel, kBrindlemaxCharStyleCheck1WidgetID, kBrindlemaxCharStyleList1WidgetID);
    return o;
}

using StoryOperation = int32_t (*)(const RubyUserDictionary&, ITextModel*, const RubyOptions&);
using SelectionOperation = int32_t (*)(const RubyUserDictionary&, ITextModel*, const RangeData&, const RubyOptions&);
using DocumentOperation = int32_t (*)(const RubyUserDictionary&, const RubyOptions&);

// Either add button: the options, the reading table, then the scope's operation.
int32_t AddRuby(IPanelControlData* panel, const RubyUserDictionary& dictionary, DocumentOperation document,
                StoryOperation story, SelectionOperation selection) {
    RubyOptions options = ReadOptions(panel);
    const int32_t scope = Scope(panel);
    RangeData range;
    UIDRef storyRef;
    // The document scope works without a text selection, so none is asked for there.
    if (scope != 0) GetTextSelectionRange(range, &storyRef);
    InterfacePtr<ILexorinData> data(GetExecutionContextSession(), kLexorinDataIID);
    if (!data) return 1;
    // A raw pointer: the InterfacePtr above holds the reference, and it has to stay in scope until
    // the operation has returned.
    options.data = data.get();
    if (scope == 0) return document(dictionary, options);
    // Without a text selection storyRef has no database; the model is then null and the result 1,
    // which makes RunRubySequence show the alert. RemoveRubyByScope returns 0 in the same
    // situation.
    InterfacePtr<ITextModel> model(storyRef.GetDataBase() ? TextStories::QueryTextModel(storyRef) : nullptr);
    if (!model) return 1;
    return scope == 1 ? story(dictionary, model, options) : selection(dictionary, model, range, options);
}

// One button press: one named sequence, rolled back to its start with
// "WRONG!" when the operation fails.
void RunRubySequence(const char* name, const std::function<int32_t()>& operation) {
    InterfacePtr<IAbortableCmdSeq> sequence(CmdUtils::BeginAbortableCmdSeq());
    if (!sequence) return;
    // Set before the operation runs, so that a rollback to this mark undoes each command the
    // operation issued.
    const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    sequence->SetName(PMString(name));
    const int32_t status = operation();
    if (status != 0) CAlert::InformationAlert(PMString("WRONG!"));
    CmdUtils::EndCommandSequence(sequence);
    // The status is tested again here because the rollback comes after the sequence has been
    // ended.
    if (status != 0) CmdUtils::RollBackCommandSequence(sequence, mark);
}

// The caller's holder owns the reference, so the returned pointer is good for as long as the
// holder is. The result is null when there is no session or no active context.
ISubject* ActiveContextSubject(InterfacePtr<ISubject>& holder) {
    ISession* session = GetExecutionContextSession();
    holder = InterfacePtr<ISubject>(session ? session->GetActiveContext() : nullptr, IID_ISUBJECT);
    return holder.get();
}

}  // namespace

RubyPanelObserver::~RubyPanelObserver() = default;

void RubyPanelObserver::AutoAttach() {
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view) return;
    PreparePanel(view);
    InterfacePtr<ISubject> context;
    // Without an active context neither the document list nor the widgets are attached. AutoDetach
    // leaves at the same test.
    if (!ActiveContextSubject(context)) return;
    AttachObserver(this, context, IID_IDOCUMENTLIST);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    // Comes before the widgets are attached, so that the first states set here do not come back
    // through Update as if the user had clicked.
    InitRubyPanelWidgets(panel);
    // The protocol differs by kind of widget: panel data for the refresh drop-downs, boolean data
    // for buttons, tristate data for check boxes and radios. AutoDetach has to name the same
    // protocol for each.
    for (WidgetID w : {kCharacterList.refresh, kParagraphList.refresh})
        AttachWidgetObserver(panel, this, w, IID_IPANELCONTROLDATA);
    for (WidgetID w : kButtons) AttachWidgetObserver(panel, this, w, IID_IBOOLEANCONTROLDATA);
    for (WidgetID w : kTristates) AttachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
}

void RubyPanelObserver::AutoDetach() {
    ActiveSelectionObserver::AutoDetach();
    InterfacePtr<ISubject> context;
    if (!ActiveContextSubject(context)) return;
    DetachObserver(this, context, IID_IDOCUMENTLIST);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    for (WidgetID w : {kCharacterList.refresh, kParagraphList.refresh})
        DetachWidgetObserver(panel, this, w, IID_IPANELCONTROLDATA);
    for (WidgetID w : kButtons) DetachWidgetObserver(panel, this, w, IID_IBOOLEANCONTROLDATA);
    for (WidgetID w : kTristates) DetachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
}

void RubyPanelObserver::InitRubyPanelWidgets(IPanelControlData* panel) {
    // Later attachments skip this block, so what the user chose in the panel is kept when it is
    // attached again.
    if (fFirstTime) {
        for (WidgetID box : {kBrindlemaxParaStyleCheck1WidgetID, kBrindlemaxCharStyleCheck1WidgetID})
            DeselectWidget(panel, box, 0);
        for (const StyleList& s : {kCharacterList, kParagraphList}) {
            // Both filter boxes start off, so their lists start disabled; Update enables a list
            // when its box is ticked.
            DisableWidget(panel, s.list);
            SetupStyleDropDown(panel, s.list, s.kind, kInvalidUID);
            SetupStyleDropDown(panel, s.refresh, s.kind, kInvalidUID);
        }
        SelectOneButton(panel, kBrindlemaxRubyPinyinRadioWidgetID, kReadingRadios);
        for (WidgetID box : kKeepChecks) DeselectWidget(panel, box, 0);
        // Matches the two lines below: the document scope is the one choice that needs no text
        // selection.
        SelectOneButton(panel, kBrindlemaxScopeDocumentsRadioWidgetID, kScopeRadios);
        DisableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
        DisableWidget(panel, kBrindlemaxScopeSelectionRadioWidgetID);
        fFirstTime = 0;
    }
    // Runs at each attachment, since the text selection may have changed while the panel was
    // detached.
    UpdateScopeRadios(panel);
}

void RubyPanelObserver::UpdateScopeRadios(IPanelControlData* panel) {
    RangeData range;
    UIDRef story;
    GetTextSelectionRange(range, &story);
    // A selection of at least one character allows both narrower scopes. A length of 0 within a
    // story, a mere insertion point, still allows the story scope, while no story at all disables
    // both.
    if (range.Length() >= 1) {
        EnableWidget(panel, kBrindlemaxScopeSelectionRadioWidgetID);
        EnableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
    } else if (story == kInvalidUIDRef) {
        DisableWidget(panel, kBrindlemaxScopeSelectionRadioWidgetID);
        DisableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
    } else {
        EnableWidget(panel, kBrindlemaxScopeStoryRadioWidgetID);
    }
}

// Tests run from the general to the particular: selection changes, the document list, the refresh
// drop-downs, the style check boxes, and last the widgets that act when switched on. The order
// matters, because the later tests rely on the earlier ones having returned.
void RubyPanelObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    if (protocol == IID_ISELECTIONCHANGEPROTOCOL) {
        UpdateScopeRadios(panel);
        return;
    }
    if (protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss)) {
        // The host decides whether the panel closes: it does when no document is left.
        ClosePanelIfNoDocument(this);
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // What follows goes by widget ID, so a subject that is not a widget ends here.
    if (!view) return;
    const WidgetID widget = view->GetWidgetID();
    for (const StyleList& s : {kCharacterList, kParagraphList})
        if (widget == s.refresh) {
            UID& chosen = s.kind == kCharacterStyles ? fCharStyle : fParaStyle;
            // The list's choice has to be read before the list is filled anew, as it is passed
            // back in to be selected again.
            chosen = GetChosenStyleUID(panel, s.list);
            SetupStyleDropDown(panel, s.list, s.kind, chosen);
            return;
        }
    // The style check boxes react to both states and so are handled before the test that drops
    // everything but a switch to on.
    const bool on = change == kTrueStateMessage;
    for (const auto& [box, list] : {std::pair{kBrindlemaxParaStyleCheck1WidgetID, kBrindlemaxParaStyleList1WidgetID},
                                    std::pair{kBrindlemaxCharStyleCheck1WidgetID, kBrindlemaxCharStyleList1WidgetID}})
        if (widget == box) {
            if (on)
                EnableWidget(panel, list);
            else
                DisableWidget(panel, list);
            return;
        }
    // Buttons and radios send a message for switching off too; without this test a button could
    // run its operation twice for one press.
    if (!on) return;
    // Each group of radios is kept exclusive here.
    if (HandleRadioGroupClick(panel, widget, change, kReadingRadios) ||
        HandleRadioGroupClick(panel, widget, change, kScopeRadios))
        return;
    if (widget == kBrindlemaxListImportButtonWidgetID) {
        ImportDictionary(panel);
    } else if (widget == kBrindlemaxRubyClearButtonWidgetID) {
        // The list text is emptied together with the character map; the word map is cleared in
        // either case.
        if (fDictionary.HasCharacterMap()) {
            fDictionary.ClearCharacterMap();
            SetWidgetText(panel, kBrindlemaxListTextWidgetID, PMString());
        }
        fDictionary.ClearWordMap();
    } else if (widget == kBrindlemaxRubyGroupButtonWidgetID) {
        // The lambda is called before RunRubySequence returns, so capturing panel by reference is
        // sound.
        RunRubySequence("AddRuby", [&] { return AddGroupRuby(panel); });
    } else if (widget == kBrindlemaxRubyMonoButtonWidgetID) {
        RunRubySequence("AddRuby", [&] { return AddMonoRuby(panel); });
    } else if (widget == kBrindlemaxRubyRemoveButtonWidgetID) {
        RunRubySequence("removeRuby", [&] { return RemoveRubyByScope(panel); });
    }
}

void RubyPanelObserver::ImportDictionary(IPanelControlData* panel) {
    fDictionary.MakeMaps();
    InterfacePtr<ITextControlData> text(panel ? panel->FindWidget(kBrindlemaxListTextWidgetID) : nullptr,
                                        IID_ITEXTCONTROLDATA);
    if (!text) return;
    // A file that cannot be read, is not valid text or has no line changes
    // nothing. The entries are taken as the lines come: no string is kept per line.
    RubyUserDictionary::Import import;
    // Lines gather in import, apart from the dictionary, so leaving here after a failed read keeps
    // the earlier entries intact.
    if (ChooseAndReadListFile("ruby dictionary", [&](std::u16string_view line) { import.AddLine(line); }) !=
        ListFileRead::kRead)
        return;
    // Adds to what earlier imports brought. If the dictionary holds A and B and the file holds B
    // and C, the result is A, the file's B, and C.
    fDictionary.Add(std::move(import));
    // Shows the whole dictionary as it now stands, not just the lines of this file.
    SetWidgetText(panel, kBrindlemaxListTextWidgetID, PMString(fDictionary.ListText()));
}

// Supplies the three operations in the order AddRuby expects: document, story, selection.
// AddGroupRuby differs from this in the operations alone; options, scope and failure handling are
// shared.
int32_t RubyPanelObserver::AddMonoRuby(IPanelControlData* panel) {
    return AddRuby(panel, fDictionary, &AddMonoRubyToDocument, &AddMonoRubyToStory, &AddMonoRubyToSelection);
}

int32_t RubyPanelObserver::AddGroupRuby(IPanelControlData* panel) {
    return AddRuby(panel, fDictionary, &AddGroupRubyToDocument, &AddGroupRubyToStory, &AddGroupRubyToSelection);
}

int32_t RubyPanelObserver::RemoveRubyByScope(IPanelControlData* panel) {
    const int32_t scope = Scope(panel);
    if (scope == 0) return RemoveRubyFromDocument();
    RangeData range;
    UIDRef story;
    GetTextSelectionRange(range, &story);
    // Nothing to remove counts as success: 0 brings no alert and no rollback. The length matters
    // for the selection scope alone, since an insertion point is enough to name a story.
    if (story == kInvalidUIDRef || (scope == 2 && range.Length() < 1)) return 0;
    InterfacePtr<ITextModel> model(TextStories::QueryTextModel(story));
    if (!model) return 0;
    // The story scope is the general removal applied to the range from 0 to the story's total
    // length.
    if (scope == 1) return RemoveRuby(model, RangeData(0, model->TotalLength()));
    return RemoveRubyFromSelection(model, range);
}

HOST_IMPLEMENTATION(RubyPanelObserver, kBrindlemaxRubyPanelObserverImpl);
