#pragma once
#include "host/base/HostAPI.h"
// Footnotes. A footnote (class 0x24F) is anchored in a story's main text at
// its reference character U+0004; its text is a thread of the same story,
// owned by the footnote: its number (U+0004), the document's separator, the
// note's own text and the thread's end mark. Footnote threads stand in the
// order of their references. Deleting the reference deletes the footnote
// and its thread; copying it copies both.
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/WideString.h"

class ITextModel;
class IDataBase;

constexpr ClassID kFootnoteBoss = 0x24F;
constexpr ClassID kCreateFootnoteCmdBoss = 0x2E9;  // data: 0x1015 the reference's index, 0x1004 the new footnote
constexpr PMIID IID_IFOOTNOTETEXT = 0x271;
constexpr PMIID IID_IFOOTNOTEREFERENCE = 0x282;
constexpr PMIID IID_IFOOTNOTEOPTIONS = 0x243;
constexpr PMIID IID_IFOOTNOTEUTILS = 0x1EE;
constexpr PMIID IID_ITEXTCONTAINERRANGE = 0x26C;
constexpr PMIID IID_IPRIMARYTEXTCONTAINER = 0x20B;

// Private IDs.
constexpr ImplementationID kFootnoteImpl = 0xF4A041;
constexpr ImplementationID kFootnoteReferenceImpl = 0xF4A042;
constexpr ImplementationID kFootnoteRangeImpl = 0xF4A043;
constexpr ImplementationID kCreateFootnoteCmdImpl = 0xF4A044;
constexpr ImplementationID kFootnoteOptionsImpl = 0xF4A045;
constexpr ImplementationID kFootnoteUtilsImpl = 0xF4A046;
constexpr ImplementationID kStoryRangeImpl = 0xF4A047;
constexpr ImplementationID kPrimaryTextContainerImpl = 0xF4A048;

// The footnote's text (0x271): its thread, number first, end mark last.
class IFootnoteText : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFOOTNOTETEXT;
    virtual UID GetStoryUID() const = 0;
    virtual void SetStoryUID(UID story) = 0;
    // The index of the number character; -1 when the footnote has no thread.
    virtual int32_t GetFirstIndex(int32_t unused = 0) const = 0;  // 6
    // The index just after the end mark.
    virtual int32_t GetEndIndex(int32_t unused = 0) const = 0;  // 7
    virtual int32_t GetLength(int32_t unused = 0) const = 0;    // 8
};

// Where the footnote is referenced (0x282).
class IFootnoteReference : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFOOTNOTEREFERENCE;
    // The index of the reference in the main text; -1 when there is none.
    virtual int32_t GetReferenceIndex() const = 0;  // 5
};

// The text an object holds or stands for (0x26C): a story's main text, a
// footnote's reference.
class ITextContainerRange : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCONTAINERRANGE;
    virtual RangeData GetRange() const = 0;
};

// Only the story, the owner of the primary text, has it (0x20B): footnotes
// and anchored page items stand only in the primary text.
class IPrimaryTextContainer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPRIMARYTEXTCONTAINER;
    virtual bool16 IsPrimary() const = 0;
};

// The document's footnote options (0x243 on the document).
class IFootnoteOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFOOTNOTEOPTIONS;
    // What stands between a footnote's number and its text: a tab unless set.
    virtual WideString GetSeparator() const = 0;
    virtual void SetSeparator(const WideString& separator) = 0;
};

// Footnote utilities (0x1EE).
class IFootnoteUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFOOTNOTEUTILS;
    virtual WideString GetSeparatorText(const IFootnoteOptions* options) const = 0;  // 21
};

namespace HOST_API Footnotes {
// Inserts U+0004 at the index and makes a footnote of it with the text
// (host code, the runner and tests); the footnote, or kInvalidUIDRef when the
// index is not in the main text (outside its end mark).
UIDRef InsertFootnote(const UIDRef& story, int32_t index, const WideString& text);
// The footnotes of a story in the order of their references.
K2Vector<UID> StoryFootnotes(const UIDRef& story);
// The document's separator (a tab unless set).
WideString Separator(IDataBase* db);
}  // namespace Footnotes
