/*
 * Checks how the object model makes, shares and ends bosses and their implementations, and how a
 * running Host offers that model through the session. The fixture registers a factory for a small
 * counter and defines a class that maps the counter's interface to it. Tests then create a boss,
 * query it through InterfacePtr and read the results back. Constructors and destructors of the
 * counters keep a shared tally, so a test can tell when an implementation is built and when it is
 * gone. A boss from CreateObject carries one reference, which the test gives back with Release.
 */
#include <gtest/gtest.h>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/Host.h"

namespace {

constexpr PMIID IID_ICOUNTER = 0x7001;
constexpr PMIID IID_IOTHER = 0x7002;
constexpr ImplementationID kCounterImpl = 0x7001;
constexpr ClassID kCounterBoss = 0x7001;

// Number of counters alive, over all values of From. The fixture sets it to zero before each test,
// so a counter left over from one test does not upset the next.
int gLive = 0;

class ICounter : public IPMUnknown {
public:
    // The interface that InterfacePtr<ICounter> asks for when the caller passes no ID of its own.
    static constexpr PMIID kDefaultIID = IID_ICOUNTER;
    virtual int Next() = 0;
};

// Counts from From + 1; a plug-in that replaces another may count from elsewhere.
template <int From>
class CounterFrom : public CPMUnknown<ICounter> {
public:
    using InterfaceType = ICounter;
    explicit CounterFrom(IPMUnknown* boss) : CPMUnknown(boss) { ++gLive; }
    ~CounterFrom() override { --gLive; }
    int Next() override { return ++fValue; }

private:
    int fValue = From;
};
using Counter = CounterFrom<0>;
using LaterCounter = CounterFrom<99>;

struct ComponentModel : ::testing::Test {
    void SetUp() override {
        gLive = 0;
        // The first field is the plug-in's ID and the second the implementation's. A failed
        // assertion here keeps the test body from running, so tests may rely on both
        // registrations.
        ASSERT_TRUE(model.RegisterFactory({0x1, kCounterImpl, ImplementationFactory<Counter>::Create,
                                           ImplementationFactory<Counter>::Destroy,
                                           ImplementationFactory<Counter>::Size, nullptr, nullptr, nullptr}));
        ASSERT_TRUE(model.DefineClass({kCounterBoss, "kCounterBoss", {{IID_ICOUNTER, kCounterImpl}}}));
    }
    ObjectModel model;
};

TEST_F(ComponentModel, ImplementationsAreMadeOnFirstQueryAndEndWithTheirBoss) {
    IPMUnknown* boss = model.CreateObject(kCounterBoss);
    ASSERT_NE(boss, nullptr);
    // Creating the boss builds no counter yet; the first query below does.
    EXPECT_EQ(gLive, 0);
    {
        InterfacePtr<ICounter> a(boss);
        InterfacePtr<ICounter> b(boss);
        ASSERT_TRUE(a);
        EXPECT_EQ(a.get(), b.get());
        EXPECT_EQ(a->Next(), 1);
        EXPECT_EQ(b->Next(), 2);
        EXPECT_EQ(gLive, 1);
        // One reference from CreateObject and one each for a and b: references to an
        // implementation are counted on its boss. The enclosing block ends both pointers, which
        // brings the count back to 1.
        EXPECT_EQ(static_cast<const Boss*>(boss)->GetRefCount(), 3);
    }
    EXPECT_EQ(static_cast<const Boss*>(boss)->GetRefCount(), 1);
    boss->Release();
    EXPECT_EQ(gLive, 0);
    EXPECT_EQ(model.LiveBossCount(), 0u);
}

TEST_F(ComponentModel, BaseInterfaceAnswersTheBossAndUnknownInterfacesAreNull) {
    IPMUnknown* boss = model.CreateObject(kCounterBoss);
    InterfacePtr<ICounter> counter(boss);
    // Asking an implementation for IID_IUNKNOWN leads back to its boss, so two interfaces can be
    // compared for belonging to one object.
    InterfacePtr<IPMUnknown> self(counter.get(), IID_IUNKNOWN);
    EXPECT_EQ(self.get(), boss);
    EXPECT_EQ(InterfacePtr<ICounter>(boss, IID_IOTHER).get(), nullptr);
    EXPECT_EQ(model.CreateObject(ClassID(0x7FFF)), nullptr);
    // The two pointers still hold references here, so the boss ends only when they go out of
    // scope.
    boss->Release();
}

TEST_F(ComponentModel, IDSpacesAreSeparateAndRegistrationsAreUnique) {
    // One number serves as interface, implementation and class at once.
    EXPECT_EQ(IID_ICOUNTER.Get(), kCounterImpl.Get());
    EXPECT_EQ(kCounterImpl.Get(), kCounterBoss.Get());
    // The implementation ID is taken, so plug-in 0x2 is refused and the record of plug-in 0x1
    // stays in place.
    EXPECT_FALSE(model.RegisterFactory({0x2, kCounterImpl, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(model.FindFactory(kCounterImpl)->plugin, PluginID(0x1));
    EXPECT_FALSE(model.DefineClass({kCounterBoss, "again", {}}));
    // Refused because the class already answers this interface; the next call is refused because
    // its class was never defined.
    EXPECT_FALSE(model.AddIn(kCounterBoss, {{IID_ICOUNTER, kCounterImpl}}));
    EXPECT_FALSE(model.AddIn(ClassID(0x7FFF), {{IID_IOTHER, kCounterImpl}}));
}

TEST_F(ComponentModel, AddInsReachBossesThatLiveAlready) {
    IPMUnknown* boss = model.CreateObject(kCounterBoss);
    EXPECT_EQ(InterfacePtr<ICounter>(boss, IID_IOTHER).get(), nullptr);
    // The boss was asked for this interface before and gave null. That answer must not stick once
    // the add-in arrives.
    ASSERT_TRUE(model.AddIn(kCounterBoss, {{IID_IOTHER, kCounterImpl}}));
    InterfacePtr<ICounter> other(boss, IID_IOTHER);
    ASSERT_TRUE(other);
    // One implementation listed under two interfaces gives two separate objects on the same boss.
    EXPECT_NE(other.get(), InterfacePtr<ICounter>(boss).get());
    // Drops the pointer's reference first, so that the Release below is the last one and the tally
    // can reach zero.
    other.reset();
    boss->Release();
    EXPECT_EQ(gLive, 0);
}

TEST_F(ComponentModel, NewBossesUseTheFactoriesRegisteredNow) {
    // The first count of a new boss's counter, or 0 when the class has none.
    auto firstCount = [&] {
        IPMUnknown* boss = model.CreateObject(kCounterBoss);
        int first = 0;
        // The pointer lives only as long as the if statement, so its reference is gone before the
        // boss is released.
        if (InterfacePtr<ICounter> counter{boss, IID_ICOUNTER}) first = counter->Next();
        boss->Release();
        return first;
    };
    EXPECT_EQ(firstCount(), 1);
    // Takes away the factory but not the class: bosses can still be created, they just have no
    // counter.
    model.RemoveFactories(PluginID(0x1));
    EXPECT_EQ(firstCount(), 0);
    ASSERT_TRUE(model.RegisterFactory({0x3, kCounterImpl, ImplementationFactory<LaterCounter>::Create,
                                       ImplementationFactory<LaterCounter>::Destroy,
                                       ImplementationFactory<LaterCounter>::Size, nullptr, nullptr, nullptr}));
    // LaterCounter starts at 99, so its first count is 100. A result of 1 would mean the removed
    // factory was still in use.
    EXPECT_EQ(firstCount(), 100);
    // Many more registrations move the factory list.
    for (uint32_t id = 0x7100; id < 0x7140; ++id)
        ASSERT_TRUE(
            model.RegisterFactory({0x4, ImplementationID(id), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(firstCount(), 100);
    EXPECT_EQ(gLive, 0);
}

TEST(HostCore, SessionCarriesTheRegistryAndOnlyOneHostRunsAtATime) {
    ASSERT_EQ(GetExecutionContextSession(), nullptr);
    {
        Host host;
        ASSERT_NE(GetExecutionContextSession(), nullptr);
        InterfacePtr<IImplementationRegistry> registry(GetExecutionContextSession(), IID_IIMPLEMENTATIONREGISTRY);
        ASSERT_TRUE(registry);
        EXPECT_NE(registry->FindFactory(kImplementationRegistryImpl), nullptr);
        // The second Host must fail without disturbing the first, whose session ends only with the
        // block.
        EXPECT_THROW(Host(), std::logic_error);
    }
    EXPECT_EQ(GetExecutionContextSession(), nullptr);
}

}  // namespace
