#pragma once
#include "host/base/HostAPI.h"
// Text frames. A text frame page item (0x227) holds a text-frame object
// (0xCA12, reached through the item's 0x16CD); that object's hierarchy
// parent is the page item and its children are the frame's columns (one
// unless set otherwise), whose subjects (0x119) are told of the story's
// text changes. The page item does
// not list the text-frame object among its children, so walks over page
// items never meet it.
#include <memory>

#include "host/architecture/IPlainData.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/IDataBase.h"
#include "host/geometry/PMMatrix.h"
#include "host/geometry/PMRect.h"
#include "host/text/TextIDs.h"

class ITextModel;
class ITextFrameColumn;

// On a text frame page item (0x16CD).
class IGraphicFrameData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICFRAMEDATA;
    // The UID of the text-frame object; kInvalidUID when the item holds none.
    virtual UID GetTextContentUID() const = 0;
    virtual void SetTextContentUID(UID frame) = 0;
    // The text-frame object, with a reference; null without one.
    virtual ITextFrameColumn* QueryTextFrame() const = 0;
};

// The text-frame object (0xCA12): its place in its story's thread and what
// composition puts into it.
class ITextFrameColumn : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTFRAMECOLUMN;
    virtual UID GetStoryUID() const = 0;
    virtual void SetStoryUID(UID story) = 0;
    // The story's text model, with a reference; null without a story.
    virtual ITextModel* QueryTextModel() const = 0;
    // The first text index and the number of characters the frame shows.
    virtual int32_t TextStart() const = 0;
    virtual int32_t TextSpan() const = 0;
    // Neighbours in the thread; kInvalidUID at its ends.
    virtual UID GetPrevFrameUID() const = 0;
    virtual UID GetNextFrameUID() const = 0;
    virtual bool16 IsLastFrame() const = 0;
    // The page item that holds the frame.
    virtual UID GetPageItemUID() const = 0;
    // Whether the frame's composition is out of date. Composition here is
    // made when asked, so the answer is always no.
    virtual bool16 IsDamaged(int32_t* firstDamagedIndex = nullptr) const = 0;
    // Auto-sizing: 0 off, 1 height only, 2 width only, ...; and whether the
    // frame may grow without breaking lines. Setting them moves nothing: the
    // frame is fitted when the outermost command sequence ends (AutoSize.cpp).
    virtual int32_t GetAutoSizeType() const = 0;
    virtual void SetAutoSizeType(int32_t type) = 0;
    virtual bool16 GetNoLineBreakAutoSize() const = 0;
    virtual void SetNoLineBreakAutoSize(bool16 on) = 0;
    // Columns: the frame's inner box is cut into this many columns of equal
    // width with the gutter between them (vertical text: into rows of equal
    // height, the first at the top); text fills them in order.
    virtual int32_t GetColumnCount() const = 0;
    virtual PMReal GetColumnGutter() const = 0;
    // The column objects (kFrameItemBoss), the frame's hierarchy children, in order.
    virtual UID GetNthColumnUID(int32_t n) const = 0;
};

// A column of a text frame (on kFrameItemBoss).
class ITextColumn : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCOLUMN;
    // The text frame page item that holds the column.
    virtual UIDRef GetFrameItemRef() const = 0;  // 3
    // The text-frame object and the column's number in it.
    virtual UID GetTextFrameUID() const = 0;
    virtual int32_t GetColumnIndex() const = 0;
    // The first text index and the number of main-text characters it shows.
    virtual int32_t TextStart() const = 0;
    virtual int32_t TextSpan() const = 0;
    // Its box on the pasteboard (what text composes in); empty without a frame.
    virtual PMRect GetInnerBounds() const = 0;
};

// One composed line. A table stands on one line of the main text (the
// line of its anchor, as high as the table); its cells' lines follow the
// lines of the main text, in text order, in the frame of the anchor.
struct ComposedLine {
    int32_t start = 0;        // text origin
    int32_t span = 0;         // characters, its break included
    UID frame = kInvalidUID;  // the text-frame object
    PMRect bounds;            // pasteboard
    double baseline = 0;
    double width = 0;   // advance of its characters
    bool16 inCell = 0;  // a line of a table cell's text
    // A line of vertical text runs down a column: bounds are the column's,
    // and baseline is the x of its glyphs' left edge (see Composition.h).
    bool vertical = false;
    int32_t column = 0;  // the column of the frame
};

class ITextLine;

