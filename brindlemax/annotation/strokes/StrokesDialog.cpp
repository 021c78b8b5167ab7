/*
 * Drives the stroke-order dialog: it reads the panel into members, builds a text frame for each
 * ideograph in scope and adorns the frames' text. Changes to the document run inside one abortable
 * command sequence, opened when the dialog is set up and ended or rolled back by the buttons.
 * Update receives the widget messages and, while the preview is on, passes them to
 * UpdateStrokesPreview, which either rebuilds the frames or edits the existing ones. fFrames,
 * fCharacters and fGlyphRects are parallel lists: index k means the same ideograph in each, so
 * they must be cleared and filled together.
 */
#include "brindlemax/annotation/strokes/StrokesDialog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "brindlemax/annotation/strokes/StrokeFonts.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/core/Factory.h"
#include "host/document/IDocument.h"
#include "host/document/IHierarchy.h"
#include "host/document/IKeyedData.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/text/ITextAttribute.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"

namespace {

constexpr PMIID kParagraphStyles = 0xCA0C, kCharacterStyles = 0xCA0D;
constexpr int32_t kLayoutSelection = 0x17F;
// Two box values closer than this count as equal, so a notification that brings no real change
// does not redo the frames. Tints are compared as fractions, offsets and sizes as the boxes give
// them.
constexpr double kTolerance = 1e-8;
const WideString kRegular(u"Regular");

// Held as code page 936 text, as the product's Chinese messages are.
const PMString kNoScopeAlert(
    "\xD1\xA1\xD4\xF1\xBE\xDF\xCC\xE5\xCE\xC4\xB1\xBE\\\xCE\xC4\xB1\xBE\xBF\xF2\xA3\xAC\xBB\xF2\xD5\xDF\xCE\xC4\xB1\xBE"
    "\xD1\xF9\xCA\xBD\xBA\xF3\xD6\xD8\xCA\xD4",
    PMString::Encoding::kCodePage936);
const PMString kSameStyleAlert(
    "\xB2\xBB\xD4\xCA\xD0\xED\xD3\xA6\xD3\xC3\xB6\xCE\xC2\xE4\xD1\xF9\xCA\xBD\xD3\xEB\xB2\xE9\xD5\xD2\xB6\xCE\xC2\xE4"
    "\xD1\xF9\xCA\xBD\xCF\xE0\xCD\xAC",
    PMString::Encoding::kCodePage936);

// Shown when a box fails Usable, whether on OK or during the preview.
const PMString kInvalidValueAlert("Invalid value");

// Observed widgets and their protocols.
const std::pair<WidgetID, PMIID> kObserved[] = {
    {kBrindlemaxStrokesPreviewWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesFindParaStyleCheckWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesFindParaStyleListWidgetID, IID_IPANELCONTROLDATA},
    {kBrindlemaxStrokesFindCharStyleCheckWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesFindCharStyleListWidgetID, IID_IPANELCONTROLDATA},
    {kBrindlemaxStrokesKaiSetRadioWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesSongSetRadioWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesWidthRadioWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesHeightRadioWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesFrameParaStyleListWidgetID, IID_IPANELCONTROLDATA},
    {kBrindlemaxStrokesBGCheckWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesBGSwatchListWidgetID, IID_IPANELCONTROLDATA},
    {kBrindlemaxStrokesBGTintWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxStrokesFTCheckWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxStrokesFTSwatchListWidgetID, IID_IPANELCONTROLDATA},
    {kBrindlemaxStrokesFTTintWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxStrokesOffsetXWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxStrokesOffsetYWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxStrokesSizeWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxStrokesDeleteButtonWidgetID, IID_IBOOLEANCONTROLDATA},
};

// A box and the widget it enables.
const std::pair<WidgetID, WidgetID> kEnables[] = {
    {kBrindlemaxStrokesFindParaStyleCheckWidgetID, kBrindlemaxStrokesFindParaStyleListWidgetID},
    {kBrindlemaxStrokesFindCharStyleCheckWidgetID, kBrindlemaxStrokesFindCharStyleListWidgetID},
    {kBrindlemaxStrokesBGCheckWidgetID, kBrindlemaxStrokesBGGroupWidgetID},
    {kBrindlemaxStrokesFTCheckWidgetID, kBrindlemaxStrokesFTGroupWidgetID},
};

// One adornment family's attribute classes and widgets.
struct Family {
    // ApplyStrokeAttributes writes one attribute of each of these classes; source is the one that
    // carries the ideograph itself as text. Turning the family off touches onOff alone.
    ClassID onOff, color, tint, source;
    // tintBox holds a percentage, while the attribute takes a fraction.
    WidgetID box, swatch, tintBox;
};
const Family kBackground{kBrindlemaxStrokesBGOnAttrBoss,    kBrindlemaxStrokesBGColorAttrBoss,
                         kBrindlemaxStrokesBGTintAttrBoss,  kBrindlemaxStrokesBGStringAttrBoss,
                         kBrindlemaxStrokesBGCheckWidgetID, kBrindlemaxStrokesBGSwatchListWidgetID,
                         kBrindlemaxStrokesBGTintWidgetID};
const Family kForeground{kBrindlemaxStrokesFTOnAttrBoss,    kBrindlemaxStrokesFTColorAttrBoss,
                         kBrindlemaxStrokesFTTintAttrBoss,  kBrindlemaxStrokesFTStringAttrBoss,
                         kBrindlemaxStrokesFTCheckWidgetID, kBrindlemaxStrokesFTSwatchListWidgetID,
                         kBrindlemaxStrokesFTTintWidgetID};

// The k-th character of a list of characters (a surrogate pair is one).
WideString CharacterAt(const WideString& characters, int32_t k) {
    // i counts UTF-16 units and k counts characters down to 0. With k = 1 and a surrogate pair in
    // front, the first pass moves i to 2 and the second returns the character there. A k past the
    // end, or a negative one, runs the loop out and gives an empty string.
    for (size_t i = 0; i < characters.str().size(); --k) {
        const UTF32TextChar c = characters.CodePointAt(i);
        if (k == 0) return WideString().Append(c);
        i += c.GetValue() > 0xFFFF ? 2 : 1;
    }
    return WideString();
}

ErrorCode ApplyList(const UIDRef& story, const RangeData& range, const std::shared_ptr<AttributeBossList>& list) {
    InterfacePtr<ITextModelCmds> cmds{Instantiate<ITextModelCmds>(story)};
    // A story without the command interface and a command that could not be made both leave cmd
    // null, which is reported as kFailure.
    InterfacePtr<ICommand> cmd(cmds ? cmds->QueryApplyCommand(range.start, range.Length(), list, kCharAttrStrandBoss)
                                    : nullptr);
    return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
}

// Creates an attribute of class cls, sets its value through the interface iid and puts it in the
// list. Value must be the interface that iid names, since the compiler cannot check that pairing.
// False means that the object could not be made and the list is unchanged.
template <class Value, class T>
bool AddAttribute(AttributeBossList& list, ClassID cls, PMIID iid, const T& value) {
    InterfacePtr<Value> attribute(CreateObject<Value>(cls, iid));
    if (!attribute) return false;
    attribute->Set(value);
    list.ApplyAttribute(attribute);
    return true;
}

PMPoint Point(const UIDRef& frame, int32_t index) { return GetItemBoundsPoint(frame, index); }

}  // namespace

