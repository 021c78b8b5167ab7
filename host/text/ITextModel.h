#pragma once
#include "host/base/HostAPI.h"
// A story: UTF-16 text that ends with its final end mark (a paragraph end,
// U+000D, that cannot be deleted), split into text threads. Thread 0 is the
// story's main text (the primary story thread) and holds the end mark; later
// threads (table cells, footnotes) are stored after it. Objects (tables) are
// anchored in the text at U+FFFC characters.
#include <functional>
#include <vector>

#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/IDataBase.h"
#include "host/strings/UTF32TextChar.h"
#include "host/text/TextAttributes.h"
#include "host/text/TextIDs.h"

class IDrawingStyle;
class ITextColumn;

constexpr char16_t kTextChar_CR = 0x000D;                 // paragraph end, also the final end mark
constexpr char16_t kTextChar_LF = 0x000A;                 // forced line break
constexpr char16_t kTextChar_ObjectReplacement = 0xFFFC;  // anchored object
constexpr char16_t kTextChar_FootnoteMarker = 0x0004;     // a footnote's reference, and its number
// Characters that anchor an object: U+FFFC (tables, page items) and U+0004 (footnotes).
constexpr bool IsAnchorCharacter(char16_t c) {
    return c == kTextChar_ObjectReplacement || c == kTextChar_FootnoteMarker;
}

class ITextModel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODEL;

    // Every character of every thread.
    virtual int32_t TotalLength() const = 0;
    // The main text's span, end mark included.
    virtual int32_t GetPrimaryStoryThreadSpan() const = 0;
    virtual int32_t GetThreadCount() const = 0;
    // Start and span of thread n; false for no such thread.
    virtual bool16 GetThreadRange(int32_t n, int32_t* start, int32_t* span) const = 0;
    // The thread that holds the index (-1 outside the text).
    virtual int32_t GetThreadIndex(int32_t index) const = 0;
    // The UTF-16 units of [start, start + length), clipped to the text.
    virtual WideString GetText(int32_t start, int32_t length) const = 0;
    // The code point at the index (a surrogate pair read whole); 0 outside the text.
    virtual UTF32TextChar GetCodePoint(int32_t index, int32_t* units = nullptr) const = 0;
    // The thread that holds the index: its number (-1 outside the text) and,
    // when asked, its start, span and owner: the story itself for the main
    // text, else the object whose text the thread is (a table for a cell).
    virtual int32_t GetStoryThread(int32_t index, int32_t* start, int32_t* span, UID* owner) const = 0;
    // The n-th thread (from 0, in text order) that the object owns: its
    // number, start and span; -1 when there is none.
    virtual int32_t FindOwnedThread(UID owner, int32_t n, int32_t* start, int32_t* span) const = 0;
    // Clips a range to the editable text of the thread that holds its start:
    // never past the thread's end mark, never negative, start <= end.
    virtual RangeData ClipRange(const RangeData& range) const = 0;
    // The paragraph that holds the index, inside the index's thread: its
    // start and, when asked, its length (its paragraph end included).
    virtual int32_t GetParagraphStart(int32_t index, int32_t* length = nullptr) const = 0;

    // Anchored objects: every U+FFFC or U+0004 of the text is the anchor of
    // one object (a table, a page item, a footnote) or of none. The object anchored at the index; kInvalidUID
    // when the character there anchors nothing.
    virtual UID GetAnchoredObject(int32_t index) const = 0;
    // Where the object is anchored; -1 when it is anchored nowhere here.
    virtual int32_t GetAnchorIndex(UID object) const = 0;
    // The index of the first anchor character at or after the index; -1 when none.
    virtual int32_t GetNextAnchorIndex(int32_t index) const = 0;
    // The objects anchored in [start, start + length), in text order.
    virtual std::vector<UID> GetAnchoredObjects(int32_t start, int32_t length) const = 0;

    // Changes through commands, so they join the open sequence and notify.
    virtual ErrorCode Insert(int32_t position, const WideString& text) = 0;
    virtual ErrorCode Delete(int32_t position, int32_t length) = 0;
    virtual ErrorCode Replace(int32_t position, int32_t length, const WideString& text) = 0;
    // Characters and attributes of a range (clipped).
    virtual TextScrap Copy(const RangeData& range) const = 0;
    virtual ErrorCode Paste(int32_t position, const TextScrap& scrap) = 0;
    // Sets attributes on a range: paragraph attributes go to whole paragraphs.
    // A style other than kInvalidUID replaces the runs' style and clears their overrides.
    virtual ErrorCode ApplyAttributes(const RangeData& range, const TextAttrMap& overrides, UID style,
                                      bool16 paragraph) = 0;

    // The strand of a class (0x235 characters, 0x236 paragraphs, 0x228
    // composed lines) as the interface (0x20A for the attribute strands, or
    // their own IIDs); with a reference, null when unknown.
    virtual IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const = 0;

    // The direct edits that the host's text commands make; plug-ins use the
    // operations above. Positions are not checked here.
    virtual void DoInsert(int32_t position, const TextScrap& scrap) = 0;
    // Puts the text after the main text's end mark, in the main text: its
    // last character becomes the main text's end mark (stories join so).
    virtual void DoAppendToMainText(const TextScrap& scrap) = 0;
    virtual void DoDelete(int32_t position, int32_t length) = 0;
    // Adds a thread after every other one, owned by the object; the text
    // is the thread's whole content, its end mark included.
    virtual void DoAppendThread(const TextScrap& text, UID owner) = 0;
    // Adds a thread before thread n (1 up to the thread count).
    virtual void DoInsertThread(int32_t n, const TextScrap& text, UID owner) = 0;
    // Takes threads [first, first + count) out with their text; the main
    // text (thread 0) never goes.
    virtual void DoRemoveThreads(int32_t first, int32_t count) = 0;
    // The anchor at the index (U+FFFC or U+0004) stands for the object from now on.
    virtual void DoSetAnchoredObject(int32_t index, UID object) = 0;
    // A new story's content: its end mark in one main thread.
    virtual void InitEmpty() = 0;
};

