#pragma once
// A sequence of entries, each a key (a UID, kInvalidUID for none) and a span
// of text, in a balanced tree (see SumTree.h) whose nodes know their parents:
// the entry at a position, the spans before it, the entry whose span holds a
// text index, the first entry of a key, and inserting or erasing a run of
// entries each cost a logarithm of the number of entries (plus the run).
// A story keeps its text threads in one (key: the thread's owner, span: its
// length) and the objects of its anchors in another (spans unused), so that
// a story of many footnotes or tables finds the thread of an object and the
// anchor of an object without a walk over all of them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/core/HostAPI.h"
#include "host/document/UIDRef.h"

class HOST_API KeyedSpans {
public:
    struct Entry {
        UID key = kInvalidUID;
        int32_t span = 0;
        bool operator==(const Entry&) const = default;
    };

    KeyedSpans() = default;
    ~KeyedSpans();
    KeyedSpans(const KeyedSpans&) = delete;
    KeyedSpans& operator=(const KeyedSpans&) = delete;

    int32_t Count() const;
    // The entry at the position; an empty entry outside the sequence.
    Entry At(int32_t n) const;
    // The spans of the entries before position n (all of them past the end).
    int32_t Start(int32_t n) const;
    // The position of the entry whose span holds the index, -1 outside every
    // span (an entry of span 0 holds none).
    int32_t Find(int32_t index) const;
    // The position of the first entry of the key; -1 when none has it.
    int32_t FirstOf(UID key) const;

    void AddSpan(int32_t n, int32_t delta);
    void SetKey(int32_t n, UID key);
    // The entries go in before position n (at the end past it).
    void Insert(int32_t n, const std::vector<Entry>& entries);
    // Takes [first, first + count) out and answers it.
    std::vector<Entry> Erase(int32_t first, int32_t count);
    std::vector<Entry> Entries() const;
    void Assign(const std::vector<Entry>& entries);

    struct Node;

private:
    Node* NodeAt(int32_t n) const;
    void Index(Node* node);
    // The first entry of the key when the one it had is gone.
    Node* FirstAfterLoss(UID key, int32_t at) const;

    struct Keyed {
        Node* first = nullptr;
        int32_t count = 0;
    };
    Node* fRoot = nullptr;
    std::unordered_map<UID, Keyed> fKeys;
};
