// The session's idle-task manager over the idle clock.
#include <algorithm>

#include "host/core/IIdleTask.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/IdleClock.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class IdleTaskMgr : public CPMUnknown<IIdleTaskMgr> {
public:
    using InterfaceType = IIdleTaskMgr;
    using CPMUnknown::CPMUnknown;
    // Adding a known task moves its due time and also ends any wait for a flags change; its place
    // in the list stays the same.
    void AddTask(IIdleTask* task, uint32_t delay) override {
        if (!task) return;
        for (Entry& e : fTasks)
            if (e.task == task) {
                e.due = fNow + delay;
                e.waiting = false;
                return;
            }
        fTasks.push_back({task, fNow + delay, false, task->TaskName()});
    }
    void RemoveTask(IIdleTask* task) override {
        std::erase_if(fTasks, [task](const Entry& e) { return e.task == task; });
    }

    // Steps the clock from one due time to the next, not straight to the end, so a task may run
    // several times in one call. From 0, Advance(100) with a task due at 30 that answers 50 runs
    // it at 30 and 80, leaves it due at 130 and ends at 100.
    void Advance(uint32_t ms) {
        const uint64_t end = fNow + ms;
        for (;;) {
            Entry* next = nullptr;
            // The strict comparison lets the task added first win when two are due together.
            for (Entry& e : fTasks)
                if (!e.waiting && e.due <= end && (!next || e.due < next->due)) next = &e;
            if (!next) break;
            fNow = std::max(fNow, next->due);
            IIdleTask* task = next->task;
            Timer timer{fTimeLeft, 0};
            // An empty answer list must not reach the timer, whose size() - 1 would wrap round;
            // the task gets a null timer instead.
            const uint32_t answer = task->RunTask(fFlags, fTimeLeft.empty() ? nullptr : &timer);
            fRuns.push_back({uint32_t(fNow), next->name, answer});
            // The task may have removed itself, or others, while it ran.
            for (Entry& e : fTasks)
                if (e.task == task) {
                    // A waiting task is passed over whatever its due time, until SetFlags sets a
                    // new one.
                    e.waiting = answer == kOnFlagsChange;
                    // At least 1 ms is added: with an answer of 0 the task would stay due at the
                    // same moment and the loop would never end.
                    e.due = fNow + std::max<uint32_t>(answer, 1);
                }
        }
        fNow = end;
    }
    // Only a real change wakes the waiting tasks. They become due now but do not run here: the
    // next Advance runs them, even Advance(0).
    void SetFlags(uint32_t flags) {
        if (flags == fFlags) return;
        fFlags = flags;
        for (Entry& e : fTasks)
            if (e.waiting) {
                e.waiting = false;
                e.due = fNow;
            }
    }

    struct Entry {
        IIdleTask* task;
        uint64_t due;
        bool waiting;
        std::string name;
    };
    struct Timer : IIdleTimer {
        Timer(const std::vector<uint32_t>& answers, size_t next) : answers(answers), next(next) {}
        uint32_t operator()(int32_t) override {
            // The last answer repeats once the list is used up: {5, 3} gives 5, 3, 3 and so on.
            // Each run of a task starts again from the first.
            const uint32_t a = answers[std::min(next, answers.size() - 1)];
            ++next;
            return a;
        }
        const std::vector<uint32_t>& answers;
        size_t next;
    };
    std::vector<Entry> fTasks;
    uint64_t fNow = 0;
    uint32_t fFlags = 0;
    std::vector<uint32_t> fTimeLeft;
    std::vector<idleclock::Run> fRuns;
};

HOST_IMPLEMENTATION(IdleTaskMgr, kIdleTaskMgrImpl);
// The null name marks an addition to a class defined elsewhere, here the session.
HostClassAddIn gSessionIdleTasks(kSessionBoss, nullptr, {{IID_IIDLETASKMGR, kIdleTaskMgrImpl}});

IdleTaskMgr* Manager() {
    InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
    return static_cast<IdleTaskMgr*>(mgr.get());  // the session keeps it
}

}  // namespace

namespace idleclock {

void Advance(uint32_t ms) {
    if (IdleTaskMgr* m = Manager()) m->Advance(ms);
}
uint32_t Now() {
    IdleTaskMgr* m = Manager();
    return m ? uint32_t(m->fNow) : 0;
}
void SetAppFlags(uint32_t flags) {
    if (IdleTaskMgr* m = Manager()) m->SetFlags(flags);
}
uint32_t AppFlags() {
    IdleTaskMgr* m = Manager();
    return m ? m->fFlags : 0;
}
void SetTimeLeft(std::vector<uint32_t> answers) {
    if (IdleTaskMgr* m = Manager()) m->fTimeLeft = std::move(answers);
}
std::vector<std::string> TaskNames() {
    std::vector<std::string> out;
    if (IdleTaskMgr* m = Manager())
        for (const auto& e : m->fTasks) out.push_back(e.name);
    return out;
}
const std::vector<Run>& Runs() {
    // Gives the returned reference something to refer to when no manager is found.
    static const std::vector<Run> none;
    IdleTaskMgr* m = Manager();
    return m ? m->fRuns : none;
}

}  // namespace idleclock
