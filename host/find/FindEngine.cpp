/*
 * Finds text in UTF-16 strings with ICU regular expressions and builds the replacement for a
 * match. Finder::Make() turns the find text into a pattern, through GrepDialect() for grep or
 * LiteralPattern() otherwise, and compiles it once. FindNext() and FindAll() share Run(), whose
 * callback returns false to stop at the first accepted match or true to go on. A Match holds
 * offsets into the text searched, so ExpandChangeText() needs that same text to copy its groups.
 */
#include "host/find/detail/FindEngine.h"

#include <unicode/regex.h>

#include <cstdio>

namespace findengine {
namespace {

// Bytes ICU may use for backtracking; beyond that the search ends with U_REGEX_STACK_OVERFLOW,
// which Run() turns into a message.
constexpr int32_t kStackLimit = 8 * 1024 * 1024;

// Writing a character by number keeps signs such as . or * from acting as operators. The longest
// Unicode value, \x{10FFFF}, takes 10 of the 16 characters.
void AppendEscaped(std::u16string& out, char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\x{%X}", unsigned(c));
    for (const char* p = buffer; *p; ++p) out.push_back(char16_t(*p));
}

// Hiragana and katakana lie 0x60 apart: 0x3042 gives 0x30A2 and back. 0 means no partner.
char32_t KanaPartner(char32_t c) {
    if (c >= 0x3041 && c <= 0x3096) return c + 0x60;  // hiragana -> katakana
    if (c >= 0x30A1 && c <= 0x30F6) return c - 0x60;
    return 0;
}

// Full-width forms lie 0xFEE0 above ASCII, so 0x41 pairs with 0xFF21. The space is outside that
// run and has its own pair.
char32_t WidthPartner(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
    if (c >= 0x21 && c <= 0x7E) return c + 0xFEE0;
    if (c == 0x3000) return 0x20;
    if (c == 0x20) return 0x3000;
    return 0;
}

std::string Message(const char* what, UErrorCode status) {
    return std::string(what) + " (" + u_errorName(status) + ").";
}

}  // namespace

std::u16string GrepDialect(std::u16string_view pattern) {
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        const char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        if (c == u'\\' && (next == u'l' || next == u'u')) {
            out.append(next == u'l' ? u"\\p{Ll}" : u"\\p{Lu}");
            ++i;
        } else if (c == u'\\' && next) {
            // Copying an escape whole keeps its second character from being read again: in \\l the
            // l stays a plain letter, and in \~K the ~ starts no shorthand.
            out.push_back(c);
            out.push_back(next);
            ++i;
        } else if (c == u'~' && next == u'K') {
            out.append(u"\\p{Unified_Ideograph}");
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string LiteralPattern(std::u16string_view findText, const MatchOptions& options) {
    static constexpr std::u16string_view kNotWord = u"[\\p{L}\\p{M}\\p{N}_]";
    std::u16string out;
    // The lookarounds test the neighbours without taking them into the match. At either end of the
    // text they hold, as there is no neighbour.
    if (options.wholeWord) out.append(u"(?<!").append(kNotWord).append(u")");
    for (size_t i = 0; i < findText.size();) {
        char32_t c = findText[i];
        size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < findText.size() && findText[i + 1] >= 0xDC00 &&
            findText[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone
            // surrogate goes through as its own value.
            c = 0x10000 + ((c - 0xD800) << 10) + (findText[i + 1] - 0xDC00);
            units = 2;
        }
        i += units;
        char32_t kana = options.kanaSensitive ? 0 : KanaPartner(c);
        char32_t width = options.widthSensitive ? 0 : WidthPartner(c);
        if (!kana && !width) {
            AppendEscaped(out, c);
            continue;
        }
        out.push_back(u'[');
        AppendEscaped(out, c);
        if (kana) AppendEscaped(out, kana);
        if (width) AppendEscaped(out, width);
        out.push_back(u']');
    }
    if (options.wholeWord) out.append(u"(?!").append(kNotWord).append(u")");
    return out;
}

std::unique_ptr<Finder> Finder::Make(std::u16string_view findText, const MatchOptions& options, std::string& error) {
    if (findText.empty()) {
        error = "The find text is empty.";
        return nullptr;
    }
    std::u16string pattern = options.grep ? GrepDialect(findText) : LiteralPattern(findText, options);
    uint32_t flags = UREGEX_MULTILINE;
    // The case, kana, width and whole-word options act on literal text alone; a grep pattern is
    // compiled without them.
    if (!options.grep && !options.caseSensitive) flags |= UREGEX_CASE_INSENSITIVE;
    UParseError parse{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern.data(), int32_t(pattern.size())), flags, parse, status));
    if (U_FAILURE(status) || !compiled) {
        error = "The find pattern is not valid at offset " + std::to_string(parse.offset) + " (" + u_errorName(status) +
                ").";
        return nullptr;
    }
    return std::unique_ptr<Finder>(new Finder(std::move(compiled), options));
}

Finder::Finder(std::unique_ptr<icu::RegexPattern> pattern, const MatchOptions& options)
    : fPattern(std::move(pattern)), fOptions(options) {}

Finder::~Finder() = default;

Outcome Finder::Run(std::u16string_view text, int32_t from, int32_t end, const Acceptor& accept, int32_t emptyNotAt,
                    const std::function<bool(const Match&)>& each, std::string& error) const {
    const int32_t length = int32_t(text.size());
    if (from < 0) from = 0;
    if (end > length) end = length;
    // An empty range still searches, since an empty match may stand there.
    if (from > end) return Outcome::kNoMatch;
    // A read-only alias: the text is not copied.
    icu::UnicodeString input(false, text.data(), length);
    UErrorCode status = U_ZERO_ERROR;
    // The matcher keeps a reference to input, so input is declared first and outlives it.
    std::unique_ptr<icu::RegexMatcher> m(fPattern->matcher(input, status));
    if (U_FAILURE(status)) {
        error = Message("The find engine could not start", status);
        return Outcome::kError;
    }
    m->setTimeLimit(fOptions.timeLimit, status);
    m->setStackLimit(kStackLimit, status);
    m->region(from, end, status);
    // Lookarounds may see past the region, and ^ and $ take no notice of its edges. So whole-word
    // "cat" searched from 3 in "concat" is not found, because of the n before it.
    m->useTransparentBounds(true);
    m->useAnchoringBounds(false);
    bool found = false;
    while (U_SUCCESS(status) && m->find(status)) {
        Match match;
        match.start = m->start(status);
        match.end = m->end(status);
        const int32_t groups = m->groupCount();
        match.groups.resize(size_t(groups) + 1);
        // Group 0 is the whole match; a group that took no part has -1 for both offsets.
        for (int32_t g = 0; g <= groups; ++g) match.groups[size_t(g)] = {m->start(g, status), m->end(g, status)};
        if (U_FAILURE(status)) break;
        // An empty match at emptyNotAt is dropped before accept is asked, so a caller that goes on
        // from there does not get the same one again; -1 turns this off.
        bool counts =
            !(match.start == match.end && match.start == emptyNotAt) && (!accept || accept(match.start, match.end));
        if (counts) {
            found = true;
            if (!each(match)) return Outcome::kMatch;
            continue;
        }
        if (match.start == match.end) continue;  // the matcher itself moves past an empty match
        // A refused match: look again from the next character, so that a
        // shorter or later candidate inside it still has its chance.
        int32_t next = match.start + 1;
        // Steps over the second half of a surrogate pair, so the new search does not start inside
        // a character.
        if (next < length && text[size_t(next)] >= 0xDC00 && text[size_t(next)] <= 0xDFFF &&
            text[size_t(match.start)] >= 0xD800 && text[size_t(match.start)] <= 0xDBFF)
            ++next;
        // Setting the region resets the matcher: with a+ on "aaa", a refused 0-3 is followed by
        // 1-3.
        m->region(next, end, status);
    }
    // FindAll() may already have handed over matches when an error comes back.
    if (U_FAILURE(status)) {
        error = status == U_REGEX_TIME_OUT         ? "The find pattern took too long and was stopped."
                : status == U_REGEX_STACK_OVERFLOW ? "The find pattern needs too much memory and was stopped."
                                                   : Message("The find engine failed", status);
        return Outcome::kError;
    }
    return found ? Outcome::kMatch : Outcome::kNoMatch;
}

Outcome Finder::FindNext(std::u16string_view text, int32_t from, int32_t end, const Acceptor& accept, Match& out,
                         std::string& error, int32_t emptyNotAt) const {
    return Run(
        text, from, end, accept, emptyNotAt,
        [&](const Match& m) {
            out = m;
            return false;
        },
        error);
}

Outcome Finder::FindAll(std::u16string_view text, int32_t from, int32_t end, const Acceptor& accept,
                        const std::function<void(const Match&)>& each, std::string& error) const {
    return Run(
        text, from, end, accept, -1,
        [&](const Match& m) {
            each(m);
            return true;
        },
        error);
}

std::u16string ExpandChangeText(std::u16string_view change, std::u16string_view text, const Match& match, bool grep) {
    if (!grep) return std::u16string(change);
    auto digit = [&](size_t i) { return i < change.size() && change[i] >= u'0' && change[i] <= u'9'; };
    std::u16string out;
    for (size_t i = 0; i < change.size(); ++i) {
        const char16_t c = change[i];
        if (c == u'\\' && i + 1 < change.size()) {
            const char16_t next = change[i + 1];
            const char16_t escaped = next == u'r'                    ? u'\r'
                                     : next == u'n'                  ? u'\n'
                                     : next == u't'                  ? u'\t'
                                     : next == u'$' || next == u'\\' ? next
                                                                     : 0;
            // Any other escape keeps its backslash, which is copied below; the character after it
            // gets its own pass.
            if (escaped) {
                out.push_back(escaped);
                ++i;
                continue;
            }
        } else if (c == u'$' && digit(i + 1)) {
            // The first digit, then as many more as still name a group.
            size_t group = size_t(change[i + 1] - u'0'), used = 1;
            // With one group (two entries), $12 stops at group 1 and leaves the 2 as text; with
            // thirteen entries it is group 12.
            while (digit(i + 1 + used) && group * 10 + size_t(change[i + 1 + used] - u'0') < match.groups.size()) {
                group = group * 10 + size_t(change[i + 1 + used] - u'0');
                ++used;
            }
            if (group < match.groups.size()) {
                auto [s, e] = match.groups[group];
                if (s >= 0 && e >= s && size_t(e) <= text.size()) out.append(text.substr(size_t(s), size_t(e - s)));
            }
            // Passes the digits, and the loop's own step passes the $. A number no group has, such
            // as $5 with two entries, adds nothing.
            i += used;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace findengine
