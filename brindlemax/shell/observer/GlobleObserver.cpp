#include "brindlemax/shell/observer/GlobleObserver.h"

#include <algorithm>
#include <memory>

#include "brindlemax/common/BrindlemaxIDs.h"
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
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextModel.h"

namespace {

constexpr PMIID kSessionProtocol = IID_IDOCUMENTCOMMANDPROTOCOL;  // 0x1012

// "delete cr" changes the story it watches; what it is told meanwhile is its own doing.
bool gRemovingBreaks = false;

InterfacePtr<IObserver> SessionObserver() {
    return InterfacePtr<IObserver>(GetExecutionContextSession(), IID_IOBSERVER);
}

template <class Command, class Value>
ErrorCode RunFrameCommand(ClassID cls, PMIID dataIID, const UIDRef& textFrame, Value value) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
    InterfacePtr<Command> data(cmd.get(), dataIID);
    if (!cmd || !data) return kFailure;
    cmd->SetItemList(UIDList(textFrame));
    data->Set(value);
    return CmdUtils::ProcessCommand(cmd);
}

UIDRef TextFrameOf(const UIDRef& frame) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    return column ? UIDRef(frame.GetDataBase(), GetUIDRef(column).GetUID()) : kInvalidUIDRef;
}

// The subject of the frame's last column, with a reference.
InterfacePtr<ISubject> ColumnSubject(const UIDRef& frame) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    InterfacePtr<IHierarchy> h(column.get(), IID_IHIERARCHY);
    if (!h || h->GetChildCount() == 0) return {};
    return InterfacePtr<ISubject>{Instantiate<ISubject>({frame.GetDataBase(), h->GetChildUID(h->GetChildCount() - 1)})};
}

// Moves a record over an edit of its story that took [start, start + removed)
// out and put `inserted` characters there; a break inside the range is gone.
void FollowEdit(FittedBreaks& record, int32_t start, int32_t removed, int32_t inserted) {
    std::vector<int32_t> kept;
    for (int32_t p : record.positions) {
        if (p < start)
            kept.push_back(p);
        else if (p >= start + removed)
            kept.push_back(p + inserted - removed);
    }
    record.positions = std::move(kept);
    record.storyLength += inserted - removed;
}

// The other records of the story follow a change made while fitting or removing.
void FollowOwnEdit(FittedBreaksMap& breaks, const UIDRef& story, const UIDRef& except, int32_t at, int32_t removed,
                   int32_t inserted) {
    for (auto& [frame, record] : breaks)
        if (frame != except && record.story == story) FollowEdit(record, at, removed, inserted);
}

// Every record of the story follows the changes of the story that the
// reported command made, in order, once: each frame of the story is told of
// the same command, and a record notes the command it followed last (by
// address; one that no longer counts the story's length cannot have followed
// it, so a later command made where an earlier one was is still followed).
void FollowReportedEdit(FittedBreaksMap& breaks, const UIDRef& story, int32_t length, const IPMUnknown* edit) {
    InterfacePtr<ITextCmdData> data(edit, IID_ITEXTCMDDATA);
    if (!data) return;
    const std::vector<TextChange>& changes = data->Get().changes;
    for (auto& [frame, record] : breaks) {
        if (record.story != story || (record.followed == edit && record.storyLength == length)) continue;
        record.followed = edit;
        for (const TextChange& c : changes)
            if (c.story == story) FollowEdit(record, c.start, c.removed, c.inserted);
    }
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

void GlobleObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    if (subject && !subject->IsAttached(this, kSessionProtocol, IID_IOBSERVER))
        subject->AttachObserver(this, kSessionProtocol, IID_IOBSERVER);
}

void GlobleObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    if (subject && subject->IsAttached(this, kSessionProtocol, IID_IOBSERVER))
        subject->DetachObserver(this, kSessionProtocol, IID_IOBSERVER);
}

void GlobleObserver::Update(MessageID change, ISubject* subject, PMIID, void* changedBy) {
    if (change == kDocumentCommandDoneMessage) {
        auto* by = static_cast<IPMUnknown*>(changedBy);
        if (GetClass(by) != kSaveDocCmdBoss) return;
        InterfacePtr<ISysFileData> file(by, IID_ISYSFILEDATA);
        if (file) SavedDocumentPath() = PMString(file->GetSysFile().GetPathName());
        return;
    }
    if (change != kStoryTextChangedMessage || gRemovingBreaks) return;
    InterfacePtr<IHierarchy> h(subject, IID_IHIERARCHY);
    if (!h) return;
    IDataBase* db = GetDataBase(subject);
    InterfacePtr<IHierarchy> parent{Instantiate<IHierarchy>({db, h->GetParentUID()})};
    if (!parent) return;
    UIDRef frame(db, parent->GetParentUID());

    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    if (!sequence) return;
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    sequence->SetName(PMString("delete cr"));
    bool kept = false;
    // A roll-back puts the text back as it was; so must the records be.
    FittedBreaksMap records = FittedFrameBreaks();
    if (auto observer = SessionObserver()) {
        DetachFrameObserver(observer.get(), frame);
        gRemovingBreaks = true;
        int32_t status = RemoveFittedBreaks(FittedFrameBreaks(), frame, static_cast<IPMUnknown*>(changedBy));
        gRemovingBreaks = false;
        kept = status == 0 && SetFrameAutoSizing(frame, 0) == kSuccess;
    }
    CmdUtils::EndCommandSequence(sequence);
    if (kept) return;
    CmdUtils::RollBackCommandSequence(sequence, mark);
    FittedFrameBreaks() = std::move(records);
}

