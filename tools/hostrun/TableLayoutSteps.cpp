// Session-script steps on tables laid out across frames: frame columns,
// threading frames, row heights and column widths, repeated header and
// footer rows, and a print of each table's pieces.
#include <cstdio>
#include <memory>

#include "host/commands/CmdUtils.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IPageItemName.h"
#include "host/document/Utils.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableLayout.h"
#include "host/tables/ITableModel.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextFrame.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"
#include "tools/hostrun/TableSteps.h"

namespace hostrun {

namespace {

// These steps find a frame or table by name, have the host change it through its table and text
// interfaces, and raise a StepError when the host refuses. Frames come from NamedItem and tables
// from NamedTable, so a step holds nothing over from an earlier one except what that one left in
// the document. The macro below each step function ties it to its script name and carries its help
// text. PrintPieces only reads: it walks the pieces of a table's layout and uses ItemName to say
// which frame holds each of them.
void FrameColumns(Step& step) {
    if (!TextFrames::SetColumns(NamedItem(step.Text("item")), step.Int("columns", 1, 1, 40),
                                step.Number("gutter", 0, 0, 1000)))
        throw StepError("\"" + step.Text("item") + "\" is no text frame");
}
HOSTRUN_EDIT_STEP("frame-columns", FrameColumns, R"("item": "a", "columns": 2, "gutter": 12
cuts a text frame into columns of equal width (height, for vertical text) with the gutter between them)");

// Links the names pair by pair, looking both frames up anew each time. For "a", "b", "c" the first
// pass hangs b on the end of a's thread, and the second hangs c on the end of the thread b is now
// in. A list of one name links nothing. When a later pair fails, the earlier pairs have already
// been linked.
void LinkFrames(Step& step) {
    const std::vector<std::string> names = step.Texts("items");
    Utils<ITextUtils> utils;
    for (size_t n = 1; n < names.size(); ++n) {
        const UIDRef a = NamedItem(names[n - 1]), b = NamedItem(names[n]);
        // The last frame of the first thread, the head of the next.
        InterfacePtr<ITextFrameColumn> first{
            Instantiate<ITextFrameColumn>({a.GetDataBase(), TextFrames::GetTextFrameUID(a)})};
        // The frame list belongs to the story, which is reached through the frame's column
        // interface. If the item is no text frame, first is null and frames stays null too, so the
        // one check below covers both.
        InterfacePtr<IFrameList> frames{first ? Instantiate<IFrameList>({a.GetDataBase(), first->GetStoryUID()})
                                              : nullptr};
        if (!frames) throw StepError("\"" + names[n - 1] + "\" is no text frame");
        const UIDRef last(a.GetDataBase(), frames->GetNthFrameUID(frames->GetFrameCount() - 1));
        if (utils->LinkFrames(last, {b.GetDataBase(), TextFrames::GetTextFrameUID(b)}, 0) != kSuccess)
            throw StepError("\"" + names[n] + "\" cannot follow \"" + names[n - 1] + "\"");
    }
}
HOSTRUN_EDIT_STEP("link-frames", LinkFrames, R"("items": ["a", "b", "c"]
threads the text frames in that order: each one's story goes on in the next)");

// Height, growth and maximum are three separate changes, each made only when its key is present.
// The height goes through the table commands, the other two through the row attribute command in
// apply. They run in that order, so a refused maximum comes after the height has been set.
void RowSize(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    const std::vector<double> r = step.Numbers("rows", 2);
    // The second number is a count and not an end row: [2, 3] means rows 2, 3 and 4.
    const RowRange rows{int32_t(r[0]), int32_t(r[1])};
    if (step.Has("height")) {
        const PMReal h = step.Number("height", 0, 0, 100000);
        if (commands->ResizeRows(rows, &h) != kSuccess) throw StepError("the rows take no such height");
    }
    // Puts one attribute of the given class on the rows read above. The attribute is wrapped in a
    // list because the command takes a list, even for a single value.
    auto apply = [&](ClassID cls, const TextAttrValue& value) {
        InterfacePtr<ITextAttribute> attr{CreateObject<ITextAttribute>(cls)};
        auto list = std::make_shared<AttributeBossList>();
        // The null test has to come first, since the later parts of the condition use attr.
        if (!attr || !attr->SetValue(value) || !list->ApplyAttribute(attr.get())) throw StepError("no such attribute");
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyRowAttrCmdBoss)};
        InterfacePtr<ITableRowRangeData> range(cmd.get(), IID_ITABLEROWRANGEDATA);
        InterfacePtr<ITableAttrListData> attrs(cmd.get(), IID_ITABLEATTRLISTDATA);
        // The command needs its table, its row range and its attribute list before it is
        // processed; it learns what to change from these three alone.
        cmd->SetItemList(UIDList(table));
        range->Set(rows.start, rows.count);
        attrs->Set(list);
        if (CmdUtils::ProcessCommand(cmd) != kSuccess) throw StepError("the rows take no such attribute");
    };
    // The flag is handed over as the int32_t 1 or 0, not as a bool.
    if (step.Has("grow")) apply(kRowAutoGrowAttrBoss, int32_t(step.Bool("grow", true) ? 1 : 0));
    if (step.Has("maximum")) apply(kRowMaxHeightAttrBoss, step.Number("maximum", 0, 0, 100000));
}
HOSTRUN_EDIT_STEP("row-size", RowSize,
                  R"("item": "a", "table": 0, "rows": [start, count], "height": 30, "grow": true, "maximum": 80
sets rows' height (the least when they grow to their text), whether they grow, and their maximum)");

// Like the rows in RowSize, the columns are a start and a count, so [1, 2] with width 80 addresses
// columns 1 and 2.
void ColumnWidth(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    const std::vector<double> c = step.Numbers("cols", 2);
    const PMReal w = step.Number("width", 0, 0, 100000);
    if (commands->ResizeCols({int32_t(c[0]), int32_t(c[1])}, &w) != kSuccess)
        throw StepError("the columns take no such width");
}
HOSTRUN_EDIT_STEP("column-width", ColumnWidth, R"("item": "a", "table": 0, "cols": [start, count], "width": 80
sets the width of columns)");

// A "header" or "footer" that is left out counts as true, so a step naming only one of them also
// switches the other on. The border is touched only when given, and only after the repeat setting
// was accepted.
void RepeatRows(Step& step) {
    const UIDRef table = NamedTable(step);
    if (!Tables::SetRepeatedRows(table, step.Bool("header", true), step.Bool("footer", true)) ||
        (step.Has("border") && !Tables::SetBorder(table, step.Number("border", 0, 0, 100))))
        throw StepError("the table takes no such setting");
}
HOSTRUN_EDIT_STEP("repeat-rows", RepeatRows, R"("item": "a", "table": 0, "header": true, "footer": false, "border": 1
whether header and footer rows repeat in every piece of the table, and the border around each piece)");

// Falls back to "?" for an item that is not in the database or has no name interface, so a print
// goes on instead of failing.
std::string ItemName(const UIDRef& item) {
    InterfacePtr<IPageItemName> name{item.ExistsInDB() ? Instantiate<IPageItemName>(item) : nullptr};
    return name ? name->GetName().ToUTF8() : std::string("?");
}

void PrintPieces(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableLayout> layout{Instantiate<ITableLayout>(table)};
    step.out << "table " << step.Int("table", 0, 0, 9999) << " of \"" << step.Text("item")
             << "\": " << layout->GetPieceCount() << " pieces\n";
    for (int32_t n = 0; n < layout->GetPieceCount(); ++n) {
        InterfacePtr<ITablePiece> piece{layout->QueryPiece(n)};
        // A piece may come without a frame column; it is then printed with "?" as its frame and -1
        // as its column.
        InterfacePtr<ITextColumn> column{piece->QueryFrameColumn()};
        const PMRect b = piece->GetInnerBounds();
        char box[96];
        // %g keeps six significant digits, so 1234.5678 prints as 1234.57, and four such numbers
        // with their brackets and commas fit the buffer even at their longest.
        std::snprintf(box, sizeof box, "[%g, %g, %g, %g]", b.Left(), b.Top(), b.Right(), b.Bottom());
        step.out << "  piece " << n << ": \"" << (column ? ItemName(column->GetFrameItemRef()) : std::string("?"))
                 << "\" column " << (column ? column->GetColumnIndex() : -1) << " " << box << " rows";
        // A body row 3 of height 20 prints as "3(20)", a repeated header row 0 of the same height
        // as "0*(20)".
        for (const TablePieceRow& r : piece->GetRows()) {
            char height[32];
            std::snprintf(height, sizeof height, "%g", double(r.GetHeight()));
            step.out << " " << r.GetRowIndex() << (r.IsBodyRow() ? "" : "*") << "(" << height << ")";
        }
        step.out << "\n";
    }
}
HOSTRUN_STEP("print-pieces", PrintPieces, R"("item": "a", "table": 0
prints the pieces of a table: the frame and column of each, its box and its rows with their heights ("*" a repeated header or footer row))");

}  // namespace

}  // namespace hostrun
