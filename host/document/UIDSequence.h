#pragma once
#include <vector>
#include "host/base/HostAPI.h"

#include "host/document/IPMStream.h"

#include "host/base/UIDRef.h"

// The shared shape of the document's ordered lists of objects (children,
// stories, frames, spreads, pages, layers, swatches): UIDs in order. Parts
// keep them journaled edit by edit (CPMPersist::JournaledInsert).
class HOST_API UIDSequence {
public:
    int32_t Count() const { return int32_t(fUIDs.size()); }
    UID At(int32_t i) const { return i >= 0 && size_t(i) < fUIDs.size() ? fUIDs[size_t(i)] : kInvalidUID; }
    const std::vector<UID>& UIDs() const { return fUIDs; }
    int32_t IndexOf(UID uid) const;
    // At the index (-1 or past the end: last); answers where it went.
    int32_t Insert(UID uid, int32_t at);
    bool Remove(UID uid);
    UID EraseAt(int32_t i);
    // Takes away every listed UID in one pass; answers them with the indexes
    // they had, ascending. RestoreAll puts such an answer back, in one pass.
    template <class Set>
    std::vector<std::pair<int32_t, UID>> RemoveAll(const Set& uids);
    void RestoreAll(const std::vector<std::pair<int32_t, UID>>& removed);
    template <class Stream>
    void ReadWrite(Stream* s);

private:
    std::vector<UID> fUIDs;
};

// From both ends at once: what was added last is found at once (grouping or
// rolling back new items costs nothing per sibling before them), and so is
// what stands first among many (a conversion that takes away, one by one,
// the stories of thousands of frames it did not make last). A UID stands
// once in a list.
inline int32_t UIDSequence::IndexOf(UID uid) const {
    for (size_t front = 0, back = fUIDs.size(); front < back; ++front) {
        if (fUIDs[--back] == uid) return int32_t(back);
        if (front < back && fUIDs[front] == uid) return int32_t(front);
    }
    return -1;
}

inline int32_t UIDSequence::Insert(UID uid, int32_t at) {
    if (at < 0 || size_t(at) > fUIDs.size()) at = int32_t(fUIDs.size());
    fUIDs.insert(fUIDs.begin() + at, uid);
    return at;
}

inline UID UIDSequence::EraseAt(int32_t i) {
    UID uid = fUIDs[size_t(i)];
    fUIDs.erase(fUIDs.begin() + i);
    return uid;
}

inline bool UIDSequence::Remove(UID uid) {
    int32_t i = IndexOf(uid);
    if (i < 0) return false;
    fUIDs.erase(fUIDs.begin() + i);
    return true;
}

template <class Set>
std::vector<std::pair<int32_t, UID>> UIDSequence::RemoveAll(const Set& uids) {
    std::vector<std::pair<int32_t, UID>> removed;
    size_t kept = 0;
    for (size_t i = 0; i < fUIDs.size(); ++i) {
        if (uids.count(fUIDs[i]))
            removed.emplace_back(int32_t(i), fUIDs[i]);
        else
            fUIDs[kept++] = fUIDs[i];
    }
    fUIDs.resize(kept);
    return removed;
}

inline void UIDSequence::RestoreAll(const std::vector<std::pair<int32_t, UID>>& removed) {
    std::vector<UID> out;
    out.reserve(fUIDs.size() + removed.size());
    size_t from = 0;
    for (const auto& [at, uid] : removed) {
        while (out.size() < size_t(at) && from < fUIDs.size()) out.push_back(fUIDs[from++]);
        out.push_back(uid);
    }
    out.insert(out.end(), fUIDs.begin() + long(from), fUIDs.end());
    fUIDs.swap(out);
}

template <class Stream>
void UIDSequence::ReadWrite(Stream* s) {
    int32_t n = Count();
    XferCount(s, n);
    if (s->IsReading()) fUIDs.assign(size_t(n), kInvalidUID);
    for (UID& u : fUIDs) s->XferUID(u);
}
