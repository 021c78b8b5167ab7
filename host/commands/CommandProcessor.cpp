#include "host/commands/detail/CommandProcessor.h"

#include <algorithm>
#include <utility>

#include "host/commands/ErrorUtils.h"
#include "host/commands/detail/SequenceEndHooks.h"
#include "host/commands/detail/StepOverHooks.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/ResponderSignals.h"

namespace {

class ICommandProcessorHolder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDPROCESSORHOLDER;
    virtual CommandProcessor* Get() = 0;
};

// The processor found last and its session: every command asks for it.
struct {
    const ISession* session = nullptr;
    CommandProcessor* processor = nullptr;
} gLast;

class CommandProcessorHolder : public CPMUnknown<ICommandProcessorHolder> {
public:
    using InterfaceType = ICommandProcessorHolder;
    using CPMUnknown::CPMUnknown;
    ~CommandProcessorHolder() override {
        if (gLast.processor == fProcessor.get()) gLast = {};
    }
    CommandProcessor* Get() override {
        if (!fProcessor) fProcessor = std::make_unique<CommandProcessor>();
        return fProcessor.get();
    }

private:
    std::unique_ptr<CommandProcessor> fProcessor;
};

HOST_IMPLEMENTATION(CommandProcessorHolder, kCommandProcessorHolderImpl);

ErrorCode gGlobalError = kSuccess;
PMString gGlobalErrorReason;
HostClassAddIn gSessionProcessor(kSessionBoss, nullptr, {{IID_ICOMMANDPROCESSORHOLDER, kCommandProcessorHolderImpl}});

}  // namespace

void ErrorUtils::PMSetGlobalErrorCode(ErrorCode code) {
    gGlobalError = code;
    gGlobalErrorReason = PMString();
}
void ErrorUtils::PMSetGlobalErrorCode(ErrorCode code, const PMString& reason) {
    gGlobalError = code;
    gGlobalErrorReason = reason;
}
ErrorCode ErrorUtils::PMGetGlobalErrorCode() { return gGlobalError; }
PMString ErrorUtils::PMGetGlobalErrorString() { return gGlobalErrorReason; }

CommandProcessor* GetCommandProcessor() {
    const ISession* session = GetExecutionContextSession();
    if (session && session == gLast.session) return gLast.processor;
    InterfacePtr<ICommandProcessorHolder> holder(session, IID_ICOMMANDPROCESSORHOLDER);
    if (!holder) return nullptr;
    gLast = {session, holder->Get()};
    return gLast.processor;
}

CommandProcessor::CommandProcessor() : fJournal(SessionJournal()) {}

CommandProcessor::~CommandProcessor() {
    for (const Open& open : fOpen) open.sequence->Release();
}

ErrorCode CommandProcessor::Process(ICommand* command) {
    if (!command) return kFailure;
    // A command outside every sequence is a step of its own.
    InterfacePtr<ICommandSequence> implicit;
    if (fOpen.empty()) {
        implicit.reset(Begin());
        implicit->SetName(command->GetName());
    }
    ChangeJournal::Checkpoint before = fJournal->Push();
    ErrorCode result = kSuccess;
    const Boss* boss = fFailures.empty() ? nullptr : Boss::Of(command);
    auto failure = boss ? fFailures.find(boss->GetClass()) : fFailures.end();
    if (failure != fFailures.end() && failure->second.successesLeft-- <= 0) {
        result = failure->second.code;
        gGlobalErrorReason = PMString();
    } else {
        // The caller's code (a command processing this one) is its own; the
        // reason of a failure is left for the caller to read.
        const ErrorCode outer = std::exchange(gGlobalError, kSuccess);
        const uint64_t refused = DataBase::UIDsRefused();
        // Mostly there is no reason to keep aside: no string is made or moved then.
        PMString outerReason;
        if (!gGlobalErrorReason.IsEmpty()) outerReason = std::exchange(gGlobalErrorReason, PMString());
        result = command->Execute();
        if (result == kSuccess) result = gGlobalError;
        // A command that could not make every object it meant to made none.
        if (result == kSuccess && DataBase::UIDsRefused() != refused) result = kFailure;
        gGlobalError = outer;
        if (result == kSuccess && (!outerReason.IsEmpty() || !gGlobalErrorReason.IsEmpty()))
            gGlobalErrorReason = std::move(outerReason);
    }
    if (result != kSuccess) fJournal->RollBackTo(before);
    // Responders hear of the page items the command made or changed.
    const ChangeJournal::ChangedObjects changed =
        result == kSuccess ? fJournal->ChangedSince(before) : ChangeJournal::ChangedObjects();
    // What the command changed now belongs to the sequence around it.
    fJournal->Release(before);
    command->SetCommandState(result == kSuccess ? ICommand::kDone : ICommand::kFailed);
    // What responders do for the command's items belongs to its undo step.
    if (result == kSuccess) SignalPageItems(changed);
    if (implicit) End(implicit);
    if (result == kSuccess) command->DoNotify();
    return result;
}

