#include "brindlemax/tables/WorkbookFiles.h"

#include "brindlemax/tables/workbook/WorkbookReader.h"

bool ReadExcelSheetNames(const IDFile& file, K2Vector<WideString>& names, K2Vector<int32_t>* places) {
    std::vector<std::u16string> found;
    std::vector<std::int32_t> foundPlaces;
    if (!bm::tables::ReadExcelSheetNames(file.GetPath(), found, {}, &foundPlaces)) return false;
    names.clear();
    for (auto& name : found) names.emplace_back(std::move(name));
    if (places) places->assign(foundPlaces.begin(), foundPlaces.end());
    return true;
}

bool CheckExcelFile(const IDFile& file) { return bm::tables::CheckExcelFile(file.GetPath()); }
