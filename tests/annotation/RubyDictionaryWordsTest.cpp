// The dictionary's words are found in one pass over the text for all of
// them; what it finds must be what a search for each word alone finds: the
// matcher against a plain search on random texts, and the dictionary against
// the host's own find, word by word, over a table of texts, ranges and
// style filters.
#include <random>

#include "brindlemax/annotation/ruby/RubyReadings.h"
#include "brindlemax/annotation/ruby/WordMatcher.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextStyles.h"
#include "tests/annotation/RubyFixture.h"

namespace {

using Places = std::vector<std::pair<int32_t, int32_t>>;

char16_t Folded(char16_t u) { return u >= 0x30A1 && u <= 0x30F6 ? char16_t(u - 0x60) : u; }

// Each word alone, the plain way: leftmost places that do not overlap; a refused place is passed by one unit.
Places Plainly(const std::vector<std::u16string>& words, const std::u16string& text,
               const std::function<bool(int32_t, int32_t)>& accept) {
    Places out;  // (word, start), sorted afterwards
    for (size_t w = 0; w < words.size(); ++w) {
        const int32_t n = int32_t(words[w].size());
        for (int32_t at = 0; n > 0 && at + n <= int32_t(text.size());) {
            bool same = true;
            for (int32_t k = 0; k < n && same; ++k) same = Folded(text[size_t(at + k)]) == Folded(words[w][size_t(k)]);
            if (same && accept(at, at + n)) {
                out.emplace_back(int32_t(w), at);
                at += n;
            } else {
                ++at;
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(WordMatcher, FindsWhatEachWordAloneFinds) {
    // Pieces that fold (あ, ア), repeat (a, b) and pair (𠀀): texts of them
    // have many overlapping places.
    const std::u16string pieces[] = {u"a", u"b", u"あ", u"ア", u"𠀀"};
    std::mt19937 random(41);
    auto make = [&](int32_t count) {
        std::u16string s;
        for (int32_t i = 0; i < count; ++i) s += pieces[random() % 5];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::u16string> words;
        for (int i = 0, n = 1 + int(random() % 12); i < n; ++i) words.push_back(make(1 + int32_t(random() % 4)));
        const std::u16string text = make(int32_t(random() % 60));
        const int32_t refuse = 2 + int32_t(random() % 4);  // places whose start is a multiple of it, in some rounds
        auto accept = [&](int32_t start, int32_t) { return round % 2 == 0 || start % refuse != 0; };
        std::vector<std::u16string_view> views(words.begin(), words.end());
        const WordMatcher matcher(views);
        Places found;
        matcher.Find(text, accept, [&](int32_t w, int32_t start) { found.emplace_back(w, start); });
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, Plainly(words, text, accept)) << "round " << round;
    }
}

// The host's find, one word at a time in descending order: what the
// dictionary's one pass must give.
K2Vector<RangeData> WordByWord(const std::vector<std::u16string>& sortedWords, const ITextModel* model,
                               const RangeData& range, const UIDRef& para, const UIDRef& chars) {
    K2Vector<RangeData> out;
    for (auto w = sortedWords.rbegin(); w != sortedWords.rend(); ++w) {
        ResetFindChangeOptions();
        TextFindAllInRange(out, WideString(*w), model, range, para, chars, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1);
    }
    ResetFindChangeOptions();
    return out;
}

Places AsPlaces(const K2Vector<RangeData>& ranges) {
    Places out;
    for (const RangeData& r : ranges) out.emplace_back(r.start, r.end);
    return out;
}

struct WordsCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> words;
    RangeData range;  // end -1: the whole story
    bool paraFilter = false, charFilter = false;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

const WordsCase kWordCases[] = {
    {"words that overlap one another", u"中国人中国人民", {u"中国", u"国人", u"中国人", u"人民", u"国人民"}, {0, -1}},
    {"a word's own matches never overlap", u"哈哈哈哈哈", {u"哈哈", u"哈哈哈"}, {0, -1}},
    {"kana alike, case and width kept", u"かなカナかナAbabＡｂ", {u"カナ", u"Ab", u"ＡＢ"}, {0, -1}},
    {"pairs whole", u"𠀀𠀁x𠀁𠀀𠀁", {u"𠀀𠀁", u"𠀁x"}, {0, -1}},
    {"inside the range only", u"中国中国中国", {u"中国", u"国中"}, {1, 5}},
    {"paragraph ends", u"中\r国中国\r中", {u"中国", u"国中"}, {0, -1}},
    {"the paragraph style", u"中国国中国国\r中国国", {u"中国", u"国国"}, {0, -1}, true, false},
    {"the character style", u"中国国中国国\r中国国", {u"中国", u"国国"}, {0, -1}, false, true},
    {"both styles", u"中国国中国国\r中国国", {u"中国", u"国国"}, {0, -1}, true, true},
};

class DictionaryWords : public RubyTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(DictionaryWords, OnePassFindsWhatEachWordAloneFinds) {
    const WordsCase& c = GetParam();
    NewStory(c.text);
    // Styles: the second paragraph's, and a character style over [1, 4) and [8, 10).
    const UID para = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"P"));
    const UID chars = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"C"));
    const int32_t length = fModel->TotalLength();
    ASSERT_EQ(fModel->ApplyAttributes(RangeData(std::min(7, length - 1), length), {}, para, 1), kSuccess);
    ASSERT_EQ(fModel->ApplyAttributes(RangeData(1, std::min(4, length)), {}, chars, 0), kSuccess);
    if (length > 10) {
        ASSERT_EQ(fModel->ApplyAttributes(RangeData(8, 10), {}, chars, 0), kSuccess);
    }
    const UIDRef paraFilter = c.paraFilter ? UIDRef(fDB, para) : kInvalidUIDRef;
    const UIDRef charFilter = c.charFilter ? UIDRef(fDB, chars) : kInvalidUIDRef;
    const RangeData range(c.range.start, c.range.end < 0 ? length : c.range.end);