// Gathers the four attributes in one list, so that a single command sets them together. When one
// of them cannot be created, nothing is applied to the text. The tint is a fraction: callers in
// this dialog divide the box's percentage by 100.
ErrorCode ApplyStrokeAttributes(const ClassID& onOff, const ClassID& color, const ClassID& tint, const ClassID& source,
                                const UIDRef& story, const RangeData& range, const UIDRef& colorRef, PMReal tintValue,
                                const WideString& character) {
    auto list = std::make_shared<AttributeBossList>();
    if (!AddAttribute<ITextAttrUID>(*list, color, IID_ITEXTATTRUID, colorRef.GetUID()) ||
        !AddAttribute<ITextAttrReal>(*list, tint, IID_ITEXTATTRREAL, tintValue) ||
        !AddAttribute<ITextAttrBoolean>(*list, onOff, IID_ITEXTATTRBOOLEAN, bool16(1)) ||
        !AddAttribute<ITextAttrWideString>(*list, source, IID_ITEXTATTRWIDESTRING, character))
        return kFailure;
    return ApplyList(story, range, list);
}

// Writes only the on/off attribute. Colour, tint and source stay on the text, which does no harm
// to a later switch-on because ApplyStrokeAttributes sets all four again.
ErrorCode TurnOffStrokeAttribute(const ClassID& onOff, const UIDRef& story, const RangeData& range) {
    auto list = std::make_shared<AttributeBossList>();
    if (!AddAttribute<ITextAttrBoolean>(*list, onOff, IID_ITEXTATTRBOOLEAN, bool16(0))) return kFailure;
    return ApplyList(story, range, list);
}

// Appends each accessible story and, if asked, its full range. BuildStrokeFrames pairs the two
// lists by index, so a story whose model cannot be had still gets a range, the empty (0, 0).
void CollectStories(IDocument* document, UIDList& stories, std::vector<RangeData>* ranges) {
    InterfacePtr<IStoryList> list(document, IID_ISTORYLIST);
    for (int32_t i = 0; list && i < list->GetUserAccessibleStoryCount(); ++i) {
        const UIDRef story = list->GetNthUserAccessibleStoryUID(i);
        // A list that is still empty is rebuilt on the story's own database, since a UID means
        // something only within its database.
        if (stories.IsEmpty()) stories = UIDList(story.GetDataBase());
        stories.Append(story.GetUID());
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        if (ranges) ranges->push_back(RangeData(0, model ? model->TotalLength() : 0));
    }
}

// Finds the frames that BuildStrokeFrames marked, in this session of the dialog or an earlier one,
// by reading the key's data on each item. Without a front document or its spread list, items is
// left as it was.
void CollectMarkedItems(const PersistKey& key, UIDList& items) {
    IDocument* document = GetFrontDocument();
    IDataBase* db = document ? GetFrontDocumentDataBase() : nullptr;
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!db || !spreads) return;
    // A list that belongs to another database is replaced by an empty one, so what the caller had
    // in it is dropped.
    if (items.GetDataBase() != db) items = UIDList(db);
    // Every item below each spread, pasteboard included; an item is named once.
    for (int32_t s = 0; s < spreads->GetSpreadCount(); ++s) {
        UIDList all(db);
        FlattenGroups(UIDList(UIDRef(db, spreads->GetNthSpreadUID(s))), all);
        for (int32_t i = 0; i < all.Length(); ++i) {
            InterfacePtr<IKeyedData> data{Instantiate<IKeyedData>(all.GetRef(i))};
            const auto value = data ? data->GetData(key) : std::nullopt;
            int16_t mark = 0;
            // The mark is a 16-bit value. Data of another size is not copied, which leaves mark at
            // 0 and the item out of the list.
            if (value && value->size() == sizeof mark)
                std::copy(value->begin(), value->end(), reinterpret_cast<uint8_t*>(&mark));
            if (mark != 0 && items.Location(all[i]) < 0) items.Append(all[i]);
        }
    }
}

