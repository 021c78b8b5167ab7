#pragma once
#include "host/base/HostAPI.h"
// What the index utilities' final processing and the topic command (0x1301C)
// were asked, in order, kept per session for tests and the runner.
#include <vector>

#include "host/base/UIDRef.h"

namespace HOST_API IndexRecords {
struct ProcessCall {
    int32_t option = 0;
    UIDRef topicList;
    bool flag = false;
};
std::vector<ProcessCall> ProcessCalls();
// The topic of each successful topic command.
std::vector<UIDRef> TopicCommands();
void Clear();
}  // namespace IndexRecords
