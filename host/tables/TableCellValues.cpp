// What a cell holds as the table model reads and writes it: its content
// object, its text with its cell style, and the command that writes them.
#include <set>
#include <tuple>

#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/HostIDs.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/tables/ICellContent.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/TableGrid.h"
#include "host/tables/detail/Tables.h"
#include "host/text/detail/AnchoredObjects.h"

namespace {

// The cells a test made graphic cells, by table and cell; kept by the session.
class IGraphicCells : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICCELLS;
    // Keyed by cell number, not address. A cell that is not listed counts as a text cell.
    std::set<std::tuple<const IDataBase*, UID, GridID>> cells;
};
class GraphicCells : public CPMUnknown<IGraphicCells> {
public:
    using InterfaceType = IGraphicCells;
    using CPMUnknown::CPMUnknown;
};

bool IsGraphic(const UIDRef& table, GridID cell) {
    InterfacePtr<IGraphicCells> graphic(GetExecutionContextSession(), IID_IGRAPHICCELLS);
    return graphic && graphic->cells.count({table.GetDataBase(), table.GetUID(), cell});
}

// The cell's text range without its end mark; false for no cell there.
bool CellText(const ITableModel* model, const GridAddress& at, ITextModel** text, int32_t* start, int32_t* length) {
    InterfacePtr<ITableTextContainer> container(model, IID_ITABLETEXTCONTAINER);
    // Only a cell's anchor address is accepted; another address covered by a merged cell fails, so
    // callers translate first where needed.
    if (!container || !model->IsAnchor(at)) return false;
    // The span counts the end mark: a span of 6 gives length 5, an empty cell has span 1 and
    // length 0, and 0 means there is no cell text.
    const int32_t span = container->GetCellTextRange(model->GetCellArea(at), start);
    if (span < 1) return false;
    *length = span - 1;
    *text = container->QueryTextModel();
    // On true the caller owns a reference to the text model and must take it over. On false start
    // and length may already have been written.
    return *text != nullptr;
}

// Serves both the text and the graphic content boss, and tells them apart by its own class. It
// keeps the table's UIDRef and not a pointer, so IsEmpty looks the table up afresh and copes with
// one that has been deleted.
class CellContent : public CPMUnknown<ICellContent> {
public:
    using InterfaceType = ICellContent;
    using CPMUnknown::CPMUnknown;
    GridAddress GetAddress() const override { return fAt; }
    bool16 IsEmpty() const override {
        // A graphic cell is not empty, whatever its text thread holds.
        if (GetClass(this) == kGraphicCellContentBoss) return 0;
        InterfacePtr<ITableModel> model{fTable.ExistsInDB() ? Instantiate<ITableModel>(fTable) : nullptr};
        // The stored address may be any that a merged cell covers, while CellText takes only the
        // anchor.
        const GridAddress anchor = model ? model->GetCellArea(fAt).TopLeft() : GridAddress();
        ITextModel* raw = nullptr;
        int32_t start = 0, length = 0;
        // A table or cell that can no longer be found answers not empty.
        if (!model || !CellText(model.get(), anchor, &raw, &start, &length)) return 0;
        InterfacePtr<ITextModel> text(raw);
        return length == 0;
    }
    void Set(const UIDRef& table, const GridAddress& at) {
        fTable = table;
        fAt = at;
    }

private:
    UIDRef fTable;
    GridAddress fAt;
};

// What the write command takes: the table, the cell's address, the parts and the value.
class ICellValueData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECELLVALUEDATA;
    UIDRef table;
    GridAddress at;
    // Bits that choose what is written, kCellValueStyle and kCellValueText; a part whose bit is
    // clear stays as it is in the cell.
    int32_t parts = 0;
    CellValue value;
};
class CellValueData : public CPMUnknown<ICellValueData> {
public:
    using InterfaceType = ICellValueData;
    using CPMUnknown::CPMUnknown;
};