// Whether the index falls between the two halves of a surrogate pair. No
// edit may cut there: the story would hold two lone surrogates, which no
// file keeps.
inline bool SplitsSurrogatePair(const ITextModel* model, int32_t index) {
    int32_t units = 0;
    if (model && index > 0) model->GetCodePoint(index - 1, &units);
    return units == 2;
}

// A story's attribute runs (paragraph strand 0x236, character strand 0x235).
// Runs cover the text; equal neighbours are always one run. Reads and edits
// cost a logarithm of the number of runs plus the runs they touch. The
// strands are parts of the story: ITextModel::QueryStrand(strand class,
// 0x20A) answers the strand of the class.
class IAttributeStrand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRIBUTESTRAND;
    // The style of the run that holds the index and, when asked, the number
    // of characters from the index to the end of that run: at least 1 inside
    // the text; kInvalidUID and 0 outside it.
    virtual UID GetStyleUID(int32_t index, int32_t* countToRunEnd = nullptr) const = 0;
    // The run that holds the index (the last run for an index at the end)
    // and its start; null when there are no runs. Valid until the next change.
    virtual const AttributeRun* GetRunAt(int32_t index, int32_t* runStart = nullptr) const = 0;
    // The runs of [start, start + length), clipped.
    virtual AttributeRuns GetRuns(int32_t start, int32_t length) const = 0;
    virtual int32_t GetRunCount() const = 0;
    // Each run that meets [start, end), in order, with its start; false stops.
    virtual void VisitRuns(int32_t start, int32_t end,
                           const std::function<bool(int32_t runStart, const AttributeRun& run)>& visit) const = 0;
    // Sets the overrides on [start, start + length); a style other than
    // kInvalidUID replaces the runs' style and clears their overrides first.
    virtual void ApplyAttributes(int32_t start, int32_t length, const TextAttrMap& overrides, UID style) = 0;
    // The same with overrides that many commands share unchanged (an
    // attribute list's values): a strand may remember what they gave.
    virtual void ApplySharedAttributes(int32_t start, int32_t length, const SharedAttrMap& overrides, UID style) {
        ApplyAttributes(start, length, overrides, style);
    }
    // Takes the overrides of the classes off [start, start + length); other
    // overrides and the style stay.
    virtual void ClearOverrides(int32_t start, int32_t length, const std::vector<ClassID>& classes) = 0;
    virtual void SetRuns(const AttributeRuns& runs) = 0;
    // The text changed: keep the runs covering it. Inserted text takes the
    // runs given, else the attributes of the character before it (of the
    // first run at 0).
    virtual void TextInserted(int32_t position, int32_t length, const AttributeRuns* runs) = 0;
    virtual void TextDeleted(int32_t position, int32_t length) = 0;
};

