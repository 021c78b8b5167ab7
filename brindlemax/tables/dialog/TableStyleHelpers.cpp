// Table and cell styles of tables.
#include "brindlemax/tables/dialog/TableCellHelpers.h"

UID GetTableStyleUID(const ITableModel*) { return kInvalidUID; }
UID GetCellStyleUID(const ITableModel*, const GridAddress&) { return kInvalidUID; }
int32_t ApplyCellStyleToArea(const UIDRef&, const UIDRef&, const GridArea&, bool16) { return 1; }
int32_t ApplyCellStyleAtAddress(const UIDRef&, const UIDRef&, const GridAddress&, bool16) { return 1; }
int32_t ApplyTableStyle(const UIDRef&, const UIDRef&, bool16) { return 1; }
