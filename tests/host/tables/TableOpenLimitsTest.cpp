// Opening a saved table checks each of its counts against its limit before
// anything is sized by it: a file of a few kilobytes never asks for a large
// block. The test binary counts the blocks asked of operator new and refuses
// any above a cap while a file opens, so a count used before its check fails
// the case at once instead of taking gigabytes.
#include <boost/json.hpp>

#include <climits>
#include <cstdlib>
#include <new>

#include "host/document/detail/DataBase.h"
#include "host/tables/ITableModel.h"
#include "host/tables/detail/Tables.h"
#include "tests/support/TextFixture.h"

namespace {

size_t gCap = 0;  // 0: no cap

void* Allocate(size_t size) {
    if (gCap && size > gCap) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

namespace json = boost::json;

class TableOpenLimits : public TextDocument {
protected:
    // The document with one table of the size in a frame, as saved.
    json::value Saved(int32_t rows, int32_t cols) {
        const UIDRef frame = Frame({10, 10, 200, 100}, u"ab");
        fTable = Tables::InsertTable(Story(frame), 0, rows, cols);
        EXPECT_TRUE(fTable.ExistsInDB());
        return DocumentToJson(*static_cast<DataBase*>(fDB));
    }
    // The table model's part: story, rows, columns, header and footer rows,
    // next cell number, the cells and the sizes.
    json::array& Grid(json::value& doc) {
        for (json::value& o : doc.at("objects").as_array())
            if (o.at("uid").to_number<UID>() == fTable.GetUID()) return o.at("parts").at("0xF4F001").as_array();
        throw std::logic_error("no table");
    }
    // Opens the document with every block capped at 16 MiB; the opened
    // document or null with the error.
    std::unique_ptr<DataBase> Open(const json::value& doc, std::string* error) {
        const std::string text = json::serialize(doc);
        gCap = 16 << 20;
        auto opened = DocumentFromJsonText(text, error);
        // The first look-up of a cell by its number (print-tables does one).
        InterfacePtr<ITableModel> model{opened ? Instantiate<ITableModel>({opened.get(), fTable.GetUID()}) : nullptr};
        if (model) fFirstCell = model->GetCellIndex(model->GetNthCellID(0));
        gCap = 0;
        return opened;
    }
    UIDRef fTable;
    int32_t fFirstCell = -1;
};

enum Field { kRows = 1, kCols = 2, kHeader = 3, kFooter = 4, kNextID = 5 };

TEST_F(TableOpenLimits, CountsAreCheckedBeforeAnythingIsSizedByThem) {
    const struct {
        const char* name;
        int32_t rows, cols;  // of the table saved
        Field field;         // then written over
        int64_t value;
        bool opens;
    } cases[] = {
        {"rows at the limit", 10000, 1, kRows, 10000, true},
        {"one row past the limit", 10000, 1, kRows, 10001, false},
        {"columns at the limit", 1, 10000, kCols, 10000, true},
        {"one column past the limit", 1, 10000, kCols, 10001, false},
        {"cells at the limit", 100, 100, kRows, 100, true},
        {"one row of cells past the limit", 100, 100, kRows, 101, false},
        {"rows of the largest count", 2, 2, kRows, INT32_MAX, false},
        {"columns of the largest count", 2, 2, kCols, INT32_MAX, false},
        {"a hundred million rows", 2, 2, kRows, 100000000, false},
        {"no row", 2, 2, kRows, 0, false},
        {"header rows that are every row", 2, 2, kHeader, 2, true},
        {"header rows past the rows", 2, 2, kHeader, 3, false},
        {"footer rows of the largest count", 2, 2, kFooter, INT32_MAX, false},
        {"a next cell number of the largest count", 2, 2, kNextID, INT32_MAX, true},
        {"a next cell number past the largest", 2, 2, kNextID, int64_t(INT32_MAX) + 1, false},
        {"a next cell number below the cells'", 2, 2, kNextID, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json::value doc = Saved(c.rows, c.cols);
        Grid(doc)[size_t(c.field)] = c.value;
        std::string error;
        fFirstCell = -1;
        const auto opened = Open(doc, &error);
        EXPECT_EQ(opened != nullptr, c.opens) << error;
        if (c.opens) {
            EXPECT_EQ(fFirstCell, 0);
        } else {
            EXPECT_NE(error.find("part 0xF4F001 is malformed"), std::string::npos) << error;
        }
        GetDocumentList()->CloseDocument(fDocument);
        TestDocument::SetUp();
    }
}

}  // namespace