// A story's text frames in thread order (text-frame objects, 0xCA12).
class IFrameList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMELIST;
    virtual int32_t GetFrameCount() const = 0;
    virtual UID GetNthFrameUID(int32_t n) const = 0;
    virtual int32_t GetFrameIndex(UID frame) const = 0;
    virtual void InsertFrame(UID frame, int32_t position = -1) = 0;
    virtual void RemoveFrame(UID frame) = 0;
    // Whether some of the main text fits in no frame (its composition's
    // overset start lies before the end of the main text).
    virtual bool16 IsOverset() const = 0;
    // The frame column (ITextColumn) that shows the text index, with a
    // reference: for the main text the column whose span holds it (the end
    // of the text in the column where the text ends); for a table cell's
    // text the column of the piece that shows the cell's top row. Null when
    // the index is overset or shown nowhere.
    virtual ITextColumn* QueryFrameContaining(int32_t index, int32_t unused) const = 0;  // 13
};

// The document's stories (0x238), in the order they were made.
class IStoryList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTORYLIST;
    virtual int32_t GetUserAccessibleStoryCount() const = 0;
    virtual UIDRef GetNthUserAccessibleStoryUID(int32_t n) const = 0;
    virtual void AddStory(UID story) = 0;
    virtual void RemoveStory(UID story) = 0;
};

// A paragraph or character style: a name, the style it is based on and its attributes.
class ITextStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTSTYLE;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
    virtual UID GetBasedOn() const = 0;
    virtual void SetBasedOn(UID style) = 0;
    virtual const TextAttrMap& GetAttributes() const = 0;
    virtual void SetAttribute(ClassID attribute, const TextAttrValue& value) = 0;
    virtual void RemoveAttribute(ClassID attribute) = 0;
};

// Reading the attributes of a story (0x233).
class ITextScanner : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTSCANNER;
    // The start of the paragraph that holds the index; its length (with its end) when asked.
    virtual int32_t GetParagraphStart(int32_t index, int32_t* length = nullptr) const = 0;
    // The value in force at the index: local override, character style, the
    // paragraph's override, paragraph style, then the registered default.
    virtual std::optional<TextAttrValue> GetAttributeAt(ClassID attribute, int32_t index) const = 0;
    // The value at the range's start; *uniform tells whether it holds over the whole range.
    virtual std::optional<TextAttrValue> GetAttributeValue(ClassID attribute, const RangeData& range,
                                                           bool16* uniform = nullptr) const = 0;
    // The drawing style in force at the index (its font and point size, no
    // adornments), with a reference; null outside the text.
    virtual IDrawingStyle* QueryDrawingStyleAt(int32_t index) const = 0;
};

// Creating stories and their text (host code and tests).
namespace HOST_API TextStories {
// A new empty story in the database, entered in the document's story list.
UIDRef NewStory(IDataBase* db);
// Removes the story from the story list and deletes it.
void DeleteStory(const UIDRef& story);
// The text model of a story, with a reference.
ITextModel* QueryTextModel(const UIDRef& story);
}  // namespace TextStories
