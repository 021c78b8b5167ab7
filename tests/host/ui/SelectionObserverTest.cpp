/*
 * Checks when observers of the active selection are told of a change, and with which message. A
 * watcher object, created through the host's object model, attaches itself with AutoAttach and
 * writes what it hears into two global lists. The tests then drive the selection state directly,
 * or switch and close documents, and compare the lists with the exact sequence expected. The lists
 * outlive a test, so SetUp empties them, and TearDown detaches the watcher before the host goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/ui/CObserver.h"

namespace {

constexpr ClassID kWatcherBoss = 0x7E7000;
constexpr ImplementationID kWatcherImpl = 0x7E7000;

std::vector<uint32_t> gHeard;
// Filled for each Update, whereas gHeard is filled only by the handler. Equal lengths mean each
// update reached the handler once.
std::vector<std::pair<uint32_t, uint32_t>> gTellers;  // protocol and the subject's class

class Watcher : public ActiveSelectionObserver {
public:
    using InterfaceType = IObserver;
    using ActiveSelectionObserver::ActiveSelectionObserver;
    // Notes the teller first, then hands the call to the base class, which leads on to
    // HandleSelectionChanged. Without that call gHeard would stay empty.
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        gTellers.push_back({protocol.Get(), GetClass(subject).Get()});
        ActiveSelectionObserver::Update(change, subject, protocol, changedBy);
    }

protected:
    void HandleSelectionChanged(MessageID change) override { gHeard.push_back(change.Get()); }
};

struct SelectionObserver : ::testing::Test {
    void SetUp() override {
        gHeard.clear();
        gTellers.clear();
        ASSERT_TRUE(host.Model().RegisterFactory({0x7E7000, kWatcherImpl, ImplementationFactory<Watcher>::Create,
                                                  ImplementationFactory<Watcher>::Destroy,
                                                  ImplementationFactory<Watcher>::Size, nullptr, nullptr, nullptr}));
        ASSERT_TRUE(host.Model().DefineClass({kWatcherBoss, "watcher", {{IID_IOBSERVER, kWatcherImpl}}}));
        boss.reset(host.Model().CreateObject(kWatcherBoss));
        observer = InterfacePtr<IObserver>(boss, IID_IOBSERVER);
        ASSERT_TRUE(observer);
    }
    // TearDown also runs when an assertion in SetUp has failed, and the observer may then be null.
    // It may also follow a test that has already detached, so detaching twice has to be harmless.
    void TearDown() override {
        if (observer) observer->AutoDetach();
    }
    // Declared before the pointers so that it is destroyed after them.
    Host host;
    InterfacePtr<IPMUnknown> boss;
    InterfacePtr<IObserver> observer;
};

TEST_F(SelectionObserver, HearsEachChangedKindUntilDetached) {
    ISelectionState* selection = GetSelectionState();
    ASSERT_TRUE(selection);
    // No document is open in this test, and the references carry no database.
    UIDList items(UIDRef(nullptr, 5));
    selection->SelectItems(items);  // not attached yet
    EXPECT_TRUE(gHeard.empty());

    observer->AutoAttach();
    observer->AutoAttach();  // once per protocol: told once
    selection->SelectItems(items);
    // Replacing one kind by another tells twice, first for the kind that goes and then for the one
    // that comes. Items give 0x17F, text 0x17F and 0x27E, the cell 0x27E and 0xB617, and the first
    // Clear 0xB617: six in all.
    selection->SelectText(UIDRef(nullptr, 7), RangeData(1, 3));  // layout went, text came
    selection->SelectTableCell(UIDRef(nullptr, 8), {0, 1});
    selection->Clear();
    selection->Clear();                 // nothing was selected: nothing to tell
    selection->SelectItems(UIDList());  // an empty list selects nothing
    EXPECT_EQ(gHeard, (std::vector<uint32_t>{0x17F, 0x17F, 0x27E, 0x27E, 0xB617, 0xB617}));
    // Told under 0x184 by the active selection, an object of class 0x16402.
    EXPECT_EQ(gTellers, (std::vector<std::pair<uint32_t, uint32_t>>(6, {0x184, 0x16402})));

    gHeard.clear();
    observer->AutoDetach();
    selection->SelectItems(items);
    EXPECT_TRUE(gHeard.empty());
}

// Each document has its own selection, as each window does: the active
// selection answers what was selected in the front document only, and its
// observers hear when that comes or goes with the front document. A
// document that closes takes its selection with it.
TEST_F(SelectionObserver, TheActiveSelectionIsTheFrontDocumentsAndGoesWithItsDocument) {
    IDocumentList* list = GetDocumentList();
    ISelectionState* selection = GetSelectionState();
    Utils<ISelectionUtils> utils;
    // Calls one of the query methods through a member pointer and reports whether it returned an
    // object. The InterfacePtr releases that object again.
    auto answers = [&](IPMUnknown* (ISelectionUtils::*query)() const) {
        return InterfacePtr<IPMUnknown>((utils.get()->*query)()) != nullptr;
    };
    // One way to select something: how to select it in a given database, how to ask whether the
    // active selection has it, and the message told when it comes or goes.
    struct Kind {
        const char* what;
        std::function<void(IDataBase*)> select;
        std::function<bool()> answered;
        uint32_t message;
    };
    // Path points are announced with the same message as items, but are asked for through the path
    // selection list.
    const Kind kinds[] = {
        {"items", [&](IDataBase* db) { selection->SelectItems(UIDList(UIDRef(db, 5))); },
         [&] { return answers(&ISelectionUtils::QueryActiveLayoutSelection); }, 0x17F},
        {"path points",
         [&](IDataBase* db) {
             selection->SelectPathPoints({UIDList(UIDRef(db, 5)), {{{1, 0, 2}}}});
         },
         [&] {
             PathSelectionList points;
             return utils->GetPathSelectionList(&points);
         },
         0x17F},
        {"text", [&](IDataBase* db) { selection->SelectText(UIDRef(db, 7), RangeData(1, 3)); },
         [&] { return answers(&ISelectionUtils::QueryActiveTextSelection); }, 0x27E},
        {"cells",
         [&](IDataBase* db) {
             selection->SelectTableCell(UIDRef(db, 8), {0, 1});
         },
         [&] { return answers(&ISelectionUtils::QueryActiveTableSelection); }, 0xB617},
    };
    observer->AutoAttach();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        IDocument* a = list->NewDocument(WideString("A"), 300, 300);
        IDocument* b = list->NewDocument(WideString("B"), 300, 300);
        IDocument* c = list->NewDocument(WideString("C"), 300, 300);
        list->SetFrontDocument(a);
        k.select(GetDataBase(a));
        EXPECT_TRUE(k.answered());
        // Drops what making the selection told, so the counts below cover only changes of the
        // front document and closes.
        gHeard.clear();
        list->SetFrontDocument(b);
        EXPECT_FALSE(k.answered());
        // The state keeps the selection while another document is in front; only the active
        // selection's answers depend on the front document.
        EXPECT_NE(selection->GetKind(), ISelectionState::kNothing);  // still the user's, in A
        list->SetFrontDocument(c);                                   // nothing comes or goes
        list->SetFrontDocument(a);
        EXPECT_TRUE(k.answered());
        list->SetFrontDocument(a);
        list->CloseDocument(b);  // another document's close leaves it
        EXPECT_TRUE(k.answered());
        // One message for leaving A and one for coming back. Going from B to C, setting A in front
        // twice and closing B add none.
        EXPECT_EQ(gHeard, (std::vector<uint32_t>{k.message, k.message}));
        // Closed, A leaves nothing selected, nor in the document made next.
        list->CloseDocument(a);
        // The third message: A was in front, so its selection goes as it closes. Unlike a switch
        // of documents, this also empties the state itself.
        EXPECT_EQ(gHeard, (std::vector<uint32_t>{k.message, k.message, k.message}));
        EXPECT_EQ(selection->GetKind(), ISelectionState::kNothing);
        IDocument* d = list->NewDocument(WideString("D"), 300, 300);
        EXPECT_FALSE(k.answered());
        EXPECT_EQ(gHeard.size(), 3u);
        // B and A are already closed, so this leaves no document open for the next kind.
        list->CloseDocument(c);
        list->CloseDocument(d);
    }
}

}  // namespace
