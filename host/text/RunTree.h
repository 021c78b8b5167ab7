#pragma once
// A strand's attribute runs as a balanced tree (see SumTree.h): the run at an
// index, a range's runs and every edit cost a logarithm of the number of runs
// plus the runs they touch. Runs are always joined where neighbours are
// equal, so a strand has one form for a given attribute of each character.
#include <functional>

#include "host/text/TextAttributes.h"

class RunTree {
public:
    RunTree() = default;
    ~RunTree();
    RunTree(const RunTree&) = delete;
    RunTree& operator=(const RunTree&) = delete;

    int32_t Length() const;
    int32_t RunCount() const;
    // The run that holds the index (the last run for an index at the end) and
    // its start; null when there are no runs. Valid until the next change.
    const AttributeRun* At(int32_t at, int32_t* start = nullptr) const;
    // The runs of [at, at + n), clipped.
    AttributeRuns Slice(int32_t at, int32_t n) const;
    // Each run that meets [at, end), in order, with its start; false stops.
    void Visit(int32_t at, int32_t end, const std::function<bool(int32_t start, const AttributeRun&)>& f) const;
    AttributeRuns All() const { return Slice(0, Length()); }
    // Replaces every run (linear in their number).
    void Assign(const AttributeRuns& runs);

    // n characters inserted at the index take the attributes of the run that
    // holds the character before it (of the first run at 0).
    void Extend(int32_t at, int32_t n);
    // Takes [at, at + n) out, puts the runs in its place and answers the runs
    // taken out.
    AttributeRuns Splice(int32_t at, int32_t n, AttributeRuns with);

    struct Node;

private:
    Node* fRoot = nullptr;
};
