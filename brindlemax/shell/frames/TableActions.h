#pragma once
// The table menu actions over every table of the front document: delete the
// empty rows and columns, put every table in a paragraph of its own. 0, or 1
// when the bar "Table" is cancelled or a table fails; with no document open
// there are no tables and the result is 0.
#include <cstdint>

int32_t DeleteNull();
int32_t SplitTextAndTables();
