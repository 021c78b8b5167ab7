// A table's styles and local overrides (0xB612), the cell-area data of table
// commands (0xB616) and the two style commands: clearing a table's overrides
// (0x20237) and applying a cell style (0x20233).
#include <map>

#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/CommandIDs.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/TableIDs.h"
#include "host/tables/detail/TableAttrs.h"

namespace {

using CellStyling = TableStyling::Cell;

// Cells are kept by number, so their styling stays with them while rows and
// columns around them change. Each cell's edit is journaled by itself: a
// command costs the cells it changes, not the table.
class TableStyleData : public CPMPersist<ITableStyleData> {
public:
    using InterfaceType = ITableStyleData;
    using CPMPersist::CPMPersist;

    // Finds the cell's number through the model on the same boss, then its styling by that number.
    // Both out parameters may be null.
    UID GetCellStyle(const GridAddress& address, GridArea* area, bool16* overridden) const override {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        const GridID id = model ? model->GetGridID(address) : kInvalidGridID;
        // Filled in before the early return, so a caller gets a default area, and overridden as 0,
        // when the address has no cell.
        if (area) *area = id == kInvalidGridID ? GridArea() : model->GetCellArea(address);
        if (overridden) *overridden = 0;
        if (id == kInvalidGridID) return kInvalidUID;
        auto it = fCells.find(id);
        if (overridden && it != fCells.end()) *overridden = !it->second.overrides.empty();
        // An entry whose style is kInvalidUID, such as one kept for its overrides, counts as
        // unstyled. Such a cell reports the root cell style, just like a cell with no entry.
        if (it != fCells.end() && it->second.style != kInvalidUID) return it->second.style;
        InterfacePtr<IStyleGroupManager> cells(
            TableStyles::QueryGroupManager(PersistDataBase(), IID_ICELLSTYLEGROUPMANAGER));
        return cells ? cells->GetRootStyleUID() : kInvalidUID;
    }
    UID GetTableStyle() const override { return fTableStyle; }
    void SetTableStyle(UID style) override { JournaledSet(&TableStyleData::fTableStyle, style); }
    const TableAttrMap& GetTableOverrides() const override { return fTableOverrides; }
    // The change is made in a copy and the whole map handed to JournaledSet, unlike cell edits,
    // which are recorded one cell at a time.
    void SetTableOverride(ClassID attribute, double value) override {
        TableAttrMap changed = fTableOverrides;
        changed[attribute] = value;
        JournaledSet(&TableStyleData::fTableOverrides, std::move(changed));
    }
    void ClearTableOverrides() override {
        // Clearing an empty map makes no edit.
        if (!fTableOverrides.empty()) JournaledSet(&TableStyleData::fTableOverrides, TableAttrMap());
    }
    bool SetCellStyle(const GridAddress& address, UID style) override {
        return EditCell(address, [style](CellStyling& cell) { cell.style = style; });
    }
    TableAttrMap GetCellOverrides(const GridAddress& address) const override {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        auto it = model ? fCells.find(model->GetGridID(address)) : fCells.end();
        return it == fCells.end() ? TableAttrMap() : it->second.overrides;
    }
    // Returns false, as do the other two cell setters, when the address has no cell.
    bool SetCellOverride(const GridAddress& address, ClassID attribute, double value) override {
        return EditCell(address, [&](CellStyling& cell) { cell.overrides[attribute] = value; });
    }
    bool ClearCellOverrides(const GridAddress& address) override {
        return EditCell(address, [](CellStyling& cell) { cell.overrides.clear(); });
    }

