#pragma once
// The host's log: what the host did not do and why (a view resource that does
// not exist, ...), one line each, for tests and the runner to read. A new host
// starts it empty.
#include <string>
#include <vector>

#include "host/base/HostAPI.h"

namespace HOST_API hostlog {
void Add(std::string line);
const std::vector<std::string>& Lines();
void Clear();
}  // namespace hostlog
