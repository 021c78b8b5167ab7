/*
 * Keeps one process-wide list of log lines, created on first use, which each new Host empties.
 */
#include "host/core/detail/HostLog.h"

namespace {
std::vector<std::string>& TheLog() {
    static std::vector<std::string> log;
    return log;
}
}  // namespace

void hostlog::Add(std::string line) { TheLog().push_back(std::move(line)); }
const std::vector<std::string>& hostlog::Lines() { return TheLog(); }
void hostlog::Clear() { TheLog().clear(); }
