#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/UIDRef.h"
#include "host/selection/SelectionTypes.h"
#include "host/text/TextAttributes.h"
#include "host/text/TextIDs.h"

// What the host's text commands change. The command that a story's text
// change notification names (changedBy) carries it, so that an observer can
// learn which characters went and came: [start, start + removed) was taken
// out and inserted characters now stand at start.
class ITextCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCMDDATA;
    struct Edit {
        UIDRef story;
        int32_t start = 0;
        int32_t removed = 0;
        TextScrap inserted;
        // Attribute commands only.
        TextAttrMap overrides;
        UID style = kInvalidUID;
        bool16 paragraph = 0;
        // Move commands: the source story and range.
        UIDRef source;
        RangeData sourceRange;
    };
    virtual void Set(const Edit& edit) = 0;
    virtual const Edit& Get() const = 0;
    virtual Edit& Modify() = 0;
};
