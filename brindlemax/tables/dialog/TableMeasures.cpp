/*
 * Answers single questions about a laid-out table or its story and sets row heights and row
 * attributes. Each function takes the host interface it needs for the length of the call, and
 * nothing is kept between calls. When an interface is missing, the readers return a neutral value
 * (a -1 range, zero, an empty vector or null), while the setters return a failure code. Both
 * public attribute setters go through one template that wraps the value in an attribute, the
 * attribute in a list and the list in a command.
 */
#include "brindlemax/tables/dialog/TableMeasures.h"

#include <memory>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/core/CreateObject.h"
#include "host/tables/ITableAnchor.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/ITableColumnWidths.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableLayout.h"
#include "host/text/TextIDs.h"

// The host reports a start and a length, while the result holds start and end: start 120 with
// length 3 becomes 120 to 123. The story is optional and is written only on success, so on failure
// the caller's variable keeps its old value.
RangeData GetTableAnchorRange(const UIDRef& table, UIDRef* story) {
    InterfacePtr<ITableAnchor> anchor{table.ExistsInDB() ? Instantiate<ITableAnchor>(table) : nullptr};
    int32_t start = -1, length = -1;
    if (!anchor || !anchor->GetAnchorRange(&start, &length)) return RangeData(-1, -1);
    if (story) *story = anchor->GetStoryRef();
    return RangeData(start, start + length);
}

// The last argument of the host call is a column count, so 1 measures this column alone. The table
// must exist, since it is instantiated without an ExistsInDB test.
PMReal GetColumnWidth(const UIDRef& table, int32_t column) {
    InterfacePtr<ITableColumnWidths> widths{Instantiate<ITableColumnWidths>(table)};
    PMReal width = 0;
    if (widths) widths->GetColumnWidth(&width, column, 1);
    return width;
}

std::vector<InterfacePtr<ITablePiece>> CollectTablePieces(const UIDRef& table) {
    std::vector<InterfacePtr<ITablePiece>> out;
    InterfacePtr<ITableLayout> layout{table.ExistsInDB() ? Instantiate<ITableLayout>(table) : nullptr};
    // A null layout ends the loop before its piece count is read. Null pieces are left out, so a
    // vector index can differ from the piece number: if piece 1 of 3 is null, entry 1 holds piece
    // 2.
    for (int32_t n = 0; layout && n < layout->GetPieceCount(); ++n)
        if (InterfacePtr<ITablePiece> piece{layout->QueryPiece(n)}) out.push_back(std::move(piece));
    return out;
}

InterfacePtr<ITablePiece> GetTablePieceRef(const UIDRef& table, int32_t n) {
    InterfacePtr<ITableLayout> layout{table.ExistsInDB() ? Instantiate<ITableLayout>(table) : nullptr};
    return InterfacePtr<ITablePiece>(layout ? layout->QueryPiece(n) : nullptr);
}

// Accepts null, so a result of GetTablePieceRef can be passed on without a test.
InterfacePtr<ITextColumn> GetTablePieceFrame(const ITablePiece* piece) {
    return InterfacePtr<ITextColumn>(piece ? piece->QueryFrameColumn() : nullptr);
}

// A story without the flag's data counts as horizontal.
bool16 IsVerticalStory(const ITextModel* story) {
    InterfacePtr<IBoolData> vertical(story, IID_IVERTICALSTORY);
    return vertical && vertical->Get();
}

InterfacePtr<ITextColumn> GetColumnAtTextIndex(const ITextModel* story, int32_t index) {
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    return InterfacePtr<ITextColumn>(frames ? frames->QueryFrameContaining(index, 0) : nullptr);
}

PMRect GetItemOuterBounds(const UIDRef& item) { return GetItemBounds(item, 0); }
PMRect GetItemInnerBounds(const UIDRef& item) { return GetItemBounds(item, 0); }

PMReal Extent(const PMRect& r, bool16 vertical) { return vertical ? r.Height() : r.Width(); }

// The braces hold first row and count: row 4 alone is {4, 1}.
ErrorCode SetRowHeight(const UIDRef& table, int32_t row, const PMReal* height) {
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    return commands ? commands->ResizeRows({row, 1}, height) : ErrorCode(kFailure);
}

namespace {

// A row attribute of the class with the value (through its value interface)
// applied over the rows.
template <class ValueInterface, class T>
ErrorCode ApplyRowAttribute(const UIDRef& table, int32_t firstRow, int32_t count, const T* value,
                            const ClassID* attribute, bool16 flag) {
    // Both pointers are dereferenced below, the attribute class already on the next line, so this
    // test has to come first.
    if (!value || !attribute) return kFailure;
    InterfacePtr<ValueInterface> attr{CreateObject<ValueInterface>(*attribute)};
    auto list = std::make_shared<AttributeBossList>();
    if (!attr) return kFailure;
    // The value goes in before the attribute joins the list, so the list receives a finished
    // attribute.
    attr->Set(*value);
    if (!list->ApplyAttribute(attr.get())) return kFailure;
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(flag ? kApplyRowAttrCmdBoss : kApplyRowCellAttrCmdBoss)};
    InterfacePtr<ITableRowRangeData> rows(cmd.get(), IID_ITABLEROWRANGEDATA);
    InterfacePtr<ITableAttrListData> attributes(cmd.get(), IID_ITABLEATTRLISTDATA);
    // The command and its two data interfaces are tested together before any is filled, so a
    // command lacking one of them is not processed.
    if (!cmd || !rows || !attributes) return kFailure;
    cmd->SetItemList(UIDList(table));
    // Takes a count and not a last row: 3 and 2 cover rows 3 and 4.
    rows->Set(firstRow, count);
    attributes->Set(list);
    return CmdUtils::ProcessCommand(cmd);
}

}  // namespace

ErrorCode ApplyRowIntAttribute(const UIDRef& table, int32_t firstRow, int32_t count, const int32_t* value,
                               const ClassID* attribute, bool16 flag) {
    return ApplyRowAttribute<ITableAttrInt32>(table, firstRow, count, value, attribute, flag);
}

ErrorCode ApplyRowValueAttribute(const UIDRef& table, int32_t firstRow, int32_t count, const PMReal* value,
                                 const ClassID* attribute, bool16 flag) {
    return ApplyRowAttribute<ITableAttrReal>(table, firstRow, count, value, attribute, flag);
}
