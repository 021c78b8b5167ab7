#include <gtest/gtest.h>

#include <vector>

#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/selection/ISelection.h"
#include "host/ui/CObserver.h"

namespace {

constexpr ClassID kWatcherBoss = 0x7E7000;
constexpr ImplementationID kWatcherImpl = 0x7E7000;

std::vector<uint32_t> gHeard;
std::vector<std::pair<uint32_t, uint32_t>> gTellers;  // protocol and the subject's class

class Watcher : public ActiveSelectionObserver {
public:
    using InterfaceType = IObserver;
    using ActiveSelectionObserver::ActiveSelectionObserver;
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
    void TearDown() override {
        if (observer) observer->AutoDetach();
    }
    Host host;
    InterfacePtr<IPMUnknown> boss;
    InterfacePtr<IObserver> observer;
};

TEST_F(SelectionObserver, HearsEachChangedKindUntilDetached) {
    ISelectionState* selection = GetSelectionState();
    ASSERT_TRUE(selection);
    UIDList items(UIDRef(nullptr, 5));
    selection->SelectItems(items);  // not attached yet
    EXPECT_TRUE(gHeard.empty());

    observer->AutoAttach();
    observer->AutoAttach();  // once per protocol: told once
    selection->SelectItems(items);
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

}  // namespace
