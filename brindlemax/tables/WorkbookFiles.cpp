/*
 * Adapts the workbook reader to the host's file, string and vector types.
 */
#include "brindlemax/tables/WorkbookFiles.h"

#include "brindlemax/tables/workbook/WorkbookReader.h"

bool ReadExcelSheetNames(const IDFile& file, K2Vector<WideString>& names, K2Vector<int32_t>* places, WideString* why) {
    // The reader fills local vectors, and the caller's names and places are replaced after it has
    // succeeded. The reason is handed over before that test, so a caller gets it on failure too.
    std::vector<std::u16string> found;
    std::vector<std::int32_t> foundPlaces;
    std::string reason;
    const bool read = bm::tables::ReadExcelSheetNames(file.GetPath(), found, {}, &foundPlaces, &reason);
    if (why) *why = WideString(reason);
    if (!read) return false;
    names.clear();
    for (auto& name : found) names.emplace_back(std::move(name));
    if (places) places->assign(foundPlaces.begin(), foundPlaces.end());
    return true;
}

bool CheckExcelFile(const IDFile& file) { return bm::tables::CheckExcelFile(file.GetPath()); }
