// Session-script steps on tables and pages: make a table in a frame's story
// (header and footer rows), write cell texts, merge cells, make and give
// table and cell styles, select cells or put the caret in one, choose pages
// in the pages panel, print tables and pages, write a PDF.
#include "tools/hostrun/TableSteps.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/IPageList.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/export/detail/PdfWriter.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableAnchor.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Steps that work on an existing table get it from NamedTable, which goes from the frame's name to
// its story and from there to the table by index. Cell addresses come from the step's parameters,
// with Area and Cells building grid areas whose bottom and right edges are exclusive. Cell text
// lives in the story's text model, so a step that reads or writes it first turns a grid address
// into a text range, whose last character closes the cell and is left alone. The host's table
// limits are shared state: TableLimits changes them, InsertTable checks against them, and other
// steps use them to bound addresses.
std::string Visible(const WideString& text) {
    std::string out;
    // Going byte by byte is enough for UTF-8, because no byte of a multi-byte character can equal
    // a carriage return or a line feed.
    for (char c : text.ToUTF8())
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

UIDRef NamedTable(Step& step) {
    UIDRef story;
    // Only the story reference is wanted here, so the returned text model is dropped.
    NamedStory(step.Text("item"), &story);
    InterfacePtr<ITableList> list{Instantiate<ITableList>(story)};
    const int32_t n = step.Int("table", 0, 0, 9999);
    // Indexes start at 0, so a story with two tables accepts 0 and 1. A story without a table list
    // gets the same error as an index that is too high.
    if (!list || n >= list->GetModelCount())
        throw StepError("the story of \"" + step.Text("item") + "\" has no table " + std::to_string(n));
    return {story.GetDataBase(), list->GetNthModelUID(n)};
}

namespace {

// Reads top, left, bottom, right, so [0, 0, 2, 3] covers rows 0 and 1 and columns 0 to 2. The four
// numbers are checked one by one; whether they suit each other and the table is not decided here.
GridArea Area(Step& step, const char* key) {
    const std::vector<double> a = step.Numbers(key, 4);
    // Fractions and negative numbers are refused. The upper bound is the cell limit because a
    // table has no more rows or columns than cells, and an exclusive edge may equal that number.
    for (double v : a)
        if (v != int32_t(v) || v < 0 || v > Tables::GetLimits().maxCells)
            throw StepError("\"" + std::string(key) + "\" holds whole rows and columns");
    return GridArea(int32_t(a[0]), int32_t(a[1]), int32_t(a[2]), int32_t(a[3]));
}

void InsertTable(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    // One less than the span, so that the table goes in front of the thread's last character at
    // the latest. This is both the default and the highest index.
    const int32_t end = model->GetPrimaryStoryThreadSpan() - 1;
    const int32_t at = step.Int("index", end, 0, end);
    const ::TableLimits limits = Tables::GetLimits();
    // The range is left open at the top so that a large table is refused by the limits check
    // below, whose message names the limits.
    const int32_t rows = step.Int("rows", 1, INT32_MAX), cols = step.Int("cols", 1, INT32_MAX);
    if (!limits.Allow(rows, cols))
        throw StepError("a table of " + std::to_string(rows) + " x " + std::to_string(cols) +
                        " cells is beyond the table limits (" + std::to_string(limits.maxRows) + " rows, " +
                        std::to_string(limits.maxColumns) + " columns, " + std::to_string(limits.maxCells) + " cells)");
    const int32_t header = step.Int("header", 0, 0, rows), footer = step.Int("footer", 0, 0, rows);
    const UIDRef table = Tables::InsertTable(story, at, rows, cols, header, footer);
    if (!table.ExistsInDB()) RefusedAt(model.get(), at, "the story takes no such table");
    // Cell texts, row by row, when given.
    if (!step.Has("cells")) return;
    const std::vector<std::string> texts = step.Texts("cells");
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    // Fewer texts than cells are fine, and the remaining cells stay empty. The product is formed
    // only after limits.Allow has accepted the size.
    if (int32_t(texts.size()) > rows * cols) throw StepError("\"cells\" holds more texts than the table has cells");
    // Runs from the last text to the first. The test looks at n before lowering it, so the body
    // sees size - 1 down to 0 and the unsigned counter ends the loop properly, also for an empty
    // list.
    for (size_t n = texts.size(); n-- > 0;) {
        // With 3 columns, text 5 goes to row 1, column 2.
        const GridAddress at{int32_t(n) / cols, int32_t(n) % cols};
        // Asked anew for each cell, since every insertion moves the text behind it.
        const int32_t start = cells->GetCellTextStart(grid->GetGridID(at));
        // Built as the table is, directly: no undo step of its own.
        if (!texts[n].empty()) model->DoInsert(start, TextScrap{WideString(texts[n]), {}, {}});
    }
}
HOSTRUN_EDIT_STEP("insert-table", InsertTable,
                  R"("item": "a", "index": 3, "rows": 4, "cols": 3, "header": 1, "footer": 1, "cells": ["a", "", "b"]
puts a table into the frame's story at the index (the end of its main text by default); "cells" fills cells row by row)");

// A table larger than the host holds is refused here, before anything grows.
void TableLimits(Step& step) {
    ::TableLimits limits = Tables::GetLimits();
    // The type is written with a leading :: because this function has the same name and would hide
    // it. Each current limit serves as the default, which is how a limit that is not given keeps
    // its value.
    limits.maxRows = step.Int("rows", limits.maxRows, 1, ::TableLimits::kMost);
    limits.maxColumns = step.Int("cols", limits.maxColumns, 1, ::TableLimits::kMost);
    limits.maxCells = step.Int("cells", limits.maxCells, 1, ::TableLimits::kMost);
    if (!Tables::SetLimits(limits)) throw StepError("the host takes no such table limits");
}
// The limits belong to the host and not to a document, so this is registered with the plain macro,
// like the steps here that only select, choose, print or export.
HOSTRUN_STEP("table-limits", TableLimits, R"("rows": 20000, "cols": 10, "cells": 200000
sets the most rows, columns and cells a table may have (those not given stay), each at most 1000000)");

// Finds the text range of the cell anchored at the address and replaces the text in the story's
// model.
void CellText(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    InterfacePtr<ITextModel> model(cells->QueryTextModel());
    const GridAddress at{step.Int("row", 0, Tables::GetLimits().maxCells),
                         step.Int("col", 0, Tables::GetLimits().maxCells)};
    int32_t start = -1;
    // An address covered by a merged cell is no anchor. Its length then counts as 0, and the check
    // below stops the step before start is used.
    const int32_t length = grid->IsAnchor(at) ? cells->GetCellTextRange(grid->GetCellArea(at), &start) : 0;
    if (length <= 0) throw StepError("the table has no cell anchored there");
    // The range includes the cell's closing character, which must stay, hence length - 1. A cell
    // with five characters of text has length 6 and gets five replaced; an empty one has length 1,
    // so the text is simply inserted.
    if (model->Replace(start, length - 1, WideString(step.Text("text"))) != kSuccess)
        throw StepError("the cell does not take the text");
}
HOSTRUN_EDIT_STEP("cell-text", CellText, R"("item": "a", "table": 0, "row": 1, "col": 2, "text": "..."
replaces the text of a cell of the n-th table of the frame's story)");

void MergeCells(Step& step) {
    if (!Tables::MergeCells(NamedTable(step), Area(step, "area"))) throw StepError("those cells cannot be merged");
}
HOSTRUN_EDIT_STEP("merge-cells", MergeCells, R"("item": "a", "table": 0, "area": [top, left, bottom, right]
merges the cells of the area (bottom and right exclusive); the top-left one keeps its text)");

// "area", else the cell at "row" and "col".
GridArea Cells(Step& step) {
    // "area" wins: when it is present, "row" and "col" are not read.
    if (step.Has("area")) return Area(step, "area");
    const int32_t row = step.Int("row", 0, Tables::GetLimits().maxCells),
                  col = step.Int("col", 0, Tables::GetLimits().maxCells);
    // A single cell becomes an area of one row and one column: row 1, column 2 gives top 1, left
    // 2, bottom 2, right 3.
    return GridArea(row, col, row + 1, col + 1);
}

void SelectCells(Step& step) {
    const UIDRef table = NamedTable(step);
    GetSelectionState()->SelectTableCells(table, Cells(step));
}
HOSTRUN_STEP("select-cells", SelectCells,
             R"("item": "a", "table": 0, "area": [top, left, bottom, right] or "row": 1, "col": 2
selects cells of the n-th table of the frame's story (the table selection))");

// Table and cell attributes by name.
ClassID TableAttribute(const std::string& name) {
    // A new attribute needs an entry here, a word in the error message below and a branch in
    // TableAttributeName, or it will print as a bare number.
    static const std::vector<std::pair<std::string, ClassID>> kNames = {{"stroke-weight", kTableStrokeWeightAttr},
                                                                        {"space-before", kTableSpaceBeforeAttr},
                                                                        {"fill-tint", kCellFillTintAttr},
                                                                        {"inset", kCellInsetAttr}};
    for (const auto& [n, cls] : kNames)
        if (n == name) return cls;
    throw StepError("\"attribute\" must be stroke-weight, space-before, fill-tint or inset, not \"" + name + "\"");
}

// The reverse of TableAttribute, for printing. An attribute without a script name shows its class
// number, so nothing stored on a table is hidden from the print.
std::string TableAttributeName(ClassID cls) {
    return cls == kTableStrokeWeightAttr  ? "stroke-weight"
           : cls == kTableSpaceBeforeAttr ? "space-before"
           : cls == kCellFillTintAttr     ? "fill-tint"
           : cls == kCellInsetAttr        ? "inset"
                                          : std::to_string(cls.Get());
}

// Builds text such as " {inset: 4}", with further attributes set off by commas. An empty map gives
// an empty string without braces, so callers can append the result as it is.
std::string Show(const TableAttrMap& attrs) {
    std::string out;
    for (const auto& [cls, v] : attrs) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", v);
        out += (out.empty() ? " {" : ", ") + TableAttributeName(cls) + ": " + value;
    }
    return out.empty() ? out : out + "}";
}

// Returns "none" when there is no style or the UID leads to no style. That differs from "[None]",
// the name of a style, which PrintTables tests for.
std::string StyleName(IDataBase* db, UID style) {
    InterfacePtr<IStyleHierarchy> node{style ? Instantiate<IStyleHierarchy>({db, style}) : nullptr};
    return node ? node->GetName().ToUTF8() : "none";
}

// "row" alone decides the target: with it the override goes to one cell and "col" is read too,
// without it the override goes to the whole table and a "col" is ignored.
void TableOverride(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
    // The name is resolved before anything is written, so an unknown attribute leaves the table as
    // it was.
    const ClassID cls = TableAttribute(step.Text("attribute"));
    const double value = step.Number("value");
    if (!step.Has("row")) {
        data->SetTableOverride(cls, value);
        return;
    }
    const GridAddress at{step.Int("row", 0, Tables::GetLimits().maxCells),
                         step.Int("col", 0, Tables::GetLimits().maxCells)};
    if (!data->SetCellOverride(at, cls, value)) throw StepError("the table has no cell there");
}
HOSTRUN_EDIT_STEP("table-override", TableOverride,
                  R"("item": "a", "table": 0, "attribute": "inset", "value": 4, "row": 1, "col": 2
overrides an attribute (stroke-weight, space-before, fill-tint, inset) of the n-th table of the frame's story, or of its cell at row and col)");

// Finds the cell's text range the same way as CellText, then places the caret relative to its
// start.
void CellCaret(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    const GridAddress at{step.Int("row", 0, Tables::GetLimits().maxCells),
                         step.Int("col", 0, Tables::GetLimits().maxCells)};
    int32_t start = -1;
    const int32_t length = grid->IsAnchor(at) ? cells->GetCellTextRange(grid->GetCellArea(at), &start) : 0;
    if (length <= 0) throw StepError("the table has no cell anchored there");
    // The highest offset stands just before the closing character: a cell with five characters of
    // text has length 6 and takes offsets 0 to 5.
    const int32_t offset = step.Int("offset", 0, 0, length - 1);
    // The caret is an empty range, with start and end equal, and it is set in the story that holds
    // the cell text, not in the table.
    GetSelectionState()->SelectText(grid->GetStoryRef(), RangeData(start + offset, start + offset));
}
HOSTRUN_STEP("cell-caret", CellCaret, R"("item": "a", "table": 0, "row": 1, "col": 2, "offset": 0
puts the text caret into a cell of the n-th table of the frame's story, at the offset in its text)");

// Table styles and cell styles are kept under separate group managers. The interface ID returned
// here tells the style functions which of the two to use.
PMIID TableStyleKind(Step& step) {
    const std::string kind = step.Text("kind");
    if (kind == "table") return IID_ITABLESTYLEGROUPMANAGER;
    if (kind == "cell") return IID_ICELLSTYLEGROUPMANAGER;
    throw StepError("\"kind\" must be \"table\" or \"cell\", not \"" + kind + "\"");
}

// The search covers one kind only, so a cell style's name is not found when a table style is asked
// for.
UID NamedTableStyle(IDataBase* db, PMIID kind, const std::string& name) {
    const UID style = TableStyles::FindStyle(db, kind, WideString(name));
    if (style == kInvalidUID) throw StepError("no such style \"" + name + "\"");
    return style;
}

void CreateTableStyle(Step& step) {
    if (TableStyles::CreateStyle(FrontDataBase(), TableStyleKind(step), WideString(step.Text("name"))) == kInvalidUID)
        throw StepError("the style cannot be made (its name is empty or taken)");
}
HOSTRUN_EDIT_STEP("create-table-style", CreateTableStyle, R"("kind": "table|cell", "name": "Hot"
makes a table or cell style)");

// The two styles are independent, and either may be left out. The table style is set first, so it
// is already in place if the cell style's name or area turns out to be wrong.
void TableStyle(Step& step) {
    const UIDRef table = NamedTable(step);
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
    if (step.Has("table-style"))
        data->SetTableStyle(
            NamedTableStyle(table.GetDataBase(), IID_ITABLESTYLEGROUPMANAGER, step.Text("table-style")));
    if (!step.Has("cell-style")) return;
    const UID style = NamedTableStyle(table.GetDataBase(), IID_ICELLSTYLEGROUPMANAGER, step.Text("cell-style"));
    // Read only when a cell style is given; a step that sets just the table style needs no "area".
    const GridArea area = Area(step, "area");
    // Cells are styled one at a time, row by row. At the first address outside the table the step
    // stops, with the cells before it already styled.
    for (int32_t r = area.topRow; r < area.bottomRow; ++r)
        for (int32_t c = area.leftCol; c < area.rightCol; ++c)
            if (!data->SetCellStyle({r, c}, style)) throw StepError("the area leaves the table");
}
HOSTRUN_EDIT_STEP(
    "table-style", TableStyle,
    R"("item": "a", "table": 0, "table-style": "Plain", "cell-style": "Hot", "area": [top, left, bottom, right]
gives the n-th table of the frame's story a table style, and the cells of the area a cell style)");

}  // namespace

// Takes a style that has already been looked up, so the caller must pass the kind it was found
// under. Any kind other than the table one is treated as a cell style.
void ApplyTableStyle(Step& step, PMIID kind, UID style) {
    const UIDRef table = NamedTable(step);
    if (kind == IID_ITABLESTYLEGROUPMANAGER) {
        InterfacePtr<ITableStyleData> { Instantiate<ITableStyleData>(table) } -> SetTableStyle(style);
        return;
    }
    // Cells are styled by a command, which must hold the table, the area and the style before it
    // is processed. The table style above is written straight to the table's style data instead.
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyCellStyleCmdBoss)};
    cmd->SetItemList(UIDList(table));
    InterfacePtr<ITableAreaData>(cmd, IID_ITABLEAREADATA)->Set(Cells(step));
    InterfacePtr<IUIDData>(cmd, IID_IUIDDATA)->Set({table.GetDataBase(), style});
    if (CmdUtils::ProcessCommand(cmd) != kSuccess) throw StepError("the cells do not take the style");
}

namespace {

void PrintTables(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    InterfacePtr<ITableList> list{Instantiate<ITableList>(story)};
    // A story without a table list prints nothing and is no error.
    for (int32_t n = 0; list && n < list->GetModelCount(); ++n) {
        const UIDRef table(story.GetDataBase(), list->GetNthModelUID(n));
        InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
        InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
        InterfacePtr<ITableAnchor> anchor{Instantiate<ITableAnchor>(table)};
        int32_t at = -1;
        // Only the anchor's position is printed, so the second result is not asked for.
        anchor->GetAnchorRange(&at, nullptr);
        step.out << "Table " << n << " at " << at << ": " << grid->GetTotalRows().count << " x "
                 << grid->GetTotalCols().count << ", header " << grid->GetHeaderRows().count << ", footer "
                 << grid->GetFooterRows().count;
        InterfacePtr<ITableStyleData> styling{Instantiate<ITableStyleData>(table)};
        // A table without style data still prints its size and cells; this part and the cell list
        // at the end are skipped.
        if (styling)
            step.out << ", style " << StyleName(table.GetDataBase(), styling->GetTableStyle())
                     << Show(styling->GetTableOverrides());
        step.out << "\n";
        for (int32_t r = 0; r < grid->GetTotalRows().count; ++r) {
            step.out << "  |";
            for (int32_t c = 0; c < grid->GetTotalCols().count; ++c) {
                int32_t start = -1;
                const GridAddress a{r, c};
                const int32_t length = grid->IsAnchor(a) ? cells->GetCellTextRange(grid->GetCellArea(a), &start) : 0;
                // The text is read only for anchors, since start and length mean nothing for a
                // merged address. Leaving out the last character keeps the cell's closing mark out
                // of the print.
                step.out << " " << (grid->IsAnchor(a) ? Visible(model->GetText(start, length - 1)) : "<") << " |";
            }
            step.out << "\n";
        }
        for (CellIterator it = grid->begin(); styling && it != grid->end(); ++it) {
            const UID style = styling->GetCellStyle(*it);
            const TableAttrMap overrides = styling->GetCellOverrides(*it);
            // Keeps the list short by passing over cells that have neither a style of their own
            // nor overrides. Others print as, for example, "cell 1,2: Hot {inset: 4}".
            if (StyleName(table.GetDataBase(), style) == "[None]" && overrides.empty()) continue;
            step.out << "  cell " << it->row << "," << it->col << ": " << StyleName(table.GetDataBase(), style)
                     << Show(overrides) << "\n";
        }
    }
}
HOSTRUN_STEP("print-tables", PrintTables, R"("item": "a"
prints the tables of the frame's story: size, header and footer rows, style and overrides, cell texts ("<" for a
merged address), then each cell with a style other than [None] or with overrides)");

// Collects the pages first and hands them over in one go, so a bad number among them leaves the
// present choice unchanged.
void ChoosePages(Step& step) {
    IDataBase* db = FrontDataBase();
    InterfacePtr<IPageList> pages{Instantiate<IPageList>(GetDocumentRef(db))};
    UIDList chosen(db);
    for (double n : step.Numbers("pages")) {
        // Refuses fractions such as 1.5 as well as numbers outside the document; with three pages,
        // 0 to 2 are accepted.
        if (n != int32_t(n) || n < 0 || n >= pages->GetPageCount())
            throw StepError("\"pages\": the document has no page " + std::to_string(n));
        chosen.Append(pages->GetNthPageUID(int32_t(n)));
    }
    GetDocumentList()->SetChosenPages(GetDocumentList()->GetFrontDocument(), chosen);
}
HOSTRUN_STEP("choose-pages", ChoosePages, R"("pages": [0, 2]
chooses pages (numbered from 0 in document order) in the pages panel)");

void PrintPages(Step& step) {
    IDataBase* db = FrontDataBase();
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    InterfacePtr<IPageList> pages{Instantiate<IPageList>(GetDocumentRef(db))};
    for (int32_t s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<ISpread> spread{Instantiate<ISpread>({db, spreads->GetNthSpreadUID(s)})};
        step.out << "Spread " << s << ":";
        for (int32_t p = 0; p < spread->GetNumPages(); ++p) {
            const UIDRef page(db, spread->GetNthPageUID(p));
            InterfacePtr<IGeometry> g{Instantiate<IGeometry>(page)};
            // The page's box is given in its own coordinates; the matrix brings it to the
            // pasteboard, so that pages of a spread can be compared.
            const PMRect b = g->GetBoundingBox(InnerToPasteboardMatrix(page));
            UIDList items(db);
            spread->GetItemsOnPage(p, &items, false, false, true);
            // The number printed comes from the document's page list, because p starts again at 0
            // in each spread.
            step.out << " page " << pages->GetPageIndex(page.GetUID()) << " [" << b.Left() << ", " << b.Top() << ", "
                     << b.Right() << ", " << b.Bottom() << "] " << items.Length() << " items;";
        }
        step.out << "\n";
    }
}
HOSTRUN_STEP("print-pages", PrintPages, R"(
prints each spread's pages: document page number, pasteboard bounds and the items on it)");

void Pdf(Step& step) {
    IDataBase* db = FrontDataBase();
    const std::filesystem::path file = OutputFile(step.Text("file", "document.pdf"));
    std::string error;
    // The writer supplies the wording of the error, and the "Wrote" line appears only after it has
    // succeeded.
    if (!WriteDocumentPdf(db, file, &error)) throw StepError(error);
    step.out << "Wrote " << file.string() << "\n";
}
HOSTRUN_STEP("pdf", Pdf, R"("file": "demo.pdf"
writes the front document as a PDF, a page per page (what the export provider writes))");

}  // namespace

}  // namespace hostrun
