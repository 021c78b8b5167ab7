#pragma once
#include <boost/json/array.hpp>
#include "host/base/HostAPI.h"

#include <cstdint>
#include <functional>

#include "host/document/IPMStream.h"

// A stream over a JSON array: the format of saved documents, of before-images
// and of the canonical dump. Reals and integers are numbers, strings are UTF-8
// strings, bytes are hexadecimal strings.
class HOST_API JsonStream final : public IPMStream {
public:
    // Writing: appends to the array.
    explicit JsonStream(boost::json::array& out, bool image = false) : fOut(&out), fImage(image) {}
    // Reading; the remap, when given, maps each UID read.
    JsonStream(const boost::json::array& in, std::function<UID(UID)> remap = {}, bool image = false)
        : fIn(&in), fRemap(std::move(remap)), fImage(image) {}

    bool IsReading() const override { return fIn != nullptr; }
    bool Failed() const override { return fFailed; }
    // A reader that did not use every value also counts as failed.
    bool ReadAll() const { return fIn && fNext == fIn->size(); }

    void XferBool(bool& v) override;
    void XferInt16(int16_t& v) override;
    void XferInt32(int32_t& v) override;
    void XferID(uint32_t& v) override;
    void XferReal(double& v) override;
    void XferUID(UID& v) override;
    void XferString(WideString& v) override;
    void XferBytes(std::vector<uint8_t>& v) override;
    size_t RemainingValues() const override { return fIn ? fIn->size() - fNext : SIZE_MAX; }
    bool IsImage() const override { return fImage; }

private:
    const boost::json::value* Next();
    bool ReadInteger(int64_t& v, int64_t lo, int64_t hi);

    boost::json::array* fOut = nullptr;
    const boost::json::array* fIn = nullptr;
    std::function<UID(UID)> fRemap;
    size_t fNext = 0;
    bool fFailed = false;
    bool fImage = false;
};