UIDRef strokesDialogObserver::ChosenStyle(WidgetID dropDown) const {
    return UIDRef(GetFrontDocumentDataBase(), GetChosenStyleUID(Panel(), dropDown));
}

UIDRef strokesDialogObserver::ChosenSwatch(WidgetID dropDown) const {
    return UIDRef(GetFrontDocumentDataBase(), GetChosenSwatch(Panel(), dropDown));
}

// Leaves fSequence set, because RollBack may still be called on the ended sequence.
void strokesDialogObserver::EndSequence() {
    if (fSequence) CmdUtils::EndCommandSequence(fSequence);
}

// Undoes the sequence back to fMark. That mark is taken directly after the sequence begins, so
// whatever was done in it goes.
void strokesDialogObserver::RollBack() {
    if (fSequence) CmdUtils::RollBackCommandSequence(fSequence, fMark);
}

// The mark has to be set before the first change; a change made ahead of it would survive
// RollBack. If no sequence can be begun, fSequence is null and EndSequence and RollBack do
// nothing.
void strokesDialogObserver::BeginSequence() {
    fSequence.reset(CmdUtils::BeginAbortableCmdSeq());
    if (fSequence) fMark = CmdUtils::SetSequenceMark(fSequence);
}

// Throws away what the current sequence did and opens a fresh one, so that the dialog can go on
// working after a failure. The new sequence has no name; Renew is the variant that gives it one.
void strokesDialogObserver::Restart() {
    EndSequence();
    RollBack();
    BeginSequence();
}

void strokesDialogObserver::Renew() {
    Restart();
    if (fSequence) fSequence->SetName(PMString("Strokes"));
}

// Puts the panel in its starting state: no find styles, Kai set, width option, both adornments off
// and no preview. The boxes for the offsets and the size are not written but read, so their first
// values come from the panel itself.
int32_t strokesDialogObserver::InitStrokesDialog() {
    IPanelControlData* panel = Panel();
    SetupStyleDropDown(panel, kBrindlemaxStrokesFindParaStyleListWidgetID, kParagraphStyles, kInvalidUID);
    SetupStyleDropDown(panel, kBrindlemaxStrokesFindCharStyleListWidgetID, kCharacterStyles, kInvalidUID);
    DisableWidget(panel, kBrindlemaxStrokesFindParaStyleListWidgetID);
    DisableWidget(panel, kBrindlemaxStrokesFindCharStyleListWidgetID);
    DeselectWidget(panel, kBrindlemaxStrokesFindParaStyleCheckWidgetID, 0);
    DeselectWidget(panel, kBrindlemaxStrokesFindCharStyleCheckWidgetID, 0);
    SelectWidget(panel, kBrindlemaxStrokesKaiSetRadioWidgetID, 0);
    DeselectWidget(panel, kBrindlemaxStrokesSongSetRadioWidgetID, 0);
    DeselectWidget(panel, kBrindlemaxStrokesHeightRadioWidgetID, 0);
    SelectWidget(panel, kBrindlemaxStrokesWidthRadioWidgetID, 0);
    SetupStyleDropDown(panel, kBrindlemaxStrokesFrameParaStyleListWidgetID, kParagraphStyles, kInvalidUID);
    // Each adornment starts at full tint with its group disabled, matching its cleared box;
    // kEnables brings the group back when the box is ticked.
    for (const Family* f : {&kBackground, &kForeground}) {
        SetupSwatchDropDown(panel, f->swatch, 0);
        SetWidgetText(panel, f->tintBox, PMString("100%"));
        DisableWidget(panel, f == &kBackground ? kBrindlemaxStrokesBGGroupWidgetID : kBrindlemaxStrokesFTGroupWidgetID);
        DeselectWidget(panel, f->box, 0);
    }
    DeselectWidget(panel, kBrindlemaxStrokesPreviewWidgetID, 0);
    fDx = GetWidgetTextValue(panel, kBrindlemaxStrokesOffsetXWidgetID);
    fDy = GetWidgetTextValue(panel, kBrindlemaxStrokesOffsetYWidgetID);
    fSize = GetWidgetTextValue(panel, kBrindlemaxStrokesSizeWidgetID);
    // The three parallel lists start empty together, on the database of the document now in front.
    fFrames = UIDList(GetFrontDocumentDataBase());
    fCharacters = WideString();
    fGlyphRects.clear();
    fPreview = 0;
    // Opened here rather than on OK, because the preview changes the document while the dialog is
    // still up.
    BeginSequence();
    if (fSequence) fSequence->SetName(PMString("Strokes"));
    return 0;
}

