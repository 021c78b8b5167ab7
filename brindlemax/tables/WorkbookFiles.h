#pragma once
#include "host/base/K2Vector.h"
#include "host/strings/IDFile.h"
#include "host/strings/WideString.h"

// The workbook reader over the host's files and strings.

// True when the file is a readable workbook written by Excel; names then holds
// the names of its sheets that have rows, and is untouched otherwise.
// `places`, when given, gets beside each name the sheet's place in the
// workbook (from 1) when an earlier sheet has the same name, else 0. `why`,
// when given, gets why a workbook that opened could not be read (a part too
// large or nested too deep, damaged data), else the empty text.
bool ReadExcelSheetNames(const IDFile& file, K2Vector<WideString>& names, K2Vector<int32_t>* places = nullptr,
                         WideString* why = nullptr);

// True when the file is a readable workbook written by Excel.
bool CheckExcelFile(const IDFile& file);
