#include "host/document/detail/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/strings/TextEncoding.h"

namespace {

// How much text the writer keeps before handing it on.
constexpr size_t kBlock = size_t(1) << 16;

// The escapes of JSON strings and what they stand for.
constexpr std::string_view kEscapes = "\"\\/bfnrt", kMeans = "\"\\/\b\f\n\r\t";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the UTF-8 sequence that starts the text, 0 when it is not
// one (overlong, a surrogate, above U+10FFFF, cut short).
size_t UTF8Length(std::string_view s) {
    const auto b = [&](size_t i) { return uint8_t(s[i]); };
    const auto tail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const uint8_t c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// Four hexadecimal digits at the text's start.
int32_t Hex4(std::string_view s) {
    if (s.size() < 4) return -1;
    int32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int d = HexDigit(s[i]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

bool JsonReader::Fail(const std::string& what) { return Fail(what, fAt); }

bool JsonReader::Fail(const std::string& what, size_t at) {
    if (!fError.empty()) return false;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < fText.size(); ++i) {
        if (fText[i] == '\n') {
            ++line;
            column = 1;
        } else if ((uint8_t(fText[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    fError = what + " at line " + std::to_string(line) + ", column " + std::to_string(column);
    return false;
}

void JsonReader::SkipSpace() {
    while (fAt < fText.size() && (fText[fAt] == ' ' || fText[fAt] == '\t' || fText[fAt] == '\n' || fText[fAt] == '\r'))
        ++fAt;
}

JsonReader::Kind JsonReader::Peek() {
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
    default: return fText[fAt] == '-' || IsDigit(fText[fAt]) ? Kind::kNumber : Kind::kNone;
    }
}

bool JsonReader::Expect(char c, const char* what) {
    if (Failed()) return false;
    SkipSpace();
    if (fAt >= fText.size()) return Fail(std::string("the text ends where ") + what + " should stand");
    if (fText[fAt] != c) return Fail(std::string(what) + " expected");
    ++fAt;
    return true;
}

bool JsonReader::Open(char c, bool object) {
    if (!Expect(c, object ? "an object" : "an array")) return false;
    if (fLevels.size() >= kMostLevels)
        return Fail("values nested more than " + std::to_string(kMostLevels) + " deep", fAt - 1);
    fLevels.push_back({object, true, {}});
    return true;
}

bool JsonReader::BeginObject() { return Open('{', true); }
bool JsonReader::BeginArray() { return Open('[', false); }

bool JsonReader::NextKey(std::string* key) {
    if (Failed() || fLevels.empty() || !fLevels.back().object) return false;
    Level& level = fLevels.back();
    SkipSpace();
    if (fAt < fText.size() && fText[fAt] == '}') {
        ++fAt;
        fLevels.pop_back();
        return false;
    }
    if (!level.first && !Expect(',', "',' or '}'")) return false;
    level.first = false;
    SkipSpace();
    const size_t at = fAt;
    std::string name;
    if (Peek() != Kind::kString)
        return Fail(fAt < fText.size() ? "a key expected" : "the text ends where a key should stand");
    if (!ReadString(&name) || !Expect(':', "':'")) return false;
    if (!level.keys.insert(name).second) {
        fRepeated = true;
        return Fail("the key \"" + name + "\" appears twice", at);
    }
    if (key) *key = std::move(name);
    return true;
}

bool JsonReader::NextElement() {
    if (Failed() || fLevels.empty() || fLevels.back().object) return false;
    Level& level = fLevels.back();
    SkipSpace();
    if (fAt < fText.size() && fText[fAt] == ']') {
        ++fAt;
        fLevels.pop_back();
        return false;
    }
    if (!level.first && !Expect(',', "',' or ']'")) return false;
    level.first = false;
    return true;
}

bool JsonReader::CheckString(std::string* value, std::string_view* raw) {
    const size_t start = ++fAt;
    while (fAt < fText.size()) {
        const char c = fText[fAt];
        if (c == '"') {
            const std::string_view inside = fText.substr(start, fAt - start);
            if (raw) *raw = inside;
            if (value) *value = Decode(inside);
            ++fAt;
            return true;
        }
        if (uint8_t(c) < 0x20) return Fail("a control character in a string");
        if (c != '\\') {
            const size_t n = UTF8Length(fText.substr(fAt));
            if (n == 0) return Fail("a string that is not UTF-8");
            fAt += n;
            continue;
        }
        if (fAt + 1 >= fText.size()) break;
        const char e = fText[fAt + 1];
        if (kEscapes.find(e) != std::string_view::npos) {
            fAt += 2;
            continue;
        }
        if (e != 'u') return Fail("an unknown escape in a string");
        int32_t unit = Hex4(fText.substr(fAt + 2));
        if (unit < 0) return Fail("a \\u escape without four hexadecimal digits");
        fAt += 6;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a low surrogate without a high one", fAt - 6);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int32_t low = fText.substr(fAt, 2) == "\\u" ? Hex4(fText.substr(fAt + 2)) : -1;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without a low one", fAt - 6);
            fAt += 6;
        }
    }
    return Fail("a string without its closing quote", start - 1);
}

bool JsonReader::ReadString(std::string* value, std::string_view* raw) {
    if (Peek() != Kind::kString) return Fail("a string expected");
    return CheckString(value, raw);
}

bool JsonReader::ReadNumber(std::string_view* text) {
    if (Peek() != Kind::kNumber) return Fail("a number expected");
    const size_t start = fAt;
    const auto digits = [&] {
        const size_t from = fAt;
        while (fAt < fText.size() && IsDigit(fText[fAt])) ++fAt;
        return fAt > from;
    };
    if (fText[fAt] == '-') ++fAt;
    if (fAt < fText.size() && fText[fAt] == '0')
        ++fAt;
    else if (!digits())
        return Fail("a number without digits", start);
    if (fAt < fText.size() && fText[fAt] == '.' && (++fAt, !digits()))
        return Fail("a number without digits after its point", start);
    if (fAt < fText.size() && (fText[fAt] == 'e' || fText[fAt] == 'E')) {
        ++fAt;
        if (fAt < fText.size() && (fText[fAt] == '+' || fText[fAt] == '-')) ++fAt;
        if (!digits()) return Fail("a number without digits in its exponent", start);
    }
    if (text) *text = fText.substr(start, fAt - start);
    return true;
}

bool JsonReader::ReadLiteral(Kind* kind) {
    const Kind k = Peek();
    static constexpr std::string_view kWords[] = {"null", "false", "true"};
    if (k != Kind::kNull && k != Kind::kFalse && k != Kind::kTrue) return Fail("true, false or null expected");
    const std::string_view word = kWords[int(k)];
    if (fText.substr(fAt, word.size()) != word) return Fail("an unknown word");
    fAt += word.size();
    if (kind) *kind = k;
    return true;
}

bool JsonReader::Skip() {
    const size_t depth = fLevels.size();
    do {
        if (fLevels.size() > depth && fLevels.back().object) {
            if (!NextKey(nullptr)) continue;
        } else if (fLevels.size() > depth && !NextElement()) {
            continue;
        }
        switch (Peek()) {
        case Kind::kObject: BeginObject(); break;
        case Kind::kArray: BeginArray(); break;
        case Kind::kString: ReadString(nullptr); break;
        case Kind::kNumber: ReadNumber(nullptr); break;
        case Kind::kNone:
            Fail(fAt < fText.size() ? "a value expected" : "the text ends where a value should stand");
            break;
        default: ReadLiteral(nullptr);
        }
    } while (!Failed() && fLevels.size() > depth);
    return !Failed();
}

bool JsonReader::AtEnd() {
    if (Failed()) return false;
    SkipSpace();
    return fAt == fText.size() || Fail("text after the end of the value");
}

std::string JsonReader::Decode(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] != '\\') {
            const size_t next = std::min(raw.find('\\', i), raw.size());
            out.append(raw.substr(i, next - i));
            i = next;
            continue;
        }
        const char e = i + 1 < raw.size() ? raw[i + 1] : 0;
        if (e != 'u') {
            const size_t k = kEscapes.find(e);
            if (k != std::string_view::npos) out += kMeans[k];
            i += 2;
            continue;
        }
        // One unit, or a surrogate pair.
        std::u16string units(1, char16_t(std::max(Hex4(raw.substr(i + 2)), 0)));
        i += 6;
        if (units[0] >= 0xD800 && units[0] <= 0xDBFF && raw.substr(i, 2) == "\\u") {
            units += char16_t(std::max(Hex4(raw.substr(i + 2)), 0));
            i += 6;
        }
        out += textencoding::ToUTF8(units);
    }
    return out;
}

bool JsonReader::ToDouble(std::string_view number, double* value) {
    double d = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(d)) return false;
    *value = d;
    return true;
}

bool JsonReader::ToInteger(std::string_view number, int64_t lo, int64_t hi, int64_t* value) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || end != number.data() + number.size() || n < lo || n > hi) return false;
    *value = n;
    return true;
}

