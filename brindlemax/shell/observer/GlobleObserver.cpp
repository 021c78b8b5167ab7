/*
 * Sizes selected text frames by width, with a forced break after each wrapped line, and takes this
 * back once a later step changes their stories; it also keeps the path of the document saved last.
 * FitTextFrameWidth makes a new mark, has FitFramesToWidth insert and record the breaks, then
 * subscribes the session observer to story changes and document closings. GlobleObserver::Update
 * routes these to AnswerFittedFrames, which finds the breaks by mark and not by recorded position,
 * and to ForgetClosedDocument. The records, the mark and the told flag are function-local statics,
 * so one fit at a time is tracked.
 */
#include "brindlemax/shell/observer/GlobleObserver.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/CreateObject.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextModel.h"

namespace {

constexpr PMIID kSessionProtocol = IID_IDOCUMENTCOMMANDPROTOCOL;  // 0x1012

InterfacePtr<IObserver> SessionObserver() {
    return InterfacePtr<IObserver>(GetExecutionContextSession(), IID_IOBSERVER);
}

InterfacePtr<ISubject> SessionSubject() { return InterfacePtr<ISubject>(GetExecutionContextSession(), IID_ISUBJECT); }

InterfacePtr<ISubject> ApplicationSubject() {
    return InterfacePtr<ISubject>(GetExecutionContextApplication(), IID_ISUBJECT);
}

// The records go with their document: a document opened later may get its
// database's address and the frames' UIDs.
void ForgetClosedDocument() {
    FittedBreaksMap& records = FittedFrameBreaks();
    IDocumentList* documents = GetDocumentList();
    if (records.empty() || !documents) return;
    // One record speaks for all: FitTextFrameWidth empties the map before a fit and fills it from
    // a single selection list, so the keys share one database. The pointer is only compared, never
    // followed, as its document may be gone.
    const IDataBase* db = records.begin()->first.GetDataBase();
    for (int32_t d = 0; d < documents->GetDocCount(); ++d)
        if (GetDataBase(documents->GetNthDoc(d)) == db) return;
    records.clear();
}

// Command is the data interface that carries the value, so the same steps serve the integer and
// the boolean sizing commands. The item list and the value must both be set before the command is
// processed.
template <class Command, class Value>
ErrorCode RunFrameCommand(ClassID cls, PMIID dataIID, const UIDRef& textFrame, Value value) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
    InterfacePtr<Command> data(cmd.get(), dataIID);
    if (!cmd || !data) return kFailure;
    cmd->SetItemList(UIDList(textFrame));
    data->Set(value);
    return CmdUtils::ProcessCommand(cmd);
}

// Leads from a page item to its text column, which is what the sizing commands take as their
// target. An item without a column gives kInvalidUIDRef, and callers treat that as a failure.
UIDRef TextFrameOf(const UIDRef& frame) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    return column ? UIDRef(frame.GetDataBase(), GetUIDRef(column).GetUID()) : kInvalidUIDRef;
}

// A new mark for each fit: a number of this session and the fit's count.
WideString NewMark() {
    // Two 32-bit draws fill the 64-bit session number once, at the first fit. The text is 16 hex
    // digits, a dash and the count, so the first fit ends in "-1" and the next in "-2"; at most 16
    // + 1 + 20 characters and the terminator fit in the 48 bytes.
    static const uint64_t session = (uint64_t(std::random_device()()) << 32) | std::random_device()();
    static uint64_t fits = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%016llx-%llu", static_cast<unsigned long long>(session),
                  static_cast<unsigned long long>(++fits));
    return WideString(std::string(text));
}

WideString& Mark() {
    static WideString mark;
    return mark;
}

// Whether the step of the newest fit has been told: what it changed is the
// fit itself; the steps after it are answered.
bool& FitStepTold() {
    // Starts as true because no fit is pending. FitTextFrameWidth sets it to false, and the next
    // AnswerFittedFrames call for the recorded database sets it back.
    static bool told = true;
    return told;
}

// Whether the frame sizes itself as the fit set it: width only, lines unbroken.
bool HasFitSizing(const UIDRef& frame) {
    // These are the two values FitFramesToWidth sets. Both must still hold, so a frame whose
    // sizing was changed since the fit is not touched by "delete cr".
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    return column && column->GetAutoSizeType() == 2 && column->GetNoLineBreakAutoSize();
}

