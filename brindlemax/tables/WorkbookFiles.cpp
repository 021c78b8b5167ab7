#include "brindlemax/tables/WorkbookFiles.h"

#include "brindlemax/tables/workbook/WorkbookReader.h"

bool ReadExcelSheetNames(const IDFile& file, K2Vector<WideString>& names) {
    std::vector<std::u16string> found;
    if (!bm::tables::ReadExcelSheetNames(file.GetPath(), found)) return false;
    names.clear();
    for (auto& name : found) names.emplace_back(std::move(name));
    return true;
}

bool CheckExcelFile(const IDFile& file) { return bm::tables::CheckExcelFile(file.GetPath()); }
