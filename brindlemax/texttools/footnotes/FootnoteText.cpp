/*
 * Holds the editing steps that the footnote conversions share: inserting and deleting text, making
 * a footnote, building the marker pattern and walking footnotes backwards. Edits go through
 * commands on the text model, and a command that cannot be had counts as a failure. A footnote is
 * made by inserting its reference character, running the create command at that index, and then
 * filling the note just ahead of its closing character. Nothing is undone here after a failure.
 */
#include "brindlemax/texttools/footnotes/FootnoteText.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

// Looks up the thread that holds the index and accepts it only if the thread's owner has a primary
// text container. A null model or an index without a thread gives 0.
bool16 CheckFootnotePosition(const ITextModel* model, int32_t index) {
    IDataBase* db = model ? GetDataBase(model) : nullptr;
    UID owner = kInvalidUID;
    if (!db || model->GetStoryThread(index, nullptr, nullptr, &owner) < 0) return 0;
    InterfacePtr<ITextContainerRange> container{Instantiate<ITextContainerRange>({db, owner})};
    InterfacePtr<IPrimaryTextContainer> primary(container.get(), IID_IPRIMARYTEXTCONTAINER);
    return primary ? 1 : 0;
}

ErrorCode InsertStoryText(ITextModel* model, int32_t index, const WideString& text) {
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    // The command gets its own shared copy of the text, so the caller's string need not outlive
    // the call.
    InterfacePtr<ICommand> cmd{cmds ? cmds->QueryInsertCommand(index, std::make_shared<WideString>(text), 0) : nullptr};
    return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
}

ErrorCode InsertMarkerText(ITextModel* model, int32_t index, const WideString& marker) {
    // An empty marker leaves no characters to clear, so the result of the insertion is returned as
    // it is.
    if (ErrorCode error = InsertStoryText(model, index, marker); error != kSuccess || marker.IsEmpty()) return error;
    // Inserted text takes the attributes of the character before it, its
    // ruby too: a marker annotates nothing, so that ruby comes off.
    auto list = std::make_shared<AttributeBossList>();
    list->ApplyAttribute(InterfacePtr<ITextAttribute>(CreateTextAttribute(kTextAttrRubyFlagBoss, false)));
    list->ApplyAttribute(InterfacePtr<ITextAttribute>(CreateTextAttribute(kTextAttrRubyStringBoss, WideString())));
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    // The list names which two attributes to clear, and the range covers just the marker, so the
    // ruby of the text around it stays. This has to follow the insertion, as the characters must
    // be there first.
    InterfacePtr<ICommand> clear{
        cmds ? cmds->QueryClearOverridesCommand(index, marker.Length(), list, kCharAttrStrandBoss) : nullptr};
    return clear ? CmdUtils::ProcessCommand(clear) : kFailure;
}

ErrorCode DeleteStoryText(ITextModel* model, int32_t index, int32_t count) {
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> cmd{cmds ? cmds->QueryDeleteCommand(index, count, 0) : nullptr};
    return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
}

// Missing utilities or a null model give an empty list, which callers cannot tell from a range
// that owns nothing.
OwnedItemList OwnedItemsOf(const ITextModel* model, const RangeData& range) {
    OwnedItemList items;
    if (Utils<ITextUtils> utils; utils && model) utils->GetOwnedItems(model, range.start, range.Length(), items, 0);
    return items;
}

namespace {

// Inserts the footnote reference at the index and makes its footnote; the
// footnote, or null with the error.
InterfacePtr<IFootnoteText> NewFootnote(ITextModel* model, int32_t index, ErrorCode* error) {
    *error = InsertStoryText(model, index, WideString(std::u16string(1, kTextChar_FootnoteMarker)));
    if (*error != kSuccess) return {};
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kCreateFootnoteCmdBoss)};
    InterfacePtr<IRangeData> at(cmd.get(), IID_IRANGEDATA);
    InterfacePtr<IUIDData> made(cmd.get(), IID_IUIDDATA);
    *error = kFailure;
    // The error was set to kFailure just before, so leaving here never reports the success of the
    // insertion above.
    if (!cmd || !at || !made) return {};
    cmd->SetItemList(UIDList(GetUIDRef(model)));
    at->Set(RangeData(index, index));
    if ((*error = CmdUtils::ProcessCommand(cmd)) != kSuccess) return {};
    // The command puts the new footnote's reference into its UID data, so this can be read only
    // after the command has run.
    InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>(made->GetRef())};
    if (!note) *error = kFailure;
    return note;
}

ErrorCode MoveText(ITextModel* model, const RangeData& from, int32_t to) {
    const UIDRef story = GetUIDRef(model);
    Utils<ITextUtils> utils;
    InterfacePtr<ICommand> cmd{utils ? utils->QueryMoveTextCommand(story, from, story, RangeData(to, to), 1) : nullptr};
    if (!cmd) return kFailure;
    cmd->SetItemList(UIDList(story));
    return CmdUtils::ProcessCommand(cmd);
}

}  // namespace

