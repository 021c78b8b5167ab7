#pragma once
#include "host/base/HostAPI.h"
// Changes that host code, the runner and tests make directly (as a document is
// built) are entered in the undo log only inside a command sequence. An
// EditStep is such a sequence for one scope: what the scope changes, directly
// or through commands, is one undo step of the name (or joins the sequence
// around it). Left by an exception, after Fail, or when a database could
// not give the scope a UID (DataBase::UIDsRefused), the scope's changes are
// rolled back and leave no step.
#include <cstdint>
#include <exception>

#include "host/commands/ICommandSequence.h"

class HOST_API EditStep {
public:
    explicit EditStep(const PMString& name);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;
    // The scope's changes go when it ends.
    void Fail() { fFailed = true; }

private:
    ICommandSequence* fSequence;
    int fExceptions = std::uncaught_exceptions();
    uint64_t fRefused;
    bool fFailed = false;
};
