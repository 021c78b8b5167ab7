#pragma once
// What the find engine needs of a searchable text: its UTF-16 characters, the
// style filter test and a way to replace found text. Stories carry it; so
// does the host's plain text buffer (TextBuffer.h).
#include <string>
#include <string_view>
#include <vector>

#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/find/FindIDs.h"

struct TextReplacement {
    int32_t start = 0, end = 0;  // [start, end) of the text as it is before any replacement
    std::u16string text;
    UID paraStyle = kInvalidUID;  // applied to the new text when not invalid
    UID charStyle = kInvalidUID;
};

class ITextSource : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTSOURCE;
    // The whole text; valid until the next change.
    virtual std::u16string_view GetText() const = 0;
    // The story this text is, or kInvalidUIDRef.
    virtual UIDRef GetStoryRef() const = 0;
    // Whether every character of [start, end) has the paragraph style and the
    // character style (kInvalidUID: any). An empty range asks about the
    // character at start (the last one at the end of the text).
    virtual bool CarriesStyles(int32_t start, int32_t end, UID paraStyle, UID charStyle) const = 0;
    // Replaces the ranges (ascending, not overlapping) in one step; 0 or an error.
    virtual ErrorCode Replace(const std::vector<TextReplacement>& changes) = 0;
    // Where searches of this text end: its end, or a story's last end mark.
    virtual int32_t GetSearchEnd() const { return int32_t(GetText().size()); }
    // The text is cut into segments that no match crosses (a story's
    // threads: its main text, each table cell). The end of the segment that
    // holds the index, without its end mark, and where the next one starts.
    virtual int32_t GetSegmentEnd(int32_t index, int32_t* next) const {
        (void)index;
        if (next) *next = GetSearchEnd();
        return GetSearchEnd();
    }
    // False once the text is gone (its story deleted, its document closed).
    virtual bool IsAvailable() const { return true; }
};
