#include "host/commands/detail/CommandProcessor.h"

#include <algorithm>
#include <utility>

#include "host/commands/ErrorUtils.h"
#include "host/commands/detail/SequenceEndHooks.h"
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
        PMString outerReason = std::exchange(gGlobalErrorReason, PMString());
        result = command->Execute();
        if (result == kSuccess) result = gGlobalError;
        // A command that could not make every object it meant to made none.
        if (result == kSuccess && DataBase::UIDsRefused() != refused) result = kFailure;
        gGlobalError = outer;
        if (result == kSuccess) gGlobalErrorReason = std::move(outerReason);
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
        if (fJournal->HasChangesSince(ended.start))
            fSteps.push_back({ended.sequence->GetName(), ended.start});
        else
            fJournal->DropFrom(ended.start);
    }
    UpdateRecording();
    ended.sequence->Release();
    return kSuccess;
}

SequenceMark CommandProcessor::SetMark(ICommandSequence*) { return {fJournal->Push()}; }

ErrorCode CommandProcessor::RollBack(ICommandSequence*, const SequenceMark& mark) {
    // A mark whose sequence changed nothing has no checkpoint left: nothing to do.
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

PMString CommandProcessor::StepName(int32_t index) const {
    return index >= 0 && index < StepCount() ? fSteps[size_t(index)].name : PMString();
}

bool CommandProcessor::Undo() {
    PruneSteps();
    if (fSteps.empty() || !fOpen.empty()) return false;
    fJournal->RollBackTo(fSteps.back().start);
    fJournal->DropFrom(fSteps.back().start);
    fSteps.pop_back();
    return true;
}

void CommandProcessor::SetFailure(ClassID cls, int32_t afterN, ErrorCode code) { fFailures[cls] = {afterN, code}; }
