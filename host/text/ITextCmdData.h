#pragma once
#include <vector>

#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/text/TextAttributes.h"
#include "host/text/TextIDs.h"

// One change of a story's characters: [start, start + removed) went and
// `inserted` characters now stand at start, in the story as it was just
// before this change.
struct TextChange {
    UIDRef story;
    int32_t start = 0;
    int32_t removed = 0;
    int32_t inserted = 0;
    friend bool operator==(const TextChange&, const TextChange&) = default;
};

// What the host's text commands change. The command that a story's text
// change notification names (changedBy) carries it, so that an observer can
// learn which characters went and came (`changes`). A command that changes
// only attributes changes no characters.
class ITextCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCMDDATA;
    // (A field added here, or to TextScrap, is set back in TextCmdData::Renew too.)
    struct Edit {
        // Insert, delete, replace, paste: [start, start + removed) of the
        // story is taken out and `inserted` put in its place.
        UIDRef story;
        int32_t start = 0;
        int32_t removed = 0;
        TextScrap inserted;
        // Attribute commands: [start, start + attributeLength) takes the
        // attributes; they remove and insert no characters.
        // Applying sets `overrides` (and `style`, unless kInvalidUID);
        // clearing (`clearOverrides`) takes the overrides of the classes of
        // `overrides` off instead, whatever their values. On the paragraph
        // strand (`paragraph`) the range grows to whole paragraphs.
        int32_t attributeLength = 0;
        SharedAttrMap overrides;
        UID style = kInvalidUID;
        bool16 paragraph = 0;
        bool16 clearOverrides = 0;
        // Move commands: the source story and range; the target is `story`
        // and [start, start + removed) is replaced by the moved text. Link
        // commands: the other story's main text (source, sourceRange) is
        // inserted at start, before the end mark of `story`.
        UIDRef source;
        RangeData sourceRange;
        // Filled by the command as it runs: every change of characters it
        // made, in order, in every story it changed; empty for a command that
        // changed attributes only.
        std::vector<TextChange> changes;
    };
    virtual void Set(const Edit& edit) = 0;
    virtual const Edit& Get() const = 0;
    virtual Edit& Modify() = 0;
};
