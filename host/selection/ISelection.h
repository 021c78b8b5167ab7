#pragma once
#include "host/base/HostAPI.h"
// The session's selection: one of layout (page items), text (a range of a
// story) or table (a rectangle of cells of a table), or nothing.
#include <vector>

#include "host/base/SelectionTypes.h"
#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_ISELECTIONSTATE = 0xF00300;
constexpr PMIID IID_ISELECTIONUTILS = 0x16103;
constexpr PMIID IID_IINTEGRATORTARGET = 0x19E;
constexpr PMIID IID_ILAYOUTTARGET = 0x17F;
constexpr PMIID IID_ITEXTTARGET = 0x27E;
constexpr PMIID IID_ITABLETARGET = 0xB617;
// The active selection: one object per session, which the selection
// utilities answer; it carries the targets and a subject (0x119).
constexpr ClassID kSelectionBoss = 0x16402;

// A change of the selection is told by the active selection's subject under
// the selection protocol 0x184; the message is the target ID of the kind
// that changed, and changedBy the session's ISelectionState.
constexpr PMIID IID_ISELECTIONCHANGEPROTOCOL = 0x184;
constexpr MessageID kLayoutSelectionChangedMessage = 0x17F;
constexpr MessageID kTextSelectionChangedMessage = 0x27E;
constexpr MessageID kTableSelectionChangedMessage = 0xB617;

// Path points selected on page items (the direct-selection tool): the items
// in selection order and, for each, its selected components. A component of
// kind 1 is a point: (path index, point index) in the item's path geometry.
struct PathSelectionComponent {
    int32_t kind = kPathPointComponent;
    int32_t path = 0;
    int32_t point = 0;
    static constexpr int32_t kPathPointComponent = 1;
};
struct PathSelectionList {
    UIDList items;
    std::vector<std::vector<PathSelectionComponent>> components;  // one list per item
};

// What is selected; set by the user (tests, the runner) and read through the
// targets. Every setter tells the change (see above); Clear of an empty
// selection tells nothing.
class ISelectionState : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTIONSTATE;
    enum Kind : int32_t { kNothing, kLayout, kText, kTable };
    virtual Kind GetKind() const = 0;
    virtual void SelectItems(const UIDList& items, UID keyItem = kInvalidUID) = 0;
    virtual void SelectText(const UIDRef& story, const RangeData& range) = 0;
    // The cells of the area (bottom and right exclusive); one address selects its cell.
    virtual void SelectTableCells(const UIDRef& table, const GridArea& cells) = 0;
    void SelectTableCell(const UIDRef& table, const GridAddress& cell) {
        SelectTableCells(table, GridArea(cell.row, cell.col, cell.row + 1, cell.col + 1));
    }
    // A layout selection of the list's items with those path points.
    virtual void SelectPathPoints(const PathSelectionList& points) = 0;
    virtual void Clear() = 0;
    virtual const UIDList& GetItems() const = 0;
    // Empty unless path points were selected.
    virtual const PathSelectionList& GetPathSelection() const = 0;
    virtual UID GetKeyItem() const = 0;
    virtual UIDRef GetStory() const = 0;
    virtual RangeData GetRange() const = 0;
    virtual UIDRef GetTable() const = 0;
    virtual GridArea GetCells() const = 0;
};

// The selection of the running session; null when no host runs. No reference added.
HOST_API ISelectionState* GetSelectionState();

// Where a selected range of a story goes when [start, start + removed) of
// the story is taken out and `inserted` characters are put at start: an
// insertion before it shifts it, one inside it or at either of its edges
// grows it, a deletion shrinks it; a caret moves past text inserted at it.
HOST_API RangeData FollowChange(const RangeData& range, int32_t start, int32_t removed, int32_t inserted);

// The selection utilities (0x16103): the active selection (of each kind, or
// null when that kind is not active), the one object of class 0x16402 with
// its integrator target and its subject; with a reference.
class ISelectionUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTIONUTILS;
    virtual IPMUnknown* QueryActiveSelection() const = 0;        // 3
    virtual IPMUnknown* QueryActiveLayoutSelection() const = 0;  // 4
    virtual IPMUnknown* QueryActiveTextSelection() const = 0;    // 5
    virtual IPMUnknown* QueryActiveTableSelection() const = 0;   // 6
    // Empties the selection.
    virtual void DeselectAll() = 0;
    // Selects the page items in the layout, replacing whatever was selected;
    // an empty list deselects all.
    virtual void SelectPageItems(const UIDList& items) = 0;
    // The active selection's path points (PathSelectionList); false, the list
    // untouched, when no path point is selected.
    virtual bool GetPathSelectionList(PathSelectionList* points) const = 0;
};

// The targets of one kind that a selection holds.
class IIntegratorTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTEGRATORTARGET;
    // The objects that carry the target interface of the kind (0x17F, 0x27E, 0xB617), with references.
    virtual std::vector<IPMUnknown*> GetTargets(PMIID kind) const = 0;
};

class ILayoutTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTTARGET;
    // The selected page items in selection order; the options are the host's.
    virtual UIDList GetUIDList(int32_t option1, int32_t option2) const = 0;
    virtual UIDRef GetKeyItem() const = 0;  // 16
};

class ITextTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTTARGET;
    virtual UIDRef GetTextModel() const = 0;
    virtual RangeData GetRange() const = 0;
};

class ITableTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLETARGET;
    virtual UIDRef GetTable() const = 0;
    // The selected cells; their top-left address.
    virtual GridArea GetGridArea() const = 0;
    virtual GridAddress GetGridAddress() const = 0;
};
