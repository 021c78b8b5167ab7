// The keys that let a pair pass a story without a search: whatever the
// host's find engine matches, under any option, the keys must allow, or a
// change would be lost.
#include <gtest/gtest.h>

#include <random>

#include "brindlemax/texttools/findchange/MatchKeys.h"
#include "host/find/detail/FindEngine.h"

namespace {

using matchkeys::Keys;
using matchkeys::TextKeys;

// Whether the host's engine finds the literal in the text.
bool EngineFinds(std::u16string_view text, std::u16string_view find, const findengine::MatchOptions& o) {
    std::string error;
    auto finder = findengine::Finder::Make(find, o, error);
    EXPECT_NE(finder, nullptr) << error;
    findengine::Match m;
    return finder && finder->FindNext(text, 0, int32_t(text.size()), {}, m, error) == findengine::Outcome::kMatch;
}

findengine::MatchOptions Options(bool grep, bool caseSensitive, bool kana, bool width) {
    findengine::MatchOptions o;
    o.grep = grep;
    o.caseSensitive = caseSensitive;
    o.kanaSensitive = kana;
    o.widthSensitive = width;
    return o;
}

struct Case {
    const char16_t* text;
    const char16_t* find;
    bool mayHold;  // what the keys answer
};

// Texts that a find may match under some option of case, kana and width
// (full case folding makes "ß" and "ss" one), then texts that none matches.
const Case kCases[] = {
    {u"Straße", u"STRASSE", true},
    {u"STRASSE", u"straße", true},
    {u"ẞ", u"ss", true},
    {u"ſt", u"ST", true},     // long s
    {u"\u212A", u"k", true},  // Kelvin sign
    {u"ﬀ", u"FF", true},      // ligature
    {u"ΣΑΣ", u"σας", true},   // final sigma
    {u"カタカナ", u"かたかな", true},
    {u"ァヶ", u"ぁゖ", true},  // the first and last kana of a pair
    {u"ぁゖ", u"ァヶ", true},
    {u"ＡＢＣ", u"abc", true},
    {u"ａ\u3000ｂ", u"A B", true},
    {u"x𠀀y", u"𠀀y", true},
    {u"abc abd", u"ABD", true},
    {u"abc", u"abd", false},
    {u"abc", u"ca", false},
    {u"ab", u"abc", false},
    {u"𠀀", u"𠀁", false},
    {u"\u30A0", u"\u3040", false},  // one past each end of the kana pairs
    {u"\u3040", u"\u30A0", false},
    {u"\u30F7", u"\u3097", false},
    {u"\u3097", u"\u30F7", false},
    // Each fold at the ends of its range (the kana pairs one past them are
    // above); the last character of the basic plane and the first past it.
    {u"ァ", u"ぁ", true},
    {u"ヶ", u"ゖ", true},
    {u"！", u"!", true},
    {u"～", u"~", true},
    {u"\uFF00", u" ", false},
    {u"｟", u"\u007F", false},
    {u"\uFFFF", u"\uFFFF", true},
    {u"\U00010000", u"\U00010000", true},
    {u"\U00010000", u"\uFFFF", false},
    {u"\uFFFF", u"\U00010000", false},
};

TEST(MatchKeys, AllowWhatTheEngineMatchesAndRefuseWhatCannotStand) {
    for (const Case& c : kCases) {
        const TextKeys keys(c.text);
        EXPECT_EQ(keys.MayHold(Keys(c.find)), c.mayHold) << "case " << (&c - kCases);
        bool found = false;
        for (int o = 0; o < 8; ++o) found |= EngineFinds(c.text, c.find, Options(false, o & 1, o & 2, o & 4));
        EXPECT_TRUE(c.mayHold || !found) << "case " << (&c - kCases);
    }
}

// Random texts and finds over characters that fold, pair or widen into one
// another: whatever the engine matches under any options, in text mode or as
// a plain GREP pattern, before and after text is added, the keys allow.
TEST(MatchKeys, NeverRefuseAMatchOfTheEngine) {
    const std::u16string alphabet[] = {u"a",  u"A",  u"s",  u"S",  u"ß", u"ẞ",      u"ſ",      u"k", u"K", u"\u212A",
                                       u"ｋ", u"Ｋ", u"カ", u"か", u" ", u"\u3000", u"ﬀ",      u"f", u"i", u"I",
                                       u"İ",  u"ı",  u"σ",  u"ς",  u"Σ", u"𠀀",     u"\xD840", u"中"};
    std::mt19937 random(40);
    auto pick = [&](size_t from, size_t to) { return from + random() % (to - from + 1); };
    auto word = [&](size_t from, size_t to) {
        std::u16string w;
        for (size_t n = pick(from, to); n > 0; --n) w += alphabet[random() % std::size(alphabet)];
        return w;
    };
    int matched = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::u16string text = word(0, 12), find = word(1, 3), added = word(0, 2);
        const findengine::MatchOptions o = Options(round % 5 == 0, random() % 2, random() % 2, random() % 2);
        if (!matchkeys::IsPlain(find, o.grep)) continue;
        TextKeys keys(text);
        const bool found = EngineFinds(text, find, o);
        matched += found;
        EXPECT_TRUE(!found || keys.MayHold(Keys(find))) << "round " << round;
        // The added text stands anywhere, a deletion joins any two places.
        keys.Add(added);
        const std::u16string changed = added + text.substr(0, text.size() / 2) + added + text.substr(text.size() / 2);
        EXPECT_TRUE(!EngineFinds(changed, find, o) || keys.MayHold(Keys(find))) << "round " << round;
    }
    EXPECT_GT(matched, 200);  // the cases do exercise matches
}

TEST(MatchKeys, AfterAnAdditionOnlySingleCharactersAreChecked) {
    TextKeys keys(u"ab");
    EXPECT_TRUE(keys.Exact());
    EXPECT_FALSE(keys.MayHold(Keys(u"ba")));
    keys.Add(u"");  // a deletion: any two characters may now stand side by side
    EXPECT_FALSE(keys.Exact());
    EXPECT_TRUE(keys.MayHold(Keys(u"ba")));
    EXPECT_FALSE(keys.MayHold(Keys(u"c")));
    keys.Add(u"𠀀C");
    EXPECT_TRUE(keys.MayHold(Keys(u"c𠀀")));
    EXPECT_FALSE(keys.MayHold(Keys(u"𠀁")));
}

TEST(MatchKeys, OnlyPlainFindsArePassedOver) {
    struct Plain {
        const char16_t* find;
        bool grep, plain;
    };
    for (const Plain& p : {Plain{u"abc", false, true}, Plain{u"a.c", false, true}, Plain{u"^p", false, false},
                           Plain{u"中文", true, true}, Plain{u"a.c", true, false}, Plain{u"~K", true, false},
                           Plain{u"a\\d", true, false}, Plain{u"(a)", true, false}, Plain{u"", false, false}})
        EXPECT_EQ(matchkeys::IsPlain(p.find, p.grep), p.plain)
            << std::string(p.grep ? "grep " : "text ") << int(std::u16string_view(p.find).size());
}

}  // namespace
