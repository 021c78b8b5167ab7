/*
 * Runs a dialog that searches the front document for a text, optionally limited to a paragraph and
 * a character style, and anchors a copy of the selected item at each match. Update keeps the
 * widgets consistent and, on OK, wraps the run in one command sequence. AnchorCopies does the
 * work: FindTextInDocument collects the matches first, then the copies are placed from the last
 * match back to the first. The helpers that change the document report failure, not success, as
 * true or 1, and a failed or cancelled run is rolled back to the mark set at its start.
 */
#include "brindlemax/texttools/anchoredobject/DingweiDialog.h"

#include <set>
#include <type_traits>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandSequence.h"
#include "host/core/CreateObject.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IObjectStyles.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/IFindCriteria.h"
#include "host/selection/ISelection.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// The three places exclude one another; Update turns off the other two when it hears from one of
// them.
const K2Vector<WidgetID> kPlaceRadios = {kBrindlemaxDingweiBeforeRadioWidgetID, kBrindlemaxDingweiAfterRadioWidgetID,
                                         kBrindlemaxDingweiReplaceRadioWidgetID};
// Used for both attaching and detaching, so the two stay paired. The style lists and the find text
// are not in it, as they are read when the run starts.
const WidgetID kObserved[] = {kBrindlemaxDingweiParaStyleCheckWidgetID, kBrindlemaxDingweiCharStyleCheckWidgetID,
                              kBrindlemaxDingweiBeforeRadioWidgetID, kBrindlemaxDingweiAfterRadioWidgetID,
                              kBrindlemaxDingweiReplaceRadioWidgetID};

// Processes a new criteria command of the class after the setter wrote its
// data; 1 when the command cannot be had, lacks its data or fails.
template <class Data, class Setter>
int32_t RunCriteria(ClassID cls, PMIID dataIID, bool16 flag, Setter&& set) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
    InterfacePtr<IBoolData> flagData(cmd.get(), IID_IFINDCRITERIAFLAGDATA);
    if (!cmd || !flagData) return 1;
    flagData->Set(flag);
    // With void as Data the command carries the flag alone, and neither `dataIID` nor the setter
    // is used.
    if constexpr (!std::is_same_v<Data, void>) {
        InterfacePtr<Data> data(cmd.get(), dataIID);
        if (!data) return 1;
        set(data.get());
    }
    return CmdUtils::ProcessCommand(cmd) == kSuccess ? 0 : 1;
}
int32_t RunFlagOnly(ClassID cls, bool16 flag) {
    return RunCriteria<void>(cls, PMIID(), flag, [](auto*) {});
}

// The result is empty when the registry or the provider cannot be had, so callers have to test it.
InterfacePtr<IFindChangeContext> SessionFindContext() {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> object(
        registry ? registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss) : nullptr);
    return InterfacePtr<IFindChangeContext>(object.get(), IID_IFINDCHANGECONTEXT);
}

// With several items selected only the first one counts; with none the result is kInvalidUIDRef.
UIDRef SelectedItem() {
    const UIDList items = GetSelectedItems(int32_t(IID_ILAYOUTTARGET.Get()));
    return items.Length() > 0 ? items.GetRef(0) : kInvalidUIDRef;
}

// An unchecked box or a missing list control gives a reference without a valid UID, which
// FindTextInDocument takes as no filter on that style.
UIDRef ChosenFilter(IPanelControlData* panel, WidgetID check, WidgetID list, IDataBase* db) {
    if (!GetWidgetBool(panel, check)) return kInvalidUIDRef;
    InterfacePtr<IStyleListControl> styles(panel->FindWidget(list), IID_ISTYLELISTCONTROL);
    return UIDRef(db, styles ? styles->GetChosenStyleUID() : kInvalidUID);
}

