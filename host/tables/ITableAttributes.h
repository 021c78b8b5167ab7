#pragma once
#include "host/core/HostAPI.h"
// Row attributes as objects and the commands that apply them: a row
// attribute boss (kRowAutoGrowAttrBoss with an integer value 0xB602,
// kRowMaxHeightAttrBoss with a real value 0xB614) goes into an
// AttributeBossList, and command 0xB6A0 or 0xB66C (item list: the table;
// 0xB607 the rows, 0xB604 the list) applies the list to the rows. Both
// commands do the same here. Refused, nothing changed: rows outside the
// table or none, a class that is no row attribute, a maximum outside
// Tables::kSmallestRowHeight to kLargestRowHeight.
#include <memory>

#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"
#include "host/text/ITextAttribute.h"

using ITableAttrInt32 = ITextAttrValueOf<int32_t, IID_ITABLEATTRINT32>;
using ITableAttrReal = ITextAttrValueOf<PMReal, IID_ITABLEATTRREAL>;

// The rows a row attribute command applies to (0xB607).
class ITableRowRangeData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEROWRANGEDATA;
    virtual void Set(int32_t firstRow, int32_t count) = 0;  // 3
    virtual RowRange Get() const = 0;
};

// The attributes a row attribute command applies (0xB604).
class ITableAttrListData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEATTRLISTDATA;
    virtual void Set(const std::shared_ptr<AttributeBossList>& list) = 0;  // 3
    virtual std::shared_ptr<AttributeBossList> Get() const = 0;
};
