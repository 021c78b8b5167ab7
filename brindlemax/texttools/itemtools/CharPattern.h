#pragma once
// The character-pattern dialog (8700): each character of the selected text
// frame whose glyph centre lies inside one of the other selected items (the
// shapes) takes the character style chosen for that shape's row.
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/geometry/PMMatrix.h"
#include "host/ui/CObserver.h"
#include "host/ui/NodeID.h"
#include "host/ui/TreeViewBases.h"

class ITextModel;

// A row of the shapes list: its character style and its id (-1 for the root).
class CharPatternNodeID : public NodeIDClass {
public:
    CharPatternNodeID(UID style, int32_t id) : fStyle(style), fID(id) {}
    static NodeID Create(UID style, int32_t id) { return NodeID(new CharPatternNodeID(style, id)); }
    UID GetStyle() const { return fStyle; }
    int32_t GetID() const { return fID; }

    NodeType GetNodeType() const override;
    // 0 for equal ids, -1 when this id is the larger, 1 otherwise.
    int32_t Compare(const NodeIDClass* other) const override;
    NodeIDClass* Clone() const override { return new CharPatternNodeID(fStyle, fID); }
    void Read(IPMStream* stream) override { Transfer(stream); }
    void Write(IPMStream* stream) const override;
    PMString GetDescription() const override;

private:
    void Transfer(IPMStream* stream);
    UID fStyle;
    int32_t fID;
};

class CharPatternDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
    // A precision that is no number within its box's range is refused with
    // "Invalid value", and the dialog stays open.
    WidgetID ValidateDialogFields() override;
};

class CharPatternDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

class CharPatternListTreeViewAdapter : public ListTreeViewAdapter {
public:
    using ListTreeViewAdapter::ListTreeViewAdapter;
    NodeID GetRootNode() const override { return CharPatternNodeID::Create(0, -1); }
    int32_t CountListItems() const override;
    NodeID GetNthListItem(int32_t n) const override;
};

class CharPatternListTVWidgetMgr : public CTreeViewWidgetMgr {
public:
    explicit CharPatternListTVWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}
    bool16 RegisterStyles() override;
    bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t message) const override;
};

// On each row's character-style drop-down: writes the chosen style into the row.
class CharPatternCharstyleddlObserver : public CObserver {
public:
    using CObserver::CObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// Fills the rows when the dialog opens: one per selected item other than the
// text frame, without a style. False (after an alert) when there is nothing to pattern.
bool FillCharPatternRows(IPanelControlData* panel);
// The run: 0 done, 1 stopped (missing object, precision out of 0..1000,
// failing style application, cancelled bar).
int32_t ApplyCharacterPattern(CharPatternDialogObserver* observer, IPanelControlData* panel);
// The pattern over [start, end) of the story: the shapes in their order, the
// style of row j for shape j (0 leaves the characters as they are); the
// sampling step is 1 / precision. 0 done, 1 stopped.
int32_t PatternCharacters(ITextModel* model, int32_t start, int32_t end, const UIDList& shapes,
                          const K2Vector<UID>& styles, bool16 perCharacter, double precision);
// The item's place among its parent's children; -1 without a hierarchy.
int32_t ShapeStackingIndex(const UIDRef& item);
// The signed area of the closed ring of the points; 0 for fewer than four ring points.
double RingArea(const K2Vector<PMPoint>& points);
// Strictly inside by non-zero winding, for either orientation; the boundary is outside.
bool16 PointInPolygon(const K2Vector<PMPoint>& points, const PMPoint& point);
// Inside a shape of rings whose signed areas are given (holes have the other sign).
bool16 PointInRings(const PolygonList& rings, const K2Vector<double>& areas, const PMPoint& point);
// The glyph box of the character in pasteboard coordinates; all zeros when
// the character is not composed or its glyph has no box.
PMPolygon4 GetCharacterOutline(ITextModel* model, int32_t index);
