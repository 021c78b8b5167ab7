// What the host tells its observers: a closed document (protocol 0x122 on the
// application and the active context), a drop-down's new choice, and what the
// panel utilities (0x682) do when a panel asks to be closed.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/detail/Host.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISwatchList.h"
#include "host/document/Utils.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/ui/CObserver.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/ISwatchDropDown.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/DriverChecks.h"

namespace {

// The same number serves as class and as implementation. SetUp registers both with the test's own
// host.
constexpr ClassID kRecorderBoss = 0x7E7100;
constexpr ImplementationID kRecorderImpl = 0x7E7100;

// One call to the observer, reduced to plain values. The defaulted comparison lets a test match a
// whole sequence at once, so a missing, extra or reordered call fails.
struct Heard {
    uint32_t change, protocol, subjectClass;
    bool byClose;       // changedBy names the close command
    // Counted inside the call, not afterwards. This is what shows whether a closing document had
    // already left the list when the observer was told.
    int32_t documents;  // open when told
    friend bool operator==(const Heard&, const Heard&) = default;
};
// Global because the object model creates the recorder and the tests hold it only as an IObserver.
// It outlives a test, so SetUp empties it.
std::vector<Heard> gHeard;

class Recorder : public CObserver {
public:
    using CObserver::CObserver;
    // The changedBy pointer is looked at only under the document list protocol. For other
    // protocols the && stops first and byClose stays false.
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        const bool byClose = protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss);
        gHeard.push_back(
            {change.Get(), protocol.Get(), GetClass(subject).Get(), byClose, GetDocumentList()->GetDocCount()});
    }
};

class HostSignals : public ::testing::Test {
protected:
    // The order matters: the factory is registered before the class that names its implementation,
    // and the class is defined before an object of it is created.
    void SetUp() override {
        gHeard.clear();
        ASSERT_TRUE(fHost.Model().RegisterFactory({0x7E7100, kRecorderImpl, ImplementationFactory<Recorder>::Create,
                                                   ImplementationFactory<Recorder>::Destroy,
                                                   ImplementationFactory<Recorder>::Size, nullptr, nullptr, nullptr}));
        ASSERT_TRUE(fHost.Model().DefineClass({kRecorderBoss, "recorder", {{IID_IOBSERVER, kRecorderImpl}}}));
        fRecorder = InterfacePtr<IObserver>(CreateObject<IObserver>(kRecorderBoss));
        ASSERT_TRUE(fRecorder);
    }
    // Undoes every attachment made through Listen while the host and the recorder still exist,
    // since TearDown runs before the fixture's members are destroyed.
    void TearDown() override {
        for (auto& [subject, protocol] : fAttached) subject->DetachObserver(fRecorder, protocol);
    }
    // One recorder serves all subjects, so a record is told apart by its protocol and subject
    // class. The subject is kept in fAttached for TearDown. A failed assertion here leaves only
    // this helper, not the calling test.
    void Listen(IPMUnknown* object, PMIID protocol) {
        InterfacePtr<ISubject> subject(object, IID_ISUBJECT);
        ASSERT_TRUE(subject);
        subject->AttachObserver(fRecorder, protocol);
        fAttached.push_back({subject, protocol});
    }
    // The description must be a JSON object: parse throws on malformed text and as_object on any
    // other kind of value. Callers put the result into an InterfacePtr.
    static IControlView* Build(const char* json) {
        return CreateWidgetFromDescription(boost::json::parse(json).as_object());
    }

    // Declared first so that it is destroyed last: the recorder and the attached subjects below
    // are released while the host is still alive.
    Host fHost;
    InterfacePtr<IObserver> fRecorder;
    std::vector<std::pair<InterfacePtr<ISubject>, PMIID>> fAttached;
};

