/*
 * Gives the characters of a text frame the character styles of the shapes that lie over them. When
 * the dialog opens, FillCharPatternRows makes one row for each selected item besides the key frame
 * and stores row ids and chosen styles in two parallel lists on the list widget. The tree adapter
 * builds its nodes from these lists, and the drop-down observers write a new choice back into the
 * styles list. After OK, ApplyCharacterPattern sorts the shapes by stacking index, so that row i
 * stands for shape i, and PatternCharacters tests the centre of each glyph's box against the
 * sampled shapes.
 */
#include "brindlemax/texttools/itemtools/CharPattern.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/StringListTreeView.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/fonts/IFontMgr.h"
#include "host/selection/ISelection.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextRun.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/IListData.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// Serves both as the distance within which a point counts as lying on an edge and as the area
// below which a ring counts as flat.
constexpr double kTolerance = 1e-8;
constexpr PMIID kCharacterStyles = 0xCA0D;

// A message key that the plug-in's string tables translate.
void Alert(const char* key) {
    PMString message(key);
    message.Translate();
    CAlert::InformationAlert(message);
}

// Projects p onto the line through a and b, holds the foot point between the two ends and measures
// the distance to it. For a = (0,0), b = (10,0) and p = (12,0), t is 1.2, held to 1, and the
// distance of 2 means no hit. A segment of no length is treated as the point a.
bool OnSegment(const PMPoint& a, const PMPoint& b, const PMPoint& p) {
    const double dx = b.X() - a.X(), dy = b.Y() - a.Y(), len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X() - a.X()) * dx + (p.Y() - a.Y()) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.X() + t * dx - p.X(), a.Y() + t * dy - p.Y()) <= kTolerance;
}

// The sign tells on which side of the line from a to b the point lies. For a = (0,0), b = (0,10)
// and p = (-1,5) the result is 10; for p = (1,5) it is -10; on the line it is 0.
double Cross(const PMPoint& a, const PMPoint& b, const PMPoint& p) {
    return (b.X() - a.X()) * (p.Y() - a.Y()) - (p.X() - a.X()) * (b.Y() - a.Y());
}

// The row list's styles (0x1006) and ids (0x1351A) on the list widget's boss.
template <class List>
InterfacePtr<List> RowList(const IPMUnknown* list) {
    return InterfacePtr<List>(list, List::kDefaultIID);
}

// The tree view that holds a row widget: the nearest ancestor with the styles list.
IPMUnknown* QueryRowList(const IPMUnknown* row) {
    InterfacePtr<IWidgetParent> parent(row, IID_IWIDGETPARENT);
    return parent ? parent->QueryParentFor(IID_IUIDLISTDATA) : nullptr;
}

// The row a drop-down sits in, and the row's node.
IPMUnknown* RowOf(const IPMUnknown* dropDown) {
    InterfacePtr<IWidgetParent> parent(dropDown, IID_IWIDGETPARENT);
    return parent ? parent->GetParent() : nullptr;
}

// Checks the node type before the cast, so a node of another kind gives null instead of being read
// as a row.
const CharPatternNodeID* RowNode(const NodeID& node) {
    return node.GetNodeType() == kBrindlemaxCharPatternNodeType ? static_cast<const CharPatternNodeID*>(node.Get())
                                                                : nullptr;
}

// A run of characters that take one style.
struct StyleRun {
    // The end is exclusive: a run of the single character 7 is 7 to 8.
    int32_t start, end;
    UID style;
};

}  // namespace

NodeType CharPatternNodeID::GetNodeType() const { return kBrindlemaxCharPatternNodeType; }

// Compares the ids alone, so a row stays the same node when its style differs. The larger id
// answers -1: 5 against 3 gives -1. The other node must be of this class, as the cast does not
// check it.
int32_t CharPatternNodeID::Compare(const NodeIDClass* other) const {
    const int32_t o = static_cast<const CharPatternNodeID*>(other)->fID;
    return fID == o ? 0 : fID > o ? -1 : 1;
}