int32_t FitTextFrameWidth() {
    UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    auto observer = SessionObserver();
    if (!observer) return 1;
    FittedFrameBreaks().clear();
    if (FitFramesToWidth(items, FittedFrameBreaks()) != 0) return 1;
    for (const auto& [frame, record] : FittedFrameBreaks()) AttachFrameObserver(observer.get(), frame);
    return 0;
}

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
    // Every record of a story ends knowing the story's final length.
    for (auto& [frame, record] : breaks) {
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(record.story)};
        if (model) record.storyLength = model->TotalLength();
    }
    return 0;
}

int32_t InsertLineEndBreaks(const UIDRef& frame, FittedBreaksMap& breaks) {
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    if (!column) return 1;
    if (column->IsDamaged()) return 0;
    int32_t first = column->TextStart();
    InterfacePtr<ITextModel> model(column->QueryTextModel());
    if (!model) return 1;
    UIDRef story = GetUIDRef(model);
    InterfacePtr<IComposedLines> lines(
        static_cast<IComposedLines*>(model->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES)));
    std::unique_ptr<ComposedLineIterator> it(lines ? lines->NewLineIterator(first) : nullptr);
    if (!it) return 1;
    FittedBreaks record{story, {}, 0};
    ComposedLine line;
    while (it->Next(&line)) {
        int32_t end = line.start + line.span;
        UTF32TextChar last = model->GetCodePoint(end - 1);
        if (last == kTextChar_LF || last == kTextChar_CR || end > model->TotalLength()) continue;
        if (model->Insert(end, WideString(u"\n")) != kSuccess) return 1;
        FollowOwnEdit(breaks, story, frame, end, 0, 1);
        record.positions.push_back(end);
    }
    record.storyLength = model->TotalLength();
    breaks[frame] = record;
    return 0;
}

ErrorCode SetFrameAutoSizing(const UIDRef& frame, int32_t type) {
    UIDRef textFrame = TextFrameOf(frame);
    if (textFrame == kInvalidUIDRef) return kFailure;
    return RunFrameCommand<IIntData>(kSetAutoSizeTypeCmdBoss, IID_IINTDATA, textFrame, type);
}

int32_t RemoveFittedBreaks(FittedBreaksMap& breaks, const UIDRef& frame, const IPMUnknown* edit) {
    auto found = breaks.find(frame);
    if (found == breaks.end()) return 1;
    FittedBreaks& record = found->second;
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    InterfacePtr<ITextModel> model(column ? column->QueryTextModel() : nullptr);
    if (!model || GetUIDRef(model) != record.story) return 1;
    FollowReportedEdit(breaks, record.story, model->TotalLength(), edit);
    // Changes we were not told of (an undo, another edit): nothing can be trusted.
    if (model->TotalLength() != record.storyLength) return 1;
    std::vector<int32_t> positions = std::move(record.positions);
    record.positions.clear();
    for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
        if (model->GetCodePoint(*p) != kTextChar_LF) continue;
        if (model->Delete(*p, 1) != kSuccess) return 1;
        record.storyLength -= 1;
        FollowOwnEdit(breaks, record.story, frame, *p, 1, 0);
    }
    return 0;
}

void AttachFrameObserver(IPMUnknown* observer, const UIDRef& frame) {
    auto subject = ColumnSubject(frame);
    if (observer && subject && !subject->IsAttached(observer, IID_ITEXTCHANGEPROTOCOL, IID_IOBSERVER))
        subject->AttachObserver(observer, IID_ITEXTCHANGEPROTOCOL, IID_IOBSERVER);
}

void DetachFrameObserver(IPMUnknown* observer, const UIDRef& frame) {
    auto subject = ColumnSubject(frame);
    if (observer && subject && subject->IsAttached(observer, IID_ITEXTCHANGEPROTOCOL, IID_IOBSERVER))
        subject->DetachObserver(observer, IID_ITEXTCHANGEPROTOCOL, IID_IOBSERVER);
}

HOST_IMPLEMENTATION(GlobleObserver, kBrindlemaxGlobleObserverImpl);
BM_ACTION_ROW(kBrindlemaxFitTextFrameWidthActionID, "Fit TextFrame Width", FitTextFrameWidth, ActionRunner::kSequence);