void JsonWriter::Raw(std::string_view text) {
    fBuffer += text;
    if (fBuffer.size() >= kBlock) Flush();
}

void JsonWriter::String(std::string_view utf8) {
    fBuffer += '"';
    for (char c : utf8) {
        // A long text goes on in blocks too.
        if (fBuffer.size() >= kBlock) Flush();
        if (c == '"' || c == '\\') {
            fBuffer += '\\';
            fBuffer += c;
        } else if (uint8_t(c) < 0x20) {
            static const char* kHex = "0123456789abcdef";
            fBuffer += "\\u00";
            fBuffer += kHex[c >> 4];
            fBuffer += kHex[c & 15];
        } else {
            fBuffer += c;
        }
    }
    Raw("\"");
}

void JsonWriter::Integer(int64_t value) {
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    Raw(std::string_view(text, size_t(end - text)));
}

bool JsonWriter::Real(double value) {
    if (!std::isfinite(value)) return false;
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    Raw(std::string_view(text, size_t(end - text)));
    return true;
}

void JsonWriter::Flush() {
    if (fBuffer.empty()) return;
    if (fPut) fPut(fBuffer);
    fHandedOn += fBuffer.size();
    fBuffer.clear();
}

std::string HexText(const std::vector<uint8_t>& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

bool HexBytes(std::string_view text, std::vector<uint8_t>* bytes) {
    if (text.size() % 2) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi * 16 + lo));
    }
    *bytes = std::move(out);
    return true;
}