// Id first, then style; reading and writing share this order.
void CharPatternNodeID::Transfer(IPMStream* stream) {
    stream->XferInt32(fID);
    stream->XferUID(fStyle);
}

void CharPatternNodeID::Write(IPMStream* stream) const {
    // One body serves both directions; writing leaves the copy unchanged.
    CharPatternNodeID copy(*this);
    copy.Transfer(stream);
}

PMString CharPatternNodeID::GetDescription() const { return BrindlemaxNodeDescription(); }

// Acts on two messages: when the dialog has opened it fills the rows, and when OK was pressed it
// runs the pattern. The base class is called first because the test for a still open dialog
// depends on its having dealt with OK.
void CharPatternDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    if (change == kDialogOpenedMessage) {
        // Without a usable selection the user has already been told why, and the dialog closes
        // again at once.
        if (!FillCharPatternRows(panel)) {
            InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
            if (dialog) dialog->Close();
        }
        return;
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view || view->GetWidgetID() != kOKButtonWidgetID || change != kTrueStateMessage) return;
    // Still open after OK: the controller refused a field, and nothing runs.
    InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
    if (dialog && dialog->IsOpen()) return;
    RunInCommandSequence([&] { return ApplyCharacterPattern(this, panel); }, PMString("CharPattern"));
}

// Returns the id of the field that is wrong, which keeps the dialog open, or else leaves the
// answer to the base class. A panel without the precision field skips the check.
WidgetID CharPatternDialogController::ValidateDialogFields() {
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    IControlView* box = panel ? panel->FindWidget(kBrindlemaxCharPatternPrecisionWidgetID) : nullptr;
    InterfacePtr<ITextValue> precision(box, IID_ITEXTVALUE);
    if (precision && !precision->IsValueValid()) {
        CAlert::InformationAlert(PMString("Invalid value"));
        return kBrindlemaxCharPatternPrecisionWidgetID;
    }
    return CDialogController::ValidateDialogFields();
}

// Answers false, after an alert, when nothing is selected, when there is no key object or when the
// key object is not a text frame.
bool FillCharPatternRows(IPanelControlData* panel) {
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    if (items.IsEmpty()) {
        Alert("CharPatternErr1");
        return false;
    }
    UIDRef key;
    GetLayoutSelection(key);
    if (key == kInvalidUIDRef) {
        Alert("CharPatternErr2");
        return false;
    }
    Utils<IPageItemTypeUtils> types;
    if (!types || !types->IsTextFrame(key)) {
        Alert("CharPatternErr3");
        return false;
    }
    IControlView* list = panel->FindWidget(kBrindlemaxCharPatternListWidgetID, IPanelControlData::kWholeTree);
    InterfacePtr<IIntListData> ids = RowList<IIntListData>(list);
    InterfacePtr<IUIDListData> styles = RowList<IUIDListData>(list);
    // The selection is in order, so the dialog stays open even though no rows can be stored.
    if (!ids || !styles) return true;
    K2Vector<int32_t> rows;
    // The key frame is among the selected items but gets no row: 4 items give the rows 0, 1 and 2,
    // and a text frame selected alone gives none.
    for (int32_t i = 0; i + 1 < items.Length(); ++i) rows.push_back(i);
    ids->Set(rows);
    // Both lists need the same length, because a row's id is used as the index of its style.
    styles->Set(K2Vector<UID>(rows.size(), UID(0)));
    // Comes after both lists are set, since the tree's nodes are built from them.
    if (InterfacePtr<ITreeViewMgr> tree(list, IID_ITREEVIEWMGR); tree) tree->ChangeRoot();
    return true;
}

int32_t CharPatternListTreeViewAdapter::CountListItems() const {
    InterfacePtr<IIntListData> ids = RowList<IIntListData>(this);
    return ids ? int32_t(ids->Get().size()) : 0;
}

