#pragma once
#include "host/base/HostAPI.h"
// The host's find engine: ICU regular expressions over UTF-16 text, so that
// every index is a text index of the searched text. Knows nothing of stories:
// it searches a buffer within [from, end) and asks the caller whether a
// candidate counts (the style filters).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace HOST_API findengine {

struct MatchOptions {
    bool grep = false;  // false: the find text is literal
    // Text mode only; a GREP pattern says these things itself ((?i), classes).
    bool caseSensitive = false;
    bool wholeWord = false;
    bool kanaSensitive = true;   // false: hiragana and katakana match each other
    bool widthSensitive = true;  // false: full-width ASCII and U+3000 match their narrow forms
    int32_t timeLimit = 2000;    // ICU match steps (about milliseconds) for one search call
    friend bool operator==(const MatchOptions&, const MatchOptions&) = default;
};

struct Match {
    int32_t start = -1, end = -1;
    // Every group of the pattern, 0 (the whole match) first, as [start, end);
    // -1 for a group that did not take part.
    std::vector<std::pair<int32_t, int32_t>> groups;
};

enum class Outcome { kMatch, kNoMatch, kError };

// Whether the text [start, end) counts as a match (style filters).
using Acceptor = std::function<bool(int32_t start, int32_t end)>;

class HOST_API Finder {
public:
    // Null with a message when the find text is empty or the pattern does not compile.
    static std::unique_ptr<Finder> Make(std::u16string_view findText, const MatchOptions& options, std::string& error);
    ~Finder();

    // The leftmost accepted match wholly inside [from, end). An empty match at
    // emptyNotAt is passed over (it was reported already). `^`, `$`, `\b` and
    // look-arounds see the text around the range. kError: time limit or stack
    // limit hit, with a message.
    Outcome FindNext(std::u16string_view text, int32_t from, int32_t end, const Acceptor& accept, Match& out,
                     std::string& error, int32_t emptyNotAt = -1) const;
    // Every accepted match of [from, end), leftmost first, not overlapping.
    Outcome FindAll(std::u16string_view text, int32_t from, int32_t end, const Acceptor& accept,
                    const std::function<void(const Match&)>& each, std::string& error) const;

    bool IsGrep() const { return fOptions.grep; }

private:
    Finder(std::unique_ptr<icu::RegexPattern> pattern, const MatchOptions& options);
    Outcome Run(std::u16string_view text, int32_t from, int32_t end, const Acceptor& accept, int32_t emptyNotAt,
                const std::function<bool(const Match&)>& each, std::string& error) const;

    std::unique_ptr<icu::RegexPattern> fPattern;
    MatchOptions fOptions;
};

// The change text for one match. In text mode it is literal. In GREP mode:
// - `$` and digits give a group's text: the first digit and as many more as
//   still name a group of the pattern (so `$10` is group 10 in a pattern of
//   ten or more groups, else group 1 followed by "0"); a group that did not
//   take part or does not exist gives nothing;
// - `\r` gives a paragraph end (U+000D), `\n` a forced line break (U+000A),
//   `\t` a tab, `\$` a dollar sign and `\\` a backslash; a backslash before
//   any other character stays as it is.
std::u16string ExpandChangeText(std::u16string_view change, std::u16string_view text, const Match& match, bool grep);

// The ICU pattern of a GREP find text. The host's dialect adds, also inside
// brackets: `~K` any CJK ideograph (the characters with the Unicode property
// Unified_Ideograph: the CJK Unified Ideographs blocks with every extension
// and the twelve unified ones of the compatibility block; not radicals,
// strokes, compatibility ideographs or 〇), `\l` any lower-case and `\u` any
// upper-case letter (general categories Ll and Lu).
std::u16string GrepDialect(std::u16string_view pattern);

// The ICU pattern that searches the find text literally with the options.
std::u16string LiteralPattern(std::u16string_view findText, const MatchOptions& options);

}  // namespace findengine