// Moves the range into a new footnote whose reference stands at the range's start. The end is
// written only on success and is read after the move, when the note has its text.
int32_t ConvertRangeToFootnote(ITextModel* model, const RangeData& range, uint32_t* end) {
    Utils<ITextUtils> utils;
    if (!utils || utils->CheckPrimaryTextRange(model, range) != 0 || !CheckFootnotePosition(model, range.start))
        return 1;
    ErrorCode error = kSuccess;
    InterfacePtr<IFootnoteText> note = NewFootnote(model, range.start, &error);
    if (!note) return 1;
    // The reference character now stands at the old start and has pushed the text on by one: a
    // range of 10 to 20 is found at 11 to 21.
    const RangeData shifted(range.start + 1, range.end + 1);
    error = MoveText(model, shifted, note->GetEndIndex(0) - 1);
    if (error == kSuccess && end) *end = uint32_t(note->GetEndIndex(0));
    return error;
}

int32_t CreateFootnoteWithText(const std::shared_ptr<WideString>& text, int32_t index, ITextModel* model) {
    if (!text || !CheckFootnotePosition(model, index)) return 1;
    ErrorCode error = kSuccess;
    InterfacePtr<IFootnoteText> note = NewFootnote(model, index, &error);
    // A missing note must not pass for success, so a kSuccess beside a null note is turned into 1.
    if (!note) return error == kSuccess ? 1 : error;
    return InsertStoryText(model, note->GetEndIndex(0) - 1, *text);
}

WideString MarkedTextPattern(const WideString& startMarker, const WideString& endMarker) {
    auto literal = [](const WideString& marker) {
        std::u16string out;
        for (char16_t c : marker.view()) {
            // Letters and digits stay bare because a backslash would give many of them a special
            // meaning in GREP. Spaces and characters beyond ASCII are also copied unchanged.
            const bool punctuation = c > 0x20 && c < 0x7F && !(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'Z') &&
                                     !(c >= u'a' && c <= u'z');
            if (punctuation) out += u'\\';
            out += c;
        }
        return out;
    };
    std::u16string pattern = literal(startMarker) + u".+";
    // The question mark makes the match stop at the nearest end marker. Markers \"[[\" and \"]]\"
    // give \\[\\[.+?\\]\\], while without an end marker \\[\\[.+ takes as much as it can. Either
    // way at least one character must follow the start marker.
    if (!endMarker.IsEmpty()) pattern += u"?" + literal(endMarker);
    return WideString(pattern);
}

int32_t FootnoteSeparatorLength(IDataBase* db) {
    InterfacePtr<IFootnoteOptions> options{db ? Instantiate<IFootnoteOptions>({db, db->GetRootUID()}) : nullptr};
    Utils<IFootnoteUtils> utils;
    // An empty separator is valid and gives 0, so failure needs the separate value -1.
    return options && utils ? utils->GetSeparatorText(options.get()).Length() : -1;
}

ConversionScope ReadConversionScope(IPanelControlData* panel, WidgetID storyRadio, WidgetID selectionRadio) {
    if (GetWidgetBool(panel, selectionRadio)) return ConversionScope::kSelection;
    if (GetWidgetBool(panel, storyRadio)) return ConversionScope::kStory;
    return ConversionScope::kDocument;
}

UIDRef ChosenStyleFilter(IPanelControlData* panel, WidgetID check, WidgetID list) {
    // An unticked box gives the invalid reference whatever the list shows, which stands for no
    // style filter.
    if (!GetWidgetBool(panel, check)) return kInvalidUIDRef;
    return UIDRef(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, list));
}

// Gathers the owned items first and visits the footnotes among them from the last to the first, so
// a visitor may change text at its footnote without upsetting the indexes of those still to come.
// A nonzero result from the visitor ends the walk with 1.
int32_t ForEachFootnoteFromLast(ITextModel* model, const RangeData& range,
                                const std::function<int32_t(const OwnedItemRecord& record, IFootnoteText* note,
                                                            IFootnoteReference* reference, int32_t separator)>& visit,
                                const std::function<void(int32_t index)>& tooShort) {
    if (!model) return 1;
    const OwnedItemList items = OwnedItemsOf(model, range);
    IDataBase* db = GetDataBase(model);
    const int32_t n = int32_t(items.size());
    RangeProgressBar bar(PMString("range"), 0, n - 1, true);
    for (int32_t k = n - 1; k >= 0; --k) {
        bar.SetPosition(n - 1 - k);
        if (bar.WasCancelled()) return 1;
        const OwnedItemRecord& item = items[size_t(k)];
        if (item.classID != kFootnoteBoss) continue;
        InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>({db, item.uid})};
        InterfacePtr<IFootnoteReference> reference(note.get(), IID_IFOOTNOTEREFERENCE);
        const int32_t separator = FootnoteSeparatorLength(db);
        if (!note || !reference || separator < 0) return 1;
        // The note must hold its marker character, the separator and a closing character. With a
        // separator of length 1 the shortest note accepted is 3 long: 3 - 1 is not below 2, but 2
        // - 1 is. This keeps a visitor's text range from ending before it starts.
        if (note->GetLength(0) - 1 < separator + 1) {
            CAlert::InformationAlert(PMString("wrong"));
            // The number passed is the place in the list of owned items, counted from 0 and
            // including items that are not footnotes.
            if (tooShort) tooShort(k);
            return 1;
        }
        if (visit(item, note.get(), reference.get(), separator) != 0) return 1;
    }
    return 0;
}
