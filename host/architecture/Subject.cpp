// Subjects: the host's ISubject, on widgets, text frames, the session and the application.
#include <algorithm>
#include <map>
#include <vector>

#include "host/architecture/ISubject.h"
#include "host/architecture/detail/Observers.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/ObjectModel.h"

namespace {

// Observers attached anywhere, by protocol.
std::map<PMIID, int32_t>& Attached() {
    static auto* counts = new std::map<PMIID, int32_t>;  // never destroyed: subjects may outlive statics
    return *counts;
}

class Subject : public CPMUnknown<ISubject> {
public:
    using InterfaceType = ISubject;
    using CPMUnknown::CPMUnknown;
    ~Subject() override {
        for (const Entry& e : fEntries) --Attached()[e.protocol];
    }

    void AttachObserver(IPMUnknown* observer, PMIID protocol, PMIID attachment) override {
        const Boss* boss = Boss::Of(observer);
        if (!boss || IsAttached(observer, protocol, attachment)) return;
        fEntries.push_back({boss, protocol, attachment});
        ++Attached()[protocol];
    }
    void DetachObserver(IPMUnknown* observer, PMIID protocol, PMIID attachment) override {
        const Boss* boss = Boss::Of(observer);
        std::erase_if(fEntries, [&](const Entry& e) {
            const bool gone = e.observer == boss && e.protocol == protocol && e.attachment == attachment;
            if (gone) --Attached()[e.protocol];
            return gone;
        });
    }
    bool16 IsAttached(IPMUnknown* observer, PMIID protocol, PMIID attachment) const override {
        const Boss* boss = Boss::Of(observer);
        for (const Entry& e : fEntries)
            if (e.observer == boss && e.protocol == protocol && e.attachment == attachment) return 1;
        return 0;
    }
    int32_t CountObservers() const override { return int32_t(fEntries.size()); }
    void Change(MessageID change, PMIID protocol, void* changedBy) override {
        // An observer may close the dialog that holds this widget: keep both
        // alive until every observer has been told.
        InterfacePtr<IPMUnknown> self(GetBoss(), IID_IUNKNOWN);
        std::vector<Entry> snapshot = fEntries;
        for (const Entry& e : snapshot) {
            if (e.protocol != protocol || !StillAttached(e)) continue;
            InterfacePtr<IObserver> observer(e.observer, e.attachment);
            if (observer) observer->Update(change, this, protocol, changedBy);
        }
    }

private:
    struct Entry {
        const Boss* observer;
        PMIID protocol;
        PMIID attachment;
    };
    bool StillAttached(const Entry& e) const {
        for (const Entry& x : fEntries)
            if (x.observer == e.observer && x.protocol == e.protocol && x.attachment == e.attachment) return true;
        return false;
    }
    std::vector<Entry> fEntries;
};

HOST_IMPLEMENTATION(Subject, kSubjectImpl);
HostClassAddIn gApplicationSubject(kApplicationBoss, nullptr, {{IID_ISUBJECT, kSubjectImpl}});
HostClassAddIn gSessionSubject(kSessionBoss, nullptr, {{IID_ISUBJECT, kSubjectImpl}});
HostClassAddIn gActiveContextSubject(kActiveContextBoss, nullptr, {{IID_ISUBJECT, kSubjectImpl}});

}  // namespace

int32_t ObserversAttached(PMIID protocol) {
    // Every text command asks for one protocol: its count is kept at hand
    // (a count stays in the map once made, at the same place).
    static PMIID lastProtocol;
    static const int32_t* lastCount = nullptr;
    if (lastCount && lastProtocol == protocol) return *lastCount;
    // A protocol nobody attached to yet gets its count of none, kept at hand too.
    lastProtocol = protocol;
    lastCount = &Attached()[protocol];
    return *lastCount;
}