TEST_F(HostSignals, ClosingADocumentTellsTheApplicationAndTheActiveContextAfterItLeftTheList) {
    IDocumentList* documents = GetDocumentList();
    IDocument* first = documents->NewDocument(WideString("one"), 100, 100);
    IDocument* second = documents->NewDocument(WideString("two"), 100, 100);
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    ASSERT_TRUE(context);
    // Repeated calls give the same context object. An observer attached to it would otherwise be
    // left on an object that later changes are not told through.
    EXPECT_EQ(context, GetExecutionContextSession()->GetActiveContext());
    Listen(GetExecutionContextApplication(), IID_IDOCUMENTLIST);
    Listen(context, IID_IDOCUMENTLIST);
    Listen(GetExecutionContextSession(), IID_IDOCUMENTLIST);  // the session is not told
    documents->NewDocument(WideString("three"), 100, 100);
    std::string error;
    ASSERT_TRUE(documents->SaveDocument(second, testing::TempDir() + "/signals.json", &error)) << error;
    EXPECT_TRUE(gHeard.empty());  // making and saving documents tell nothing under 0x122

    // Three documents are open here, so the closes leave two and then one. Those are the counts
    // each pair of records must carry.
    documents->CloseDocument(second);
    documents->CloseDocument(first);
    const uint32_t app = kApplicationBoss.Get(), ctx = kActiveContextBoss.Get();
    // For each close the application is told first, then the context. A record with the session's
    // class would make the lists differ, which is how its silence is checked.
    EXPECT_EQ(gHeard, (std::vector<Heard>{{0xE02, 0x122, app, true, 2},
                                          {0xE02, 0x122, ctx, true, 2},
                                          {0xE02, 0x122, app, true, 1},
                                          {0xE02, 0x122, ctx, true, 1}}));
    // Without a changedBy there is no command to name, so the answer is false.
    EXPECT_FALSE(ChangedByNames(nullptr, kCloseDocCmdBoss));
}

TEST_F(HostSignals, EveryDropDownTellsItsChoiceAndAStyleDropDownAlsoUnderItsPanelData) {
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kDropDownListWidgetBoss", "id": 8, "items": ["a", "b"]},
        {"class": "kStyleDropDownWidgetBoss", "id": 9} ]})"));
    ASSERT_TRUE(dialog);
    IControlView* plain = uidriver::FindWidget(dialog, 8);
    IControlView* styles = uidriver::FindWidget(dialog, 9);
    // Both controls are watched under all four protocols, although the plain one is expected to
    // speak under two and the styled one under three. Listening more widely makes a message under
    // a protocol that should stay silent show up as an extra record.
    for (IControlView* v : {plain, styles})
        for (PMIID p :
             {IID_ISTRINGLISTCONTROLDATA, IID_ITEXTCONTROLDATA, IID_IPANELCONTROLDATA, IID_IDROPDOWNLISTCONTROLLER})
            Listen(v, p);
    const uint32_t dropDown = kDropDownListWidgetBoss.Get(), styleDropDown = kStyleDropDownWidgetBoss.Get();
    const uint32_t popup = kPopupChangedMessage.Get();

    EXPECT_DONE(uidriver::SelectDropDown(dialog, 8, 1));
    // The choice moves back from 1 to 0 through the controller without a record, so the two
    // expected ones come from the driver's selection alone.
    InterfacePtr<IDropDownListController>(plain, IID_IDROPDOWNLISTCONTROLLER)->Select(0, 1, 0);  // not told
    EXPECT_EQ(gHeard, (std::vector<Heard>{{popup, 0x637, dropDown, false, 0}, {popup, 0x603, dropDown, false, 0}}));

    gHeard.clear();
    InterfacePtr<IStyleListControl> list(styles, IID_ISTYLELISTCONTROL);
    // Filling the list and rebuilding it with 0 must be silent. Rebuilding it with 1 further down
    // is told exactly as a choice is.
    list->AddEntry(PMString("x"));
    list->AddEntry(PMString("y"));
    list->Rebuild(0);
    EXPECT_TRUE(gHeard.empty());
    EXPECT_DONE(uidriver::SelectDropDown(dialog, 9, 1));
    list->Rebuild(1);
    const std::vector<Heard> told{{popup, 0x637, styleDropDown, false, 0},
                                  {popup, 0x603, styleDropDown, false, 0},
                                  {popup, 0x607, styleDropDown, false, 0}};
    // The same three records are expected twice over: once for the driver's selection and once for
    // Rebuild(1). The document count is 0 because this test opens none.
    std::vector<Heard> twice = told;
    twice.insert(twice.end(), told.begin(), told.end());
    EXPECT_EQ(gHeard, twice);
}

