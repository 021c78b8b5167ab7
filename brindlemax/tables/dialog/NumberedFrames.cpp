/*
 * Puts numbered text frames into a table at the places where it breaks into a further piece, and
 * removes or renumbers them later. Each frame hangs in the table's text as an inline object
 * bearing a mark, and that mark is how later runs tell these frames from other anchored objects.
 * Adding always clears the marked frames of the table first, so a repeated run replaces them.
 * Renumbering takes the object style from an existing frame and then goes through the same adding
 * path. Numbers start again at 1 in each table.
 */
#include "brindlemax/tables/dialog/NumberedFrames.h"

#include <algorithm>
#include <memory>
#include <string>

#include "brindlemax/annotation/ChineseNumeralText.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/tables/dialog/RowOperations.h"
#include "brindlemax/tables/dialog/TableMeasures.h"
#include "host/alerts/CAlert.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/CreateObject.h"
#include "host/document/IHierarchy.h"
#include "host/document/IKeyedData.h"
#include "host/document/IObjectStyles.h"
#include "host/document/Utils.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStyles.h"

namespace {

constexpr ScopeTrio kFramesScope{kBrindlemaxTableFramesScopeDocumentRadioWidgetID,
                                 kBrindlemaxTableFramesScopeStoryRadioWidgetID,
                                 kBrindlemaxTableFramesScopeSelectionRadioWidgetID};

// The scope's tables, each once, in order.
UIDList FramesScopeTables(IPanelControlData* panel) {
    // The scope may name a table more than once; the first occurrence keeps its place and later
    // ones are dropped.
    const UIDList found = ScopeTables(panel, kFramesScope);
    UIDList out(found.GetDataBase());
    for (UID u : found)
        if (out.Location(u) < 0) out.Append(u);
    return out;
}

// `n` counts from the length down to 1 and reads position n - 1, so an empty list simply gives an
// empty one.
UIDList Reversed(const UIDList& list) {
    UIDList out(list.GetDataBase());
    for (int32_t n = list.Length(); n > 0; --n) out.Append(list.At(n - 1));
    return out;
}

TableStep StepOf(int32_t status) { return status == 0 ? TableStep::kNext : TableStep::kFail; }

// The marked inline objects in the table's text, in text order; false when
// its text cannot be had.
bool MarkedInlines(const UIDRef& table, InterfacePtr<ITextModel>& text, std::vector<OwnedItemRecord>& marked) {
    // A table that is gone from the database gets no container and ends in false. Having the text
    // but no marked object is a success with an empty list.
    InterfacePtr<ITableTextContainer> cells{table.ExistsInDB() ? Instantiate<ITableTextContainer>(table) : nullptr};
    int32_t start = -1, length = -1;
    if (!cells || !cells->GetTextRange(&start, &length)) return false;
    text = InterfacePtr<ITextModel>(cells->QueryTextModel());
    Utils<ITextUtils> utils;
    if (!text || !utils) return false;
    OwnedItemList owned;
    utils->GetOwnedItems(text.get(), start, length, owned, 0);
    // The mark is read with a fallback of 0, so an anchored object without it is left out and
    // never deleted by these tools.
    for (const OwnedItemRecord& r : owned)
        if (r.classID == kAnchoredObjectBoss &&
            GetItemShortData({table.GetDataBase(), r.uid}, kBrindlemaxTableMarkKey, 0))
            marked.push_back(r);
    return true;
}

// `chinese` matters only when `number` is set; without it the text is used as it stands.
struct FrameText {
    WideString text;
    bool16 number = 0, chinese = 0;
};
FrameText ReadFrameText(IPanelControlData* panel) {
    return {GetWidgetText(panel, kBrindlemaxTableFramesTextWidgetID).GetWideString(),
            GetWidgetBool(panel, kBrindlemaxTableFramesNumberCheckWidgetID),
            GetWidgetBool(panel, kBrindlemaxTableFramesChineseRadioWidgetID)};
}

}  // namespace

// Answers the fallback for a missing item, missing data or a value that is not exactly the size of
// an int16_t. The size check also keeps the copy below within `value`.
int16_t GetItemShortData(const UIDRef& item, PersistKey key, int16_t fallback) {
    InterfacePtr<IKeyedData> data{item.ExistsInDB() ? Instantiate<IKeyedData>(item) : nullptr};
    auto bytes = data ? data->GetData(key) : std::nullopt;
    if (!bytes || bytes->size() != sizeof(int16_t)) return fallback;
    int16_t value = 0;
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<uint8_t*>(&value));
    return value;
}

void SetItemIntData(const UIDRef& item, PersistKey key, int32_t value) {
    InterfacePtr<IKeyedData> data{item.ExistsInDB() ? Instantiate<IKeyedData>(item) : nullptr};
    if (data) data->SetData(key, &value, sizeof value);
}

