// Every row's zhuyin is the transcription of its pinyin. The chart below is
// built from the zhuyin side: each zhuyin syllable with the pinyin spelling
// the spelling rules give it, so a slip in the generator's pinyin-to-zhuyin
// rules shows here as a mismatch.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "lexorin/ILexorinData.h"
#include "lexorin/Rubydata.h"

namespace {

using Chart = std::map<std::u16string, std::u16string>;  // toneless pinyin -> toneless zhuyin

// Sorts rimes by their leading glide: none, ㄧ, ㄨ or ㄩ. BuildChart decides by this which initials a
// rime may follow.
enum class Group { kPlain, kI, kU, kYu };

// Two spellings are needed because pinyin writes a rime differently on its own: ㄨㄟ is "ui" after a
// consonant but "wei" alone.
struct Rime {
    std::u16string_view zhuyin;
    Group group;
    std::u16string_view afterInitial;  // spelling after a consonant ("" where it cannot follow one)
    std::u16string_view alone;         // spelling with no initial
};

// The rimes of the national phonetic alphabet with their pinyin spellings.
constexpr Rime kRimes[] = {
    {u"ㄚ", Group::kPlain, u"a", u"a"},     {u"ㄛ", Group::kPlain, u"o", u"o"},
    {u"ㄜ", Group::kPlain, u"e", u"e"},     {u"ㄝ", Group::kPlain, u"", u"ê"},
    {u"ㄞ", Group::kPlain, u"ai", u"ai"},   {u"ㄟ", Group::kPlain, u"ei", u"ei"},
    {u"ㄠ", Group::kPlain, u"ao", u"ao"},   {u"ㄡ", Group::kPlain, u"ou", u"ou"},
    {u"ㄢ", Group::kPlain, u"an", u"an"},   {u"ㄣ", Group::kPlain, u"en", u"en"},
    {u"ㄤ", Group::kPlain, u"ang", u"ang"}, {u"ㄥ", Group::kPlain, u"eng", u"eng"},
    {u"ㄦ", Group::kPlain, u"", u"er"},     {u"ㄧ", Group::kI, u"i", u"yi"},
    {u"ㄧㄚ", Group::kI, u"ia", u"ya"},     {u"ㄧㄛ", Group::kI, u"", u"yo"},
    {u"ㄧㄝ", Group::kI, u"ie", u"ye"},     {u"ㄧㄞ", Group::kI, u"", u"yai"},
    {u"ㄧㄠ", Group::kI, u"iao", u"yao"},   {u"ㄧㄡ", Group::kI, u"iu", u"you"},
    {u"ㄧㄢ", Group::kI, u"ian", u"yan"},   {u"ㄧㄣ", Group::kI, u"in", u"yin"},
    {u"ㄧㄤ", Group::kI, u"iang", u"yang"}, {u"ㄧㄥ", Group::kI, u"ing", u"ying"},
    {u"ㄨ", Group::kU, u"u", u"wu"},        {u"ㄨㄚ", Group::kU, u"ua", u"wa"},
    {u"ㄨㄛ", Group::kU, u"uo", u"wo"},     {u"ㄨㄞ", Group::kU, u"uai", u"wai"},
    {u"ㄨㄟ", Group::kU, u"ui", u"wei"},    {u"ㄨㄢ", Group::kU, u"uan", u"wan"},
    {u"ㄨㄣ", Group::kU, u"un", u"wen"},    {u"ㄨㄤ", Group::kU, u"uang", u"wang"},
    {u"ㄨㄥ", Group::kU, u"ong", u"weng"},  {u"ㄩ", Group::kYu, u"ü", u"yu"},
    {u"ㄩㄝ", Group::kYu, u"üe", u"yue"},   {u"ㄩㄢ", Group::kYu, u"üan", u"yuan"},
    {u"ㄩㄣ", Group::kYu, u"ün", u"yun"},   {u"ㄩㄥ", Group::kYu, u"iong", u"yong"},
};

// At most one flag is set in an entry. ㄉ, ㄊ, ㄋ and ㄌ have none, so only the rules that name a rime
// or a letter restrict them.
struct Initial {
    std::u16string_view zhuyin, pinyin;
    bool labial, palatal, retroflexOrDental, velar;
};

constexpr Initial kInitialsChart[] = {
    {u"ㄅ", u"b", true, false, false, false},  {u"ㄆ", u"p", true, false, false, false},
    {u"ㄇ", u"m", true, false, false, false},  {u"ㄈ", u"f", true, false, false, false},
    {u"ㄉ", u"d", false, false, false, false}, {u"ㄊ", u"t", false, false, false, false},
    {u"ㄋ", u"n", false, false, false, false}, {u"ㄌ", u"l", false, false, false, false},
    {u"ㄍ", u"g", false, false, false, true},  {u"ㄎ", u"k", false, false, false, true},
    {u"ㄏ", u"h", false, false, false, true},  {u"ㄐ", u"j", false, true, false, false},
    {u"ㄑ", u"q", false, true, false, false},  {u"ㄒ", u"x", false, true, false, false},
    {u"ㄓ", u"zh", false, false, true, false}, {u"ㄔ", u"ch", false, false, true, false},
    {u"ㄕ", u"sh", false, false, true, false}, {u"ㄖ", u"r", false, false, true, false},
    {u"ㄗ", u"z", false, false, true, false},  {u"ㄘ", u"c", false, false, true, false},
    {u"ㄙ", u"s", false, false, true, false},
};

// Combines the rimes standing alone, the allowed pairs of initial and rime, and a few syllabic
// nasals. The rules admit some combinations that need not occur as readings, such as "niong"; what
// they guarantee is that no spelling stands for two syllables.
Chart BuildChart() {
    Chart chart;
    // ASSERT needs a function that returns void, which this lambda is and BuildChart is not. On a
    // duplicate the first entry stays and the test is marked as failed.
    auto add = [&](std::u16string pinyin, std::u16string zhuyin) {
        ASSERT_TRUE(chart.emplace(pinyin, zhuyin).second) << "two syllables spelled alike";
    };
    for (const Rime& r : kRimes)
        if (!r.alone.empty()) add(std::u16string(r.alone), std::u16string(r.zhuyin));
    for (const Initial& i : kInitialsChart) {
        const std::u16string ini(i.pinyin), zy(i.zhuyin);
        // The empty rime: zhi, chi, shi, ri, zi, ci, si.
        if (i.retroflexOrDental) add(ini + u"i", zy);
        for (const Rime& r : kRimes) {
            if (r.afterInitial.empty()) continue;
            // Which rimes each row of initials takes.
            if (i.palatal && r.group != Group::kI && r.group != Group::kYu) continue;
            // Without this rule "z" with the rime "i" would spell "zi" a second time and collide
            // with the empty rime added above.
            if ((i.retroflexOrDental || i.velar) && (r.group == Group::kI || r.group == Group::kYu)) continue;
            // Of the ㄨ rimes, labials take only the bare one: "bu" exists, "buo" does not.
            if (i.labial && (r.group == Group::kYu || (r.group == Group::kU && r.zhuyin != u"ㄨ"))) continue;
            // Plain ㄛ follows labials and l only, as in "bo" and "lo". Elsewhere the sound is ㄨㄛ,
            // as in "duo".
            if (!i.labial && r.zhuyin == u"ㄛ" && i.pinyin != u"l") continue;
            // Apart from j, q and x, only n and l take ü, which they keep in writing: "nü", "lü".
            if (r.group == Group::kYu && !i.palatal && i.pinyin != u"n" && i.pinyin != u"l") continue;
            // A copy, since its first letter may change below. "jü" is written "ju", and this
            // stays unambiguous because j takes no ㄨ rime; "iong" begins with i and is left alone.
            std::u16string rime(r.afterInitial);
            // After j, q and x the two dots of ü are not written.
            if (i.palatal && r.group == Group::kYu && rime[0] == u'ü') rime[0] = u'u';
            add(ini + rime, zy + std::u16string(r.zhuyin));
        }
    }
    // Syllabic nasals and interjections.
    for (const auto& [pinyin, zhuyin] : std::initializer_list<std::pair<std::u16string, std::u16string>>{
             {u"m", u"ㄇ"}, {u"n", u"ㄫ"}, {u"ng", u"ㄫ"}, {u"hm", u"ㄏㄇ"}, {u"hng", u"ㄏㄫ"}})
        add(pinyin, zhuyin);
    return chart;
}

// A letter of the pinyin field: its base letter and tone (5 when unmarked).
std::optional<std::pair<char16_t, int>> SplitLetter(char16_t c) {
    // The unmarked letter, then its marks for tones 1 to 4 (0 where there is none).
    static const char16_t kMarked[][5] = {{u'a', u'ā', u'á', u'ǎ', u'à'}, {u'e', u'ē', u'é', u'ě', u'è'},
                                          {u'i', u'ī', u'í', u'ǐ', u'ì'}, {u'o', u'ō', u'ó', u'ǒ', u'ò'},
                                          {u'u', u'ū', u'ú', u'ǔ', u'ù'}, {u'ü', u'ǖ', u'ǘ', u'ǚ', u'ǜ'},
                                          {u'n', 0, u'ń', u'ň', u'ǹ'},    {u'm', 0, u'ḿ', 0, 0}};
    // The column index is the tone. The test for 0 keeps the empty slots of n and m from matching
    // a zero character.
    for (const auto& row : kMarked)
        for (int tone = 1; tone <= 4; ++tone)
            if (row[tone] != 0 && row[tone] == c) return std::make_pair(row[0], tone);
    // ê is accepted only unmarked. Anything else, such as a space or an upper-case letter, gives
    // no result and makes the whole transcription fail.
    if ((c >= u'a' && c <= u'z') || c == u'ü' || c == u'ê') return std::make_pair(c, 5);
    return std::nullopt;
}

// Splits the toneless letters into syllables of the chart (trying longer
// syllables first) and writes each with its tone.
bool Transcribe(const Chart& chart, const std::u16string& letters, const std::vector<int>& tones, size_t from,
                std::u16string& out) {
    // All letters are used up. The output stays as the caller passed it, which is empty.
    if (from == letters.size()) return true;
    // Six letters is the longest spelling in the chart, as in "zhuang". For "jialun" the lengths
    // 6, 5 and 4 find nothing, 3 finds "jia", and the recursion then finds "lun". If the remainder
    // cannot be split, the loop falls back to a shorter first syllable.
    for (size_t length = std::min<size_t>(6, letters.size() - from); length > 0; --length) {
        const auto it = chart.find(letters.substr(from, length));
        if (it == chart.end()) continue;
        // A syllable has the tone of its marked letter and is neutral when no letter is marked.
        int tone = 5;
        for (size_t k = from; k < from + length; ++k)
            if (tones[k] != 5) tone = tones[k];
        static const std::u16string_view kMarks[] = {u"", u"", u"ˊ", u"ˇ", u"ˋ"};
        // The neutral tone puts a dot in front, the first tone adds nothing, and the others add
        // their mark at the end: "lo" gives ·ㄌㄛ, "bō" gives ㄅㄛ.
        const std::u16string syllable = tone == 5 ? u"·" + it->second : it->second + std::u16string(kMarks[tone]);
        // The remainder is built apart, so a failed attempt leaves the output untouched.
        std::u16string rest;
        if (Transcribe(chart, letters, tones, from + length, rest)) {
            out = syllable + rest;
            return true;
        }
    }
    return false;
}

// Letters and tones run in parallel, one tone per letter, so that a syllable's range picks its
// tones. The result is empty when a character is unknown or no split fits.
std::optional<std::u16string> ZhuyinOf(const Chart& chart, std::u16string_view pinyin) {
    std::u16string letters;
    std::vector<int> tones;
    for (char16_t c : pinyin) {
        const auto split = SplitLetter(c);
        if (!split) return std::nullopt;
        letters += split->first;
        tones.push_back(split->second);
    }
    std::u16string out;
    if (!Transcribe(chart, letters, tones, 0, out)) return std::nullopt;
    return out;
}

// Used for failure messages only; the comparisons work on UTF-16.
std::string Utf8(std::u16string_view s) { return WideString(std::u16string(s)).ToUTF8(); }

TEST(ZhuyinChart, TranscribesKnownSyllables) {
    const Chart chart = BuildChart();
    // Between them these cover ü with and without its dots, ㄛ against ㄨㄛ, the empty rime, words of
    // two syllables, syllabic nasals and each tone.
    const std::pair<std::u16string_view, std::u16string_view> known[] = {
        {u"nǚ", u"ㄋㄩˇ"},       {u"lǜ", u"ㄌㄩˋ"},  {u"lo", u"·ㄌㄛ"},    {u"bō", u"ㄅㄛ"},
        {u"duō", u"ㄉㄨㄛ"},     {u"zhī", u"ㄓ"},    {u"xué", u"ㄒㄩㄝˊ"}, {u"qióng", u"ㄑㄩㄥˊ"},
        {u"yǒng", u"ㄩㄥˇ"},     {u"wēng", u"ㄨㄥ"}, {u"dōng", u"ㄉㄨㄥ"}, {u"jiālún", u"ㄐㄧㄚㄌㄨㄣˊ"},
        {u"shíkè", u"ㄕˊㄎㄜˋ"}, {u"ḿ", u"ㄇˊ"},     {u"hm", u"·ㄏㄇ"},    {u"ér", u"ㄦˊ"},
    };
    for (const auto& [pinyin, zhuyin] : known)
        EXPECT_EQ(ZhuyinOf(chart, pinyin), std::u16string(zhuyin)) << Utf8(pinyin);
    // Labials take no ü, and "b" alone is no syllable, so there is no way to split this.
    EXPECT_EQ(ZhuyinOf(chart, u"bü"), std::nullopt);
    EXPECT_EQ(ZhuyinOf(chart, u"ji"), u"·ㄐㄧ");
}

TEST(ZhuyinChart, EveryRowsZhuyinTranscribesItsPinyin) {
    Host host;
    host.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Lexorin.so");
    host.Start();
    InterfacePtr<ILexorinData> data(GetExecutionContextSession());
    ASSERT_TRUE(data);
    const Chart chart = BuildChart();
    // Stored as the house data has it: the caron of the pinyin, the rising mark of the zhuyin.
    const std::map<uint32_t, std::u16string> keptAsStored = {{0x55EF, u"ㄫˊ"}};
    int mismatches = 0;
    for (uint32_t cp = Rubydata::kFirstCodePoint; cp <= Rubydata::kLastCodePoint; ++cp) {
        const std::u16string pinyin = data->GetPinyin(cp).str(), zhuyin = data->GetZhuyin(cp).str();
        // Has to come before the chart: "none" would split into "n", "o" and "ne" and be
        // transcribed as if it were a reading.
        if (pinyin == u"none") {
            EXPECT_EQ(zhuyin, u".ㄋㄨㄥ");
            continue;
        }
        if (const auto kept = keptAsStored.find(cp); kept != keptAsStored.end()) {
            EXPECT_EQ(zhuyin, kept->second);
            continue;
        }
        const std::optional<std::u16string> expected = ZhuyinOf(chart, pinyin);
        // A missing transcription differs from any string, so it counts as a mismatch too. The
        // counter goes up for each mismatch, but only the first 20 are printed.
        if (expected != zhuyin && ++mismatches <= 20)
            ADD_FAILURE() << "U+" << std::hex << std::uppercase << cp << " " << Utf8(pinyin) << ": " << Utf8(zhuyin)
                          << " instead of " << (expected ? Utf8(*expected) : "no transcription");
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