// The page items of the story's frames.
std::vector<UIDRef> StoryFrames(const UIDRef& story) {
    std::vector<UIDRef> frames;
    InterfacePtr<IFrameList> list{Instantiate<IFrameList>(story)};
    // The frame list names text columns, while the records and SetFrameAutoSizing work with page
    // items, hence the step through GetPageItemUID. A story without a frame list gives an empty
    // result.
    for (int32_t i = 0; list && i < list->GetFrameCount(); ++i)
        if (InterfacePtr<ITextFrameColumn> f{
                Instantiate<ITextFrameColumn>({story.GetDataBase(), list->GetNthFrameUID(i)})})
            frames.emplace_back(story.GetDataBase(), f->GetPageItemUID());
    return frames;
}

// "delete cr" over the stories: the fit's breaks out of each, and the fit's
// auto-sizing off for the answered frames and the frames that showed breaks.
int32_t DeleteFittedBreaks(const UIDList& stories, const std::vector<UIDRef>& answered) {
    std::vector<UIDRef> frames;
    for (int32_t i = 0; i < stories.Length(); ++i) {
        const UIDRef story = stories.GetRef(i);
        int32_t removed = 0;
        if (RemoveFittedBreaks(story, FittedBreakMark(), &removed) != 0) return 1;
        // A story can hold marked breaks without having a recorded frame, when fitted text was
        // moved or copied into it. Its frames are added only if a break was really removed there.
        if (removed > 0)
            for (const UIDRef& f : StoryFrames(story)) frames.push_back(f);
    }
    // Answered frames count even when no break was left to remove, but one that the step deleted
    // can't take a command and is left out.
    for (const UIDRef& f : answered)
        if (f.ExistsInDB()) frames.push_back(f);
    // A frame can arrive both through its story and as an answered one. Sorting brings the equal
    // entries together, since unique drops only neighbours.
    std::sort(frames.begin(), frames.end(), [](const UIDRef& a, const UIDRef& b) { return a.GetUID() < b.GetUID(); });
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    for (const UIDRef& f : frames)
        if (HasFitSizing(f) && SetFrameAutoSizing(f, 0) != kSuccess) return 1;
    return 0;
}

}  // namespace

PMString& SavedDocumentPath() {
    static PMString path;
    return path;
}

FittedBreaksMap& FittedFrameBreaks() {
    static FittedBreaksMap breaks;
    return breaks;
}

const WideString& FittedBreakMark() { return Mark(); }

// Only the command protocol is attached here. Story changes and document closings are attached by
// the first successful fit, so until then they cost the session nothing.
void GlobleObserver::AutoAttach() {
    InterfacePtr<ISubject> subject = SessionSubject();
    if (subject && !subject->IsAttached(this, kSessionProtocol, IID_IOBSERVER))
        subject->AttachObserver(this, kSessionProtocol, IID_IOBSERVER);
}

// Covers the protocols FitTextFrameWidth attached as well as the one from AutoAttach. Each is
// tested first because no fit may have taken place.
void GlobleObserver::AutoDetach() {
    InterfacePtr<ISubject> subject = SessionSubject();
    for (PMIID protocol : {kSessionProtocol, IID_ITEXTCHANGEPROTOCOL})
        if (subject && subject->IsAttached(this, protocol, IID_IOBSERVER))
            subject->DetachObserver(this, protocol, IID_IOBSERVER);
    InterfacePtr<ISubject> application = ApplicationSubject();
    if (application && application->IsAttached(this, IID_IDOCUMENTLIST, IID_IOBSERVER))
        application->DetachObserver(this, IID_IDOCUMENTLIST, IID_IOBSERVER);
}

// The message decides what changedBy points to: a command for a finished document command, a UID
// list for changed stories. The casts hold only after the message has been compared.
void GlobleObserver::Update(MessageID change, ISubject*, PMIID protocol, void* changedBy) {
    if (change == kDocumentCommandDoneMessage) {
        auto* by = static_cast<IPMUnknown*>(changedBy);
        if (GetClass(by) != kSaveDocCmdBoss) return;
        InterfacePtr<ISysFileData> file(by, IID_ISYSFILEDATA);
        // A save command without file data leaves the earlier path in place.
        if (file) SavedDocumentPath() = PMString(file->GetSysFile().GetPathName());
        return;
    }
    if (change == kDocumentClosedMessage && protocol == IID_IDOCUMENTLIST) {
        ForgetClosedDocument();
        return;
    }
    // Told once the step that changed the stories is over: the tool that
    // changed a fitted frame is done, and "delete cr" is a step of its own.
    if (change == kStoriesChangedMessage && protocol == IID_ITEXTCHANGEPROTOCOL && changedBy)
        AnswerFittedFrames(*static_cast<const UIDList*>(changedBy));
}

