#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"
#include "host/text/IFootnotes.h"

class ITextModel;

// Where the table stands in its story's text (0xB64F).
class ITableAnchor : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEANCHOR;
    virtual UIDRef GetStoryRef() const = 0;
    // The story's text model, with a reference; null when the story is gone.
    virtual ITextModel* QueryTextModel() const = 0;
    // The anchor's range in the story: its start and length (1); false (both
    // -1) when the table is anchored nowhere.
    virtual bool16 GetAnchorRange(int32_t* start, int32_t* length) const = 0;
};

// The table's range in its story (0x26C, the text range every text
// container answers): [anchor, anchor + 1); (-1, -1) when it is anchored nowhere.
using ITableTextRange = ITextContainerRange;
