// Command 0x6256: items tied to a target keep it, saved and undone with them.
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandSequence.h"
#include "host/commands/ItemTargets.h"
#include "tests/support/TestDocument.h"

namespace {

class ItemTargetTest : public TestDocument {
protected:
    // The order of the items carries their roles: the last UID is the target, the ones before it
    // are tied to it with the given kind. All go in one command.
    ErrorCode Tie(const std::vector<UID>& items, int32_t kind) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kSetItemTargetCmdBoss)};
        InterfacePtr<IIntData> data(cmd.get(), IID_IINTDATA);
        UIDList list(fDB);
        for (UID u : items) list.Append(u);
        cmd->SetItemList(list);
        data->Set(kind);
        return CmdUtils::ProcessCommand(cmd);
    }
};

TEST_F(ItemTargetTest, TiesEveryItemButTheLastToTheLastAndUndoesIt) {
    const UIDRef a = Rect({0, 0, 10, 10}), b = Rect({20, 0, 30, 10}), target = Rect({50, 50, 90, 90});
    const UIDRef gone = Rect({100, 0, 110, 10});
    // Deleted before the dump is taken, so its UID names nothing and the dump already shows it
    // gone.
    DeletePageItem(gone);
    const std::string before = Dump();
    // Refused, changing nothing: no target, a target or an item that does not exist.
    for (const std::vector<UID>& items :
         std::vector<std::vector<UID>>{{a.GetUID()}, {a.GetUID(), gone.GetUID()}, {gone.GetUID(), target.GetUID()}}) {
        EXPECT_NE(Tie(items, 1), kSuccess);
        EXPECT_EQ(Dump(), before);
    }
    ASSERT_EQ(Tie({a.GetUID(), b.GetUID(), target.GetUID()}, 7), kSuccess);
    for (const UIDRef& item : {a, b}) {
        ASSERT_TRUE(GetItemTarget(item).has_value());
        EXPECT_EQ(GetItemTarget(item)->target, target.GetUID());
        EXPECT_EQ(GetItemTarget(item)->kind, 7);
    }
    // The target was in the same item list but gets no target of its own.
    EXPECT_FALSE(GetItemTarget(target).has_value());
    // One undo must take back the ties of both items, as one command made them; the equal dump
    // covers b as well.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_FALSE(GetItemTarget(a).has_value());
    EXPECT_EQ(Dump(), before);
}

}  // namespace
