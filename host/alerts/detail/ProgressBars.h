#pragma once
// The progress bars shown, and the cancels planned for them: tests and the
// runner read and set them.
#include <vector>
#include "host/base/HostAPI.h"

#include "host/strings/PMString.h"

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
