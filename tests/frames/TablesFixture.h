#pragma once
// Tables in a document with the plug-in linked in: made with their cell
// texts, and read back as text.
#include <string>
#include <vector>

#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "tests/frames/FramesFixture.h"

class TablesTest : public FramesTest {
protected:
    // A table in the frame's story at the index, its cells filled row by row.
    UIDRef Table(const UIDRef& frame, int32_t index, int32_t rows, int32_t cols,
                 const std::vector<std::u16string>& texts, int32_t header = 0, int32_t footer = 0) {
        UIDRef table = Tables::InsertTable(Story(frame), index, rows, cols, header, footer);
        for (size_t n = texts.size(); n-- > 0;)
            if (!texts[n].empty())
                Model(frame)->DoInsert(CellStart(table, {int32_t(n) / cols, int32_t(n) % cols}),
                                       TextScrap{WideString(texts[n]), {}, {}});
        return table;
    }
    int32_t CellStart(const UIDRef& table, GridAddress at) {
        return Cells(table)->GetCellTextStart(Grid(table)->GetGridID(at));
    }
    InterfacePtr<ITableModel> Grid(const UIDRef& table) {
        return InterfacePtr<ITableModel>{Instantiate<ITableModel>(table)};
    }
    InterfacePtr<ITableTextContainer> Cells(const UIDRef& table) {
        return InterfacePtr<ITableTextContainer>{Instantiate<ITableTextContainer>(table)};
    }
    // The cell texts row by row, "|" between cells and "/" between rows.
    std::u16string Texts(const UIDRef& table) {
        auto grid = Grid(table);
        InterfacePtr<ITextModel> model(Cells(table)->QueryTextModel());
        std::u16string out;
        for (int32_t r = 0; r < grid->GetTotalRows().count; ++r) {
            if (r) out += u"/";
            for (int32_t c = 0; c < grid->GetTotalCols().count; ++c) {
                if (c) out += u"|";
                int32_t start = -1;
                int32_t length = Cells(table)->GetCellTextRange(grid->GetCellArea({r, c}), &start);
                out += model->GetText(start, length - 1).str();
            }
        }
        return out;
    }
    // The kind of each row: h header, b body, f footer.
    std::string Kinds(const UIDRef& table) {
        auto grid = Grid(table);
        return std::string(size_t(grid->GetHeaderRows().count), 'h') +
               std::string(size_t(grid->GetBodyRows().count), 'b') +
               std::string(size_t(grid->GetFooterRows().count), 'f');
    }
};
