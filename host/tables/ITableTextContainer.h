#pragma once
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"

class ITextModel;

// The text of a table (0xB650): where its cells' threads lie in the story.
class ITableTextContainer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLETEXTCONTAINER;
    // The story's text model, with a reference; null when the story is gone.
    virtual ITextModel* QueryTextModel() const = 0;
    // The text of all cells: start and length; false (both -1) when it has none.
    virtual bool16 GetTextRange(int32_t* start, int32_t* length) const = 0;
    // The text start of the cell with the number; -1 for none.
    virtual int32_t GetCellTextStart(GridID id) const = 0;
    // The length of the text of the cell anchored at the area's top-left
    // address, its end mark included, and its start; 0 (start -1) for none.
    virtual int32_t GetCellTextRange(const GridArea& area, int32_t* start) const = 0;
};
