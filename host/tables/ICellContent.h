#pragma once
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"

// A cell's content object (class kTextCellContentBoss or kGraphicCellContentBoss).
class ICellContent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICELLCONTENT;
    virtual GridAddress GetAddress() const = 0;
    // Whether the cell holds no text (a graphic cell never does).
    virtual bool16 IsEmpty() const = 0;  // 40
};
