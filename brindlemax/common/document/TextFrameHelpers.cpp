/*
 * Maps a text frame to its range in the story, reads the composed line ends from there, and edits
 * the text by story index. The functions reach the text through QueryFrameTextColumn, so an item
 * without a text column ends them early. FitFrameWidthToLines joins the parts: it turns the line
 * ends into temporary breaks, runs the fit command twice while they stand, and then deletes them.
 */
#include "brindlemax/common/document/TextFrameHelpers.h"

#include <algorithm>
#include <memory>

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/text/ITextModel.h"

UIDRef GetFrameStoryRange(const UIDRef& frame, int32_t* start, int32_t* end) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    if (!column) return UIDRef::gNull;
    int32_t first = column->TextStart();
    if (start) *start = first;
    if (end) *end = first + column->TextSpan();
    return {frame.GetDataBase(), column->GetStoryUID()};
}

ITextFrameColumn* QueryFrameTextColumn(const UIDRef& frame) {
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(frame)};
    return data ? data->QueryTextFrame() : nullptr;
}

ErrorCode InsertFrameText(const UIDRef& frame, int32_t offset, const WideString& text) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    InterfacePtr<ITextModel> model(column ? column->QueryTextModel() : nullptr);
    // A model can come only from a column, so this one test covers both.
    if (!model) return 1;
    const int32_t start = column->TextStart();
    const int32_t span = column->TextSpan();
    int32_t at = start;
    // With start 10 and span 5, offset 2 gives 12, while offset 5 or -1 gives 14, just before the
    // frame's last character.
    if (offset >= 0 && offset < span)
        at = start + offset;
    else if (span > 0)
        at = start + span - 1;
    // For an empty frame at the end of a story of 15 characters, start 15 becomes 14. The inner
    // maximum keeps the index at 0 for an empty story.
    at = std::min(at, std::max<int32_t>(model->TotalLength() - 1, 0));
    return model->Insert(at, text);
}

std::vector<int32_t> CollectLineEnds(const UIDRef& item) {
    std::vector<int32_t> ends;
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(item));
    // Damaged composition has no line ends worth reading, so the list stays empty.
    if (!column || column->IsDamaged()) return ends;
    InterfacePtr<ITextModel> model(column->QueryTextModel());
    InterfacePtr<IComposedLines> lines(
        model ? static_cast<IComposedLines*>(model->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES))
              : nullptr);
    if (!lines) return ends;
    std::unique_ptr<ComposedLineIterator> it(lines->NewLineIterator(column->TextStart()));
    ComposedLine line;
    while (it && it->Next(&line)) ends.push_back(line.start + line.span);
    return ends;
}

namespace {

ErrorCode Fit(const UIDRef& frame, int32_t how) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kFitTextFrameCmdBoss)};
    InterfacePtr<IIntData> data(cmd.get(), IID_IINTDATA);
    if (!cmd || !data) return kFailure;
    cmd->SetItemList(UIDList(frame));
    data->Set(how);
    return CmdUtils::ProcessCommand(cmd);
}

}  // namespace

int32_t FitFrameWidthToLines(const UIDRef& frame) {
    Utils<IPageItemTypeUtils> types;
    if (!types || !types->IsTextFrame(frame)) return 0;
    UIDRef story = GetFrameStoryRange(frame);
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return 1;
    std::vector<int32_t> ends = CollectLineEnds(frame);
    int32_t total = model->TotalLength(), primary = model->GetPrimaryStoryThreadSpan();
    std::vector<int32_t> inserted;
    // Going from the last end to the first keeps the smaller indexes valid, since an insertion
    // moves only the text behind it.
    for (auto p = ends.rbegin(); p != ends.rend(); ++p) {
        if (*p == primary || *p >= total || *p <= 0) continue;
        UTF32TextChar before = model->GetCodePoint(*p - 1);
        // A line that already ends in a return or line feed needs no extra break.
        if (before == kTextChar_CR || before == kTextChar_LF) continue;
        if (model->Insert(*p, WideString(u"\n")) != kSuccess) return 1;
        // Ends 5 and 10 are recorded as 10, 5 while the breaks come to lie at 5 and 11. Deleting
        // the one at 5 first moves the other back to 10, its recorded place.
        inserted.push_back(*p);
    }
    if (Fit(frame, 2) != kSuccess || Fit(frame, 8) != kSuccess) return 1;
    // Inserted last first, so the smallest position comes last and every
    // position still names its break when its turn comes.
    for (auto p = inserted.rbegin(); p != inserted.rend(); ++p)
        if (model->Delete(*p, 1) != kSuccess) return 1;
    return 0;
}