// An index outside a list gives a default, style 0 or n itself as id, so a node is made in each
// case.
NodeID CharPatternListTreeViewAdapter::GetNthListItem(int32_t n) const {
    InterfacePtr<IIntListData> ids = RowList<IIntListData>(this);
    InterfacePtr<IUIDListData> styles = RowList<IUIDListData>(this);
    const bool inStyles = styles && n >= 0 && size_t(n) < styles->Get().size();
    const bool inIds = ids && n >= 0 && size_t(n) < ids->Get().size();
    return CharPatternNodeID::Create(inStyles ? styles->Get()[size_t(n)] : UID(0), inIds ? ids->Get()[size_t(n)] : n);
}

bool16 CharPatternListTVWidgetMgr::RegisterStyles() {
    RegisterStyleWidget(2, kBrindlemaxCharPatternNodeWidgetRsrcID, kBrindlemaxPluginID);
    return 1;
}

// Ids count from 0 and the shown numbers from 1, so id 0 appears as "1".
bool16 CharPatternListTVWidgetMgr::ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t) const {
    const CharPatternNodeID* row = RowNode(node);
    if (row)
        SetWidgetText(widget, kBrindlemaxCharPatternRowNumberWidgetID,
                      PMString(std::to_string(row->GetID() + 1).c_str()));
    return 1;
}

// Fills the drop-down from the row's node and attaches afterwards, so setting the start value does
// not come back through this attachment as a choice of the user.
void CharPatternCharstyleddlObserver::AutoAttach() {
    InterfacePtr<ITreeNodeIDData> data(RowOf(this), IID_ITREENODEIDDATA);
    const CharPatternNodeID* row = data ? RowNode(data->Get()) : nullptr;
    InterfacePtr<IPanelControlData> rowPanel(RowOf(this), IID_IPANELCONTROLDATA);
    const UID style = row ? row->GetStyle() : UID(0);
    SetupStyleDropDown(rowPanel.get(), kBrindlemaxCharPatternStyleDropDownWidgetID, kCharacterStyles, style);
    // Style 0 means nothing has been chosen yet, and the drop-down then shows its first entry.
    if (style == 0) SetDropDownIndex(rowPanel.get(), kBrindlemaxCharPatternStyleDropDownWidgetID, 0);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    AttachObserver(this, subject.get(), IID_IPANELCONTROLDATA);
}

void CharPatternCharstyleddlObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    DetachObserver(this, subject.get(), IID_IPANELCONTROLDATA);
}

// Finds the row through the drop-down's parent and stores the chosen style in the list at the
// row's id, where ApplyCharacterPattern later reads it.
void CharPatternCharstyleddlObserver::Update(MessageID, ISubject*, PMIID protocol, void*) {
    if (protocol != IID_IPANELCONTROLDATA) return;
    IPMUnknown* row = RowOf(this);
    InterfacePtr<ITreeNodeIDData> data(row, IID_ITREENODEIDDATA);
    const CharPatternNodeID* node = data ? RowNode(data->Get()) : nullptr;
    InterfacePtr<IPMUnknown> list(QueryRowList(row));
    InterfacePtr<IUIDListData> styles = RowList<IUIDListData>(list.get());
    InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
    // A row whose id is outside the styles list has no place to store its choice.
    if (!node || !styles || node->GetID() < 0 || size_t(node->GetID()) >= styles->Get().size()) return;
    const UID chosen = GetChosenStyleUID(rowPanel.get(), kBrindlemaxCharPatternStyleDropDownWidgetID);
    if (chosen == styles->Get()[size_t(node->GetID())]) return;
    // The list is replaced as a whole: the current styles are copied, one entry is changed and the
    // copy is set.
    K2Vector<UID> copy = styles->Get();
    copy[size_t(node->GetID())] = chosen;
    styles->Set(copy);
}

