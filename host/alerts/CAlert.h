#pragma once
#include "host/base/HostAPI.h"
#include "host/base/IDs.h"
#include "host/strings/PMString.h"

// Alerts. Nothing is shown: each alert is recorded in order, and a modal
// alert takes the next queued answer (its default button when none is queued;
// detail/AlertLog.h).
class HOST_API CAlert {
public:
    static void InformationAlert(const PMString& message);
    static void WarningAlert(const PMString& message);
    static void ErrorAlert(const PMString& message);
    // Returns the chosen button, 1 to 3.
    static int16_t ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                              const PMString& button3, int16_t defaultButton, int16_t cancelButton);
    // A warning with two buttons and a "do not show again" box. Answers 1
    // (the first button) or 3 (the second); 2 and 4 are the same buttons with
    // the box ticked: that answer is remembered under the alert's ID and
    // returned from then on without showing the alert, until it is reset
    // (IAlertUtils). Without a queued answer the default button is taken,
    // the box left clear. The cancel button and the last value are kept as
    // given without being read.
    static int16_t WarningAlertWithDontShowAgain(const PMString& message, AlertID alert, int16_t defaultButton,
                                                 int16_t cancelButton, const PMString& title, const PMString& button1,
                                                 const PMString& button2, int16_t option);
};