    RubyUserDictionary dictionary;
    K2Vector<WideString> lines;
    for (const std::u16string& w : c.words) lines.push_back(WideString(w + u"\tr"));
    dictionary.AddLines(lines);
    std::vector<std::u16string> sorted(c.words);
    std::sort(sorted.begin(), sorted.end());
    K2Vector<RangeData> found{RangeData(-7, -7)};  // appended to, never cleared
    dictionary.FindDictionaryWords(fModel, range, found, paraFilter, charFilter);
    K2Vector<RangeData> expected{RangeData(-7, -7)};
    for (const RangeData& r : WordByWord(sorted, fModel, range, paraFilter, charFilter)) expected.push_back(r);
    EXPECT_EQ(AsPlaces(found), AsPlaces(expected));
    EXPECT_GT(found.size(), 1u) << "a case that finds nothing shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, DictionaryWords, ::testing::ValuesIn(kWordCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

TEST_F(RubyTest, DictionaryWordsStayInsideTableCells) {
    NewStory(u"中国\r");
    const UIDRef table = Tables::InsertTable(Story(fItem), 2, 1, 2);
    ASSERT_TRUE(table.ExistsInDB());
    // The two cells hold 中 and 国: the word stands in neither.
    for (int32_t cell : {2, 1}) {
        int32_t start = 0;
        ASSERT_TRUE(fModel->GetThreadRange(cell, &start, nullptr));
        ASSERT_EQ(fModel->Insert(start, WideString(cell == 1 ? u"中" : u"国")), kSuccess);
    }
    RubyUserDictionary dictionary;
    dictionary.AddLines({WideString(u"中国\tr")});
    K2Vector<RangeData> found;
    const RangeData all(0, fModel->TotalLength());
    dictionary.FindDictionaryWords(fModel, all, found, kInvalidUIDRef, kInvalidUIDRef);
    EXPECT_EQ(AsPlaces(found), AsPlaces(WordByWord({u"中国"}, fModel, all, kInvalidUIDRef, kInvalidUIDRef)));
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