    // Reads and writes with the same sequence: table style, table overrides, count, then number,
    // style and overrides for each cell. Both branches must keep this order or saved tables will
    // not read back.
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fTableStyle);
        XferTableAttributes(s, fTableOverrides);
        int32_t n = int32_t(fCells.size());
        XferCount(s, n, 3);
        if (s->IsReading()) {
            fCells.clear();
            // Failed is tested before each entry, so a broken stream ends the loop early, however
            // large the count it gave.
            for (int32_t i = 0; i < n && !s->Failed(); ++i) {
                GridID id = kInvalidGridID;
                // Made anew on each pass, so nothing carries over from the cell before. If a
                // number occurs twice, the later entry wins.
                CellStyling cell;
                s->XferInt32(id);
                s->XferUID(cell.style);
                XferTableAttributes(s, cell.overrides);
                fCells[id] = std::move(cell);
            }
            return;
        }
        for (auto& [id, cell] : fCells) {
            // Map keys are const and XferInt32 takes its argument by reference, hence the copy.
            GridID at = id;
            s->XferInt32(at);
            s->XferUID(cell.style);
            XferTableAttributes(s, cell.overrides);
        }
    }

    TableStyling Get() const { return {fTableStyle, fTableOverrides, fCells}; }
    // Replaces everything, including cells the new styling does not mention. Cells are keyed by
    // number, so a styling fits only a table whose cells have the same numbers.
    void Set(const TableStyling& styling) {
        SetTableStyle(styling.tableStyle);
        JournaledSet(&TableStyleData::fTableOverrides, styling.tableOverrides);
        JournaledSet(&TableStyleData::fCells, styling.cells);
    }

private:
    // The common path for changes to one cell: turns the address into a number, keeps the old
    // entry, applies the change and records how to put the old entry back.
    template <class F>
    bool EditCell(const GridAddress& address, F change) {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        const GridID id = model ? model->GetGridID(address) : kInvalidGridID;
        if (id == kInvalidGridID) return false;
        // The old styling is copied only while journaling; otherwise EditMade alone notes the
        // change.
        const bool keep = Journaling();
        auto it = fCells.find(id);
        std::optional<CellStyling> old;
        // Must come before the change, because fCells[id] below creates a missing entry and would
        // hide that there was none.
        if (keep && it != fCells.end()) old = it->second;
        change(fCells[id]);
        if (keep)
            RecordEdit<TableStyleData>([id, old = std::move(old)](TableStyleData& self) {
                if (old)
                    self.fCells[id] = *old;
                else
                    self.fCells.erase(id);
            });
        else
            EditMade();
        return true;
    }

    UID fTableStyle = kInvalidUID;
    TableAttrMap fTableOverrides;
    std::map<GridID, CellStyling> fCells;  // by cell number; ordered, so files come out the same
};

class TableAreaData : public CPMUnknown<ITableAreaData> {
public:
    using InterfaceType = ITableAreaData;
    using CPMUnknown::CPMUnknown;
    void Set(const GridArea& area) override { fArea = area; }
    GridArea GetArea() const override { return fArea; }

private:
    GridArea fArea;
};

// A non-empty area inside the table's grid.
bool InsideGrid(const ITableModel* model, const GridArea& area) {
    // Bottom row and right column are exclusive, so they may equal the table's. In a grid of 4
    // rows a bottomRow of 4 passes and 5 does not. The model must not be null.
    const GridArea all = model->GetTotalArea();
    return !area.IsEmpty() && area.topRow >= 0 && area.leftCol >= 0 && area.bottomRow <= all.bottomRow &&
           area.rightCol <= all.rightCol;
}

// Clears the overrides kept for each listed table as a whole; those of single cells stay. The area
// has to fit every table but does not limit what is cleared.
class ClearTableOverridesCmd : public Command {
public:
    explicit ClearTableOverridesCmd(IPMUnknown* boss) : Command(boss, "Clear Table Overrides") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ITableAreaData> area{QueryData<ITableAreaData>()};
        if (!area || fItems.Length() == 0) return kFailure;
        // All tables are checked before the first is cleared, so a bad one late in the list leaves
        // the earlier ones as they were.
        for (int32_t i = 0; i < fItems.Length(); ++i) {
            InterfacePtr<ITableModel> model{Instantiate<ITableModel>(fItems.GetRef(i))};
            InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(fItems.GetRef(i))};
            if (!model || !data || !InsideGrid(model.get(), area->GetArea())) return kFailure;
        }
        for (int32_t i = 0; i < fItems.Length(); ++i) InterfacePtr<ITableStyleData> {
                Instantiate<ITableStyleData>(fItems.GetRef(i))
                } -> ClearTableOverrides();
        return kSuccess;
    }
};

