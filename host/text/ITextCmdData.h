#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/UIDRef.h"
#include "host/selection/SelectionTypes.h"
#include "host/text/TextAttributes.h"
#include "host/text/TextIDs.h"

// What the host's text commands change. The command that a story's text
// change notification names (changedBy) carries it, so that an observer can
// learn which characters went and came: [start, start + removed) of story was
// taken out and the inserted characters now stand at start. A command that
// changes only attributes takes out and inserts nothing. Linking frames
// inserts the other story's main text (source, sourceRange) before the end
// mark of the first.
class ITextCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCMDDATA;
    struct Edit {
        UIDRef story;
        int32_t start = 0;
        int32_t removed = 0;
        TextScrap inserted;
        // Attribute commands only: what they apply to which range.
        RangeData range;
        TextAttrMap overrides;
        UID style = kInvalidUID;
        bool16 paragraph = 0;
        // Move and link commands: the source story and range.
        UIDRef source;
        RangeData sourceRange;
    };
    virtual void Set(const Edit& edit) = 0;
    virtual const Edit& Get() const = 0;
    virtual Edit& Modify() = 0;
};
