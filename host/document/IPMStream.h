#pragma once
#include <cstdint>
#include <vector>

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"

// One path for reading and writing persistent state: each Xfer call writes the
// value when writing and replaces it when reading. A stream that meets data
// of the wrong kind or runs out marks itself failed and leaves the value as it was.
class IPMStream {
public:
    virtual ~IPMStream() = default;
    virtual bool IsReading() const = 0;
    bool IsWriting() const { return !IsReading(); }
    virtual bool Failed() const = 0;

    virtual void XferBool(bool& v) = 0;
    virtual void XferInt16(int16_t& v) = 0;
    virtual void XferInt32(int32_t& v) = 0;
    virtual void XferID(uint32_t& v) = 0;
    virtual void XferReal(double& v) = 0;
    virtual void XferUID(UID& v) = 0;
    virtual void XferString(WideString& v) = 0;
    virtual void XferBytes(std::vector<uint8_t>& v) = 0;
    // Values left to read; writers answer the largest count.
    virtual size_t RemainingValues() const = 0;
    // An image of an object that this process reads back (a roll-back, an
    // undo), never a file: a part may keep in it what only the process
    // knows, as long as it reads back what it wrote.
    virtual bool IsImage() const { return false; }
};

// Marks a reading stream failed: what it holds is not what the part keeps.
inline void RefuseStream(IPMStream* s) {
    int16_t poison = 0;
    // Reading past the end marks the stream failed; so does a value of
    // another kind, which a stream may not read past.
    for (size_t left = s->RemainingValues(); left > 0;) {
        s->XferInt16(poison);
        const size_t now = s->RemainingValues();
        if (now >= left) break;
        left = now;
    }
    s->XferInt16(poison);
}

// A count of elements that follow: reading refuses a negative count or one
// larger than what is left, so that bad input cannot ask for a huge list.
inline void XferCount(IPMStream* s, int32_t& n, size_t valuesPerElement = 1) {
    s->XferInt32(n);
    if (s->IsReading() && (n < 0 || size_t(n) * valuesPerElement > s->RemainingValues())) {
        n = 0;
        RefuseStream(s);
    }
}

// A UIDList's stream form: its count, then its UIDs in order. The list keeps
// its database; reading replaces its UIDs (none when the count is refused).
inline void XferUIDList(IPMStream* s, UIDList& list) {
    int32_t n = list.Length();
    XferCount(s, n);
    if (s->IsWriting()) {
        for (UID uid : list) s->XferUID(uid);
        return;
    }
    list.Clear();
    for (int32_t i = 0; i < n && !s->Failed(); ++i) {
        UID uid = kInvalidUID;
        s->XferUID(uid);
        list.Append(uid);
    }
}
