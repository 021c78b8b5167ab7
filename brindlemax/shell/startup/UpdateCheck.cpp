/*
 * Compares the published version with this build in the background and shows the outcome on the
 * palette's update button. Start-up loads the settings and then installs the session's idle task,
 * which fetches the version text and writes a flag on the session. The palette's own idle task
 * reads that flag and enables or disables the button, so the two tasks share nothing but the flag.
 * Both give way while blocking application flags are set and otherwise ask to be run again after a
 * fixed delay.
 */
#include "brindlemax/shell/startup/UpdateCheck.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/shell/startup/ShellSettings.h"
#include "host/core/Factory.h"
#include "host/core/IIdleTask.h"
#include "host/core/IStartupShutdownService.h"
#include "host/document/CPMPersist.h"
#include "host/ui/IPanelControlData.h"

namespace {

// The flag is stored with its object: Set calls PreDirty before it changes the value, so the host
// learns of the change first.
class PersistBoolData : public CPMPersist<IPersistBoolData> {
public:
    using InterfaceType = IPersistBoolData;
    using CPMPersist::CPMPersist;
    void Set(bool16 value) override {
        PreDirty();
        fValue = value;
    }
    bool16 Get() const override { return fValue; }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        // XferBool works on a bool reference in both directions, while the field is a bool16. The
        // local carries the present value out when writing and brings the stored one back when
        // reading.
        bool v = fValue != 0;
        s->XferBool(v);
        fValue = v;
    }

private:
    bool16 fValue = 0;
};

// Whether the timer, when there is one, leaves time for another pass.
bool TimeLeft(IIdleTimer* timer) { return timer && (*timer)(2) != 0; }

// The update check on the session: fetches the published version text and
// sets the flag when it names another build.
class BRMMXIdleTask : public CIdleTask {
public:
    using CIdleTask::CIdleTask;
    uint32_t RunTask(uint32_t flags, IIdleTimer* timer) override {
        // The mask is 0xD, so flags of 0x2 let the work go on, while 0x6 leaves 0x4 after masking
        // and stops it.
        if (IdleFlagsBlock(flags)) return kRunWhenFlagsChange;
        InterfacePtr<IPersistBoolData> flag(this, kBrindlemaxUpdateFlagIID);
        if (!flag) return kUpdateCheckDelay;
        do {
            const std::string text = FetchPublishedVersion();
            // A failed fetch gives an empty text. Leaving the loop here keeps the flag at its last
            // known answer; comparing the empty text would report another build.
            if (text.empty()) break;
            // Written on both outcomes, so a flag set earlier is cleared again once the published
            // text equals the build tag.
            flag->Set(VersionDiffers(text, BrindlemaxSettings().buildTag));
        } while (TimeLeft(timer));
        return kUpdateCheckDelay;
    }
    const char* TaskName() override { return "BRMXUPDATA"; }
};

// The palette's task: keeps its update button enabled exactly while the flag is set.
class BRMMXIdleTask2 : public CIdleTask {
public:
    using CIdleTask::CIdleTask;
    uint32_t RunTask(uint32_t flags, IIdleTimer* timer) override {
        if (IdleFlagsBlock(flags)) return kRunWhenFlagsChange;
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        if (!panel) return kUpdateButtonDelay;
        do {
            IControlView* button =
                panel->FindWidget(kBrindlemaxPaletteUpdateButtonWidgetID, IPanelControlData::kWholeTree);
            if (!button) break;
            // The panel belongs to this task's own object, but the flag lives on the session,
            // where the other task writes it.
            InterfacePtr<IPersistBoolData> flag(GetExecutionContextSession(), kBrindlemaxUpdateFlagIID);
            if (!flag) break;
            if (flag->Get())
                button->Enable(1, 1);
            else
                button->Disable(1);
        } while (TimeLeft(timer));
        return kUpdateButtonDelay;
    }
    const char* TaskName() override { return "BRMXUPDATA2"; }
};

class VlxstartShut : public CPMUnknown<IStartupShutdownService> {
public:
    using InterfaceType = IStartupShutdownService;
    using CPMUnknown::CPMUnknown;
    void Startup() override {
        // The settings must be in place before the task is added below, because its fetch and its
        // comparison read them. Problems are printed and do not stop the start-up.
        for (const std::string& problem : LoadBrindlemaxSettings(BrindlemaxSettingsFile()))
            std::fprintf(stderr, "Brindlemax: %s\n", problem.c_str());
        InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
        InterfacePtr<IIdleTask> task(GetExecutionContextSession(), kBrindlemaxIdleTaskIID);
        if (mgr && task) mgr->AddTask(task, 0);
    }
    void Shutdown() override {
        // Looks up the manager and the task afresh through the session, as Startup did, so no
        // pointer has to be held between the two calls.
        InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
        InterfacePtr<IIdleTask> task(GetExecutionContextSession(), kBrindlemaxIdleTaskIID);
        if (mgr && task) mgr->RemoveTask(task);
    }
};

HOST_IMPLEMENTATION(PersistBoolData, kBrindlemaxPersistBoolDataImpl);
HOST_IMPLEMENTATION(BRMMXIdleTask, kBrindlemaxBRMMXIdleTaskImpl);
HOST_IMPLEMENTATION(BRMMXIdleTask2, kBrindlemaxBRMMXIdleTask2Impl);
HOST_IMPLEMENTATION(VlxstartShut, kBrindlemaxVlxstartShutImpl);

}  // namespace