ICommandSequence* CommandProcessor::Begin() {
    // A step still held by whoever began it is over once another one begins.
    if (fOpen.empty() && !fHeld.empty()) {
        for (Held& h : fHeld) h.gone = true;
        TellStepsOver();
    }
    Host* host = Host::Current();
    IPMUnknown* boss = host ? host->Model().CreateObject(kCommandSequenceBoss) : nullptr;
    if (!boss) return nullptr;
    auto* sequence = static_cast<ICommandSequence*>(boss->QueryInterface(IID_ICOMMANDSEQUENCE));
    boss->Release();
    if (!sequence) return nullptr;
    sequence->AddRef();  // the processor's own, while the sequence is open
    fOpen.push_back({sequence, fJournal->Push()});
    UpdateRecording();
    return sequence;
}

ErrorCode CommandProcessor::End(ICommandSequence* sequence) {
    auto it = std::find_if(fOpen.begin(), fOpen.end(), [&](const Open& o) { return o.sequence == sequence; });
    if (it == fOpen.end()) return kFailure;
    // The outermost end: other modules finish their work (text frames fit
    // their text) while the changes are still recorded into this step.
    if (fOpen.size() == 1 && !fEnding) {
        fEnding = true;
        SequenceEndHooks::Run(fJournal->ChangedSince(it->start));
        fEnding = false;
        it = std::find_if(fOpen.begin(), fOpen.end(), [&](const Open& o) { return o.sequence == sequence; });
        if (it == fOpen.end()) return kFailure;
    }
    Open ended = *it;
    fOpen.erase(it);
    if (fOpen.empty()) {
        if (fJournal->HasChangesSince(ended.start)) {
            fSteps.push_back({ended.sequence->GetName(), ended.start});
            fHeld.push_back({ended.sequence, ended.start, false});
        } else {
            fJournal->DropFrom(ended.start);
        }
    }
    UpdateRecording();
    ended.sequence->Release();
    return kSuccess;
}

void CommandProcessor::SequenceGone(const ICommandSequence* sequence) {
    bool over = false;
    for (Held& h : fHeld)
        if (h.sequence == sequence) h.gone = over = true;
    if (over && fOpen.empty()) TellStepsOver();
}

void CommandProcessor::TellStepsOver() {
    if (fTelling) return;  // the loop below tells what the hooks make
    fTelling = true;
    for (auto it = fHeld.begin(); it != fHeld.end();) {
        if (!it->gone) {
            ++it;
            continue;
        }
        const ChangeJournal::Checkpoint start = it->start;
        fHeld.erase(it);
        // Told while it is the newest step: what it changed is what the
        // journal holds since its start.
        PruneSteps();
        // Steps stand in the order they began: a look from the newest back to
        // its start, not along the whole history after every step.
        bool kept = false;
        for (auto s = fSteps.rbegin(); s != fSteps.rend() && s->start >= start && !kept; ++s) kept = s->start == start;
        if (kept && fJournal->Contains(start)) StepOverHooks::Run(fJournal->ChangedSince(start));
        it = fHeld.begin();
    }
    fTelling = false;
}

