/*
 * Checks the table that gives each character of one code point range its pinyin, zhuyin, stroke
 * count and sort code. The suite loads the plugin into one shared host, and each fixture test
 * takes the data interface from the session. One test walks the whole range and recomputes the
 * derived fields from the pinyin with ICU, which proves that a row agrees with itself. Fixed rows
 * then pin real values, and the last test constructs the table alone, without host or boss.
 */
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <regex>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "lexorin/ILexorinData.h"
#include "lexorin/Rubydata.h"

namespace {

using Row = std::array<std::u16string, 6>;

// The order matters, since the tests use the indices: 0 to 2 are the pinyin and its two cased
// forms, 3 the zhuyin, 4 the strokes, 5 the sort code.
Row RowOf(ILexorinData& data, uint32_t cp) {
    return {data.GetPinyin(cp).str(), data.GetPinyinCapitalized(cp).str(), data.GetPinyinUpper(cp).str(),
            data.GetZhuyin(cp).str(), data.GetStrokeCount(cp).str(),       data.GetReadingCode(cp).str()};
}

// Maps one UTF-16 unit at a time, which suffices because each accented pinyin letter is a single
// unit.
std::u16string Upper(std::u16string_view s, bool firstOnly) {
    std::u16string out(s);
    for (size_t i = 0; i < out.size() && (!firstOnly || i == 0); ++i) out[i] = char16_t(u_toupper(out[i]));
    return out;
}

// The letters of a sort code: upper-case pinyin without tone marks, Ü as V.
std::string SortLetters(std::u16string_view upper, int* tone) {
    // Decomposition splits a letter into its base and its marks. For NǙ it yields N, U, diaeresis,
    // caron: the U becomes V, the caron sets tone 3, and the result is "NV" with 3, as in the code
    // "NV3,03;".
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString(upper.data(), int32_t(upper.size())), status);
    std::string letters;
    *tone = 5;
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        char16_t c = decomposed[i];
        switch (c) {
        case 0x0304:
            // Tone 5 means no mark seen yet, so the first tone mark wins.
            if (*tone == 5) *tone = 1;
            break;
        case 0x0301:
            if (*tone == 5) *tone = 2;
            break;
        case 0x030C:
            if (*tone == 5) *tone = 3;
            break;
        case 0x0300:
            if (*tone == 5) *tone = 4;
            break;
        // The diaeresis directly follows its base letter, so the last letter written is the one to
        // replace. There must be one already.
        case 0x0308: letters.back() = 'V'; break;  // Ü
        case 0x0302: break;                        // Ê
        // A question mark can never match the upper-case letters of a sort code, so an unexpected
        // character shows as a failure.
        default: letters.push_back(c < 0x80 ? char(c) : '?');
        }
    }
    return letters;
}

// Accepts the one placeholder spelling, or an optional leading dot for the neutral tone followed
// by a Bopomofo letter and then letters or tone marks. A lone dot or a leading tone mark is
// refused. The first tone carries no mark.
bool IsZhuyin(std::u16string_view z) {
    if (z == u".ㄋㄨㄥ") return true;
    if (!z.empty() && z[0] == u'·') z.remove_prefix(1);
    if (z.empty() || z[0] < 0x3105 || z[0] > 0x312F) return false;
    for (char16_t c : z)
        if (!((c >= 0x3105 && c <= 0x312F) || c == 0x02CA || c == 0x02C7 || c == 0x02CB)) return false;
    return true;
}

