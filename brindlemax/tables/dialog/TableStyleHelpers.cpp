// Table and cell styles of tables, through the table's style data and the
// host's style commands.
#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/Utils.h"
#include "host/tables/ITableStyleUtils.h"
#include "host/tables/ITableStyles.h"

// The result is a bare UID, meaningful only with the table's own database. A table without style
// data gives kInvalidUID.
UID GetTableStyleUID(const ITableModel* table) {
    InterfacePtr<ITableStyleData> data(table, IID_ITABLESTYLEDATA);
    return data ? data->GetTableStyle() : kInvalidUID;
}

UID GetCellStyleUID(const ITableModel* table, const GridAddress& cell) {
    InterfacePtr<ITableStyleData> data(table, IID_ITABLESTYLEDATA);
    return data ? data->GetCellStyle(cell) : kInvalidUID;
}

int32_t ApplyCellStyleToArea(const UIDRef& table, const UIDRef& cellStyle, const GridArea& area,
                             bool16 clearOverrides) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyCellStyleCmdBoss)};
    InterfacePtr<IBoolData> clear(cmd.get(), IID_IBOOLDATA);
    InterfacePtr<ITableAreaData> areaData(cmd.get(), IID_ITABLEAREADATA);
    InterfacePtr<IUIDData> style(cmd.get(), IID_IUIDDATA);
    // Tested before anything is set, so a failure here leaves the table untouched; 1 is the
    // failure status, as in the functions below.
    if (!cmd || !clear || !areaData || !style) return 1;
    cmd->SetItemList(UIDList(table));
    clear->Set(clearOverrides);
    areaData->Set(area);
    style->Set(cellStyle);
    return CmdUtils::ProcessCommand(cmd);
}

// Styles the whole area that the model reports for the address, not a fixed one-by-one area. The
// model is needed only for this lookup; the command works on the table reference.
int32_t ApplyCellStyleAtAddress(const UIDRef& table, const UIDRef& cellStyle, const GridAddress& cell,
                                bool16 clearOverrides) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    return model ? ApplyCellStyleToArea(table, cellStyle, model->GetCellArea(cell), clearOverrides) : 1;
}

// The host call takes the style first and the table second, the reverse of this function. Both are
// UIDRefs, so a swap would compile.
int32_t ApplyTableStyle(const UIDRef& table, const UIDRef& tableStyle, bool16 clearOverrides) {
    Utils<ITableStyleUtils> utils;
    return utils ? utils->ApplyTableStyle(tableStyle, table, clearOverrides, 0) : 1;
}
