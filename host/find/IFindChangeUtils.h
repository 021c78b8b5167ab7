#pragma once
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/find/FindIDs.h"
#include "host/find/IFindChangeContext.h"

// The find-and-change utilities (0x840D on the utilities boss): scopes.
class IFindChangeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDCHANGEUTILS;
    // 6: every story of the document (any interface of it), in story-list
    // order; null when it has no story list.
    virtual IPMUnknown* QueryDocumentScope(const IPMUnknown* document, const IFindScope::Flags& flags) = 0;
    // 10: the whole story, with a reference; null when the object is not a searchable text.
    virtual IPMUnknown* QueryStoryScope(const UIDRef& story, const IFindScope::Flags& flags) = 0;
    // 11: [range.start, range.end) of the text behind any interface of it (a
    // story's text model, a text buffer), clipped to the text; null when it is
    // not a searchable text or the range is reversed.
    virtual IPMUnknown* QueryRangeScope(const IPMUnknown* text, const RangeData& range,
                                        const IFindScope::Flags& flags) = 0;
};

// The data of the find (0x8402), change (0x8403) and change-all (0x8405) commands.
class IFindChangeContext;
class IFindChangeCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDCHANGECMDDATA;
    // 3: a FindStatus after the command ran; 0 before.
    virtual int32_t GetStatus() const = 0;
    // 5: the found or changed text's range and its story; start and end are
    // left as they are when nothing was found or changed.
    virtual UIDRef GetRange(int32_t& start, int32_t& end) const = 0;
    // 10: the context the command runs on (a reference is kept).
    virtual void SetContext(IFindChangeContext* context) = 0;
    virtual IFindChangeContext* GetContext() const = 0;
    // Change all: how many places were changed.
    virtual int32_t GetChangeCount() const = 0;
    // Written by the command.
    virtual void SetResult(int32_t status, const UIDRef& story, int32_t start, int32_t end, int32_t count) = 0;
};