// Returns 0 on success and 1 on failure. The session's observer and subject are checked before
// anything is changed, because breaks inserted without a listener would never be answered.
int32_t FitTextFrameWidth() {
    UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    auto observer = SessionObserver();
    InterfacePtr<ISubject> session = SessionSubject();
    if (!observer || !session) return 1;
    FittedFrameBreaks().clear();
    // The mark must be new before the frames are fitted, since InsertLineEndBreaks reads it for
    // every break. Breaks of an earlier fit keep their old mark and are no longer found by "delete
    // cr".
    Mark() = NewMark();
    if (FitFramesToWidth(items, FittedFrameBreaks()) != 0) {
        FittedFrameBreaks().clear();  // rolled back: nothing to answer
        return 1;
    }
    // Set only after a successful fit, so that the message about the fit's own step is passed over
    // and doesn't remove the breaks at once.
    FitStepTold() = false;
    // The observer stays attached after the records are answered, so a second fit must not attach
    // it again.
    if (!session->IsAttached(observer.get(), IID_ITEXTCHANGEPROTOCOL, IID_IOBSERVER))
        session->AttachObserver(observer.get(), IID_ITEXTCHANGEPROTOCOL, IID_IOBSERVER);
    InterfacePtr<ISubject> application = ApplicationSubject();
    if (application && !application->IsAttached(observer.get(), IID_IDOCUMENTLIST, IID_IOBSERVER))
        application->AttachObserver(observer.get(), IID_IDOCUMENTLIST, IID_IOBSERVER);
    return 0;
}

// Items that aren't text frames are skipped, but the first failing text frame ends the run with 1.
// Frames before it are then already changed, and undoing them is left to the caller's command
// sequence.
int32_t FitFramesToWidth(const UIDList& items, FittedBreaksMap& breaks) {
    Utils<IPageItemTypeUtils> types;
    if (!types) return 1;
    for (int32_t i = 0; i < items.Length(); ++i) {
        UIDRef item = items.GetRef(i);
        if (!types->IsTextFrame(item)) continue;
        UIDRef textFrame = TextFrameOf(item);
        if (textFrame == kInvalidUIDRef) return 1;
        if (RunFrameCommand<IIntData>(kSetAutoSizeTypeCmdBoss, IID_IINTDATA, textFrame, 2) != kSuccess) return 1;
        if (RunFrameCommand<IBoolData>(kSetAutoSizeNoLineBreakCmdBoss, IID_IBOOLDATA, textFrame, bool16(1)) != kSuccess)
            return 1;
        if (InsertLineEndBreaks(item, breaks) != 0) return 1;
    }
    return 0;
}

int32_t InsertLineEndBreaks(const UIDRef& frame, FittedBreaksMap& breaks) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    if (!column) return 1;
    // A damaged column has no line ends to rely on. The frame counts as done, without breaks and
    // without a record.
    if (column->IsDamaged()) return 0;
    int32_t first = column->TextStart();
    InterfacePtr<ITextModel> model(column->QueryTextModel());
    if (!model) return 1;
    InterfacePtr<IComposedLines> lines(
        static_cast<IComposedLines*>(model->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES)));
    std::unique_ptr<ComposedLineIterator> it(lines ? lines->NewLineIterator(first) : nullptr);
    if (!it) return 1;
    const TextAttrMap mark = {{kBrindlemaxFittedBreakAttrBoss, TextAttrValue(FittedBreakMark())}};
    FittedBreaks record{GetUIDRef(model), {}};
    ComposedLine line;
    while (it->Next(&line)) {
        // A line with start 10 and span 5 ends at 15: its last character is at 14, the break goes
        // in at 15 and the mark covers 15 to 16.
        int32_t end = line.start + line.span;
        UTF32TextChar last = model->GetCodePoint(end - 1);
        if (last == kTextChar_LF || last == kTextChar_CR || end > model->TotalLength()) continue;
        if (model->Insert(end, WideString(u"\n")) != kSuccess ||
            model->ApplyAttributes(RangeData(end, end + 1), mark, kInvalidUID, 0) != kSuccess)
            return 1;
        record.positions.push_back(end);
    }
    // Keyed by the page item, not the text column. The record is stored even without positions, so
    // the frame's sizing is still answered later.
    breaks[frame] = record;
    return 0;
}