TEST_F(HostSignals, SwatchAndFontFamilyDropDownsListWhatTheDocumentAndTheFontsHold) {
    IDocument* document = GetDocumentList()->NewDocument(WideString("one"), 100, 100);
    InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
    // Three fonts but two families: the Regular and Light faces of Brindle Kai share one entry.
    // They are installed before the dialog is built, so the family list can find them.
    for (const char* f : {"BrindleKai-Regular", "BrindleSans-Regular", "BrindleKai-Light"})
        ASSERT_TRUE(fonts->InstallFont(PMString(f)));
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kSwatchDropDownWidgetBoss", "id": 8}, {"class": "kFontFamilyDropDownWidgetBoss", "id": 9} ]})"));
    ASSERT_TRUE(dialog);
    IControlView* view = uidriver::FindWidget(dialog, 8);
    InterfacePtr<ISwatchDropDown> swatches(view, IID_ISWATCHDROPDOWN);
    InterfacePtr<IStringListControlData> names(view, IID_ISTRINGLISTCONTROLDATA);
    InterfacePtr<ISwatchList> list{Instantiate<ISwatchList>(document->GetDocWorkspace())};
    const UID black = list->GetDefaultSwatchUID();
    // The last argument decides whether the None entry is listed: 0 gives eight names, 1 gives
    // nine with None at index 0. The swatch passed in becomes the selected one.
    swatches->BindSwatchList(document->GetDocWorkspace(), black, 0);
    ASSERT_EQ(names->Length(), 8);  // no [None]
    EXPECT_EQ(swatches->GetSelectedSwatch(), black);
    EXPECT_EQ(InterfacePtr<ITextControlData>(view, IID_ITEXTCONTROLDATA)->GetString().GetUTF8String(), "Black");
    swatches->BindSwatchList(document->GetDocWorkspace(), black, 1);
    EXPECT_EQ(names->Length(), 9);
    EXPECT_EQ(names->GetString(0).GetUTF8String(), "None");
    // Attached only after both bindings, so the records below can come from nothing but the
    // selection that follows.
    for (PMIID p : {IID_ISTRINGLISTCONTROLDATA, IID_ITEXTCONTROLDATA, IID_IPANELCONTROLDATA}) Listen(view, p);
    EXPECT_DONE(uidriver::SelectDropDown(dialog, 8, 3));
    // With None listed, positions in the drop-down and in the swatch list agree, so entry 3 is the
    // third index in both. Without None this comparison would not hold by index alone.
    EXPECT_EQ(swatches->GetSelectedSwatch(), list->GetNthSwatchUID(3));
    EXPECT_EQ(InterfacePtr<ITextControlData>(view, IID_ITEXTCONTROLDATA)->GetString().GetUTF8String(), "Red");
    const uint32_t popup = kPopupChangedMessage.Get(), cls = kSwatchDropDownWidgetBoss.Get();
    // As with the style drop-down, one choice is told under three protocols. The count is 1
    // because the document made above is still open.
    EXPECT_EQ(gHeard,
              (std::vector<Heard>{
                  {popup, 0x637, cls, false, 1}, {popup, 0x603, cls, false, 1}, {popup, 0x607, cls, false, 1}}));
    swatches->SelectSwatch(kInvalidUID);  // not listed: nothing changes
    EXPECT_EQ(swatches->GetSelectedSwatch(), list->GetNthSwatchUID(3));

    InterfacePtr<IStringListControlData> families(uidriver::FindWidget(dialog, 9), IID_ISTRINGLISTCONTROLDATA);
    ASSERT_EQ(families->Length(), 2);
    EXPECT_EQ(families->GetString(0).GetUTF8String(), "Brindle Kai");
    EXPECT_EQ(families->GetString(1).GetUTF8String(), "Brindle Sans");
}

