// The word-cloud panel: one button stores a sample record on the selected
// page items (through the undoable command "WordCloud"), the other shows the
// first selected item's record in an alert.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/drawing/wordcloud/IWordCloudData.h"
#include "host/alerts/CAlert.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/ui/CObserver.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"

namespace {

// Attaching and detaching both loop over this list, so a button added here is observed and
// released alike. What it does is chosen in Update.
constexpr WidgetID kButtons[] = {kBrindlemaxWordCloudApplyButtonWidgetID, kBrindlemaxWordCloudShowButtonWidgetID};

// What the apply button stores: three words with their fonts, styles, tints,
// rotations and sizes, one position, three colours and the cloud switched on.
WordCloudRecord SampleRecord() {
    WordCloudRecord r;
    r.WordList = {WideString("WordList1"), WideString("WordList2"), WideString("WordList3")};
    r.fontnameList = {WideString(u"方正大雅宋_GBK"), WideString("fontnameList2"), WideString("fontnameList3")};
    r.StylenameList = {WideString("Regular"), WideString("StylenameList2"), WideString("StylenameList3")};
    r.TintList = {1, 2, 3};
    r.RotaList = {0, 5, 6};
    r.SizeList = {14, 15, 16};
    // The adornment draws the word once per position, so one entry means one drawing; with an
    // empty list nothing would show.
    r.ptlist = {PMPoint(0, 0)};
    // The UIDs below are bare numbers that mean something only within a database. Setting the
    // record on a holder keeps the numbers but binds them to that holder's database.
    r.Colorlist = UIDList(GetFrontDocumentDataBase());
    for (UID uid : {UID(100), UID(101), UID(102)}) r.Colorlist.Append(uid);
    r.WordCloudOpen = 1;
    return r;
}

// Without a selection no command is made, because the command treats an empty item list as a
// failure.
void ApplySample() {
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (items.IsEmpty()) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBrindlemaxWordCloudDataCmdBoss));
    // The command carries the same interface as the page items. This instance is the source its Do
    // method reads from.
    InterfacePtr<IWordCloudData> data(command.get(), IWordCloudData::kDefaultIID);
    if (!command || !data) return;
    // Record and item list must both be in place before processing, since Do copies from the one
    // to the other at that moment.
    data->Set(SampleRecord());
    command->SetItemList(items);
    CmdUtils::ProcessCommand(command);
}

// The label is repeated on each line, and an empty list adds nothing, not even its label. Two
// words give "WordList: a" and "WordList: b", each ended by a carriage return.
void AppendLines(PMString& text, const char* label, const K2Vector<WideString>& values) {
    for (const WideString& v : values) {
        text.Append(PMString(label));
        text.Append(PMString(v));
        text.Append(PMString("\r"));
    }
}
// The same layout for numbers; the overload is picked by the element type of the list.
void AppendLines(PMString& text, const char* label, const K2Vector<PMReal>& values) {
    for (PMReal v : values) {
        text.Append(PMString(label));
        text.AppendNumber(v, -1, 0, 0);
        text.Append(PMString("\r"));
    }
}

}  // namespace

// The order here is that of the text, not of the record's fields or its stream form, so changing
// it does not affect stored data.
PMString DescribeWordCloudRecord(const WordCloudRecord& r) {
    PMString text;
    AppendLines(text, "WordList: ", r.WordList);
    AppendLines(text, "fontnameList: ", r.fontnameList);
    AppendLines(text, "StylenameList: ", r.StylenameList);
    AppendLines(text, "TintList: ", r.TintList);
    AppendLines(text, "SizeList: ", r.SizeList);
    // Colours are given as their UID numbers; neither the swatch's name nor its database appears
    // in the text.
    for (UID uid : r.Colorlist) {
        text.Append(PMString("Colorlist: "));
        text.AppendNumber(int32_t(uid));
        text.Append(PMString("\r"));
    }
    AppendLines(text, "RotaList: ", r.RotaList);
    for (const PMPoint& p : r.ptlist) {
        text.Append(PMString("ptlist: ("));
        text.AppendNumber(p.X(), -1, 0, 0);
        text.Append(PMString(","));
        text.AppendNumber(p.Y(), -1, 0, 0);
        text.Append(PMString(")\r"));
    }
    text.Append(PMString("WordCloudOpen: "));
    // Any non-zero flag is written as 1. This line is always present, so the text is never empty
    // even when every list is.
    text.AppendNumber(int32_t(r.WordCloudOpen ? 1 : 0));
    text.Append(PMString("\r"));
    return text;
}

namespace {

// Reads the first selected item only, whatever the size of the selection, and changes no values in
// its record.
void ShowRecord() {
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (items.IsEmpty()) return;
    InterfacePtr<IWordCloudData> data{Instantiate<IWordCloudData>(items.GetRef(0))};
    if (!data) return;
    // An item that has never been given a record answers with an empty one, and the alert then
    // shows just "WordCloudOpen: 0".
    const WordCloudRecord record = data->Get();
    PMString text = DescribeWordCloudRecord(record);
    // The text is made of data, so it must not be looked up as a key for a translated string.
    text.SetTranslatable(false);
    CAlert::InformationAlert(text);
}

// Connects the panel's two buttons to the functions above and watches the application's document
// list to learn when documents close.
class WordCloudPanelObserver : public ActiveSelectionObserver {
public:
    explicit WordCloudPanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}

    // Each attachment made here has its counterpart in AutoDetach, with the same subject and
    // protocol. One added here needs the matching line there, or the observer stays registered
    // after the panel lets go.
    void AutoAttach() override {
        ActiveSelectionObserver::AutoAttach();
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (view) PreparePanel(view);
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        AttachObserver(this, application.get(), IID_IDOCUMENTLIST);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        for (WidgetID w : kButtons) AttachWidgetObserver(panel, this, w, IID_IBOOLEANCONTROLDATA);
    }
    void AutoDetach() override {
        ActiveSelectionObserver::AutoDetach();
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        DetachObserver(this, application.get(), IID_IDOCUMENTLIST);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        for (WidgetID w : kButtons) DetachWidgetObserver(panel, this, w, IID_IBOOLEANCONTROLDATA);
    }
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        ActiveSelectionObserver::Update(change, subject, protocol, changedBy);
        // The last document closed: the host decides whether the panel goes too.
        if (protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss)) {
            // While another document is still open the panel is left alone. The message is used up
            // either way and does not go on to the button handling.
            if (!GetFrontDocument()) ClosePanelIfNoDocument(this);
            return;
        }
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        // Messages from subjects that are not widgets end here, as do button messages other than
        // the one for being pressed.
        if (!view || change != kTrueStateMessage) return;
        if (view->GetWidgetID() == kBrindlemaxWordCloudApplyButtonWidgetID)
            ApplySample();
        else if (view->GetWidgetID() == kBrindlemaxWordCloudShowButtonWidgetID)
            ShowRecord();
    }
};

HOST_IMPLEMENTATION(WordCloudPanelObserver, kBrindlemaxWordCloudPanelObserverImpl);

}  // namespace