// The item's position among its parent's children, or -1 when the item or its parent cannot be
// reached. The number is relative to that parent, so it orders items that share one.
int32_t ShapeStackingIndex(const UIDRef& item) {
    InterfacePtr<IHierarchy> h{item.ExistsInDB() ? Instantiate<IHierarchy>(item) : nullptr};
    if (!h || h->GetParentUID() == kInvalidUID) return -1;
    InterfacePtr<IHierarchy> parent{Instantiate<IHierarchy>({item.GetDataBase(), h->GetParentUID()})};
    return parent ? parent->GetChildIndex(item.GetUID()) : -1;
}

// The signed area by the trapezoid rule; the sign gives the ring's direction, which PointInRings
// uses to tell holes from filled parts. The square (0,0), (1,0), (1,1), (0,1) gives -1, and the
// same points in reverse give 1.
double RingArea(const K2Vector<PMPoint>& points) {
    const PointRing ring = MakeClosedRing(points);
    // A closed ring repeats its first point, so a triangle has 4 entries and anything shorter
    // encloses no area.
    if (ring.size() < 4) return 0;
    double sum = 0;
    for (size_t k = 1; k < ring.size(); ++k) sum += (ring[k - 1].y() - ring[k].y()) * (ring[k - 1].x() + ring[k].x());
    return sum / 2;
}

