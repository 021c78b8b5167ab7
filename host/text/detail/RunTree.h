#pragma once
// A strand's attribute runs as a balanced tree (a B+ tree of short arrays of
// runs): the run at an index, a range's runs and every edit cost a logarithm
// of the number of runs plus the runs they touch. Runs are always joined where neighbours are
// equal, so a strand has one form for a given attribute of each character.
#include <functional>

#include "host/text/TextAttributes.h"

class HOST_API RunTree {
public:
    RunTree();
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
    // Changes the attributes of [at, at + n) run by run; answers whether any
    // changed and, when asked, the runs as they were.
    bool Change(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change, AttributeRuns* before);

    struct Node;

private:
    struct Place {
        Node* leaf;
        size_t index;   // of the run in the leaf
        int32_t start;  // of the run in the text
    };
    // The run that holds the index (the last run past the end).
    Place Locate(int32_t at) const;
    void AddLength(Node* n, int32_t delta);
    void SetLength(Node* leaf, size_t i, int32_t length);
    void InsertRun(Node* leaf, size_t i, AttributeRun run);
    AttributeRun EraseRun(Node* leaf, size_t i);
    void SplitNode(Node* n);
    void RemoveNode(Node* n);
    // A run boundary at the index; runs joined again across it when equal.
    void SplitAt(int32_t at);
    void JoinAt(int32_t at);
    void InsertAt(int32_t at, AttributeRun run);
    // Change when [at, at + n) lies in one run and joins no neighbour:
    // 1 changed, 0 nothing to change, -1 not that case.
    int32_t ChangeInsideRun(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change,
                            AttributeRuns* before);

    Node* fRoot;
    int32_t fLength = 0;
    int32_t fCount = 0;
    // The leaf found last and its start: edits a character at a time find
    // their run there without walking down. Any change elsewhere drops it.
    mutable Node* fFinger = nullptr;
    mutable int32_t fFingerStart = 0;
};