// The stories whose text lies in the item: those of its text frames, at any
// depth, and of the items anchored in that text.
void CollectStories(const UIDRef& item, std::set<UID>& stories, std::set<UID>& seen) {
    // An item met before is left at once, which also ends the recursion should items lead back to
    // one another.
    if (!item.ExistsInDB() || !seen.insert(item.GetUID()).second) return;
    const UIDRef story = GetFrameStoryRange(item);
    InterfacePtr<ITextModel> model{story.GetUID() != kInvalidUID ? Instantiate<ITextModel>(story) : nullptr};
    // Several frames can show one story; its anchored items are followed only the first time the
    // story turns up.
    if (model && stories.insert(story.GetUID()).second)
        for (UID anchored : model->GetAnchoredObjects(0, model->TotalLength()))
            CollectStories({item.GetDataBase(), anchored}, stories, seen);
    // Done for items without text too, since a group has no story of its own but may hold frames
    // that do.
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i)
        CollectStories({item.GetDataBase(), h->GetChildUID(i)}, stories, seen);
}

// The copies anchored at the start (or end) of each match, last match first;
// with replace, each match's text goes after its copy is anchored at its end.
bool AnchorCopies(IPanelControlData* panel, bool atStart, bool replace) {
    const UIDRef source = SelectedItem();
    IDataBase* db = GetFrontDocumentDataBase();
    // True means failure here and below: Update answers it by rolling the sequence back.
    if (!db) return true;
    const UIDRef para =
        ChosenFilter(panel, kBrindlemaxDingweiParaStyleCheckWidgetID, kBrindlemaxDingweiParaStyleListWidgetID, db);
    const UIDRef chars =
        ChosenFilter(panel, kBrindlemaxDingweiCharStyleCheckWidgetID, kBrindlemaxDingweiCharStyleListWidgetID, db);
    InterfacePtr<ITextControlData> textData(panel->FindWidget(kBrindlemaxDingweiFindTextWidgetID),
                                            IID_ITEXTCONTROLDATA);
    if (!textData) return true;
    K2Vector<FoundTextRecord> records;
    FindTextInDocument(records, textData->GetString(), para, chars);
    // An item that holds the text where its copies would go is refused:
    // each copy would carry the anchors made before it, anchoring nothing.
    std::set<UID> inside, seen;
    // Gathered before the first change. `seen` serves the recursion alone, and the answer is in
    // `inside`.
    CollectStories(source, inside, seen);
    for (const FoundTextRecord& record : records)
        if (inside.count(record.story)) return true;
    const int32_t n = int32_t(records.size());
    RangeProgressBar bar(PMString("Creating"), 0, n - 1, true);
    // Backwards, so that a change leaves the recorded offsets of the earlier matches in the story
    // valid. With matches at 10 to 13 and 50 to 53, an insertion at 10 would move the second one
    // to 51; done last, it disturbs nothing still to come.
    for (int32_t f = n - 1; f >= 0; --f) {
        // Turns the falling index into rising progress: for three matches f is 2, 1, 0 and the
        // position 0, 1, 2.
        bar.SetPosition(n - f - 1);
        // Cancelling counts as failure, so the copies already placed are taken back as well.
        if (bar.WasCancelled()) return true;
        const FoundTextRecord& record = records[size_t(f)];
        const UIDRef story(db, record.story);
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        InterfacePtr<IGeometry> geometry{source.ExistsInDB() ? Instantiate<IGeometry>(source) : nullptr};
        // Such a match is passed over without failing the run. The geometry is not used further;
        // it shows that the source is still there as a page item.
        if (!model || !geometry) continue;
        // Each match gets its own duplicate, and the selected item itself stays where it is.
        InterfacePtr<ICommand> duplicate{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
        InterfacePtr<ICopyCmdData> copyData(duplicate.get(), IID_ICOPYCMDDATA);
        if (!duplicate || !copyData) return true;
        copyData->Set(duplicate.get(), UIDList(source), UIDRef(db, kInvalidUID), 0);
        if (CmdUtils::ProcessCommand(duplicate) != kSuccess || duplicate->GetItemList().IsEmpty()) return true;
        const UIDRef copy = duplicate->GetItemList().GetRef(0);
        // For a match at 10 to 13, "before" gives 10, while "after" and replace give 13. Replace
        // needs the end: a character put in at 10 would push the text to 11 to 14, and deleting
        // the recorded range would take the anchor with it.
        const int32_t at = atStart && !replace ? record.range.start : record.range.end;
        // A failed anchor character would anchor the copy to whatever stands there.
        InterfacePtr<ITextModelCmds> cmds(model.get(), IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert{cmds ? cmds->QueryInsertCommand(at, std::make_shared<WideString>(u"\uFFFC"), 0)
                                           : nullptr};
        if (!insert || CmdUtils::ProcessCommand(insert) != kSuccess) return true;
        InterfacePtr<ICommand> anchor{CmdUtils::CreateCommand(kAnchorItemCmdBoss)};
        InterfacePtr<IRangeData> index(anchor.get(), IID_IRANGEDATA);
        InterfacePtr<IUIDData> item(anchor.get(), IID_IUIDDATA);
        if (!anchor || !index || !item) return true;
        // Names the place of the character just inserted, so `at` must not change between the two
        // commands.
        index->Set(RangeData(at, at));
        item->Set(copy);
        // The command works on the story; the copy to be anchored travels separately in the UID
        // data.
        anchor->SetItemList(UIDList(story));
        if (CmdUtils::ProcessCommand(anchor) != kSuccess) return true;
        if (replace) {
            // `cmds` cannot be empty here, since the insert command came from it. The range still
            // fits because the insertion was made at its end.
            InterfacePtr<ICommand> remove{cmds->QueryDeleteCommand(record.range, 0)};
            if (!remove || CmdUtils::ProcessCommand(remove) != kSuccess) return true;
        }
    }
    // Also the result when nothing was found, as an empty search is no failure.
    return false;
}

}  // namespace

// Empties the find and change texts, then both formats, then resets the text flags. The first step
// that fails ends it with 1, leaving the later ones undone; 0 means all of them went through.
int32_t ClearFindChangeCriteria(bool16 flag) {
    auto emptyText = [](IStringData* data) { data->Set(PMString()); };
    if (RunCriteria<IStringData>(kSetFindTextCmdBoss, IID_IFINDCRITERIASTRINGDATA, flag, emptyText) != 0 ||
        RunCriteria<IStringData>(kSetChangeTextCmdBoss, IID_IFINDCRITERIASTRINGDATA, flag, emptyText) != 0 ||
        RunFlagOnly(kClearFindFormatCmdBoss, flag) != 0 || RunFlagOnly(kClearChangeFormatCmdBoss, flag) != 0)
        return 1;
    InterfacePtr<ICommand> reset{CmdUtils::CreateCommand(kResetTextFlagsCmdBoss)};
    return reset && CmdUtils::ProcessCommand(reset) == kSuccess ? 0 : 1;
}

// Appends to `records` without clearing it, so the caller passes an empty vector to get this
// search alone. A return of 1 may leave matches behind that were found before the failure.
int32_t FindTextInDocument(K2Vector<FoundTextRecord>& records, const PMString& text, const UIDRef& paraStyle,
                           const UIDRef& charStyle) {
    // Texts and formats left over from an earlier search would otherwise narrow this one.
    if (ClearFindChangeCriteria(1) != 0) return 1;
    IDocument* document = GetFrontDocument();
    if (!document) return 1;
    auto setInt = [](int32_t value) { return [value](IIntData* data) { data->Set(value); }; };
    if (RunCriteria<IIntData>(kSetSearchModeCmdBoss, IID_IINTDATA, 1, setInt(1)) != 0 ||
        RunCriteria<IStringData>(kSetFindTextCmdBoss, IID_IFINDCRITERIASTRINGDATA, 1,
                                 [&](IStringData* data) { data->Set(text); }) != 0 ||
        RunCriteria<IIntData>(kSetScopeOptionsCmdBoss, IID_IINTDATA, 1, setInt(2)) != 0 ||
        RunCriteria<IFindFormatData>(kSetFindFormatCmdBoss, IID_IFINDFORMATDATA, 1, [&](IFindFormatData* format) {
            // The two styles are independent: with both given a match must satisfy both, and with
            // neither the format stays as the clearing left it.
            if (charStyle.GetDataBase() && charStyle.GetUID() != kInvalidUID) {
                format->SetDataBase(charStyle.GetDataBase());
                format->SetCharStyle(charStyle.GetUID());
            }
            if (paraStyle.GetDataBase() && paraStyle.GetUID() != kInvalidUID) {
                format->SetDataBase(paraStyle.GetDataBase());
                format->SetParaStyle(paraStyle.GetUID());
            }
        }) != 0)
        return 1;
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    InterfacePtr<IFindChangeContext> context = SessionFindContext();
    Utils<IFindChangeUtils> utils;
    if (!options || !context || !utils) return 1;
    // A search left in progress (by a failed run or another tool) would go on
    // from its old place: end it, so the search covers the document.
    context->SetState(-1);
    // Each turn processes one find command. The place reached is held by the context, which is why
    // the same one is handed to each new command.
    for (;;) {
        InterfacePtr<ICommand> find{CmdUtils::CreateCommand(kFindNextCmdBoss)};
        InterfacePtr<IFindChangeCmdData> data(find.get(), IID_IFINDCHANGECMDDATA);
        if (!find || !data) return 1;
        // True on the first turn, as the state was reset just above; later turns go on with the
        // search begun here.
        if (!context->IsSearchInProgress()) {
            IFindScope::Flags flags{{1, 1, 1, 1, 1, 0}};
            InterfacePtr<IPMUnknown> scope{utils->QueryDocumentScope(document, flags)};
            InterfacePtr<IPMUnknown> service{CreateObject<IPMUnknown>(kFindSearchServiceBoss, IID_IFINDSEARCHSERVICE)};
            if (!scope || !service || context->StartSearch(service.get(), scope.get(), options.get(), 0) != kSuccess)
                return 1;
        }
        data->SetContext(context.get());
        if (CmdUtils::ProcessCommand(find) != kSuccess) return 1;
        // Other outcomes are not recorded, but the test for the end of the search below still
        // applies to them.
        if (data->GetStatus() == kFindMatch) {
            int32_t start = -1, end = -1;
            const UIDRef story = data->GetRange(start, end);
            records.push_back({story.GetUID(), RangeData(start, end)});
        }
        IFindChangeContext* state = data->GetContext();
        if (!state) return 1;
        // The way out once the search has run its course; going round again could start it anew.
        // The criteria are cleared so that they do not linger in the session, and a failure to do
        // so becomes the result.
        if (!state->IsSearchInProgress()) return ClearFindChangeCriteria(1);
    }
}

// The base class attaches first; the widgets added here must be the ones AutoDetach removes, under
// the same protocol.
void DingweiDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetPanelControlData())
        for (WidgetID w : kObserved) AttachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
}

void DingweiDialogObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetPanelControlData())
        for (WidgetID w : kObserved) DetachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
}

void DingweiDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    // Sets the starting state: both checks off with their lists disabled to match, and "before" as
    // the place. The lists are filled even while disabled, so a check only has to enable its list.
    if (change == kDialogOpenedMessage) {
        ShowItemInfo(panel);
        FillStyleList(panel, kBrindlemaxDingweiParaStyleListWidgetID, IID_IPARASTYLEGROUPMANAGER, 0);
        FillStyleList(panel, kBrindlemaxDingweiCharStyleListWidgetID, IID_ICHARSTYLEGROUPMANAGER, 0);
        DisableWidget(panel, kBrindlemaxDingweiCharStyleListWidgetID);
        DisableWidget(panel, kBrindlemaxDingweiParaStyleListWidgetID);
        DeselectWidget(panel, kBrindlemaxDingweiParaStyleCheckWidgetID, 0);
        DeselectWidget(panel, kBrindlemaxDingweiCharStyleCheckWidgetID, 0);
        SelectOneButton(panel, kBrindlemaxDingweiBeforeRadioWidgetID, kPlaceRadios);
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    const WidgetID widget = view->GetWidgetID();
    // Any message other than the true state counts as off, which disables the list of a check box.
    const bool on = change == kTrueStateMessage;
    if (widget == kBrindlemaxDingweiParaStyleCheckWidgetID)
        (on ? EnableWidget : DisableWidget)(panel, kBrindlemaxDingweiParaStyleListWidgetID);
    else if (widget == kBrindlemaxDingweiCharStyleCheckWidgetID)
        (on ? EnableWidget : DisableWidget)(panel, kBrindlemaxDingweiCharStyleListWidgetID);
    // Silent unless the message comes from one of the radios.
    for (WidgetID radio : kPlaceRadios)
        if (widget == radio)
            for (WidgetID other : kPlaceRadios)
                if (other != radio) DeselectWidget(panel, other, 0);
    if (widget != kOKButtonWidgetID || !on) return;
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    if (!sequence) return;
    // Taken before the first change, so that a rollback reaches the state the document had when OK
    // was pressed.
    const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    sequence->SetName(PMString("Anchored Object"));
    // Replace has a function of its own; the other two places share one, which asks the "before"
    // radio itself.
    const bool failed = GetWidgetBool(panel, kBrindlemaxDingweiReplaceRadioWidgetID) ? ReplaceWithAnchoredCopies(panel)
                                                                                     : InsertAnchoredCopies(panel);
    CmdUtils::EndCommandSequence(sequence);
    // The sequence is ended first and then rolled back, on failure only.
    if (failed) CmdUtils::RollBackCommandSequence(sequence, mark);
}

