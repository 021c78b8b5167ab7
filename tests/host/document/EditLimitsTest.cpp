// One rule for what may be made and what may be opened: an edit that would
// take a document past a limit of its file is refused and changes nothing,
// and what an edit at the limit makes saves and opens again. Each case
// brings a new document to the limit (or one short of it) and then makes one
// more thing through a command or a tool's call.
#include <boost/json.hpp>

#include <climits>
#include <functional>

#include "host/commands/ICommandData.h"
#include "host/commands/detail/EditStep.h"
#include "host/document/detail/DataBase.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/detail/TableGrid.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextStyles.h"
#include "tests/support/TextFixture.h"

namespace {

class EditLimits : public TextDocument {
protected:
    DataBase& DB() { return *static_cast<DataBase*>(fDB); }
    ErrorCode Run(ICommand* cmd) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        const ErrorCode e = CmdUtils::ProcessCommand(cmd);
        CmdUtils::EndCommandSequence(sequence);
        return e;
    }
    ErrorCode Create(ClassID cls, const UIDRef& parent) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kCreatePageItemCmdBoss)};
        InterfacePtr<ICreateItemCmdData>(cmd.get(), IID_ICREATEITEMCMDDATA)
            ->Set(cls, parent, {10, 10, 90, 60}, ICreateItemCmdData::kRectangle);
        return Run(cmd.get());
    }
    ErrorCode Group(const UIDRef& item) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kGroupCmdBoss)};
        InterfacePtr<IGroupCmdData>(cmd.get(), IID_IGROUPCMDDATA)->Set(cmd.get(), UIDList(item));
        return Run(cmd.get());
    }
    // The item in groups `levels` deep; the outermost group.
    UIDRef Nested(UIDRef item, int32_t levels) {
        while (levels-- > 0) item = GroupItems(UIDList(item));
        return item;
    }
    // The UIDs a new text frame takes (its item, story and text objects).
    UID TextFrameUIDs() {
        const UID before = DB().NextUID();
        DeletePageItem(Frame({0, 0, 10, 10}));
        return DB().NextUID() - before;
    }
    // An empty group whose chain of parents (spread and layer included) holds `levels`.
    UID EmptyGroup(int32_t levels) {
        const UIDRef rect = Rect({10, 10, 20, 20});
        const UIDRef group = GroupItems(UIDList(rect));
        DeletePageItem(rect);
        Nested(group, levels - 3);
        return group.GetUID();
    }
};

TEST_F(EditLimits, AnEditAtALimitSavesAndOpensAndOnePastItIsRefused) {
    UIDRef table, spare;
    UID group = kInvalidUID;
    const struct {
        const char* name;
        std::function<void(int32_t past)> prepare;
        std::function<ErrorCode()> edit;
    } cases[] = {
        {"a rectangle on the last UID", [&](int32_t past) { DB().SetNextUID(DataBase::kLargestUID + past); },
         [&] { return Create(kSplineItemBoss, fSpread); }},
        // Made object by object: the one past stops at its last object.
        {"a text frame on the last UIDs",
         [&](int32_t past) { DB().SetNextUID(DataBase::kLargestNextUID - TextFrameUIDs() + past); },
         [&] { return Create(kTextFrameBoss, fSpread); }},
        // Spread, layer, the groups, the new group and the rectangle.
        {"a group whose rectangle ends a chain of 1000",
         [&](int32_t past) {
             group = Nested(Rect({10, 10, 20, 20}), 996 + past).GetUID();
         },
         [&] {
             return Group({fDB, group});
         }},
        // A group and its two items: the one past runs out at the last item.
        {"a duplicate of a group on the last UIDs",
         [&](int32_t past) {
             spare = GroupItems(UIDList(Rect({30, 30, 40, 40})));
             CreatePageItem(spare, kSplineItemBoss, {RectanglePath({50, 50, 60, 60})});
             DB().SetNextUID(DataBase::kLargestNextUID - 3 + past);
         },
         [&] {
             InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
             InterfacePtr<ICopyCmdData>(cmd.get(), IID_ICOPYCMDDATA)->Set(cmd.get(), UIDList(spare), fLayer, 0);
             return Run(cmd.get());
         }},
        // A text frame holds its text, which holds its column.
        {"a group whose text frame's column ends a chain of 1000",
         [&](int32_t past) {
             group = Nested(Frame({10, 10, 90, 60}, u"text"), 994 + past).GetUID();
         },
         [&] {
             return Group({fDB, group});
         }},
        {"a rectangle made in a group 999 levels down", [&](int32_t past) { group = EmptyGroup(999 + past); },
         [&] {
             return Create(kSplineItemBoss, {fDB, group});
         }},
        {"a duplicate in a group 999 levels down",
         [&](int32_t past) {
             group = EmptyGroup(999 + past);
             spare = Rect({30, 30, 40, 40});
         },
         [&] {
             InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
             InterfacePtr<ICopyCmdData>(cmd.get(), IID_ICOPYCMDDATA)->Set(cmd.get(), UIDList(spare), {fDB, group}, 0);
             return Run(cmd.get());
         }},
        // The root and 62 groups, then one more: 64 levels.
        {"a paragraph style group 64 levels down",
         [&](int32_t past) {
             group = kInvalidUID;
             for (int32_t i = 0; i < 62 + past; ++i)
                 group = TextStyles::CreateGroup(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("g"), group);
             ASSERT_NE(group, kInvalidUID);
         },
         [&] {
             EditStep step(PMString("Style Group"));
             return TextStyles::CreateGroup(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("g"), group) != kInvalidUID
                        ? kSuccess
                        : kFailure;
         }},
        // Split, a merged cell takes the next number; numbers are never reused.
        {"a split cell on the last cell number",
         [&](int32_t past) {
             table = Tables::InsertTable(Story(Frame({10, 10, 200, 100}, u"ab")), 0, 1, 2);
             ASSERT_TRUE(Tables::MergeCells(table, GridArea(0, 0, 1, 2)));
             InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
             TableGrid grid = *GetTableGrid(model.get());
             grid.nextID = INT32_MAX - 1 + past;
             SetTableGrid(model.get(), grid);
         },
         [&] {
             InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
             const ErrorCode e = InterfacePtr<ITableCommands> {
                 Instantiate<ITableCommands>(table)
                 } -> SplitCell({0, 0});
             CmdUtils::EndCommandSequence(sequence);
             return e;
         }},
    };
    for (const auto& c : cases)
        for (int32_t past : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (past ? ", one past" : ", at the limit"));
            GetDocumentList()->CloseDocument(fDocument);
            TestDocument::SetUp();
            c.prepare(past);
            const std::string before = Dump();
            const ErrorCode e = c.edit();
            EXPECT_EQ(e == kSuccess, !past);
            if (past) {
                EXPECT_TRUE(Dump() == before);
            }
            std::string error;
            const auto opened = DocumentFromJsonText(boost::json::serialize(DocumentToJson(DB())), &error);
            ASSERT_NE(opened, nullptr) << error;
            EXPECT_EQ(CanonicalDump(opened.get()), Dump());
        }
}

}  // namespace
