/*
 * Tests the plug-in's action component in two ways. The first test loads the built module into a
 * host and runs the context menu actions through the action manager. The others use the objects
 * linked into the test, put rows of their own into the action table and call the component
 * directly. They compare document dumps and undo steps to show that an action's operation takes
 * effect as a whole, as one step, or not at all.
 */
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "brindlemax/shell/actions/ContextMenus.h"
#include "host/actions/IActionComponent.h"
#include "host/actions/IActionManager.h"
#include "host/commands/detail/CommandFailures.h"
#include "tests/support/ElfSymbols.h"
#include "tests/support/LinkedPlugIn.h"
#include "tests/support/TestDocument.h"

namespace {

const std::filesystem::path kBrindlemax = std::filesystem::path(BM_PLUGIN_DIR) / "Brindlemax.so";

size_t TotalEntries() { return GetMenuManager()->GetAllEntries().size(); }

TEST(ActionComponentPlugIn, ContextMenusInstallOnceAndRemoveFromTheirOwnPaths) {
    // The module must export its entry point and nothing else; any further defined dynamic symbol
    // fails the comparison.
    EXPECT_EQ(DefinedDynamicSymbols(kBrindlemax), std::vector<std::string>{"GetPlugIn"});
    Host host;
    // The message is evaluated only when the assertion fails, so Problems() is not read after a
    // good load.
    ASSERT_TRUE(host.LoadPlugin(kBrindlemax)) << host.Problems().front();
    host.Start();
    IActionManager* actions = GetActionManager();
    ActionDefinition add, remove, separator;
    ASSERT_TRUE(actions->FindAction("kBrindlemaxAddContextMenusActionID", &add));
    ASSERT_TRUE(actions->FindAction("kBrindlemaxRemoveContextMenusActionID", &remove));
    ASSERT_TRUE(actions->FindAction("kBrindlemaxContextMenuSeparatorActionID", &separator));

    ASSERT_TRUE(actions->PerformAction(remove.id));  // nothing installed: nothing changes
    EXPECT_EQ(TotalEntries(), 0u);
    ASSERT_TRUE(actions->PerformAction(add.id));
    // The second call finds the menus installed and adds nothing: the total is 19, not 38.
    ASSERT_TRUE(actions->PerformAction(add.id));
    EXPECT_EQ(TotalEntries(), 19u);  // 14 entries and 5 separators
    auto layout = GetMenuManager()->GetEntries(PMString("RtMouseLayout"));
    ASSERT_EQ(layout.size(), 6u);
    EXPECT_EQ(layout[2].action, kBrindlemaxLinkTextFramesActionID);
    auto sep = GetMenuManager()->GetEntries(PMString("RtMouseTable:-"));
    ASSERT_EQ(sep.size(), 1u);
    EXPECT_EQ(sep[0].action, kBrindlemaxContextMenuSeparatorActionID);
    EXPECT_EQ(sep[0].position, 0.1);
    // The separator's action can be performed but has no effect on the menus.
    ASSERT_TRUE(actions->PerformAction(separator.id));
    EXPECT_EQ(TotalEntries(), 19u);
    ASSERT_TRUE(actions->PerformAction(remove.id));
    EXPECT_EQ(TotalEntries(), 0u);
}

// The plug-in's action component from the objects linked into this test, so
// that the test can give the table rows of its own.
class ActionRowTest : public TestDocument {
protected:
    void SetUp() override {
        TestDocument::SetUp();
        RegisterLinkedImplementations(fHost);
        fHost.Model().DefineClass(
            {kBrindlemaxActionComponentBoss, "component", {{IID_IACTIONCOMPONENT, kBrindlemaxVlxActionComponentImpl}}});
        fA = Rect({0, 0, 10, 10});
        fB = Rect({20, 0, 30, 10});
    }
    void TearDown() override {
        // The action table outlives the test, so rows left behind would reach later tests. Both
        // IDs are removed even if the test added neither.
        for (ActionID id : {kTestAction, kBrindlemaxSplitTextAndTableActionID}) RemoveActionRow(id);
    }
    void Choose(ActionID action) {
        IPMUnknown* boss = fHost.Model().CreateObject(kBrindlemaxActionComponentBoss);
        InterfacePtr<IActionComponent> component(boss, IID_IACTIONCOMPONENT);
        // The interface pointer holds its own reference, so the one from CreateObject can be given
        // up here and the object lives until this function returns.
        boss->Release();
        ASSERT_TRUE(component);
        component->DoAction(nullptr, action, PMPoint(), nullptr);
    }
    // Deletes the first item, then the second; the status is the given one.
    Operation DeleteTwoThen(int32_t status) {
        // Any status but 0 counts as failure. The lambda captures this and reads fA and fB when it
        // runs, so it must not be called after the test object is gone.
        return [this, status] {
            if (DeleteItems(UIDList(fA)) != kSuccess) return 1;
            if (DeleteItems(UIDList(fB)) != kSuccess) return 1;
            return status;
        };
    }
    static constexpr ActionID kTestAction = kBrindlemaxLinkTextFramesActionID;
    UIDRef fA, fB;
};

TEST_F(ActionRowTest, AFailingOperationHalfwayLeavesTheDocumentAsItWas) {
    std::string before = Dump();
    AddActionRow({kTestAction, "Link TextFrames", DeleteTwoThen(1), ActionRunner::kSequence});
    // Both deletions have succeeded by the time the operation returns 1, so there are real changes
    // to roll back.
    Choose(kTestAction);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
    // A command that fails half way is rolled back the same way.
    CommandFailures::Set(kDeleteCmdBoss, 1);
    // With status 0 the operation would succeed by itself, so only the injected failure of the
    // delete command can make it fail.
    AddActionRow({kTestAction, "Link TextFrames", DeleteTwoThen(0), ActionRunner::kSequence});
    Choose(kTestAction);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
}

TEST_F(ActionRowTest, ASuccessfulOperationLeavesOneNamedUndoStep) {
    std::string before = Dump();
    AddActionRow({kTestAction, "Link TextFrames", DeleteTwoThen(0), ActionRunner::kSequence});
    Choose(kTestAction);
    EXPECT_FALSE(fA.ExistsInDB());
    // Two delete commands ran, yet they form a single step named after the row, and one Undo
    // restores both items.
    ASSERT_EQ(UndoHistory::StepCount(), 1);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Link TextFrames"));
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(ActionRowTest, TheAfterTransformRunnerTransformsFirstAndRollsBothBack) {
    std::string before = Dump();
    // The operation changes nothing and succeeds, so the undo step found below can come only from
    // the transform.
    AddActionRow({kBrindlemaxSplitTextAndTableActionID, "splittextandtable", [] { return 0; },
                  ActionRunner::kSequenceAfterTransform});
    Choose(kBrindlemaxSplitTextAndTableActionID);
    // The identity transform is a change of its own: it makes the step.
    ASSERT_EQ(UndoHistory::StepCount(), 1);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("splittextandtable"));
    EXPECT_EQ(Dump(), before);  // it moved nothing
    // This row takes over from the first one for the same ID; if the old one still ran, its
    // transform would add a second step.
    AddActionRow({kBrindlemaxSplitTextAndTableActionID, "splittextandtable", DeleteTwoThen(1),
                  ActionRunner::kSequenceAfterTransform});
    Choose(kBrindlemaxSplitTextAndTableActionID);
    EXPECT_EQ(Dump(), before);
    // The count stays at 1 because the failing run's transform was rolled back along with the
    // deletions.
    EXPECT_EQ(UndoHistory::StepCount(), 1);
}

TEST_F(ActionRowTest, ActionsWithoutARowDoNothing) {
    std::string before = Dump();
    Choose(kBrindlemaxContextMenuSeparatorActionID);
    // An ID unknown to the table is ignored in the same way as the separator's, which has no row
    // either.
    Choose(ActionID(0x12345));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(GetMenuManager()->GetAllEntries().size(), 0u);
}

}  // namespace