bool strokesDialogObserver::Usable(WidgetID box) const {
    const PMReal v = GetWidgetTextValue(Panel(), box);
    // Infinity and NaN are refused first, whatever the box.
    if (!std::isfinite(v)) return false;
    // A size must be positive, while the offsets below may be negative as long as their magnitude
    // stays within the pasteboard extent.
    if (box == kBrindlemaxStrokesSizeWidgetID) return v > 0 && v <= GetPasteboardExtent();
    if (box == kBrindlemaxStrokesOffsetXWidgetID || box == kBrindlemaxStrokesOffsetYWidgetID)
        return std::abs(v) <= GetPasteboardExtent();
    // Any box not named above is judged as a tint, so a new kind of box needs its own branch
    // before this line.
    return v >= 0 && v <= 100;  // a tint, in percent
}

// Checks the boxes that the next build would use. A tint counts only while its adornment is on,
// since ApplyStrokesDialog reads it only then. The first bad box raises the alert and ends the
// check, so the user sees one alert, not several.
bool strokesDialogObserver::BoxesUsable() const {
    std::vector<WidgetID> boxes{kBrindlemaxStrokesSizeWidgetID, kBrindlemaxStrokesOffsetXWidgetID,
                                kBrindlemaxStrokesOffsetYWidgetID};
    for (const Family* f : {&kBackground, &kForeground})
        if (GetWidgetBool(Panel(), f->box)) boxes.push_back(f->tintBox);
    for (WidgetID box : boxes)
        if (!Usable(box)) {
            CAlert::InformationAlert(kInvalidValueAlert);
            return false;
        }
    return true;
}

// Copies the panel into the members, then builds and adorns the frames. It returns 1 for a failure
// or a cancelled build and leaves the undoing to the caller. A refusal that has already shown its
// alert returns 0.
int32_t strokesDialogObserver::ApplyStrokesDialog() {
    // Without a document there is nothing to find or to build on.
    if (!GetFrontDocument()) return 0;
    IPanelControlData* panel = Panel();
    fHeight = GetWidgetBool(panel, kBrindlemaxStrokesHeightRadioWidgetID);
    fDx = GetWidgetTextValue(panel, kBrindlemaxStrokesOffsetXWidgetID);
    fDy = GetWidgetTextValue(panel, kBrindlemaxStrokesOffsetYWidgetID);
    fSize = GetWidgetTextValue(panel, kBrindlemaxStrokesSizeWidgetID);
    fSong = GetWidgetBool(panel, kBrindlemaxStrokesSongSetRadioWidgetID);
    fBGOn = GetWidgetBool(panel, kBrindlemaxStrokesBGCheckWidgetID);
    fFTOn = GetWidgetBool(panel, kBrindlemaxStrokesFTCheckWidgetID);
    // Both are cleared first, so that a style from an earlier run does not go on restricting the
    // search once its box is off.
    fFindParaStyle = fFindCharStyle = kInvalidUIDRef;
    if (GetWidgetBool(panel, kBrindlemaxStrokesFindParaStyleCheckWidgetID))
        fFindParaStyle = ChosenStyle(kBrindlemaxStrokesFindParaStyleListWidgetID);
    if (GetWidgetBool(panel, kBrindlemaxStrokesFindCharStyleCheckWidgetID))
        fFindCharStyle = ChosenStyle(kBrindlemaxStrokesFindCharStyleListWidgetID);
    fFrameParaStyle = ChosenStyle(kBrindlemaxStrokesFrameParaStyleListWidgetID);
    if (fFindParaStyle == fFrameParaStyle) {
        CAlert::InformationAlert(kSameStyleAlert);
        return 0;
    }
    if (fBGOn) {
        fBGColor = ChosenSwatch(kBrindlemaxStrokesBGSwatchListWidgetID);
        // The box is in percent and the attribute in fractions: 50% becomes 0.5.
        fBGTint = GetWidgetTextValue(panel, kBrindlemaxStrokesBGTintWidgetID) / 100;
    }
    if (fFTOn) {
        fFTColor = ChosenSwatch(kBrindlemaxStrokesFTSwatchListWidgetID);
        fFTTint = GetWidgetTextValue(panel, kBrindlemaxStrokesFTTintWidgetID) / 100;
    }
    // The adornments need the finished lists, so they are applied only after a build that
    // succeeded.
    return BuildStrokeFrames() != 0 || ApplyFrameStrokeAttributes() != 0 ? 1 : 0;
}

