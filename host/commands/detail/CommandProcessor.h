#pragma once
#include <map>
#include <memory>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/document/detail/ChangeJournal.h"

// The session's command processor: runs commands, keeps the open sequences
// and the undo history. A command runs atomically: when it fails, what it
// changed is rolled back before its error is returned. A sequence that ends
// outermost and changed something becomes one named undo step of each
// document it changed, holding that document's changes.
class HOST_API CommandProcessor {
public:
    CommandProcessor();
    // Sequences still open when the session ends (a dialog left open that
    // keeps one) are dropped as they stand.
    ~CommandProcessor();
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    ErrorCode Process(ICommand* command);
    // The new sequence, with a reference for the caller.
    ICommandSequence* Begin();
    ErrorCode End(ICommandSequence* sequence);
    SequenceMark SetMark(ICommandSequence* sequence);
    // Restores the documents to the mark, inside or after the sequence. An
    // undo step that this empties goes from the history.
    ErrorCode RollBack(ICommandSequence* sequence, const SequenceMark& mark);
    // Rolls the open sequence back to its start and ends it.
    void Abort(ICommandSequence* sequence);

    // The undo history of the database, oldest step first.
    int32_t StepCount(const DataBase* db) const { return int32_t(History(db).size()); }
    PMString StepName(const DataBase* db, int32_t index) const;
    // Undoes the database's newest step, its changes of that database alone;
    // false when there is none or a sequence is open.
    bool Undo(DataBase* db);

    // Test hook: the next commands of the class succeed afterN times, then fail with the code.
    void SetFailure(ClassID cls, int32_t afterN, ErrorCode code);
    void ClearFailures() { fFailures.clear(); }

private:
    struct Open {
        ICommandSequence* sequence;  // one reference while open
        ChangeJournal::Checkpoint start;
    };
    struct Step {
        PMString name;
        ChangeJournal::Checkpoint start;
    };
    struct Failure {
        int32_t successesLeft;
        ErrorCode code;
    };
    void UpdateRecording() { fJournal->SetRecording(!fOpen.empty()); }
    void PruneSteps();
    // Where the step's changes end: the next step's start, else the open
    // sequence's, else the end of the log (0).
    ChangeJournal::Checkpoint EndOf(size_t step) const;
    // The steps that changed the database, by index, oldest first.
    std::vector<size_t> History(const DataBase* db) const;
    // Steps left with nothing by documents closed since the last call go,
    // with their checkpoints (a mark set in one rolls nothing back).
    void DropStepsOfClosed();

    std::shared_ptr<ChangeJournal> fJournal;
    std::vector<Open> fOpen;
    std::vector<Step> fSteps;
    std::map<ClassID, Failure> fFailures;
    bool fEnding = false;       // the end-of-sequence hooks are running
    uint64_t fForgetsSeen = 0;  // the journal's count of closed databases when last looked at
};

// The processor of the running session; null when no host runs.
HOST_API CommandProcessor* GetCommandProcessor();
