/*
 * Stands in for alerts and progress bars without showing them: calls are recorded, and answers and
 * cancels come from queues filled beforehand. All of this state sits in one records interface on
 * the session, which Records() looks up on each use; when there is none, nothing is recorded and
 * alerts return their defaults. Answers and cancels must be queued before the alert or position
 * that is to use them, and each is used once. A progress bar keeps only its own cancel flags and
 * the index of its record.
 */
#include <deque>
#include <map>
#include <optional>

#include "host/alerts/CAlert.h"
#include "host/alerts/IAlertUtils.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/core/CPMUnknown.h"
#include "host/core/HostIDs.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"

namespace {

constexpr PMIID IID_IALERTRECORDS = 0xF00500;
constexpr ImplementationID kAlertRecordsImpl = 0xF00500;
constexpr ImplementationID kAlertUtilsImpl = 0xF00501;

// Kept on the session, so that each host starts clean.
class IAlertRecords : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IALERTRECORDS;
    std::vector<AlertRecord> alerts;
    // Taken from the front, oldest first, by both kinds of alert that return an answer.
    std::deque<int16_t> answers;
    std::vector<ProgressRecord> bars;
    struct Plan {
        PMString title;
        int32_t position;
    };
    std::vector<Plan> cancels;
    std::map<AlertID, int16_t> remembered;  // "do not show again" answers
};

class AlertRecords : public CPMUnknown<IAlertRecords> {
public:
    using InterfaceType = IAlertRecords;
    using CPMUnknown::CPMUnknown;
};

HOST_IMPLEMENTATION(AlertRecords, kAlertRecordsImpl);
HostClassAddIn gSessionAlerts(kSessionBoss, nullptr, {{IID_IALERTRECORDS, kAlertRecordsImpl}});

IAlertRecords* Records() {
    InterfacePtr<IAlertRecords> r(GetExecutionContextSession(), IID_IALERTRECORDS);
    return r.get();  // the session keeps it
}

void Record(const char* kind, const PMString& message) {
    if (IAlertRecords* r = Records()) r->alerts.push_back({kind, message});
}

// Uses up one queued answer, or returns the fallback and changes nothing. With 3 and 1 queued and
// a fallback of 2, three calls return 3, 1 and 2. The value is not checked against the buttons of
// the alert.
int16_t NextAnswer(IAlertRecords* r, int16_t fallback) {
    if (!r || r->answers.empty()) return fallback;
    const int16_t answer = r->answers.front();
    r->answers.pop_front();
    return answer;
}

class AlertUtils : public CPMUnknown<IAlertUtils> {
public:
    using InterfaceType = IAlertUtils;
    using CPMUnknown::CPMUnknown;
    int16_t GetDontShowAgainAnswer(AlertID alert) const override {
        IAlertRecords* r = Records();
        if (!r) return 0;
        const auto it = r->remembered.find(alert);
        return it == r->remembered.end() ? 0 : it->second;
    }
    void ResetDontShowAgain(AlertID alert, bool16 showAgain) override {
        if (IAlertRecords* r = Records(); r && showAgain) r->remembered.erase(alert);
    }
};

HOST_IMPLEMENTATION(AlertUtils, kAlertUtilsImpl);
HostClassAddIn gAlertUtils(kUtilsBoss, nullptr, {{IID_IALERTUTILS, kAlertUtilsImpl}});

}  // namespace

void CAlert::InformationAlert(const PMString& message) { Record("information", message); }
void CAlert::WarningAlert(const PMString& message) { Record("warning", message); }
void CAlert::ErrorAlert(const PMString& message) { Record("error", message); }

int16_t CAlert::ModalAlert(const PMString& message, const PMString&, const PMString&, const PMString&,
                           int16_t defaultButton, int16_t) {
    Record("modal", message);
    return NextAnswer(Records(), defaultButton);
}

int16_t CAlert::WarningAlertWithDontShowAgain(const PMString& message, AlertID alert, int16_t defaultButton, int16_t,
                                              const PMString&, const PMString&, const PMString&, int16_t) {
    IAlertRecords* r = Records();
    // Button numbers are not answer numbers here: the second button answers 3, because 2 is the
    // first button with the box ticked. So a default of 2 becomes 3, and any other default becomes
    // 1.
    if (!r) return defaultButton == 2 ? 3 : 1;
    // Tested before recording and before the queue is read, so a remembered alert leaves no record
    // and its queued answer stays for the next alert.
    if (const auto it = r->remembered.find(alert); it != r->remembered.end()) return it->second;
    Record("dont-show-again", message);
    const int16_t answer = NextAnswer(r, defaultButton == 2 ? 3 : 1);
    // Only the answers with the box ticked are stored; 1 and 3 leave the alert to show again.
    if (answer == 2 || answer == 4) r->remembered[alert] = answer;
    return answer;
}

std::vector<AlertRecord> AlertLog::Alerts() {
    IAlertRecords* r = Records();
    return r ? r->alerts : std::vector<AlertRecord>();
}

// Drops the queued answers along with the log, but keeps the remembered "do not show again"
// answers and the progress bars.
void AlertLog::Clear() {
    if (IAlertRecords* r = Records()) {
        r->alerts.clear();
        r->answers.clear();
    }
}

void AlertLog::QueueAnswer(int16_t button) {
    if (IAlertRecords* r = Records()) r->answers.push_back(button);
}

RangeProgressBar::RangeProgressBar(const PMString& title, int32_t min, int32_t max, bool cancellable)
    : fCancellable(cancellable) {
    IAlertRecords* r = Records();
    // An index is kept rather than a pointer, since adding later bars can move the records in the
    // vector.
    fRecord = r ? r->bars.size() : 0;
    if (r) r->bars.push_back({title, min, max, min, false});
}

RangeProgressBar::~RangeProgressBar() = default;

void RangeProgressBar::SetPosition(int32_t position) {
    IAlertRecords* r = Records();
    // ProgressBars::Clear may have removed the records while this bar is still alive.
    if (!r || fRecord >= r->bars.size()) return;
    ProgressRecord& bar = r->bars[fRecord];
    // Recorded before the cancel tests, so the last position is also kept for bars that are
    // cancelled or cannot be.
    bar.lastPosition = position;
    if (!fCancellable || fCancelled) return;
    for (auto it = r->cancels.begin(); it != r->cancels.end(); ++it) {
        // The first fitting plan in the order added is used. With a plan at 50, position 40 passes
        // and 60 cancels, so the exact value need not be hit.
        if ((it->title.IsEmpty() || it->title == bar.title) && position >= it->position) {
            fCancelled = bar.cancelled = true;
            // The plan is spent, so it cannot cancel another bar. Erasing invalidates the
            // iterator, hence the return straight after it.
            r->cancels.erase(it);
            return;
        }
    }
}

void ProgressBars::CancelAt(const PMString& title, int32_t position) {
    if (IAlertRecords* r = Records()) r->cancels.push_back({title, position});
}

std::vector<ProgressRecord> ProgressBars::Shown() {
    IAlertRecords* r = Records();
    return r ? r->bars : std::vector<ProgressRecord>();
}

// Also drops planned cancels that no bar has used yet, so plans for a later bar must be made after
// this call.
void ProgressBars::Clear() {
    if (IAlertRecords* r = Records()) {
        r->bars.clear();
        r->cancels.clear();
    }
}