TEST_F(HostSignals, ThePanelUtilitiesCloseAPanelOnlyWhenNoDocumentIsOpen) {
    InterfacePtr<IPanelMgr> panels(GetExecutionContextApplication(), IID_IPANELMGR);
    InterfacePtr<IControlView> other(Build(R"({"class": "kGenericPanelWidgetBoss", "id": 20})"));
    InterfacePtr<IControlView> panel(Build(R"({"class": "kGenericPanelWidgetBoss", "id": 21, "children": [
        {"class": "kButtonWidgetBoss", "id": 22} ]})"));
    // The panel under test is registered second, hence the UID of 2 expected below. That UID is
    // separate from its widget ID 21: CloseIfNoDocument takes the UID, while the calls that show
    // the panel or ask whether it is shown take the widget ID.
    for (IControlView* v : {other.get(), panel.get()})
        panels->RegisterPanel(8, v, 0, PMString(), 0, PMString(), 0, 0, PluginID(0), 0);
    const UID uid = panels->GetPanelUID(panel);
    EXPECT_EQ(uid, UID(2));
    EXPECT_EQ(panels->GetPanelUID(InterfacePtr<IPMUnknown>(panel, IID_ISUBJECT)), uid);  // any interface of its boss
    // The lookup does not climb from a child to the panel that holds it.
    EXPECT_EQ(panels->GetPanelUID(uidriver::FindWidget(panel, 22)), kInvalidUID);        // a widget inside it is not it
    EXPECT_EQ(panels->GetPanelFromUID(uid), panel.get());
    ASSERT_TRUE(panels->ShowPanelByWidgetID(21));

    IDocumentList* documents = GetDocumentList();
    IDocument* first = documents->NewDocument(WideString("one"), 100, 100);
    IDocument* second = documents->NewDocument(WideString("two"), 100, 100);
    Utils<IPanelUtils> utils;
    ASSERT_TRUE(utils);
    documents->CloseDocument(first);
    // The request is refused without an error. It has to be made again after the last document
    // closes, as nothing here closes the panel by itself.
    utils->CloseIfNoDocument(uid);  // one of two documents closed: the panel stays
    EXPECT_TRUE(panels->IsPanelWithWidgetIDShown(21));
    documents->CloseDocument(second);
    utils->CloseIfNoDocument(99);   // no such panel
    utils->CloseIfNoDocument(uid);  // the last one: it closes
    EXPECT_FALSE(panels->IsPanelWithWidgetIDShown(21));
    EXPECT_TRUE(panels->DoesPanelExist(21));  // and can be shown again
    // Refused requests are logged too, even the one for an unknown panel. The log therefore reads
    // 2 refused, 99 refused, 2 closed, in the order of the calls.
    const auto& calls = panels->GetCloseRequests();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(std::pair(calls[0].panel, calls[0].closed), std::pair(uid, false));
    EXPECT_EQ(std::pair(calls[1].panel, calls[1].closed), std::pair(UID(99), false));
    EXPECT_EQ(std::pair(calls[2].panel, calls[2].closed), std::pair(uid, true));
}

TEST_F(HostSignals, BoxesAndRadiosTellBothStates) {
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kCheckBoxWidgetBoss", "id": 3}, {"class": "kRadioButtonWidgetBoss", "id": 4} ]})"));
    ASSERT_TRUE(dialog);
    InterfacePtr<IPanelControlData> panel(dialog, IID_IPANELCONTROLDATA);
    // Each widget is watched on its own tri-state data, so a change to one is recorded once and
    // not again through its neighbour or the dialog.
    for (WidgetID id : {WidgetID(3), WidgetID(4)}) Listen(panel->FindWidget(id), IID_ITRISTATECONTROLDATA);
    EXPECT_DONE(uidriver::SetChecked(dialog, 3, true));
    EXPECT_DONE(uidriver::SetChecked(dialog, 3, false));
    EXPECT_DONE(uidriver::SetChecked(dialog, 4, true));
    // Clearing a radio button is told just as clearing a check box is.
    EXPECT_DONE(uidriver::SetChecked(dialog, 4, false));
    // Only the message is compared: 0x768 when a box or radio is set and 0x767 when it is cleared,
    // the same pair for both kinds.
    std::vector<uint32_t> changes;
    for (const Heard& h : gHeard) changes.push_back(h.change);
    EXPECT_EQ(changes, (std::vector<uint32_t>{0x768, 0x767, 0x768, 0x767}));
}

}  // namespace