SequenceMark CommandProcessor::SetMark(ICommandSequence*) { return {fJournal->Push()}; }

ErrorCode CommandProcessor::RollBack(ICommandSequence*, const SequenceMark& mark) {
    // A mark whose sequence changed nothing, or whose step is gone, has no
    // checkpoint left: nothing to do.
    DropStepsOfClosed();
    if (mark && fJournal->Contains(mark.checkpoint)) fJournal->RollBackTo(mark.checkpoint);
    PruneSteps();
    return kSuccess;
}

void CommandProcessor::Abort(ICommandSequence* sequence) {
    auto it = std::find_if(fOpen.begin(), fOpen.end(), [&](const Open& o) { return o.sequence == sequence; });
    if (it == fOpen.end()) return;
    fJournal->RollBackTo(it->start);
    End(sequence);
}

void CommandProcessor::PruneSteps() {
    while (!fSteps.empty() &&
           (!fJournal->Contains(fSteps.back().start) || !fJournal->HasChangesSince(fSteps.back().start)))
        fSteps.pop_back();
}

ChangeJournal::Checkpoint CommandProcessor::EndOf(size_t step) const {
    if (step + 1 < fSteps.size()) return fSteps[step + 1].start;
    return fOpen.empty() ? 0 : fOpen.front().start;
}

std::vector<size_t> CommandProcessor::History(const DataBase* db) const {
    std::vector<size_t> steps;
    if (!db) return steps;
    for (size_t i = 0; i < fSteps.size(); ++i)
        if (fJournal->HasChangesOf(db, fSteps[i].start, EndOf(i))) steps.push_back(i);
    return steps;
}

PMString CommandProcessor::StepName(const DataBase* db, int32_t index) const {
    const std::vector<size_t> steps = History(db);
    return index >= 0 && size_t(index) < steps.size() ? fSteps[steps[size_t(index)]].name : PMString();
}

bool CommandProcessor::Undo(DataBase* db) {
    PruneSteps();
    if (!fOpen.empty() || !db) return false;
    DropStepsOfClosed();
    // The database's newest step (no later step changed it), looked for from
    // the newest: an undo costs what the steps after it hold.
    size_t step = fSteps.size();
    while (step > 0 && !fJournal->HasChangesOf(db, fSteps[step - 1].start, EndOf(step - 1))) --step;
    if (step-- == 0) return false;
    const ChangeJournal::Checkpoint start = fSteps[step].start, end = EndOf(step);
    fJournal->RollBackDataBaseTo(*db, start);
    // A step that changed no other document is gone, with its checkpoints:
    // a mark set in it rolls nothing back any more.
    if (!fJournal->HasChangesBetween(start, end)) {
        fJournal->DropEmpty(start, end);
        fSteps.erase(fSteps.begin() + std::ptrdiff_t(step));
    }
    return true;
}

void CommandProcessor::DropStepsOfClosed() {
    if (fJournal->ForgetCount() == fForgetsSeen) return;
    fForgetsSeen = fJournal->ForgetCount();
    std::vector<Step> kept;
    for (size_t i = 0; i < fSteps.size(); ++i)
        if (fJournal->HasChangesBetween(fSteps[i].start, EndOf(i)))
            kept.push_back(std::move(fSteps[i]));
        else
            fJournal->DropEmpty(fSteps[i].start, EndOf(i));
    fSteps = std::move(kept);
}

void CommandProcessor::SetFailure(ClassID cls, int32_t afterN, ErrorCode code) { fFailures[cls] = {afterN, code}; }
