/*
 * Carries typed values to and from a flat run of JSON values. The writer puts each value into fOut
 * behind a comma, except the first. On the reading side, Load takes a whole array into fValues,
 * and the Xfer calls then consume it from the front. The values carry no names, so they must be
 * asked for in the order they were written. A failed read sets fFailed, which makes later reads
 * fail too until the next Load.
 */
#include "host/document/detail/JsonTextStream.h"

#include <limits>

using Kind = JsonReader::Kind;

void JsonTextWriteStream::Comma() {
    if (!fFirst) fOut.Raw(",");
    fFirst = false;
}

void JsonTextWriteStream::Integer(int64_t v) {
    Comma();
    fOut.Integer(v);
}

void JsonTextWriteStream::XferBool(bool& v) {
    Comma();
    fOut.Bool(v);
}

void JsonTextWriteStream::XferReal(double& v) {
    if (fFailed) return;
    Comma();
    // The comma is already out when Real refuses a value, so the text is usable only while fFailed
    // is false.
    if (!fOut.Real(v)) fFailed = true;
}

void JsonTextWriteStream::XferString(WideString& v) {
    Comma();
    fOut.String(v.ToUTF8());
}

void JsonTextWriteStream::XferBytes(std::vector<uint8_t>& v) {
    Comma();
    // Hex digits need no JSON escaping, so the quoted text can go out raw.
    fOut.Raw("\"" + HexText(v) + "\"");
}

bool JsonTextReadStream::Load(JsonReader& in) {
    fValues.clear();
    fNext = 0;
    fFailed = false;
    fProblem.clear();
    // When ReadScalars declines, the loop below starts over, so it needs the reader still at the
    // start of the value.
    if (in.ReadScalars(fValues)) return true;
    if (in.Peek() != Kind::kArray) {
        // A value that is no array is still passed over, so the caller's reader can go on behind
        // it.
        in.Skip();
        return false;
    }
    in.BeginArray();
    while (in.NextElement()) {
        Value v{in.Peek(), {}};
        switch (v.kind) {
        case Kind::kNumber: in.ReadNumber(&v.text); break;
        case Kind::kString: in.ReadString(nullptr, &v.text); break;
        // A boolean is fully told by its kind. A null or nested value still takes one place, and
        // fails whichever Xfer call reaches it.
        default: in.Skip();
        }
        fValues.push_back(v);
    }
    return !in.Failed();
}

// Hands out the next value if it has the wanted kind. Otherwise it returns null and sets fFailed;
// a value of the wrong kind is used up all the same.
const JsonTextReadStream::Value* JsonTextReadStream::Next(Kind kind) {
    if (fFailed || fNext >= fValues.size()) {
        fFailed = true;
        return nullptr;
    }
    const Value* v = &fValues[fNext++];
    if (v->kind == kind) return v;
    fFailed = true;
    return nullptr;
}

bool JsonTextReadStream::ReadInteger(int64_t& v, int64_t lo, int64_t hi) {
    const Value* x = Next(Kind::kNumber);
    if (x && x->whole) {
        // A whole number outside the range falls through to the failure below, with v untouched.
        // For XferInt16, 40000 is above 32767 and is refused, not cut down to 16 bits.
        if (x->value >= lo && x->value <= hi) return v = x->value, true;
    } else if (x && JsonReader::ToInteger(x->text, lo, hi, &v)) {
        return true;
    }
    fFailed = true;
    return false;
}

void JsonTextReadStream::XferBool(bool& v) {
    // A boolean has two kinds, so it can't go through Next, which compares with just one.
    if (fFailed || fNext >= fValues.size() ||
        (fValues[fNext].kind != Kind::kTrue && fValues[fNext].kind != Kind::kFalse)) {
        fFailed = true;
        ++fNext;
        return;
    }
    v = fValues[fNext++].kind == Kind::kTrue;
}

void JsonTextReadStream::XferInt16(int16_t& v) {
    int64_t n;
    if (ReadInteger(n, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())) v = int16_t(n);
}

void JsonTextReadStream::XferInt32(int32_t& v) {
    int64_t n;
    if (ReadInteger(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) v = int32_t(n);
}

void JsonTextReadStream::XferID(uint32_t& v) {
    int64_t n;
    // The lower bound of 0 refuses -1, which the cast would otherwise turn into 4294967295.
    if (ReadInteger(n, 0, std::numeric_limits<uint32_t>::max())) v = uint32_t(n);
}

void JsonTextReadStream::XferUID(UID& v) {
    int64_t n;
    if (ReadInteger(n, 0, std::numeric_limits<uint32_t>::max())) v = UID(n);
}

void JsonTextReadStream::XferReal(double& v) {
    const Value* x = Next(Kind::kNumber);
    if (!x) return;
    if (x->whole) {
        v = double(x->value);  // exact: at most 15 digits
        return;
    }
    if (!JsonReader::ToDouble(x->text, &v)) {
        fFailed = true;
        // A long number is shown by its start: the message stays readable.
        const std::string shown = x->text.size() <= 40 ? std::string(x->text)
                                                       : std::string(x->text.substr(0, 30)) + "... (" +
                                                             std::to_string(x->text.size()) + " characters)";
        // The first problem is kept. A number of 45 characters is shown as its first 30, followed
        // by "... (45 characters)".
        if (fProblem.empty()) fProblem = "it holds " + shown + ", a number out of range";
    }
}

void JsonTextReadStream::XferString(WideString& v) {
    const Value* x = Next(Kind::kString);
    if (!x) return;
    // Most strings have no escape: their text is their UTF-8 (a story's may be long).
    if (x->text.find('\\') == std::string_view::npos)
        v = WideString(x->text);
    else
        v = WideString(std::string_view(JsonReader::Decode(x->text)));
}

void JsonTextReadStream::XferBytes(std::vector<uint8_t>& v) {
    const Value* x = Next(Kind::kString);
    if (!x || !HexBytes(x->text, &v)) fFailed = true;
}
