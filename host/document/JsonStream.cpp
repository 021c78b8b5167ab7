/*
 * Carries persistent state to and from a flat JSON array, one element per Xfer call. With fIn set,
 * a call takes the next element through Next and checks its kind; without it, the call appends the
 * value to fOut. The array holds no names, so reading must repeat the order of the writing. The
 * first failure sets fFailed, after which Next hands out nothing more and values stay as they
 * were.
 */
#include "host/document/detail/JsonStream.h"

#include <boost/json.hpp>

#include <limits>

#include "host/document/detail/JsonText.h"

const boost::json::value* JsonStream::Next() {
    if (fFailed || fNext >= fIn->size()) {
        fFailed = true;
        return nullptr;
    }
    return &(*fIn)[fNext++];
}

bool JsonStream::ReadInteger(int64_t& v, int64_t lo, int64_t hi) {
    const boost::json::value* x = Next();
    int64_t n = 0;
    // Parsed text gives int64 where the number fits, but an unsigned value appended by a writer
    // has the uint64 kind, so both are taken. The comparison with hi comes before the cast, which
    // keeps huge values from turning negative.
    if (x && x->is_int64())
        n = x->as_int64();
    else if (x && x->is_uint64() && x->as_uint64() <= uint64_t(hi))
        n = int64_t(x->as_uint64());
    else {
        fFailed = true;
        return false;
    }
    if (n < lo || n > hi) {
        fFailed = true;
        return false;
    }
    v = n;
    return true;
}

void JsonStream::XferBool(bool& v) {
    if (!fIn) return (void)fOut->emplace_back(v);
    const boost::json::value* x = Next();
    if (x && x->is_bool())
        v = x->as_bool();
    else
        fFailed = true;
}

void JsonStream::XferInt16(int16_t& v) {
    if (!fIn) return (void)fOut->emplace_back(v);
    int64_t n;
    if (ReadInteger(n, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())) v = int16_t(n);
}

void JsonStream::XferInt32(int32_t& v) {
    if (!fIn) return (void)fOut->emplace_back(v);
    int64_t n;
    if (ReadInteger(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) v = int32_t(n);
}

void JsonStream::XferID(uint32_t& v) {
    if (!fIn) return (void)fOut->emplace_back(v);
    int64_t n;
    if (ReadInteger(n, 0, std::numeric_limits<uint32_t>::max())) v = uint32_t(n);
}

void JsonStream::XferUID(UID& v) {
    if (!fIn) return (void)fOut->emplace_back(v);
    int64_t n;
    // Without a remapping function the UID is taken as stored.
    if (ReadInteger(n, 0, std::numeric_limits<uint32_t>::max())) v = fRemap ? fRemap(UID(n)) : UID(n);
}

void JsonStream::XferReal(double& v) {
    if (!fIn) return (void)fOut->emplace_back(v);
    const boost::json::value* x = Next();
    // Whole numbers count too: 3 reads as 3.0.
    if (x && x->is_number())
        v = x->to_number<double>();
    else
        fFailed = true;
}

void JsonStream::XferString(WideString& v) {
    if (!fIn) return (void)fOut->emplace_back(v.ToUTF8());
    const boost::json::value* x = Next();
    if (x && x->is_string())
        v = WideString(std::string_view(x->as_string()));
    else
        fFailed = true;
}

void JsonStream::XferBytes(std::vector<uint8_t>& v) {
    if (!fIn) return (void)fOut->emplace_back(HexText(v));
    const boost::json::value* x = Next();
    if (!x || !x->is_string() || !HexBytes(std::string_view(x->as_string()), &v)) fFailed = true;
}