ErrorCode SetFrameAutoSizing(const UIDRef& frame, int32_t type) {
    UIDRef textFrame = TextFrameOf(frame);
    if (textFrame == kInvalidUIDRef) return kFailure;
    return RunFrameCommand<IIntData>(kSetAutoSizeTypeCmdBoss, IID_IINTDATA, textFrame, type);
}

// A story that no longer exists, or an empty mark, is no failure: nothing is removed and the
// result is 0.
int32_t RemoveFittedBreaks(const UIDRef& story, const WideString& mark, int32_t* removed) {
    if (removed) *removed = 0;
    InterfacePtr<ITextModel> model{story.ExistsInDB() ? Instantiate<ITextModel>(story) : nullptr};
    InterfacePtr<IAttributeStrand> runs(
        model ? static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    if (!runs || mark.IsEmpty()) return 0;
    const TextAttrValue wanted(mark);
    std::vector<int32_t> breaks;
    runs->VisitRuns(0, model->TotalLength(), [&](int32_t start, const AttributeRun& run) {
        auto it = run.overrides.find(kBrindlemaxFittedBreakAttrBoss);
        // A run with the mark may hold other characters too, so only its line feeds are taken.
        // They are collected first, so the text isn't changed while its runs are being visited.
        if (it != run.overrides.end() && it->second == wanted)
            for (int32_t i = start; i < start + run.length; ++i)
                if (model->GetCodePoint(i) == kTextChar_LF) breaks.push_back(i);
        return true;
    });
    // From the last, so that the positions before stay.
    for (auto p = breaks.rbegin(); p != breaks.rend(); ++p) {
        // With breaks at 15 and 22, deleting 22 first leaves 15 valid; the other way round the
        // second break would have slid to 21.
        if (model->Delete(*p, 1) != kSuccess) return 1;
        if (removed) ++*removed;
    }
    return 0;
}

void AnswerFittedFrames(const UIDList& stories) {
    FittedBreaksMap& records = FittedFrameBreaks();
    // Tested before the told flag is touched, so a step in another document can't use up the pass
    // meant for the fit's own step.
    if (records.empty() || records.begin()->first.GetDataBase() != stories.GetDataBase()) return;
    if (!std::exchange(FitStepTold(), true)) return;
    std::vector<UIDRef> answered;
    for (const auto& [frame, record] : records) {
        if (frame.GetDataBase() != stories.GetDataBase()) continue;
        const UIDRef story = frame.ExistsInDB() ? GetFrameStoryRange(frame) : kInvalidUIDRef;
        // An invalid story means the frame was deleted or has lost its text; its record is
        // answered too, or it would stay behind.
        if (story == kInvalidUIDRef || stories.Contains(story.GetUID())) answered.push_back(frame);
    }
    if (answered.empty()) return;
    // The map's order is arbitrary; sorting by UID makes the order of work repeatable.
    std::sort(answered.begin(), answered.end(),
              [](const UIDRef& a, const UIDRef& b) { return a.GetUID() < b.GetUID(); });
    // Each record is answered once, whatever becomes of the step.
    UIDList touched = stories;
    for (const UIDRef& frame : answered) {
        // Erased before the sequence runs, so the story changes made by "delete cr" itself find no
        // record of these frames to answer again.
        records.erase(frame);
        const UIDRef story = frame.ExistsInDB() ? GetFrameStoryRange(frame) : kInvalidUIDRef;
        if (story != kInvalidUIDRef && !touched.Contains(story.GetUID())) touched.Append(story.GetUID());
    }
    RunInCommandSequence([&] { return DeleteFittedBreaks(touched, answered); }, PMString("delete cr"));
}

HOST_IMPLEMENTATION(GlobleObserver, kBrindlemaxGlobleObserverImpl);
// FitTextFrameWidth opens no command sequence of its own and depends on this runner for it: on
// failure it drops its records and counts on the partial edits being undone.
BM_ACTION_ROW(kBrindlemaxFitTextFrameWidthActionID, "Fit TextFrame Width", FitTextFrameWidth, ActionRunner::kSequence);