// Gives one cell style to every cell that the area touches, even in part, and clears the overrides
// of those cells if asked.
class ApplyCellStyleCmd : public Command {
public:
    explicit ApplyCellStyleCmd(IPMUnknown* boss) : Command(boss, "Apply Cell Style") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ITableAreaData> areaData{QueryData<ITableAreaData>()};
        InterfacePtr<IUIDData> styleData{QueryData<IUIDData>()};
        InterfacePtr<IBoolData> clear{QueryData<IBoolData>()};
        if (!areaData || !styleData || !clear || fItems.Length() != 1) return kFailure;
        const UIDRef table = fItems.GetRef(0);
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
        InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
        InterfacePtr<IStyleGroupManager> cells(
            TableStyles::QueryGroupManager(table.GetDataBase(), IID_ICELLSTYLEGROUPMANAGER));
        const GridArea area = areaData->GetArea();
        const UID style = styleData->GetItemUID();
        // Table and cell styles are made with the same boss class, so the class cannot tell them
        // apart. Asking the cell style manager keeps a table style from being set on cells.
        if (!model || !data || !cells || !InsideGrid(model.get(), area) || !cells->HasStyle(style)) return kFailure;
        // Each cell the area meets once: at the first of its addresses inside the area.
        for (int32_t r = area.topRow; r < area.bottomRow; ++r)
            for (int32_t c = area.leftCol; c < area.rightCol; ++c) {
                const GridArea cell = model->GetCellArea({r, c});
                // The std::max calls move a cell's start to the edge of the area. For a cell over
                // rows 0-1 and columns 0-1 and an area starting at row 1, column 0, address (1, 0)
                // is taken, as max(0, 1) is 1 and max(0, 0) is 0. Address (1, 1) is skipped, as
                // its column start is 0. Without the maximum this cell would be missed, since it
                // begins above the area.
                if (std::max(cell.topRow, area.topRow) != r || std::max(cell.leftCol, area.leftCol) != c) continue;
                data->SetCellStyle({r, c}, style);
                // Overrides that are kept still win over the new style when TableAttributeValue
                // looks up an attribute.
                if (clear->Get()) data->ClearCellOverrides({r, c});
            }
        return kSuccess;
    }
};

}  // namespace

// Goes through the concrete class to copy table style, overrides and cells in one piece. A table
// without this data gives a default TableStyling.
TableStyling GetTableStyling(const UIDRef& table) {
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
    auto* impl = dynamic_cast<TableStyleData*>(data.get());
    return impl ? impl->Get() : TableStyling();
}

// Does nothing when the table has no styling data, and reports nothing either.
void SetTableStyling(const UIDRef& table, const TableStyling& styling) {
    InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
    if (auto* impl = dynamic_cast<TableStyleData*>(data.get())) impl->Set(styling);
}

namespace {

HOST_IMPLEMENTATION(TableStyleData, kTableStyleDataImpl);
HOST_IMPLEMENTATION(TableAreaData, kTableAreaDataImpl);
HOST_IMPLEMENTATION(ClearTableOverridesCmd, kClearTableOverridesCmdImpl);
HOST_IMPLEMENTATION(ApplyCellStyleCmd, kApplyCellStyleCmdImpl);
// Sits on the table model's boss, which is why TableStyleData can ask its own object for
// IID_ITABLEMODEL.
HostClassAddIn gTableStyleData(kTableModelBoss, nullptr, {{IID_ITABLESTYLEDATA, kTableStyleDataImpl}});
HostClassAddIn gClearTableOverrides(kClearTableOverridesCmdBoss, "kClearTableOverridesCmdBoss",
                                    {{IID_ICOMMAND, kClearTableOverridesCmdImpl},
                                     {IID_ITABLEAREADATA, kTableAreaDataImpl}});
// Do returns kFailure if a data interface it queries is not bound here, so the two must change
// together.
HostClassAddIn gApplyCellStyle(kApplyCellStyleCmdBoss, "kApplyCellStyleCmdBoss",
                               {{IID_ICOMMAND, kApplyCellStyleCmdImpl},
                                {IID_ITABLEAREADATA, kTableAreaDataImpl},
                                {IID_IBOOLDATA, kBoolDataImpl},
                                {IID_IUIDDATA, kUIDDataImpl}});

}  // namespace