void DingweiDialogObserver::ShowItemInfo(IPanelControlData* panel) {
    InterfacePtr<ITextControlData> info(panel->FindWidget(kBrindlemaxDingweiInfoTextWidgetID), IID_ITEXTCONTROLDATA);
    if (!info) return;
    const UIDRef item = SelectedItem();
    // Without a selected item, or for an item with no applied style, the chain yields an empty
    // `style` and the info text is left as it was.
    InterfacePtr<IAppliedObjectStyle> applied{item.ExistsInDB() ? Instantiate<IAppliedObjectStyle>(item) : nullptr};
    InterfacePtr<IObjectStyleInfo> style{
        applied && applied->GetAppliedStyle() != kInvalidUID
            ? Instantiate<IObjectStyleInfo>({item.GetDataBase(), applied->GetAppliedStyle()})
            : nullptr};
    if (!style) return;
    PMString name = style->GetName();
    // Asked before Translate and kept, because it also decides whether the hint to use a custom
    // object style is added below.
    const bool builtIn = name.IsTranslatable();
    if (builtIn) name.Translate();
    PMString text(WideString(u"应用样式：\r"));
    text.Append(PMString(WideString(u"    ")));
    text.Append(name);
    if (builtIn) text.Append(PMString(WideString(u"\r    (建议使用自定义对象样式）")));
    text.Append(PMString(WideString(u"\r大小：")));
    InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>(item)};
    // Nothing has reached the widget at this point, so without a geometry not even the style name
    // appears.
    if (!geometry) return;
    const PMRect bounds = geometry->GetBoundingBox();
    text.AppendNumber(bounds.Width(), 2, 0, 0);
    text.Append(PMString(WideString(u"pt × ")));
    text.AppendNumber(bounds.Height(), 2, 0, 0);
    text.Append(PMString(WideString(u"pt")));
    text.SetTranslatable(0);
    info->SetString(text, 1, 0);
}

