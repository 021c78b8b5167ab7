#pragma once
// Idle tasks: work the host runs while the user does nothing. The session's
// idle-task manager (0x14F) runs each added task when its delay has passed;
// the task answers the delay before its next run, or kOnFlagsChange to run
// again when the application flags change. The host's clock is one that
// tests and the runner advance (host/core/detail/IdleClock.h).
#include <cstdint>

#include "host/base/HostAPI.h"
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"

constexpr PMIID IID_IIDLETASKMGR = 0x14F;
constexpr ImplementationID kIdleTaskMgrImpl = 0xF00011;

// Run again when the application flags change.
constexpr uint32_t kOnFlagsChange = 0xFFFFFFFE;
// Application flags: the host is busy in ways during which idle work waits.
enum IdleAppFlags : uint32_t { kInModalDialog = 0x1, kUserActive = 0x2, kInBackground = 0x4, kMouseTracking = 0x8 };

// How much of the present idle slice is left.
class IIdleTimer {
public:
    virtual ~IIdleTimer() = default;
    // Milliseconds left; the host answers the query 2 (the rest of this slice).
    virtual uint32_t operator()(int32_t query) = 0;
};

class IIdleTask : public IPMUnknown {
public:
    // A task is any interface a plug-in binds this implementation to; the
    // manager calls it through this contract.
    virtual uint32_t RunTask(uint32_t appFlags, IIdleTimer* timer) = 0;
    virtual void InstallTask(uint32_t delay) = 0;
    virtual void UninstallTask() = 0;
    virtual const char* TaskName() = 0;
};

class IIdleTaskMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIDLETASKMGR;
    // The task runs once the delay (milliseconds) has passed. The manager
    // holds no reference: a task is removed before its object goes. Adding a
    // task again only sets its delay.
    virtual void AddTask(IIdleTask* task, uint32_t delay) = 0;
    virtual void RemoveTask(IIdleTask* task) = 0;
};

// Base of a plug-in's idle task: installing adds it to the session's
// manager, uninstalling removes it.
class CIdleTask : public CPMUnknown<IIdleTask> {
public:
    using InterfaceType = IIdleTask;
    using CPMUnknown::CPMUnknown;
    void InstallTask(uint32_t delay) override {
        InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
        if (mgr) mgr->AddTask(this, delay);
    }
    void UninstallTask() override {
        InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
        if (mgr) mgr->RemoveTask(this);
    }
};