// Settles the scope, narrows it by the find styles, and has MakeStrokeOrderFrames fill the three
// lists. A text selection comes first, then the selected text frames; with neither, the whole
// document is searched, provided a find style is set.
int32_t strokesDialogObserver::BuildStrokeFrames() {
    fCharacters = WideString();
    fFrames = UIDList(GetFrontDocumentDataBase());
    fGlyphRects.clear();
    UIDList stories(GetFrontDocumentDataBase());
    std::vector<RangeData> ranges;
    RangeData selected;
    UIDRef selectedStory;
    GetTextSelectionRange(selected, &selectedStory);
    if (selected.Length() > 0) {
        // stories and ranges are parallel: entry i of one belongs to entry i of the other, so each
        // branch must add to both.
        stories = UIDList(selectedStory);
        ranges.push_back(selected);
    } else {
        const UIDList items = GetSelectedItems(kLayoutSelection);
        Utils<IPageItemTypeUtils> types;
        for (int32_t i = 0; types && i < items.Length(); ++i) {
            if (!types->IsTextFrame(items.GetRef(i))) continue;
            int32_t first = 0, end = 0;
            const UIDRef story = GetFrameStoryRange(items.GetRef(i), &first, &end);
            if (story == UIDRef::gNull) continue;
            // Only the part of the story that this frame shows is taken, not the text in other
            // frames of the same thread.
            stories.Append(story.GetUID());
            ranges.push_back(RangeData(first, end));
        }
    }
    const bool findStyle = fFindParaStyle != kInvalidUIDRef || fFindCharStyle != kInvalidUIDRef;
    if (stories.IsEmpty() && !findStyle) {
        CAlert::InformationAlert(kNoScopeAlert);
        // The lists were cleared above, so the adornment step that follows this 0 has no frames to
        // visit.
        return 0;
    }
    // Reached with an empty list only when a find style is set. An unrestricted run over the whole
    // document is stopped by the alert above.
    if (stories.IsEmpty()) CollectStories(GetFrontDocument(), stories, &ranges);
    for (int32_t i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(stories.GetRef(i))};
        if (!model) continue;
        K2Vector<RangeData> pieces;
        const RangeData& range = ranges[size_t(i)];
        // FindStyleRanges takes the character style before the paragraph style. Both are plain
        // UIDs, so swapping them would still compile.
        if (fFindParaStyle != kInvalidUIDRef && fFindCharStyle != kInvalidUIDRef)
            FindStyleRanges(model, range, fFindCharStyle.GetUID(), fFindParaStyle.GetUID(), pieces);
        else if (fFindParaStyle != kInvalidUIDRef)
            FindParaStyleRanges(model, range, fFindParaStyle.GetUID(), pieces);
        else if (fFindCharStyle != kInvalidUIDRef)
            FindCharStyleRanges(model, range, fFindCharStyle.GetUID(), pieces);
        else
            pieces.push_back(range);
        RangeProgressBar bar(PMString("Strokes"), 0, int32_t(pieces.size()));
        for (size_t p = 0; p < pieces.size(); ++p) {
            bar.SetPosition(int32_t(p));
            // A cancel is reported like a failure, so the caller rolls back the frames already
            // made instead of keeping half a run.
            if (bar.WasCancelled()) return 1;
            if (MakeStrokeOrderFrames(model, pieces[p].start, pieces[p].end, fSize, fDx, fDy, fSong, fFrames, fHeight,
                                      fFrameParaStyle, &fCharacters, &fGlyphRects))
                return 1;
        }
    }
    // The mark is what lets the Delete button find these frames later, even after the dialog has
    // been closed and opened again.
    for (int32_t k = 0; k < fFrames.Length(); ++k) SetItemShortData(fFrames.GetRef(k), kBrindlemaxStrokesMarkKey, 1);
    return 0;
}

// Sets or clears one adornment on the text of frame k, with the k-th character as its source text.
// Both the first build and the preview's later changes come through here, so the members must hold
// the wanted values before the call.
int32_t strokesDialogObserver::ApplyFamily(bool foreground, int32_t k) {
    const Family& f = foreground ? kForeground : kBackground;
    const UIDRef story = GetFrameStoryRange(fFrames.GetRef(k));
    InterfacePtr<ITextModel> model{story != UIDRef::gNull ? Instantiate<ITextModel>(story) : nullptr};
    if (!model) return 1;
    // The story's last character, its end mark, stays out of the range: a total length of 13 gives
    // 0 to 12.
    const RangeData range(0, model->TotalLength() - 1);
    const bool on = foreground ? fFTOn : fBGOn;
    const ErrorCode e =
        on ? ApplyStrokeAttributes(f.onOff, f.color, f.tint, f.source, story, range, foreground ? fFTColor : fBGColor,
                                   foreground ? fFTTint : fBGTint, CharacterAt(fCharacters, k))
           : TurnOffStrokeAttribute(f.onOff, story, range);
    return e == kSuccess ? 0 : 1;
}

int32_t strokesDialogObserver::ApplyFrameStrokeAttributes() {
    for (int32_t k = 0; k < fFrames.Length(); ++k)
        if (ApplyFamily(false, k) != 0 || ApplyFamily(true, k) != 0) return 1;
    return 0;
}

// Calls step for each frame, with its index for the parallel lists. The first non-zero result or a
// cancel ends the walk with 1, and earlier frames keep their change until the caller rolls back.
// With no frames it returns 0 without calling step.
int32_t strokesDialogObserver::ForEachFrame(const char* title, bool cancellable,
                                            const std::function<int32_t(int32_t, const UIDRef&)>& step) {
    RangeProgressBar bar(PMString(title), 0, fFrames.Length(), cancellable);
    for (int32_t k = 0; k < fFrames.Length(); ++k) {
        bar.SetPosition(k);
        if (bar.WasCancelled() || step(k, fFrames.GetRef(k)) != 0) return 1;
    }
    return 0;
}

// Sets the one extent that the size box governs and keeps the other as measured. With a size of
// 12, a 40 by 20 frame becomes 40 by 12 under the height option and 12 by 20 under the width
// option.
ErrorCode strokesDialogObserver::ResizeToSize(const UIDRef& frame) const {
    return fHeight ? ResizeItem(frame, GetItemExtent(frame, 0), fSize, Point(frame, 5))
                   : ResizeItem(frame, fSize, GetItemExtent(frame, 1), Point(frame, 4));
}

int32_t strokesDialogObserver::ReapplyFamily(bool foreground) {
    if (fFrames.IsEmpty()) return 0;
    return ForEachFrame("", true, [&](int32_t k, const UIDRef&) { return ApplyFamily(foreground, k); });
}