// Serves both lists; `kind` says which style group the list shows and which manager is asked for
// the default. Without a front document the list is still cleared and rebuilt, but nothing is
// selected.
void DingweiDialogObserver::FillStyleList(IPanelControlData* panel, WidgetID widget, PMIID kind, UID initial) {
    InterfacePtr<IStyleListControl> list(panel->FindWidget(widget), IID_ISTYLELISTCONTROL);
    if (!list) return;
    IDataBase* db = GetFrontDocumentDataBase();
    InterfacePtr<IStyleGroupManager> group(db ? TextStyles::QueryGroupManager(db, kind) : nullptr);
    list->Clear(1, 0);
    list->SetStyleGroupIID(kind);
    // Falls back to the group's default style when `initial` is not a style of the group.
    if (group) list->SelectStyle(group->HasStyle(initial) ? initial : group->GetDefaultStyleUID(), 1, 0);
    list->Rebuild(0);
}

bool DingweiDialogObserver::InsertAnchoredCopies(IPanelControlData* panel) {
    // With the "before" radio off the copies go after the matches, since Update has already sent
    // the replace case elsewhere.
    return AnchorCopies(panel, GetWidgetBool(panel, kBrindlemaxDingweiBeforeRadioWidgetID), false);
}

bool DingweiDialogObserver::ReplaceWithAnchoredCopies(IPanelControlData* panel) {
    // The position argument has no effect here, as replace anchors at the end of the match in any
    // case.
    return AnchorCopies(panel, false, true);
}

HOST_IMPLEMENTATION(DingWDialogController, kBrindlemaxDingWDialogControllerImpl);
HOST_IMPLEMENTATION(DingweiDialogObserver, kBrindlemaxDingweiDialogObserverImpl);
