#pragma once
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_IALERTUTILS = 0x16427;

// The alerts' "do not show again" answers (utilities 0x16427), kept per session.
class IAlertUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IALERTUTILS;
    // The answer remembered for the alert (2 or 4); 0 when it shows.
    virtual int16_t GetDontShowAgainAnswer(AlertID alert) const = 0;  // 3
    // With showAgain set, forgets the alert's remembered answer, so that it
    // shows again; otherwise nothing.
    virtual void ResetDontShowAgain(AlertID alert, bool16 showAgain) = 0;  // 4
};