int32_t strokesDialogObserver::ReapplyBGStrokes() { return ReapplyFamily(false); }
int32_t strokesDialogObserver::ReapplyFTStrokes() { return ReapplyFamily(true); }

// Replaces the text of each frame with that of the set now in fSong; the frames themselves stay.
// The bar offers no cancel.
int32_t strokesDialogObserver::RegenerateStrokeText() {
    const int32_t status = ForEachFrame("Strokes", false, [&](int32_t k, const UIDRef& frame) {
        const UIDRef story = GetFrameStoryRange(frame);
        InterfacePtr<ITextModel> model{story != UIDRef::gNull ? Instantiate<ITextModel>(story) : nullptr};
        // The end mark is spared, so the insertion starts from a story that holds nothing else.
        if (!model || model->Delete(0, model->TotalLength() - 1) != kSuccess) return 1;
        const WideString c = CharacterAt(fCharacters, k);
        // An empty character becomes code point 0. That lies outside U+4E00..U+9FA5, where the
        // insertion does nothing and reports success.
        return InsertStrokeOrderText(model, c.IsEmpty() ? UTF32TextChar(0) : c.CodePointAt(0), fSong) != kSuccess ? 1
                                                                                                                  : 0;
    });
    // The new text took the end mark's attributes: the adornments go on again.
    return status != 0 ? status : ApplyFrameStrokeAttributes();
}

int32_t strokesDialogObserver::SwitchStrokeFrameOrientation() {
    return ForEachFrame("", true, [&](int32_t k, const UIDRef& frame) {
        const PMRect& g = fGlyphRects[size_t(k)];
        const PMPoint t(g.Right() + fDx, g.Bottom() + fDy);
        const UIDRef story = GetFrameStoryRange(frame);
        InterfacePtr<IBoolData> vertical{story != UIDRef::gNull ? Instantiate<IBoolData>(story, IID_IVERTICALSTORY)
                                                                : nullptr};
        if (!vertical) return 1;
        vertical->Set(fHeight);
        const PMPoint p = Point(frame, fHeight ? 5 : 7);
        // The frame's long side is carried over by reading the opposite extent. At size 10, a
        // frame 10 wide and 20 high becomes 20 wide and 10 high under the height option, and the
        // other way round. Both extents are read before the resize below changes them.
        const PMReal width = fHeight ? GetItemExtent(frame, 1) : fSize;
        const PMReal height = fHeight ? fSize : GetItemExtent(frame, 0);
        return MoveItemFromTo(frame, p, t) != kSuccess || ResizeItem(frame, width, height, t) != kSuccess ? 1 : 0;
    });
}

// Applies the new paragraph style, then puts right what it may have upset: first the font, then
// the fit, then the size. The fit must follow the font, because the font decides how much room the
// text takes.
int32_t strokesDialogObserver::ApplyFrameParagraphStyle() {
    return ForEachFrame("", true, [&](int32_t k, const UIDRef& frame) {
        int32_t first = 0, end = 0;
        const UIDRef story = GetFrameStoryRange(frame, &first, &end);
        InterfacePtr<ITextModel> model{story != UIDRef::gNull ? Instantiate<ITextModel>(story) : nullptr};
        if (!model || model->ApplyAttributes(RangeData(first, end), {}, fFrameParaStyle.GetUID(), 1) != kSuccess)
            return 1;
        // The style may have changed the font.
        const WideString c = CharacterAt(fCharacters, k);
        const WideString family = GetStrokeFontFamily(c.IsEmpty() ? UTF32TextChar(0) : c.CodePointAt(0), fSong);
        // The length leaves out the end mark: first = 0 and end = 13 give 12 characters.
        return ApplyStrokeFontAttributes(model, first, end - 1 - first, family, kRegular, kCharAttrStrandBoss) !=
                           kSuccess ||
                       FitFrameToContent(frame, 0) != kSuccess || ResizeToSize(frame) != kSuccess
                   ? 1
                   : 0;
    });
}

// The target is worked out from the ideograph's stored rectangle, not from where the frame is now.
// Repeated changes therefore do not add up: dx going from 3 to 5 puts the frame at right + 5, not
// right + 8.
int32_t strokesDialogObserver::MoveStrokeFrames() {
    return ForEachFrame("", true, [&](int32_t k, const UIDRef& frame) {
        const PMRect& g = fGlyphRects[size_t(k)];
        const PMPoint t(g.Right() + fDx, (fHeight ? g.Bottom() : g.Top()) + fDy);
        return MoveItemFromTo(frame, Point(frame, fHeight ? 5 : 4), t) != kSuccess ? 1 : 0;
    });
}

// The first resize lets the text lay out at the new size, and the fit then adapts the frame to it.
// As the fit may alter the governed extent too, the size is set once more at the end.
int32_t strokesDialogObserver::ResizeStrokeFrames() {
    return ForEachFrame("", true, [&](int32_t, const UIDRef& frame) {
        return ResizeToSize(frame) != kSuccess || FitFrameToContent(frame, 0) != kSuccess ||
                       ResizeToSize(frame) != kSuccess
                   ? 1
                   : 0;
    });
}

