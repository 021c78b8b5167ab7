/*
 * Reads and writes JSON text piece by piece, without building a tree of values. A caller opens an
 * object or array, asks for the next key or element, and reads or skips that value before asking
 * again; fAt is the shared position and fLevels describes what is open. The first problem is kept
 * in fError and ends the reading until Restart, so a false from NextKey or NextElement means
 * either the end or a failure, and Failed() tells which. Numbers come out as text and are
 * converted separately. The writer gathers its output in a buffer and hands it on in blocks.
 */
#include "host/document/detail/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "host/strings/TextEncoding.h"

namespace {

// The escapes of JSON strings and what they stand for.
constexpr std::string_view kEscapes = "\"\\/bfnrt", kMeans = "\"\\/\b\f\n\r\t";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character a string may hold as it stands: ASCII, no control, no quote or escape.
bool IsPlain(char c) { return uint8_t(c) >= 0x20 && uint8_t(c) < 0x80 && c != '"' && c != '\\'; }

// The end of the number that starts at p (RFC 8259's grammar), or null with
// what is missing in `problem`. With `whole`: whether it is a whole number of
// at most 15 digits (not -0, no integer's text), and its value, read on the way.
[[gnu::always_inline]] inline const char* NumberEnd(const char* p, const char* end, const char** problem,
                                                    bool* whole = nullptr, int64_t* value = nullptr) {
    const auto digits = [&] {
        const char* const from = p;
        while (p != end && IsDigit(*p)) ++p;
        return p != from;
    };
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    int64_t n = 0;
    // A leading zero stands alone. For "01" the number ends after the 0, and the 1 is left for the
    // next step, which finds no comma or bracket there.
    if (p != end && *p == '0') {
        ++p;
    } else {
        // Digits after the fifteenth are passed over but not added up, so n cannot overflow;
        // fewDigits then keeps the shortened value from being used.
        for (; p != end && IsDigit(*p); ++p)
            if (whole && p - first < 15) n = n * 10 + (*p - '0');
        if (p == first) return *problem = "a number without digits", nullptr;
    }
    const bool fewDigits = p - first <= 15;
    bool integral = true;
    if (p != end && *p == '.') {
        integral = false;
        if (++p, !digits()) return *problem = "a number without digits after its point", nullptr;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        integral = false;
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (!digits()) return *problem = "a number without digits in its exponent", nullptr;
    }
    // "-12" gives whole and -12, while "1.0", "1e3" and "-0" are valid numbers that are not whole
    // here and leave the value 0.
    if (whole) {
        *whole = integral && fewDigits && !(negative && n == 0);
        *value = *whole ? (negative ? -n : n) : 0;
    }
    return p;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the UTF-8 sequence that starts the text, 0 when it is not
// one (overlong, a surrogate, above U+10FFFF, cut short).
size_t UTF8Length(std::string_view s) {
    // The first byte is read without a check, so the text must not be empty.
    const auto b = [&](size_t i) { return uint8_t(s[i]); };
    const auto tail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const uint8_t c = b(0);
    if (c < 0x80) return 1;
    // The lead bytes 0xC0 and 0xC1 are left out because they could begin nothing but overlong
    // forms.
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
    // Both too little text and a character that is no digit give -1, which no valid unit can be;
    // "00e9" gives 233.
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

bool JsonReader::Level::Add(std::string_view key, bool lasting) {
    // Most objects have a few keys: a look along their hashes costs less than a set.
    if (manyKeys.empty()) {
        // The hash narrows the search, but the keys are still compared, since two different keys
        // may share a hash.
        size_t hash = 14695981039346656037ull;  // FNV-1a: keys are short
        for (const char c : key) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
        for (const auto& [h, k] : keys)
            if (h == hash && k == key) return false;
        if (keys.size() < kFewKeys) {
            // The list holds views. A key that is part of the text can be viewed in place; a
            // decoded one is copied to a string on the heap, whose address stays put when the
            // vector of copies grows.
            if (!lasting) key = *decoded.emplace_back(std::make_unique<std::string>(key));
            keys.emplace_back(hash, key);
            return true;
        }
        // Once the list is full its keys move to the set, and from then on a filled set sends each
        // key of this object straight there.
        for (const auto& hk : keys) manyKeys.emplace(hk.second);
    }
    return manyKeys.insert(std::string(key)).second;
}

bool JsonReader::Fail(const std::string& what) { return Fail(what, fAt); }

bool JsonReader::Fail(const std::string& what, size_t at) {
    // The first error stands, as later ones tend to follow from it. The result is false in either
    // case, so callers can return it directly.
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

void JsonReader::Restart(size_t offset, size_t levelsAbove) {
    fAt = offset;
    // A value read from the middle of a text still counts the levels around it towards
    // kMostLevels. The entries of fLevels may stay as they are, because Open resets each one
    // before it is used.
    fLevelsAbove = levelsAbove;
    fDepth = 0;
    fError.clear();
    fRepeated = false;
}

bool JsonReader::ExpectFailed(char c, const char* what) {
    if (Failed()) return false;
    SkipSpace();
    if (fAt >= fText.size()) return Fail(std::string("the text ends where ") + what + " should stand");
    if (fText[fAt] != c) return Fail(std::string(what) + " expected");
    // Despite the name this can succeed: when c follows the white space, it is consumed as usual.
    ++fAt;
    return true;
}

bool JsonReader::Open(char c, bool object) {
    if (!Expect(c, object ? "an object" : "an array")) return false;
    // The bracket has been consumed by now, so the error is placed one character back.
    if (fLevelsAbove + fDepth >= kMostLevels)
        return Fail("values nested more than " + std::to_string(kMostLevels) + " deep", fAt - 1);
    // Levels are kept for the next value at the same depth, with the room their keys took.
    if (fDepth == fLevels.size()) fLevels.emplace_back();
    Level& level = fLevels[fDepth++];
    level.object = object;
    level.first = true;
    level.keys.clear();
    level.decoded.clear();
    // Add takes a filled set as a sign that the object has many keys. A set left over from an
    // earlier object would make that object's keys count as repeated in this one.
    if (!level.manyKeys.empty()) level.manyKeys.clear();
    return true;
}

bool JsonReader::BeginObject() { return Open('{', true); }
bool JsonReader::BeginArray() { return Open('[', false); }

bool JsonReader::NextKey(std::string* key) {
    if (Failed() || fDepth == 0 || !fLevels[fDepth - 1].object) return false;
    Level& level = fLevels[fDepth - 1];
    SkipSpace();
    if (fAt < fText.size() && fText[fAt] == '}') {
        // Consuming the bracket closes the level here, so the caller has no closing call to make.
        ++fAt;
        --fDepth;
        return false;
    }
    // No comma is asked for before the first key. After a comma a key must follow, so {"a":1,}
    // fails with "a key expected".
    if (!level.first && !Expect(',', "',' or '}'")) return false;
    level.first = false;
    SkipSpace();
    const size_t at = fAt;
    std::string decoded;
    std::string_view name;
    bool lasting = true;  // name is the text's own
    // A key of plain ASCII, as most are, is taken as it stands.
    size_t end = at + 1;
    if (at < fText.size() && fText[at] == '"') {
        while (end < fText.size() && IsPlain(fText[end])) ++end;
    }
    // The test of end comes first because it also proves that at lies inside the text. The opening
    // quote is tested again since end also stands at at + 1 when there was none.
    if (end < fText.size() && fText[end] == '"' && fText[at] == '"') {
        name = fText.substr(at + 1, end - at - 1);
        fAt = end + 1;
    } else {
        // This way is taken by keys with escapes or characters beyond ASCII, and by whatever is no
        // key at all.
        if (Peek() != Kind::kString)
            return Fail(fAt < fText.size() ? "a key expected" : "the text ends where a key should stand");
        if (!ReadString(&decoded)) return false;
        name = decoded;
        lasting = false;
    }
    if (!Expect(':', "':'")) return false;
    if (!level.Add(name, lasting)) {
        // Sets this failure apart from errors of grammar; Restart clears the mark.
        fRepeated = true;
        return Fail("the key \"" + std::string(name) + "\" appears twice", at);
    }
    if (key) key->assign(name);
    return true;
}

// Works as NextKey does, but stops in front of the value. In [1,] the comma is accepted and true
// returned; it is the reading of the missing value that fails.
bool JsonReader::NextElement() {
    if (Failed() || fDepth == 0 || fLevels[fDepth - 1].object) return false;
    Level& level = fLevels[fDepth - 1];
    SkipSpace();
    if (fAt < fText.size() && fText[fAt] == ']') {
        ++fAt;
        --fDepth;
        return false;
    }
    if (!level.first && !Expect(',', "',' or ']'")) return false;
    level.first = false;
    return true;
}

bool JsonReader::CheckString(std::string* value, std::string_view* raw) {
    // Expects fAt on the opening quote. On success fAt ends up behind the closing one; on failure
    // the caller's value and raw are left alone.
    const size_t start = ++fAt;
    while (fAt < fText.size()) {
        const char c = fText[fAt];
        // Plain ASCII, most of any document, is passed over without more ado.
        if (IsPlain(c)) {
            ++fAt;
            continue;
        }
        if (c == '"') {
            const std::string_view inside = fText.substr(start, fAt - start);
            // The raw form lacks the quotes but keeps its escapes, and points into the text, so it
            // lasts as long as the text does.
            if (raw) *raw = inside;
            // Without a backslash the characters are already the value, and decoding is spared.
            if (value && inside.find('\\') == std::string_view::npos)
                value->assign(inside);
            else if (value)
                *value = Decode(inside);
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
        // A backslash at the very end leaves the loop and is reported as a missing closing quote,
        // at the place of the opening one.
        if (fAt + 1 >= fText.size()) break;
        const char e = fText[fAt + 1];
        if (kEscapes.find(e) != std::string_view::npos) {
            fAt += 2;
            continue;
        }
        if (e != 'u') return Fail("an unknown escape in a string");
        int32_t unit = Hex4(fText.substr(fAt + 2));
        if (unit < 0) return Fail("a \\u escape without four hexadecimal digits");
        // The step over the six characters comes before the surrogate checks, which therefore
        // point back by 6.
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
    if (Failed()) return false;
    SkipSpace();
    if (fAt >= fText.size() || (fText[fAt] != '-' && !IsDigit(fText[fAt]))) return Fail("a number expected");
    const char* problem = nullptr;
    const char* const end = NumberEnd(fText.data() + fAt, fText.data() + fText.size(), &problem);
    if (!end) return Fail(problem, fAt);
    const size_t start = fAt;
    fAt = size_t(end - fText.data());
    if (text) *text = fText.substr(start, fAt - start);
    return true;
}

bool JsonReader::ReadLiteral(Kind* kind) {
    const Kind k = Peek();
    static constexpr std::string_view kWords[] = {"null", "false", "true"};
    if (k != Kind::kNull && k != Kind::kFalse && k != Kind::kTrue) return Fail("true, false or null expected");
    // The kind serves as the index, so null, false and true must have the values 0, 1 and 2, in
    // the order of the words.
    const std::string_view word = kWords[int(k)];
    if (fText.substr(fAt, word.size()) != word) return Fail("an unknown word");
    fAt += word.size();
    if (kind) *kind = k;
    return true;
}

bool JsonReader::Skip() {
    // Nesting is followed in fDepth rather than by recursion, so deep input does not use up the
    // call stack. In [1,[2]] the loop goes two levels down and ends when the outer bracket brings
    // fDepth back to this value.
    const size_t depth = fDepth;
    do {
        if (fDepth > depth && fLevels[fDepth - 1].object) {
            // False means that the object was closed or the reading failed; continue goes to the
            // loop's condition, which tells the two apart.
            if (!NextKey(nullptr)) continue;
        } else if (fDepth > depth && !NextElement()) {
            continue;
        }
        switch (Peek()) {
        // The results of these calls are ignored because a failure shows in Failed() at the end of
        // the loop.
        case Kind::kObject: BeginObject(); break;
        case Kind::kArray: BeginArray(); break;
        case Kind::kString: ReadString(nullptr); break;
        case Kind::kNumber: ReadNumber(nullptr); break;
        case Kind::kNone:
            Fail(fAt < fText.size() ? "a value expected" : "the text ends where a value should stand");
            break;
        default: ReadLiteral(nullptr);
        }
    } while (!Failed() && fDepth > depth);
    return !Failed();
}

// Passes over a value faster than Skip by pairing brackets and finding the ends of strings.
// Success on this way says nothing about commas, keys or numbers: [1 2] is passed over, while Skip
// would refuse it.
bool JsonReader::PassOver() {
    if (Failed()) return false;
    SkipSpace();
    const size_t start = fAt;
    if (fAt >= fText.size() || (fText[fAt] != '[' && fText[fAt] != '{')) return Skip();
    // Brackets and strings only; whatever looks amiss is read again with every check.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0; c < 256; ++c) plain[size_t(c)] = c != '[' && c != ']' && c != '{' && c != '}' && c != '"';
        return plain;
    }();
    fOpen.clear();
    while (fAt < fText.size()) {
        const char c = fText[fAt++];
        if (kPlain[uint8_t(c)]) continue;
        if (c == '"') {
            while (fAt < fText.size() && fText[fAt] != '"') fAt += fText[fAt] == '\\' ? 2 : 1;
            // The step of 2 over an escape can land beyond the end of the text, so this compares
            // with >= and leaves the loop for the full reading.
            if (fAt++ >= fText.size()) break;
        } else if (c == '[' || c == '{') {
            // This is the limit Open keeps, with the brackets open here counted in; Skip then
            // reports the error.
            if (fLevelsAbove + fDepth + fOpen.size() >= kMostLevels) break;
            // The first character scanned is a bracket, and the scan returns as soon as the stack
            // is empty, so back() below has an element to look at.
            fOpen.push_back(c);
        } else if (fOpen.back() != (c == ']' ? '[' : '{')) {
            break;
        } else if (fOpen.pop_back(); fOpen.empty()) {
            return true;
        }
    }
    // The quick scan has moved fAt, and Skip must begin at the value's first character.
    fAt = start;
    return Skip();
}

// Reads a whole array of numbers, plain strings and literals in one go, appending to out. False
// sets no error and leaves fAt and out as they were, so the caller can read the same array again
// step by step. Nested values, escapes and characters beyond ASCII all lead to false.
bool JsonReader::ReadScalars(std::vector<Scalar>& out) {
    if (Failed() || fLevelsAbove + fDepth >= kMostLevels) return false;
    const char* const begin = fText.data();
    const char* const end = begin + fText.size();
    const char* p = begin + fAt;
    const auto space = [&] {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    };
    const auto word = [&](std::string_view w) {
        if (size_t(end - p) < w.size() || std::string_view(p, w.size()) != w) return false;
        p += w.size();
        return true;
    };
    space();
    if (p == end || *p != '[') return false;
    ++p;
    space();
    if (p != end && *p == ']') {
        fAt = size_t(p + 1 - begin);
        return true;
    }
    // The vector may hold earlier entries, so a failed attempt cuts it back to this length instead
    // of clearing it.
    const size_t first = out.size();
    // Whatever is not as expected ends the quick reading; the caller's
    // reading value by value then names the problem.
    for (bool more = true; more;) {
        more = false;
        space();
        if (p == end) break;
        const char* const start = p;
        if (*p == '-' || IsDigit(*p)) {
            const char* problem = nullptr;
            Scalar number{Kind::kNumber, {}};
            p = NumberEnd(p, end, &problem, &number.whole, &number.value);
            // A bad number leaves p null, which does no harm because p is not used after the loop
            // and fAt has not moved.
            if (!p) break;
            number.text = std::string_view(start, size_t(p - start));
            out.push_back(number);
        } else if (*p == '"') {
            ++p;
            while (p != end && IsPlain(*p)) ++p;
            if (p == end || *p != '"') break;
            // A string of plain characters has no escapes, so its view is already the decoded
            // value.
            out.push_back({Kind::kString, std::string_view(start + 1, size_t(p - start - 1))});
            ++p;
        } else if (word("true")) {
            out.push_back({Kind::kTrue, {}});
        } else if (word("false")) {
            out.push_back({Kind::kFalse, {}});
        } else if (word("null")) {
            out.push_back({Kind::kNull, {}});
        } else {
            break;
        }
        space();
        if (p != end && *p == ',') {
            ++p;
            // After a comma another value is required: in [1,] the next round meets the bracket,
            // matches no kind and gives up.
            more = true;
        } else if (p != end && *p == ']') {
            fAt = size_t(p + 1 - begin);
            return true;
        }
    }
    out.resize(first);
    return false;
}

bool JsonReader::AtEnd() {
    if (Failed()) return false;
    SkipSpace();
    return fAt == fText.size() || Fail("text after the end of the value");
}

// Meant for the inside of a string that CheckString has accepted, so it reports no errors.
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
            // The two tables run in parallel: n is at index 5 of the escapes, and index 5 of the
            // meanings is the line feed.
            const size_t k = kEscapes.find(e);
            if (k != std::string_view::npos) out += kMeans[k];
            i += 2;
            continue;
        }
        // One unit, or a surrogate pair.
        std::u16string units(1, char16_t(std::max(Hex4(raw.substr(i + 2)), 0)));
        i += 6;
        // A high surrogate proves that four digits were read, so i is still within the text and
        // substr cannot throw. Both halves must be converted together, since neither is a
        // character by itself.
        if (units[0] >= 0xD800 && units[0] <= 0xDBFF && raw.substr(i, 2) == "\\u") {
            units += char16_t(std::max(Hex4(raw.substr(i + 2)), 0));
            i += 6;
        }
        out += textencoding::ToUTF8(units);
    }
    return out;
}

bool JsonReader::ToDouble(std::string_view number, double* value) {
    // Up to 15 digits and no exponent: the digits and the power of ten are
    // exact doubles, so one division rounds as reading the whole text does.
    if (!number.empty() && number.size() <= 17) {
        static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = number[0] == '-';
        uint64_t digits = 0;
        // The count of decimals starts at -1, which means that no point has been seen. "-12.5"
        // gives digits 125 and after 1, so 125 / 10 = 12.5, negated at the end.
        int count = 0, after = -1;
        size_t i = negative ? 1 : 0;
        for (; i < number.size(); ++i) {
            const char c = number[i];
            if (c >= '0' && c <= '9') {
                digits = digits * 10 + uint64_t(c - '0');
                ++count;
                if (after >= 0) ++after;
            } else if (c == '.' && after < 0) {
                after = 0;
            } else {
                break;
            }
        }
        // An exponent or a second point stops the loop early, and such text falls through to
        // from_chars.
        if (i == number.size() && count > 0 && count <= 15) {
            const double d = double(digits) / kPowers[after < 0 ? 0 : after];
            *value = negative ? -d : d;
            return true;
        }
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
    // Text left over, or a number too large for a double such as 1e999, is refused and the
    // caller's value is kept.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(d)) return false;
    *value = d;
    return true;
}

bool JsonReader::ToInteger(std::string_view number, int64_t lo, int64_t hi, int64_t* value) {
    // A few digits, as most are.
    if (!number.empty() && number.size() <= 9 && number[0] != '-') {
        // Nine digits stay below 1000000000, so the sum cannot overflow. Text with another
        // character in it goes on to from_chars below.
        int64_t n = 0;
        bool digits = true;
        for (const char c : number) {
            digits = digits && c >= '0' && c <= '9';
            n = n * 10 + (c - '0');
        }
        if (digits) {
            if (n < lo || n > hi) return false;
            *value = n;
            return true;
        }
    }
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The whole text must be an integer: from_chars stops at the point of "1.0" and at the e of
    // "1e3", so both are refused, as is what exceeds 64 bits.
    if (ec != std::errc() || end != number.data() + number.size() || n < lo || n > hi) return false;
    *value = n;
    return true;
}

// Escapes quotes, backslashes and control characters; bytes from 0x80 up go out unchanged, so the
// input must be UTF-8 already.
void JsonWriter::String(std::string_view utf8) {
    Raw("\"");
    while (!utf8.empty()) {
        // Runs that need no escape go whole.
        size_t run = 0;
        while (run < utf8.size() && utf8[run] != '"' && utf8[run] != '\\' && uint8_t(utf8[run]) >= 0x20) ++run;
        Raw(utf8.substr(0, run));
        utf8.remove_prefix(run);
        if (utf8.empty()) break;
        const char c = utf8.front();
        utf8.remove_prefix(1);
        if (c == '"' || c == '\\') {
            const char escaped[] = {'\\', c};
            Raw(std::string_view(escaped, 2));
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            Raw(std::string_view(escaped, 6));
        }
    }
    Raw("\"");
}

void JsonWriter::RawLong(std::string_view text) {
    while (!text.empty()) {
        // Filling may go past kBlock into the extra room. The flush below then leaves fUsed under
        // kBlock again, so each round finds space and the loop advances.
        const size_t n = std::min(text.size(), kBlock + kRoom - fUsed);
        std::memcpy(fData.get() + fUsed, text.data(), n);
        fUsed += n;
        text.remove_prefix(n);
        if (fUsed >= kBlock) Flush();
    }
}

void JsonWriter::Integer(int64_t value) {
    // The result of to_chars is not tested for an error, so the room behind kBlock must hold the
    // longest integer, which takes 20 characters with its sign.
    fUsed = size_t(std::to_chars(fData.get() + fUsed, fData.get() + kBlock + kRoom, value).ptr - fData.get());
    if (fUsed >= kBlock) Flush();
}

bool JsonWriter::Real(double value) {
    // JSON has no form for infinities or NaN; nothing is written, and the caller must deal with
    // the false.
    if (!std::isfinite(value)) return false;
    // Most coordinates are whole: written as integers, which is what the
    // shortest text of a whole number below 100000 is (not -0).
    if (std::abs(value) < 1e5 && value == double(int64_t(value)) && (value != 0 || !std::signbit(value))) {
        Integer(int64_t(value));
        return true;
    }
    char text[32];
    // 0.5 comes out as "0.5", -0.0 as "-0" to keep its sign, and 100000 as "1e+05", the shortest
    // form. 32 characters hold any double in this form.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    Raw(std::string_view(text, size_t(end - text)));
    return true;
}

void JsonWriter::Flush() {
    if (fUsed == 0) return;
    // The view is into the buffer, which is filled anew afterwards, so the receiver must use or
    // copy the text during the call. Without a receiver the text is dropped but still counted in
    // fHandedOn.
    if (fPut) fPut(std::string_view(fData.get(), fUsed));
    fHandedOn += fUsed;
    fUsed = 0;
}

// Two lower-case digits per byte, the high half first: the bytes 15 and 160 give "0fa0".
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

// The reverse of HexText, and as strict: an odd length or an upper-case digit is refused. Empty
// text gives no bytes and succeeds. The result is built aside, so a refusal leaves the caller's
// bytes untouched.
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