std::string Ascii(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

class ReadingTable : public ::testing::Test {
protected:
    // The plugin is loaded before the host starts, once for the suite. The static pointer owns the
    // host until the suite's teardown.
    static void SetUpTestSuite() {
        host = new Host;
        host->LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Lexorin.so");
        host->Start();
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    void SetUp() override {
        data = InterfacePtr<ILexorinData>(GetExecutionContextSession());
        ASSERT_TRUE(data);
    }
    static Host* host;
    InterfacePtr<ILexorinData> data;
};
Host* ReadingTable::host = nullptr;

TEST_F(ReadingTable, EveryRowFollowsTheRules) {
    const std::regex code("([A-Z]+)([1-5]),([0-9]{2});");
    const std::regex strokes("[1-9][0-9]?");
    const std::u16string pinyinLetters = u"abcdefghijklmnopqrstuvwxyzüêāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹḿ";
    int noReading = 0;
    for (uint32_t cp = Rubydata::kFirstCodePoint; cp <= Rubydata::kLastCodePoint; ++cp) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase << cp);
        Row row = RowOf(*data, cp);
        // Stops at the first empty field, because the checks below parse these strings.
        for (const auto& field : row) ASSERT_FALSE(field.empty());
        if (row[0] == u"none") ++noReading;
        for (char16_t c : row[0]) ASSERT_NE(pinyinLetters.find(c), std::u16string::npos);
        EXPECT_EQ(row[1], Upper(row[0], true));
        EXPECT_EQ(row[2], Upper(row[0], false));
        EXPECT_TRUE(IsZhuyin(row[3])) << Ascii(row[3]);
        std::string n = Ascii(row[4]);
        ASSERT_TRUE(std::regex_match(n, strokes));
        ASSERT_LE(std::stoi(n), 51);
        std::smatch m;
        std::string c = Ascii(row[5]);
        ASSERT_TRUE(std::regex_match(c, m, code)) << c;
        int tone = 0;
        EXPECT_EQ(m[1].str(), SortLetters(row[2], &tone));
        // "none" is a placeholder and carries no tone mark to compare with.
        if (row[0] != u"none") {
            EXPECT_EQ(std::stoi(m[2].str()), tone);
        }
        // Compared as numbers because the code pads to two digits: "01" against "1".
        EXPECT_EQ(std::stoi(m[3].str()), std::stoi(n));
    }
    // These are U+4E6C and the 22 code points listed in the next test.
    EXPECT_EQ(noReading, 23);
}

TEST_F(ReadingTable, TellingRows) {
    // Covers the first and last characters, neutral tones with their leading dot, ü written as V,
    // and the highest stroke count. At U+55EF the pinyin has the third tone but the zhuyin the
    // second.
    const std::map<uint32_t, Row> rows = {
        {0x4E00, {u"yī", u"Yī", u"YĪ", u"ㄧ", u"1", u"YI1,01;"}},
        {0x4E01, {u"dīng", u"Dīng", u"DĪNG", u"ㄉㄧㄥ", u"2", u"DING1,02;"}},
        {0x4E48, {u"me", u"Me", u"ME", u"·ㄇㄜ", u"3", u"ME5,03;"}},
        {0x4E86, {u"le", u"Le", u"LE", u"·ㄌㄜ", u"2", u"LE5,02;"}},
        {0x5973, {u"nǚ", u"Nǚ", u"NǙ", u"ㄋㄩˇ", u"3", u"NV3,03;"}},
        {0x7EFF, {u"lǜ", u"Lǜ", u"LǛ", u"ㄌㄩˋ", u"11", u"LV4,11;"}},
        {0x55EF, {u"ň", u"Ň", u"Ň", u"ㄫˊ", u"13", u"N3,13;"}},
        {0x9F98, {u"dá", u"Dá", u"DÁ", u"ㄉㄚˊ", u"51", u"DA2,51;"}},
        {0x9FA5, {u"yù", u"Yù", u"YÙ", u"ㄩˋ", u"26", u"YU4,26;"}},
        {0x4E6C, {u"none", u"None", u"NONE", u".ㄋㄨㄥ", u"5", u"NONE5,05;"}},
    };
    for (const auto& [cp, row] : rows) EXPECT_EQ(RowOf(*data, cp), row) << std::hex << cp;
    for (uint32_t cp :
         {0x4E6Eu, 0x4E72u, 0x5301u, 0x5391u, 0x53BCu, 0x53FEu, 0x551Cu, 0x551Fu, 0x5579u, 0x5C83u, 0x5DEAu,
          0x6730u, 0x685Bu, 0x70EAu, 0x74E7u, 0x74F0u, 0x74F1u, 0x74F8u, 0x74FCu, 0x7505u, 0x7553u, 0x8126u})
        EXPECT_EQ(data->GetPinyin(cp).str(), u"none") << std::hex << cp;
}

TEST_F(ReadingTable, OutsideTheBlockAnswersEmpty) {
    // Includes the direct neighbours of the range, and the largest value, which would expose
    // arithmetic that wraps around.
    for (uint32_t cp : {0u, 0x41u, 0x4DFFu, 0x9FA6u, 0x20000u, 0xFFFFFFFFu}) {
        EXPECT_TRUE(data->GetPinyin(cp).IsEmpty());
        EXPECT_TRUE(data->GetReadingCode(cp).IsEmpty());
    }
}

TEST(ReadingTableConstruction, FillsTheReservedTableWithoutRegrowth) {
    Rubydata table(nullptr);
    // Equal size and capacity show that the reserved space was exactly enough.
    EXPECT_EQ(table.Table().size(), Rubydata::kEntryCount);
    EXPECT_EQ(table.Table().capacity(), Rubydata::kEntryCount);
    // Without a boss there is nothing to ask.
    EXPECT_EQ(table.QueryInterface(IID_IUNKNOWN), nullptr);
}

}  // namespace