// Reads its input from the value data on its own boss, which WriteCellValue fills before
// processing. With neither part bit set it succeeds without changing anything.
class SetCellValueCmd : public Command {
public:
    explicit SetCellValueCmd(IPMUnknown* boss) : Command(boss, "Cell Contents") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ICellValueData> data{QueryData<ICellValueData>()};
        InterfacePtr<ITableModel> model{data && data->table.ExistsInDB() ? Instantiate<ITableModel>(data->table)
                                                                         : nullptr};
        ITextModel* raw = nullptr;
        int32_t start = 0, length = 0;
        // The address must be the cell's anchor, so another address inside a merged cell makes the
        // command fail before any change.
        if (!model || !CellText(model.get(), data->at, &raw, &start, &length)) return kFailure;
        InterfacePtr<ITextModel> text(raw);
        const UIDRef story = model->GetStoryRef();
        // The style comes first, so if it cannot be set the command fails with the text untouched.
        if (data->parts & kCellValueStyle) {
            InterfacePtr<ITableStyleData> styles(model.get(), IID_ITABLESTYLEDATA);
            if (!styles || !styles->SetCellStyle(data->at, data->value.cellStyle)) return kFailure;
        }
        if (data->parts & kCellValueText) {
            // The length leaves out the end mark, so the thread keeps its terminator. For a cell
            // at 40 with length 5, characters 40 to 44 go, the mark moves from 45 to 40, and the
            // new text is inserted in front of it.
            AnchoredObjects::DeleteText(text.get(), story, start, length);
            AnchoredObjects::InsertText(text.get(), story, start, data->value.text);
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(GraphicCells, kGraphicCellsImpl);
HOST_IMPLEMENTATION(CellContent, kCellContentImpl);
HOST_IMPLEMENTATION(CellValueData, kCellValueDataImpl);
HOST_IMPLEMENTATION(SetCellValueCmd, kSetCellValueCmdImpl);
HostClassAddIn gGraphicCells(kSessionBoss, nullptr, {{IID_IGRAPHICCELLS, kGraphicCellsImpl}});
HostClassAddIn gTextContent(kTextCellContentBoss, "kTextCellContentBoss", {{IID_ICELLCONTENT, kCellContentImpl}});
HostClassAddIn gGraphicContent(kGraphicCellContentBoss, "kGraphicCellContentBoss",
                               {{IID_ICELLCONTENT, kCellContentImpl}});
// Command and value data share one boss, which is how Do and WriteCellValue reach the same data.
HostClassAddIn gSetCellValue(kSetCellValueCmdBoss, "kSetCellValueCmdBoss",
                             {{IID_ICOMMAND, kSetCellValueCmdImpl}, {IID_ITABLECELLVALUEDATA, kCellValueDataImpl}});

}  // namespace

// Returns 0 for a null model or an address without a cell, which QueryCellContent turns into null.
ClassID CellContentType(const ITableModel* model, const GridAddress& at) {
    const GridID id = model ? model->GetGridID(at) : kInvalidGridID;
    if (id == kInvalidGridID) return 0;
    return IsGraphic(GetUIDRef(model), id) ? kGraphicCellContentBoss : kTextCellContentBoss;
}

ICellContent* QueryCellContent(const ITableModel* model, const GridAddress& at) {
    const ClassID cls = CellContentType(model, at);
    if (cls == 0) return nullptr;
    InterfacePtr<ICellContent> made{CreateObject<ICellContent>(cls)};
    // The table and address are set through the concrete class, and the object is of no use until
    // that is done.
    auto* impl = dynamic_cast<CellContent*>(made.get());
    if (!impl) return nullptr;
    impl->Set(GetUIDRef(model), at);
    // The caller receives the reference and has to release it.
    return made.forget();
}

// Only the area's top-left counts, and it must be a cell's anchor; otherwise the value comes back
// as constructed. The text leaves out the end mark, which suits WriteCellValue, since that keeps
// the target cell's own mark.
CellValue ReadCellValue(const ITableModel* model, const GridArea& area) {
    CellValue out;
    ITextModel* raw = nullptr;
    int32_t start = 0, length = 0;
    if (!model || !CellText(model, area.TopLeft(), &raw, &start, &length)) return out;
    InterfacePtr<ITextModel> text(raw);
    out.text = text->Copy(RangeData(start, start + length));
    InterfacePtr<ITableStyleData> styles(model, IID_ITABLESTYLEDATA);
    out.cellStyle = styles ? styles->GetCellStyle(area.TopLeft()) : kInvalidUID;
    return out;
}

// Runs the change as a command instead of editing directly. The value is copied into the command's
// data, and the result is that of processing the command.
ErrorCode WriteCellValue(const UIDRef& table, const GridAddress& at, int32_t parts, const CellValue& value) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kSetCellValueCmdBoss)};
    InterfacePtr<ICellValueData> data(cmd.get(), IID_ITABLECELLVALUEDATA);
    if (!cmd || !data) return kFailure;
    data->table = table;
    data->at = at;
    data->parts = parts;
    data->value = value;
    return CmdUtils::ProcessCommand(cmd);
}

// Changes only what CellContentType reports from now on; the cell's text is not touched, and
// content objects made earlier keep their class.
void Tables::SetGraphicCell(const UIDRef& table, GridID cell, bool16 graphic) {
    InterfacePtr<IGraphicCells> cells(GetExecutionContextSession(), IID_IGRAPHICCELLS);
    if (!cells) return;
    if (graphic)
        cells->cells.insert({table.GetDataBase(), table.GetUID(), cell});
    else
        cells->cells.erase({table.GetDataBase(), table.GetUID(), cell});
}

bool Tables::SetRepeatedRows(const UIDRef& table, bool16 header, bool16 footer) {
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    const TableGrid* grid = GetTableGrid(model.get());
    if (!grid) return false;
    // Both flags are written in one edit, so a call sets header and footer together and cannot
    // leave one as it was.
    EditTableSizes(model.get(), [&](TableGrid& g) {
        g.repeatHeader = header ? 1 : 0;
        g.repeatFooter = footer ? 1 : 0;
    });
    return true;
}

bool Tables::SetBorder(const UIDRef& table, PMReal border) {
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    const TableGrid* grid = GetTableGrid(model.get());
    // Both bounds are allowed: 0 and 100 pass, while -1 and 100.5 return false and leave the
    // border as it was.
    if (!grid || border < 0 || border > 100) return false;
    EditTableSizes(model.get(), [&](TableGrid& g) { g.border = border; });
    return true;
}
