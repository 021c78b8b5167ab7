#pragma once
// Where a story's page references stand (on the story, 0xF58003): one place
// per reference, kept in order of their starts and moved with each edit of
// the story's characters, as the attribute strands are.
#include <vector>

#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/index/IndexIDs.h"

class IStoryPageReferences : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTORYPAGEREFERENCES;
    struct Place {
        UID reference;
        int32_t start = 0;
        int32_t end = 0;
    };
    virtual int32_t GetCount() const = 0;
    virtual Place GetNth(int32_t n) const = 0;
    // False when the story holds no place of the reference.
    virtual bool16 Find(UID reference, RangeData* range) const = 0;
    virtual void Add(UID reference, const RangeData& range) = 0;
    virtual bool16 Remove(UID reference) = 0;
    // [start, start + removed) of the text went and `inserted` characters came
    // at start: a place after the change moves with it, a place the change
    // lies inside grows or shrinks, a place that went whole is left empty
    // where the text was. Text inserted at a place's start goes before it, at
    // its end after it.
    virtual void TextReplaced(int32_t start, int32_t removed, int32_t inserted) = 0;
};