// Climbs from the style to the root of its hierarchy and looks at its position among the root's
// direct children: indexes 0 to 3 count as default styles, index 4 does not. A root without
// children answers 1, while an invalid style or a missing interface answers 0.
bool16 IsDefaultObjectStyle(IDataBase* db, UID style) {
    InterfacePtr<IObjectStyleInfo> info{db && style != kInvalidUID ? Instantiate<IObjectStyleInfo>({db, style})
                                                                   : nullptr};
    InterfacePtr<IStyleHierarchy> node(info.get(), IID_ISTYLEHIERARCHY);
    InterfacePtr<IStyleHierarchy> top{node ? Instantiate<IStyleHierarchy>({db, node->GetRootUID()}) : nullptr};
    if (!top) return 0;
    if (top->GetChildCount() == 0) return 1;
    const int32_t at = top->GetChildIndex(style);
    return at >= 0 && at < 4;
}

std::vector<int32_t> CollectTableBreakTextIndexes(const UIDRef& table) {
    std::vector<int32_t> out;
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    InterfacePtr<ITableTextContainer> cells{table.ExistsInDB() ? Instantiate<ITableTextContainer>(table) : nullptr};
    if (!model || !cells) return out;
    const auto pieces = CollectTablePieces(table);
    // Starts at 1 because no break lies before the first piece. A table in three pieces gives at
    // most two indexes, in piece order.
    for (size_t n = 1; n < pieces.size(); ++n) {
        for (const TablePieceRow& r : pieces[n]->GetRows()) {
            // The first body row of the piece marks the break; header and footer rows are passed
            // over, and a piece without body rows adds nothing.
            if (!r.IsBodyRow()) continue;
            const GridAddress at{r.GetRowIndex(), 0};
            // Going through the cell's area leads from column 0 to the cell's top-left position,
            // so a row covered by a cell from above yields the start of that cell's text.
            const int32_t start = cells->GetCellTextStart(model->GetGridID(model->GetCellArea(at).TopLeft()));
            if (start >= 0) out.push_back(start);
            break;
        }
    }
    return out;
}

// Works in two steps: a placeholder character goes into the story at the index, then the frame is
// anchored to that character. The story grows by one character, so text indexes at or after this
// one that were taken earlier no longer fit.
int32_t AnchorItemAtTextIndex(ITextModel* story, int32_t index, const UIDRef& frame, UIDRef* inlineObject) {
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return 1;
    InterfacePtr<ICommand> insert{commands->QueryInsertCommand(index, std::make_shared<WideString>(u"\uFFFC"), 0)};
    if (!insert || CmdUtils::ProcessCommand(insert) != kSuccess) return 1;
    InterfacePtr<ICommand> anchor{CmdUtils::CreateCommand(kAnchorItemCmdBoss)};
    InterfacePtr<IRangeData> at(anchor.get(), IID_IRANGEDATA);
    InterfacePtr<IUIDData> item(anchor.get(), IID_IUIDDATA);
    if (!anchor || !at || !item) return 1;
    at->Set(RangeData(index, index));
    item->Set(frame);
    anchor->SetItemList(UIDList(::GetUIDRef(story)));
    if (CmdUtils::ProcessCommand(anchor) != kSuccess) return 1;
    // Once anchored, the frame sits under the inline object, so its parent is the object to hand
    // back. `inlineObject` may be null when the caller does not need it.
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(frame)};
    const UID parent = h ? h->GetParentUID() : kInvalidUID;
    if (parent == kInvalidUID) return 1;
    if (inlineObject) *inlineObject = UIDRef(frame.GetDataBase(), parent);
    return 0;
}

int32_t DeleteNumberedFrames(const UIDRef& table) {
    InterfacePtr<ITextModel> text;
    std::vector<OwnedItemRecord> marked;
    if (!MarkedInlines(table, text, marked)) return 1;
    InterfacePtr<ITextModelCmds> commands(text.get(), IID_ITEXTMODELCMDS);
    if (!commands) return 1;
    // The last first, so that the indexes before it stay where they were.
    for (auto r = marked.rbegin(); r != marked.rend(); ++r) {
        // Deletes the one character that holds the inline object, the counterpart of the character
        // inserted when anchoring.
        InterfacePtr<ICommand> remove{commands->QueryDeleteCommand(r->index, 1, 0)};
        if (!remove || CmdUtils::ProcessCommand(remove) != kSuccess) return 1;
    }
    return 0;
}