// Counts how often the polygon winds round the point, looking along the line of equal Y towards
// larger X. Fewer than 3 points, or a point on an edge, count as outside.
bool16 PointInPolygon(const K2Vector<PMPoint>& points, const PMPoint& p) {
    const size_t n = points.size();
    if (n < 3) return 0;
    int winding = 0;
    for (size_t k = 0; k < n; ++k) {
        const PMPoint& a = points[k];
        const PMPoint& b = points[(k + 1) % n];
        if (OnSegment(a, b, p)) return 0;
        // Each edge includes its lower Y and excludes its upper one, so a corner level with the
        // point is counted once. With p at Y = 5, an edge from 0 to 5 is passed over and the next
        // one from 5 to 10 is counted.
        if (a.Y() <= p.Y()) {
            if (b.Y() > p.Y() && Cross(a, b, p) > 0) ++winding;
        } else if (b.Y() <= p.Y() && Cross(a, b, p) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// Walks the rings in order and lets the last one that contains the point decide. A ring with the
// direction of the first fills, one with the opposite direction cuts a hole. With areas 100 and
// -16, a point in both is outside; a third ring of area 4 around it makes it inside again. A
// single ring needs no areas.
bool16 PointInRings(const PolygonList& rings, const K2Vector<double>& areas, const PMPoint& p) {
    if (rings.size() == 1) return PointInPolygon(rings[0], p);
    if (rings.empty() || areas.size() < rings.size()) return 0;
    const bool outerPositive = areas[0] > kTolerance;
    bool16 inside = 0;
    for (size_t k = 0; k < rings.size(); ++k) {
        const double a = areas[k];
        // A flat ring has no usable direction and is left out.
        if (a <= kTolerance && a >= -kTolerance) continue;
        if (PointInPolygon(rings[k], p)) inside = (a > kTolerance) == outerPositive;
    }
    return inside;
}

// Goes from the character to its composed line, its run and its glyph, takes the glyph's bounds
// from the font and carries them through the matrices. The result is a four-cornered box rather
// than the drawn shape, and it is empty when a step on the way fails.
PMPolygon4 GetCharacterOutline(ITextModel* model, int32_t index) {
    InterfacePtr<IComposedLines> lines(model, IID_ICOMPOSEDLINES);
    if (!lines) return {};
    std::unique_ptr<ComposedLineIterator> it(lines->NewLineIterator(index));
    ComposedLine line;
    // The line found must really contain the index; its end is exclusive.
    if (!it || !it->Next(&line) || index < line.start || index >= line.start + line.span) return {};
    InterfacePtr<ITextLine> textLine(it->QueryLine());
    InterfacePtr<ITextRun> run(textLine ? textLine->QueryRunAt(index) : nullptr);
    InterfacePtr<IRunGlyphs> glyphs(run, IID_IRUNGLYPHS);
    InterfacePtr<IDrawingStyle> style(run ? run->QueryDrawingStyle() : nullptr);
    if (!glyphs || !style) return {};
    int32_t glyph = -1;
    // Looks for the glyph that begins at this character. In a run starting at 100 with glyph
    // offsets 2 and 4, as after a ligature of two letters, index 103 has no glyph of its own and
    // the result is empty.
    for (int32_t g = 0; g < glyphs->GetGlyphCount() && glyph < 0; ++g)
        if (run->GetTextStart() + glyphs->GetTextOffset(g) == index) glyph = g;
    if (glyph < 0) return {};
    InterfacePtr<IFontMgr> fonts(static_cast<IFontMgr*>(GetExecutionContextSession()->QueryInterface(IID_IFONTMGR)));
    InterfacePtr<IPMFont> font(style->QueryFont());
    PMMatrix fontMatrix;
    style->FillOutFontMatrix(&fontMatrix);
    InterfacePtr<IFontInstance> instance(fonts && font ? fonts->QueryFontInstance(font.get(), fontMatrix) : nullptr);
    const PMRect box = instance ? instance->GetGlyphBounds(glyphs->GetGlyphID(glyph)) : PMRect();
    if (box.Left() == 0 && box.Top() == 0 && box.Right() == 0 && box.Bottom() == 0) return {};
    PMPolygon4 outline(box);
    // The order matters: the glyph's own matrix first, then the run's offset in the line, then the
    // line's matrix. Swapped, a scaled or rotated line would put the box in the wrong place.
    const PMMatrix runMatrix =
        PMMatrix::Translation(run->GetXPosition(), run->GetYPosition()).Then(textLine->GetMatrix());
    outline.Transform(glyphs->GetGlyphMatrix(glyph).Then(runMatrix));
    return outline;
}

// Gathers the input for PatternCharacters from the selection and the dialog: the key frame gives
// the text, the other items the shapes and the rows the styles.
int32_t ApplyCharacterPattern(CharPatternDialogObserver*, IPanelControlData* panel) {
    // A finer precision makes no visible difference and only costs time and memory.
    const PMReal precision = GetWidgetTextValue(panel, kBrindlemaxCharPatternPrecisionWidgetID);
    // Written as a negated range so that a value that is not a number is refused as well.
    if (!(precision >= 0 && precision <= 1000)) return 1;
    UIDRef key;
    UIDList shapes;
    GetLayoutSelection(key, &shapes);
    // The key frame holds the text and must not count as a shape over it.
    if (const int32_t at = key == kInvalidUIDRef ? -1 : shapes.Location(key.GetUID()); at >= 0) shapes.Remove(at);
    K2Vector<UID> order = shapes.UIDs();
    // The sorted position is what links a shape to its row: the shape with the lowest index takes
    // the first row's style. Equal indexes keep the order of the selection.
    std::stable_sort(order.begin(), order.end(), [&](UID a, UID b) {
        return ShapeStackingIndex({shapes.GetDataBase(), a}) < ShapeStackingIndex({shapes.GetDataBase(), b});
    });
    InterfacePtr<IGraphicFrameData> frameData{key == kInvalidUIDRef ? nullptr : Instantiate<IGraphicFrameData>(key)};
    InterfacePtr<ITextFrameColumn> column(frameData ? frameData->QueryTextFrame() : nullptr);
    InterfacePtr<ITextModel> model(column ? column->QueryTextModel() : nullptr);
    IControlView* list =
        panel ? panel->FindWidget(kBrindlemaxCharPatternListWidgetID, IPanelControlData::kWholeTree) : nullptr;
    InterfacePtr<IUIDListData> styleList = RowList<IUIDListData>(list);
    if (!model || !styleList) return 1;
    UIDList ordered(shapes.GetDataBase());
    for (UID u : order) ordered.Append(u);
    // Restricts the work to the characters this frame holds, not the whole story.
    const int32_t s0 = column->TextStart();
    return PatternCharacters(model.get(), s0, s0 + column->TextSpan(), ordered, styleList->Get(),
                             GetWidgetBool(panel, kBrindlemaxCharPatternPerCharacterWidgetID), precision);
}

// For each character from s0 up to but not including e0, finds the first shape that contains its
// centre and applies that shape's style. Characters outside all the shapes keep their style.
int32_t PatternCharacters(ITextModel* model, int32_t s0, int32_t e0, const UIDList& shapes, const K2Vector<UID>& styles,
                          bool16 perCharacter, double precision) {
    if (!model || !(precision >= 0 && precision <= 1000)) return 1;
    RangeProgressBar bar(PMString("Creat"), 0, e0 - s0);
    // Precision is the number of samples per unit: 4 gives a step of 0.25.
    const double step = 1 / precision;
    const size_t n = size_t(shapes.Length());
    std::vector<PolygonList> rings(n);
    std::vector<K2Vector<double>> areas(n);
    // The shapes are sampled once before the loop, as the same rings serve all the characters; the
    // areas stay parallel to the rings, as PointInRings requires.
    for (size_t j = 0; j < n; ++j) {
        SampleItemPaths(shapes.GetRef(int32_t(j)), rings[j], step);
        for (const K2Vector<PMPoint>& ring : rings[j]) areas[j].push_back(RingArea(ring));
    }
    std::vector<StyleRun> runs;
    for (int32_t i = s0; i < e0; ++i) {
        bar.SetPosition(i - s0);
        if (bar.WasCancelled()) return 1;
        const PMPoint centre = GetCharacterOutline(model, i).BoundingBox().GetCenter();
        size_t j = 0;
        while (j < n && !PointInRings(rings[j], areas[j], centre)) ++j;
        // Where shapes overlap, the search above has stopped at the first in the list, so a
        // character in shapes 0 and 2 takes the style of shape 0.
        if (j == n) continue;
        const UID style = j < styles.size() ? styles[j] : UID(0);
        // Per character, the style is applied at once, so a cancel leaves the earlier characters
        // styled. Otherwise nothing is applied until the loop has finished.
        if (perCharacter) {
            if (ApplyStyleToRange(model, style, RangeData(i, i + 1), kCharAttrStrandBoss) != kSuccess) {
                ShowNumberAlert(int32_t(style));
                return 1;
            }
        } else if (!runs.empty() && runs.back().end == i && runs.back().style == style) {
            // A run grows only when the character follows directly and takes the same style. One
            // style on 10, 11 and 13 gives the runs 10 to 12 and 13 to 14, so the uncovered 12 is
            // not touched.
            runs.back().end = i + 1;
        } else {
            runs.push_back({i, i + 1, style});
        }
    }
    // Styles do not change indexes, so the collected runs are still valid here, and each costs one
    // command instead of one per character.
    for (const StyleRun& r : runs)
        if (ApplyStyleToRange(model, r.style, RangeData(r.start, r.end), kCharAttrStrandBoss) != kSuccess) return 1;
    return 0;
}

HOST_IMPLEMENTATION(CharPatternDialogController, kBrindlemaxCharPatternDialogControllerImpl);
HOST_IMPLEMENTATION(CharPatternDialogObserver, kBrindlemaxCharPatternDialogObserverImpl);
HOST_IMPLEMENTATION(CharPatternListTVWidgetMgr, kBrindlemaxCharPatternListTVWidgetMgrImpl);
HOST_IMPLEMENTATION(CharPatternListTreeViewAdapter, kBrindlemaxCharPatternListTreeViewAdapterImpl);
HOST_IMPLEMENTATION(CharPatternCharstyleddlObserver, kBrindlemaxCharPatternCharstyleddlObserverImpl);