// Brings the previewed frames in line with one changed widget. The preview box and the find styles
// change which characters are served, so they rebuild from nothing; the other settings edit the
// frames in place. A message that changes no value returns the last status and leaves the document
// alone.
int32_t strokesDialogObserver::UpdateStrokesPreview(WidgetID widget, MessageID change) {
    if (!GetFrontDocument()) return fLastStatus;
    IPanelControlData* panel = Panel();
    const bool on = change == kTrueStateMessage, off = change == kFalseStateMessage;
    // A value that cannot lay out is refused before anything is undone: the
    // preview stays as it is.
    auto refused = [&] {
        CAlert::InformationAlert(kInvalidValueAlert);
        return fLastStatus;
    };
    auto rebuild = [&] {
        if (!BoxesUsable()) return fLastStatus;
        // The previous preview has to go before the new build, or its frames would remain beside
        // the new ones.
        Renew();
        const int32_t status = ApplyStrokesDialog();
        if (status != 0) Restart();
        return status;
    };
    // For edits in place: a failure part of the way through would leave the frames in mixed
    // states, so the whole preview is discarded.
    auto step = [&](int32_t status) {
        if (status != 0) Restart();
        return status;
    };
    // The find styles: a box or its drop-down.
    struct Find {
        // style points at the member that holds the style last used, so one loop serves both find
        // styles.
        WidgetID box, list;
        UIDRef* style;
    };
    const Find finds[] = {
        {kBrindlemaxStrokesFindParaStyleCheckWidgetID, kBrindlemaxStrokesFindParaStyleListWidgetID, &fFindParaStyle},
        {kBrindlemaxStrokesFindCharStyleCheckWidgetID, kBrindlemaxStrokesFindCharStyleListWidgetID, &fFindCharStyle}};
    if (widget == kBrindlemaxStrokesPreviewWidgetID) return on ? rebuild() : fLastStatus;
    for (const Find& f : finds) {
        if (widget == f.box && off) {
            *f.style = kInvalidUIDRef;
            return rebuild();
        }
        if ((widget == f.box && on) || widget == f.list) {
            const UIDRef chosen = ChosenStyle(f.list);
            // Used only to notice a change. ApplyStrokesDialog reads the styles from the panel
            // again during the rebuild.
            if (chosen == *f.style) return fLastStatus;
            *f.style = chosen;
            return rebuild();
        }
        if (widget == f.box) return fLastStatus;
    }
    if (widget == kBrindlemaxStrokesKaiSetRadioWidgetID || widget == kBrindlemaxStrokesSongSetRadioWidgetID) {
        const bool16 song = GetWidgetBool(panel, kBrindlemaxStrokesSongSetRadioWidgetID);
        // Either radio can bring control here, so the state is taken from the Song radio and
        // compared. A second message for the same switch then finds nothing to do.
        if (song == fSong) return fLastStatus;
        fSong = song;
        return step(RegenerateStrokeText());
    }
    if (widget == kBrindlemaxStrokesWidthRadioWidgetID || widget == kBrindlemaxStrokesHeightRadioWidgetID) {
        const bool16 height = GetWidgetBool(panel, kBrindlemaxStrokesHeightRadioWidgetID);
        if (height == fHeight) return fLastStatus;
        fHeight = height;
        return step(SwitchStrokeFrameOrientation());
    }
    if (widget == kBrindlemaxStrokesFrameParaStyleListWidgetID) {
        const UIDRef chosen = ChosenStyle(widget);
        if (chosen == fFrameParaStyle) return fLastStatus;
        fFrameParaStyle = chosen;
        if (chosen == fFindParaStyle) {
            CAlert::InformationAlert(kSameStyleAlert);
            return fLastStatus;
        }
        return step(ApplyFrameParagraphStyle());
    }
    for (const Family* f : {&kBackground, &kForeground}) {
        const bool fg = f == &kForeground;
        // These references bind to the members of the family at hand, so an assignment below is
        // what ApplyFamily reads when reapply runs.
        bool16& isOn = fg ? fFTOn : fBGOn;
        UIDRef& color = fg ? fFTColor : fBGColor;
        PMReal& tint = fg ? fFTTint : fBGTint;
        auto reapply = [&] { return step(fg ? ReapplyFTStrokes() : ReapplyBGStrokes()); };
        if (widget == f->box) {
            // The tint matters only when switching on; switching off must work even with a bad
            // value in the box.
            if (on && !Usable(f->tintBox)) return refused();
            isOn = on;
            if (on) {
                // Colour and tint are read again at this point, because ApplyStrokesDialog skips
                // them while the adornment is off.
                color = ChosenSwatch(f->swatch);
                tint = GetWidgetTextValue(panel, f->tintBox) / 100;
            }
            return reapply();
        }
        if (widget == f->swatch) {
            const UIDRef chosen = ChosenSwatch(f->swatch);
            if (chosen == color) return fLastStatus;
            color = chosen;
            return reapply();
        }
        if (widget == f->tintBox) {
            if (!Usable(widget)) return refused();
            const PMReal value = GetWidgetTextValue(panel, f->tintBox) / 100;
            // Both sides are fractions: a box going from 50 to 51 differs by 0.01, far above the
            // tolerance.
            if (std::abs(value - tint) < kTolerance) return fLastStatus;
            tint = value;
            return reapply();
        }
    }
    if (widget == kBrindlemaxStrokesOffsetXWidgetID || widget == kBrindlemaxStrokesOffsetYWidgetID) {
        PMReal& stored = widget == kBrindlemaxStrokesOffsetXWidgetID ? fDx : fDy;
        // Checked before stored is touched, so a refused value leaves both the member and the
        // frames as they were.
        if (!Usable(widget)) return refused();
        const PMReal value = GetWidgetTextValue(panel, widget);
        if (std::abs(value - stored) < kTolerance) return fLastStatus;
        stored = value;
        return step(MoveStrokeFrames());
    }
    if (widget == kBrindlemaxStrokesSizeWidgetID) {
        if (!Usable(widget)) return refused();
        const PMReal value = GetWidgetTextValue(panel, widget);
        if (std::abs(value - fSize) < kTolerance) return fLastStatus;
        fSize = value;
        return step(ResizeStrokeFrames());
    }
    // Widgets with no part in the preview, such as the Delete button, end here and keep the
    // status.
    return fLastStatus;
}

void strokesDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = Panel();
    if (!panel) return;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    PreparePanel(view);
    // Set up before the observers are attached, so that filling in the widgets does not come back
    // through them as user changes.
    InitStrokesDialog();
    for (const auto& [widget, protocol] : kObserved) AttachWidgetObserver(panel, this, widget, protocol);
}

void strokesDialogObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = Panel();
    if (!panel) return;
    // Walks the same table as AutoAttach, so a widget added to kObserved is attached and detached
    // without further edits.
    for (const auto& [widget, protocol] : kObserved) DetachWidgetObserver(panel, this, widget, protocol);
}

// Handles a message in a fixed order: the check on OK, the host's own handling, the upkeep of the
// panel, then the buttons and the preview. OK and Cancel return before the preview step, as the
// sequence has been ended by then.
void strokesDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss, before the step: keep it.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    const WidgetID widget = view ? view->GetWidgetID() : WidgetID();
    const bool on = change == kTrueStateMessage;
    // OK with a box that cannot lay out keeps the dialog open, as a refused
    // field does: the host's observer does not hear of it.
    if (widget == kOKButtonWidgetID && on && GetFrontDocument() && Panel() && !BoxesUsable()) return;
    CDialogObserver::Update(change, subject, protocol, changedBy);
    if (change == kDialogOpenedMessage) return;
    IPanelControlData* panel = Panel();
    if (!view || !panel) return;
    // A message other than the true state disables the follower.
    for (const auto& [box, follower] : kEnables)
        if (widget == box) on ? EnableWidget(panel, follower) : DisableWidget(panel, follower);
    // The opposite radio is cleared here, ahead of the preview step, which reads the Song and
    // height radios to learn the new state.
    if (widget == kBrindlemaxStrokesKaiSetRadioWidgetID)
        DeselectWidget(panel, kBrindlemaxStrokesSongSetRadioWidgetID, 0);
    if (widget == kBrindlemaxStrokesSongSetRadioWidgetID)
        DeselectWidget(panel, kBrindlemaxStrokesKaiSetRadioWidgetID, 0);
    if (widget == kBrindlemaxStrokesWidthRadioWidgetID || widget == kBrindlemaxStrokesHeightRadioWidgetID) {
        const bool height = widget == kBrindlemaxStrokesHeightRadioWidgetID;
        DeselectWidget(panel, height ? kBrindlemaxStrokesWidthRadioWidgetID : kBrindlemaxStrokesHeightRadioWidgetID, 0);
        // The size box governs the width or the height of the frames depending on this choice, so
        // its label changes with it.
        SetWidgetText(panel, kBrindlemaxStrokesSizeLabelWidgetID, PMString(height ? "height" : "width"));
    }
    if (widget == kBrindlemaxStrokesPreviewWidgetID) {
        fPreview = on;
        // Removes the previewed frames but leaves a named sequence open, in which a later OK can
        // build.
        if (!on) Renew();
    }
    if (widget == kOKButtonWidgetID && on) {
        // With the preview on, the frames already stand in the sequence and ending it keeps them.
        // Otherwise they are built now, and undone below if that fails. A failed preview has
        // already been discarded by UpdateStrokesPreview.
        if (!fPreview) fLastStatus = ApplyStrokesDialog();
        EndSequence();
        if (!fPreview && fLastStatus != 0) RollBack();
        return;
    }
    if (widget == kCancelButtonWidgetID && on) {
        EndSequence();
        // Without the preview nothing has been built in the sequence, so ending it is enough.
        if (fPreview) RollBack();
        return;
    }
    if (fPreview) fLastStatus = UpdateStrokesPreview(widget, change);
    if (widget == kBrindlemaxStrokesDeleteButtonWidgetID && on) {
        // The preview's frames carry the mark as well. They are rolled back first, so that the
        // deletion deals with frames from earlier runs in a sequence of its own.
        EndSequence();
        if (fPreview) RollBack();
        BeginSequence();
        UIDList marked;
        CollectMarkedItems(kBrindlemaxStrokesMarkKey, marked);
        fLastStatus = DeleteItems(marked);
        EndSequence();
        if (fLastStatus != 0) RollBack();
        // With no sequence held, a later EndSequence or RollBack does nothing and cannot act on
        // the finished deletion.
        fSequence.reset();
        InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
        if (dialog) dialog->Close();
    }
}

HOST_IMPLEMENTATION(strokesDialogObserver, kBrindlemaxStrokesDialogObserverImpl);
HOST_IMPLEMENTATION(strokesDialogController, kBrindlemaxStrokesDialogControllerImpl);
