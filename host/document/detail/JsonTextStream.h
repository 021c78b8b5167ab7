#pragma once
// A part's values as JSON text: how saved documents write and read each
// part, one array of values, without a tree of the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/document/IPMStream.h"
#include "host/document/detail/JsonText.h"

// Writes the part's values, comma-separated, into the writer (the caller
// writes the brackets). A real that is not finite is not written: the stream
// fails, since no file could hold it.
class HOST_API JsonTextWriteStream final : public IPMStream {
public:
    explicit JsonTextWriteStream(JsonWriter& out) : fOut(out) {}

    bool IsReading() const override { return false; }
    bool Failed() const override { return fFailed; }
    void XferBool(bool& v) override;
    void XferInt16(int16_t& v) override { Integer(v); }
    void XferInt32(int32_t& v) override { Integer(v); }
    void XferID(uint32_t& v) override { Integer(v); }
    void XferReal(double& v) override;
    void XferUID(UID& v) override { Integer(v); }
    void XferString(WideString& v) override;
    void XferBytes(std::vector<uint8_t>& v) override;
    size_t RemainingValues() const override { return SIZE_MAX; }

private:
    void Comma();
    void Integer(int64_t v);
    JsonWriter& fOut;
    bool fFirst = true;
    bool fFailed = false;
};

// Reads the values of one array of the text (at the reader's place, checked
// already), one per Xfer. Reals are read exactly from their text; a number
// that no finite double holds fails the stream and says so (Problem).
class HOST_API JsonTextReadStream final : public IPMStream {
public:
    // False when the next value of the reader is no array of values.
    bool Load(JsonReader& in);

    bool IsReading() const override { return true; }
    bool Failed() const override { return fFailed; }
    // Every value was read.
    bool ReadAll() const { return fNext == fValues.size(); }
    // What failed the stream, when more can be said than that it is malformed.
    const std::string& Problem() const { return fProblem; }

    void XferBool(bool& v) override;
    void XferInt16(int16_t& v) override;
    void XferInt32(int32_t& v) override;
    void XferID(uint32_t& v) override;
    void XferReal(double& v) override;
    void XferUID(UID& v) override;
    void XferString(WideString& v) override;
    void XferBytes(std::vector<uint8_t>& v) override;
    size_t RemainingValues() const override { return fValues.size() - fNext; }

private:
    using Value = JsonReader::Scalar;
    const Value* Next(JsonReader::Kind kind);
    bool ReadInteger(int64_t& v, int64_t lo, int64_t hi);

    std::vector<Value> fValues;
    size_t fNext = 0;
    bool fFailed = false;
    std::string fProblem;
};