// Walks composed lines; each step composes the story as it is at that moment.
class ComposedLineIterator {
public:
    virtual ~ComposedLineIterator() = default;
    // The next line, or false when there is none.
    virtual bool Next(ComposedLine* line) = 0;
    // The line the last Next gave, as an object (host/text/ITextRun.h), with
    // a reference; null before the first Next or after the last.
    virtual ITextLine* QueryLine() const = 0;
};

// The composed-line strand of a story (class 0x228, interface 0x247).
class IComposedLines : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMPOSEDLINES;
    // Every line of the story, in order.
    virtual std::vector<ComposedLine> GetLines() const = 0;
    // A new iterator (the caller deletes it) that starts at the line holding
    // the index; the first Next gives that line.
    virtual ComposedLineIterator* NewLineIterator(int32_t index) const = 0;
    // Where overset text begins (the primary span when nothing is overset).
    virtual int32_t GetOversetStart() const = 0;
};

// An object anchored in text as the text utilities list it: its anchor's
// index, its UID and its class (0x24F a footnote, 0x262 an anchored page
// item, 0xB651 a table).
struct OwnedItemRecord {
    int32_t index = -1;
    UID uid = kInvalidUID;
    ClassID classID;
};
using OwnedItemList = K2Vector<OwnedItemRecord>;

// The text utilities (0x28A).
class ICommand;
struct RangeData;
class ITextUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTUTILS;
    // Threads next (the head of its story) after prev (the last frame of its
    // story): next's main text, without its end mark, is appended to prev's
    // story and next's frames join prev's thread. Both are text-frame objects.
    virtual ErrorCode LinkFrames(const UIDRef& prev, const UIDRef& next, int32_t option) = 0;
    // A command (with a reference) that moves a range of one story to the
    // target range of another; null when either story is missing.
    virtual ICommand* QueryMoveTextCommand(const UIDRef& fromStory, const RangeData& range, const UIDRef& toStory,
                                           const RangeData& target, bool16 option) = 0;
    // A command (with a reference) that copies a range of one story to the
    // target range of another, attributes and anchored objects included;
    // null when either story is missing.
    virtual ICommand* QueryCopyTextCommand(const UIDRef& fromStory, const RangeData& range, const UIDRef& toStory,
                                           const RangeData& target, bool16 option) = 0;  // 3
    // A command (with a reference) that merges one story into another: the
    // source's main text, without its end mark, goes to the end of the
    // target's main text, before its last character, with the objects
    // anchored in it; then the source story goes with its frames' page
    // items. Its item list is to be the target story. Null when either story
    // is missing or they are one.
    virtual ICommand* QueryMergeStoryCommand(const UIDRef& source, const UIDRef& target, int32_t option) = 0;  // 10
    // Appends the objects anchored in [start, start + length), in text order.
    virtual void GetOwnedItems(const ITextModel* model, int32_t start, int32_t length, OwnedItemList& items,
                               int32_t unused) const = 0;  // 40
    // 0 when the range lies in the main text, before its end mark; else 1.
    virtual int32_t CheckPrimaryTextRange(const ITextModel* model, const RangeData& range) const = 0;  // 89
    // The object anchored at the index of the story's text (a table, whose
    // class is 0xB651), with a reference; null when the index anchors nothing.
    virtual IPMUnknown* QueryAnchoredObject(const ITextModel* model, int32_t index) const = 0;
    // The page item that holds the story: that of its first frame;
    // kInvalidUIDRef for a story without frames.
    virtual UIDRef GetStoryPageItem(const UIDRef& story) const = 0;  // 121
};

// Text frames made and found by host code and tests.
namespace HOST_API TextFrames {
// Cuts the text frame (a page item or its text-frame object) into columns
// with the gutter between them: a direct edit, like the frame's other
// settings. False for no text frame, fewer than 1 or more than 40 columns,
// or a negative gutter.
bool SetColumns(const UIDRef& frame, int32_t count, PMReal gutter);
// The boxes of the columns of a text-frame object, in order.
std::vector<PMRect> GetColumnBoxes(const UIDRef& textFrame);
// Gives a text frame page item a text-frame object, its column and a new empty story.
UID AttachNewStory(const UIDRef& pageItem);
// The text-frame object of a page item; kInvalidUID when none.
UID GetTextFrameUID(const UIDRef& pageItem);
// The box text composes in: the page item's own (inner) box, upright, with
// its centre where the item's centre lies on the pasteboard. For an item that
// is only moved this is its pasteboard box.
PMRect GetFrameBox(const UIDRef& textFrame);
// Maps that box to the pasteboard: the identity for an item that is only
// moved, else the item's rotation, scaling or skew about its centre.
PMMatrix GetFrameMatrix(const UIDRef& textFrame);
}  // namespace TextFrames
