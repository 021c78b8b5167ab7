#pragma once
#include "host/core/HostAPI.h"
#include "host/strings/PMString.h"

// A progress bar over a range of positions. It shows nothing; a test or a
// script can plan a cancel at a position of a bar with a given title, which
// the bar reports from the moment its position reaches it
// (detail/ProgressBars.h).
class HOST_API RangeProgressBar {
public:
    RangeProgressBar(const PMString& title, int32_t min, int32_t max, bool cancellable = true);
    ~RangeProgressBar();
    RangeProgressBar(const RangeProgressBar&) = delete;
    RangeProgressBar& operator=(const RangeProgressBar&) = delete;

    void SetPosition(int32_t position);
    void SetTaskText(const PMString&) {}
    // True once the bar has been cancelled; a bar that cannot be cancelled never is.
    bool WasCancelled() const { return fCancelled; }

private:
    size_t fRecord;
    bool fCancelled = false;
    bool fCancellable;
};
