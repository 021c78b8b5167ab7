#pragma once
// The idle clock that tests and the runner drive: time passes only when they
// advance it, and the application flags and the idle slice's time left are
// what they set. Kept per session.
#include <cstdint>
#include <string>
#include <vector>

#include "host/base/HostAPI.h"

namespace HOST_API idleclock {

// Advances the clock, running every task whose time comes, in time order
// (tasks due at one time in the order they were added). A task is run with
// the clock at its due time; its answer sets its next due time (at least 1 ms
// later), or makes it wait for a change of the application flags.
void Advance(uint32_t milliseconds);
uint32_t Now();
// Setting other flags wakes the tasks that wait for a change.
void SetAppFlags(uint32_t flags);
uint32_t AppFlags();
// The answers of the idle timer's query, one per query, in order (the last
// one repeats); an empty list runs tasks without a timer (the default).
void SetTimeLeft(std::vector<uint32_t> answers);
// The names of the tasks added now, in the order they were added.
std::vector<std::string> TaskNames();
// Every run so far: when, which task, what it answered.
struct Run {
    uint32_t at;
    std::string task;
    uint32_t answer;
};
const std::vector<Run>& Runs();

}  // namespace idleclock
