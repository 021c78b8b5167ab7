#pragma once
// The alerts shown, and the answers queued for modal alerts: tests and the
// runner read and set them.
#include <string>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/strings/PMString.h"

struct AlertRecord {
    std::string kind;  // "information", "warning", "error", "modal", "dont-show-again"
    PMString message;
};

namespace HOST_API AlertLog {
std::vector<AlertRecord> Alerts();
void Clear();
// The answer of the next modal alert: its button number (1 to 4 for an alert
// with a "do not show again" box).
void QueueAnswer(int16_t button);
}  // namespace AlertLog
