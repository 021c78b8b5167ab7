#pragma once
#include "host/base/HostAPI.h"
#include <string>
#include <vector>

#include "host/strings/PMString.h"

// A progress bar over a range of positions. It shows nothing; a test or a
// script can plan a cancel at a position of a bar with a given title, which
// the bar reports from the moment its position reaches it.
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

struct ProgressRecord {
    PMString title;
    int32_t min = 0, max = 0, lastPosition = 0;
    bool cancelled = false;
};

namespace HOST_API ProgressBars {
// The next bar titled so (empty: any title) reports cancelled once its position reaches the value.
void CancelAt(const PMString& title, int32_t position);
std::vector<ProgressRecord> Shown();
void Clear();
}  // namespace ProgressBars