// Looks only at the first marked object and reads the style from the frame, its first child.
// kInvalidUID covers a table without marked frames as well as one whose text cannot be had.
UID GetNumberedFrameStyle(const UIDRef& table) {
    InterfacePtr<ITextModel> text;
    std::vector<OwnedItemRecord> marked;
    if (!MarkedInlines(table, text, marked) || marked.empty()) return kInvalidUID;
    InterfacePtr<IHierarchy> holder{Instantiate<IHierarchy>({table.GetDataBase(), marked.front().uid})};
    const UID frame = holder && holder->GetChildCount() > 0 ? holder->GetChildUID(0) : kInvalidUID;
    InterfacePtr<IAppliedObjectStyle> style{
        frame != kInvalidUID ? Instantiate<IAppliedObjectStyle>({table.GetDataBase(), frame}) : nullptr};
    return style ? style->GetAppliedStyle() : kInvalidUID;
}

int32_t AddNumberedCellFrames(const UIDRef& table, UID objectStyle, const WideString& text, bool16 number,
                              bool16 chinese) {
    // Must come before the breaks are collected, since deleting the old frames shifts the text
    // indexes and can change where the table breaks.
    if (DeleteNumberedFrames(table) != 0) return 1;
    IDataBase* db = table.GetDataBase();
    UIDRef templ;
    // One styled template is made per table and copied for every break; it is never anchored
    // itself.
    if (CreateTextFrame(UIDRef(db, kInvalidUID), &templ, PMRect(0, 0, 200, 200), 1, 1, 0, 1) != kSuccess ||
        ApplyObjectStyle(UIDList(templ), objectStyle) != kSuccess)
        return 1;
    const std::vector<int32_t> breaks = CollectTableBreakTextIndexes(table);
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    InterfacePtr<ITextModel> story(cells ? cells->QueryTextModel() : nullptr);
    if (!story) return 1;
    // Runs from the last break to the first, because each insertion moves the text behind it. With
    // breaks at 40 and 95, frame 2 goes in at 95 and then frame 1 at 40; in the other order 95
    // would already have become 96. `i` is also the number shown, hence the count from 1.
    for (size_t i = breaks.size(); i > 0; --i) {
        WideString label = text;
        // The numeral follows the text directly: "No. " at the second break gives "No. 2".
        if (number) {
            WideString numeral;
            if (chinese)
                GetChineseNumeralText(int32_t(i), numeral);
            else
                numeral = WideString(std::to_string(i));
            label.Append(numeral);
        }
        UIDRef copy;
        UIDRef holder;
        // The label has to be in the frame before the fit, which sizes the frame by its content,
        // and the anchoring takes the finished frame.
        if (CopyItemToDataBase(templ, db, &copy) != kSuccess || InsertFrameText(copy, 0, label) != kSuccess ||
            FitFrameToContent(copy, 1) != kSuccess ||
            AnchorItemAtTextIndex(story.get(), breaks[i - 1], copy, &holder) != 0)
            return 1;
        // The mark goes on the inline object and not on the frame, because MarkedInlines tests the
        // objects it finds in the text.
        SetItemShortData(holder, kBrindlemaxTableMarkKey, 1);
        SetItemIntData(holder, kBrindlemaxTableMarkValueKey, int32_t(objectStyle));
    }
    // Also reached when the table has no breaks, so the template does not stay behind in the
    // document.
    return DeleteItems(UIDList(templ)) == kSuccess ? 0 : 1;
}

int32_t AddNumberedFramesInScope(IPanelControlData* panel) {
    const UID style = GetChosenStyleUID(panel, kBrindlemaxTableFramesObjectStyleListWidgetID);
    // A default style is refused before any table is touched. The user gets the alert and the
    // status is still 0.
    if (IsDefaultObjectStyle(GetFrontDocumentDataBase(), style)) {
        CAlert::InformationAlert(
            PMString("Default styles are not allowed. Create a new object style and set the location object option."));
        return 0;
    }
    const UIDList tables = FramesScopeTables(panel);
    const FrameText f = ReadFrameText(panel);
    return ForEachTable(Reversed(tables), true, [&](const UIDRef& table) {
        return StepOf(AddNumberedCellFrames(table, style, f.text, f.number, f.chinese));
    });
}

// Needs no style or text from the panel, and a table without marked frames counts as a success.
int32_t DeleteNumberedFramesInScope(IPanelControlData* panel) {
    return ForEachTable(FramesScopeTables(panel), true,
                        [](const UIDRef& table) { return StepOf(DeleteNumberedFrames(table)); });
}

int32_t RenumberFramesInScope(IPanelControlData* panel) {
    const UIDList tables = FramesScopeTables(panel);
    const FrameText f = ReadFrameText(panel);
    return ForEachTable(Reversed(tables), true, [&](const UIDRef& table) {
        // The style must be fetched before adding, which deletes the frames it is read from.
        // Tables without numbered frames are passed over, so renumbering does not add frames where
        // there were none.
        const UID style = GetNumberedFrameStyle(table);
        if (style == kInvalidUID) return TableStep::kNext;
        return StepOf(AddNumberedCellFrames(table, style, f.text, f.number, f.chinese));
    });
}
