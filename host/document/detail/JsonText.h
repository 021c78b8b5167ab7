#pragma once
// JSON text read and written a value at a time, without a tree of the whole
// text: a saved document costs its text and its objects, not a copy of both.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>
#include "host/base/HostAPI.h"

// Reads a JSON text (RFC 8259) as the caller walks it, and checks it as it
// goes: its grammar, its strings (UTF-8, escapes and surrogate pairs), its
// nesting (at most kMostLevels) and that no object has a key twice. The
// first problem stops it: every call after it answers false, and Error()
// says what and where (line and column).
class HOST_API JsonReader {
public:
    static constexpr size_t kMostLevels = 32;
    enum class Kind { kNull, kFalse, kTrue, kNumber, kString, kArray, kObject, kNone };

    // Reads from the offset of the text (a value found by an earlier reader).
    explicit JsonReader(std::string_view text, size_t offset = 0) : fText(text), fAt(offset) {}

    // The kind of the next value; kNone after a problem or where no value starts.
    Kind Peek() {
        if (Failed()) return Kind::kNone;
        SkipSpace();
        if (fAt >= fText.size()) return Kind::kNone;
        switch (fText[fAt]) {
        case '{': return Kind::kObject;
        case '[': return Kind::kArray;
        case '"': return Kind::kString;
        case 't': return Kind::kTrue;
        case 'f': return Kind::kFalse;
        case 'n': return Kind::kNull;
        default: return fText[fAt] == '-' || (fText[fAt] >= '0' && fText[fAt] <= '9') ? Kind::kNumber : Kind::kNone;
        }
    }
    // An object: BeginObject, then NextKey until it answers false (the object
    // ended or a problem stopped it), reading or skipping a value after each key.
    bool BeginObject();
    bool NextKey(std::string* key);
    // An array: BeginArray, then NextElement until it answers false, reading
    // or skipping a value after each.
    bool BeginArray();
    bool NextElement();
    // A string, decoded (null: checked only); its text as written, without
    // its quotes, in `raw` when given.
    bool ReadString(std::string* value, std::string_view* raw = nullptr);
    // A number's text, as written.
    bool ReadNumber(std::string_view* text);
    // true, false or null.
    bool ReadLiteral(Kind* kind);
    // The next value, whatever it holds (checked all the same).
    bool Skip();
    // A value of an array: a number's text, a string's as written (no quotes).
    struct Scalar {
        Kind kind;
        std::string_view text;
        // A number of at most 15 digits without point or exponent (not -0),
        // as read on the way: most are.
        bool whole = false;
        int64_t value = 0;
    };
    // The next value when it is an array of numbers, strings without escapes
    // and literals, as most parts are, read in one go onto `out`. False, with
    // nothing read, for any other value, to be read a value at a time.
    bool ReadScalars(std::vector<Scalar>& out);
    // The next value, its brackets and strings matched but not checked
    // further: for text that is read again with every check.
    bool PassOver();
    // Only white space is left.
    bool AtEnd();

    size_t Offset() const { return fAt; }
    // Reads on from the offset as a new reader would, with the room this one
    // took; the value there stands within levelsAbove levels of the text.
    void Restart(size_t offset, size_t levelsAbove = 0);
    bool Failed() const { return !fError.empty(); }
    const std::string& Error() const { return fError; }
    // What stopped it was an object's key given twice (the text is JSON otherwise, so far).
    bool RepeatedKey() const { return fRepeated; }

    // A checked string's text as written (no quotes), decoded.
    static std::string Decode(std::string_view raw);
    // A number's text read exactly as a double; false when no finite double
    // holds it (1e309, a 400-digit number) or it is too small to be told from 0.
    static bool ToDouble(std::string_view number, double* value);
    // A number's text as an integer of [lo, hi]; false for a fraction, an
    // exponent or a value outside.
    static bool ToInteger(std::string_view number, int64_t lo, int64_t hi, int64_t* value);

private:
    bool Fail(const std::string& what);
    bool Fail(const std::string& what, size_t at);
    void SkipSpace() {
        while (fAt < fText.size() && uint8_t(fText[fAt]) <= ' ' &&
               (fText[fAt] == ' ' || fText[fAt] == '\t' || fText[fAt] == '\n' || fText[fAt] == '\r'))
            ++fAt;
    }
    bool Expect(char c, const char* what) {
        if (!Failed()) {
            SkipSpace();
            if (fAt < fText.size() && fText[fAt] == c) return ++fAt, true;
        }
        return ExpectFailed(c, what);
    }
    bool ExpectFailed(char c, const char* what);
    bool Open(char c, bool object);
    bool CheckString(std::string* value, std::string_view* raw);

    struct Level {
        static constexpr size_t kFewKeys = 16;
        bool object = false;
        bool first = true;
        // With their hashes, while there are few; a key the text holds as it
        // reads is seen there, one decoded from escapes in `decoded`.
        std::vector<std::pair<size_t, std::string_view>> keys;
        std::vector<std::unique_ptr<std::string>> decoded;
        std::unordered_set<std::string> manyKeys;  // all of them, once there are more
        // False when the object has the key already; `lasting`: the key's
        // text stays while the reader reads.
        bool Add(std::string_view key, bool lasting);
    };
    std::string_view fText;
    size_t fAt = 0;
    std::vector<Level> fLevels;  // the first fDepth are open
    size_t fDepth = 0;
    size_t fLevelsAbove = 0;
    std::string fOpen;  // the brackets PassOver is within
    std::string fError;
    bool fRepeated = false;
};

// Writes JSON text piece by piece, handing it on in blocks to `put`.
class HOST_API JsonWriter {
public:
    explicit JsonWriter(std::function<void(std::string_view)> put) : fPut(std::move(put)) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Punctuation and other text written as it is.
    void Raw(std::string_view text) {
        // Below a block there is room for any short text.
        if (text.size() > kRoom) return RawLong(text);
        std::memcpy(fData.get() + fUsed, text.data(), text.size());
        fUsed += text.size();
        if (fUsed >= kBlock) Flush();
    }
    void String(std::string_view utf8);
    void Integer(int64_t value);
    // The shortest text that reads back as the same double; false, writing
    // nothing, for one that is not finite (JSON has no text for it).
    bool Real(double value);
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    // Hands on what is kept.
    void Flush();
    // Bytes written so far.
    size_t Size() const { return fHandedOn + fUsed; }

private:
    // How much text the writer keeps before handing it on, and the room
    // after it for the piece that reaches it.
    static constexpr size_t kBlock = size_t(1) << 16, kRoom = 256;
    void RawLong(std::string_view text);
    std::function<void(std::string_view)> fPut;
    std::unique_ptr<char[]> fData{new char[kBlock + kRoom]};
    size_t fUsed = 0;  // of fData, always below kBlock between calls
    size_t fHandedOn = 0;
};

// Bytes as files keep them: lowercase hexadecimal digits, two to a byte.
HOST_API std::string HexText(const std::vector<uint8_t>& bytes);
// The bytes of such a text; false for an odd length or another character.
HOST_API bool HexBytes(std::string_view text, std::vector<uint8_t>* bytes);
