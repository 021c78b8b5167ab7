#pragma once
#include "host/core/HostAPI.h"
#include <string>
#include <vector>

#include "host/strings/PMString.h"

// Alerts. Nothing is shown: each alert is recorded in order, and a modal
// alert takes the next queued answer (its default button when none is queued).
class HOST_API CAlert {
public:
    static void InformationAlert(const PMString& message);
    static void WarningAlert(const PMString& message);
    static void ErrorAlert(const PMString& message);
    // Returns the chosen button, 1 to 3.
    static int16_t ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                              const PMString& button3, int16_t defaultButton, int16_t cancelButton);
};

struct AlertRecord {
    std::string kind;  // "information", "warning", "error", "modal"
    PMString message;
};

namespace HOST_API AlertLog {
std::vector<AlertRecord> Alerts();
void Clear();
// The answer (button number) of the next modal alert.
void QueueAnswer(int16_t button);
}  // namespace AlertLog
