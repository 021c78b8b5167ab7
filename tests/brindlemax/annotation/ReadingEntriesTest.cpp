// The user dictionary's entries: one per key, in key order, the latest line
// for a key winning, within one import and across imports.
#include <gtest/gtest.h>

#include "brindlemax/annotation/ruby/ReadingEntries.h"

namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

struct Case {
    const char* name;
    ReadingEntries::Order order;
    std::vector<Pairs> imports;
    Pairs entries;  // in order
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr auto kUnits = ReadingEntries::Order::kUnits;
constexpr auto kCodePoints = ReadingEntries::Order::kCodePoints;

const Case kCases[] = {
    {"the later line of a key wins",
     kUnits,
     {{{u"b", u"1"}, {u"a", u"2"}, {u"b", u"3"}}},
     {{u"a", u"2"}, {u"b", u"3"}}},
    {"a later import replaces, the rest stays",
     kUnits,
     {{{u"a", u"1"}, {u"c", u"2"}}, {{u"c", u"3"}, {u"b", u"4"}, {u"d", u"5"}}},
     {{u"a", u"1"}, {u"b", u"4"}, {u"c", u"3"}, {u"d", u"5"}}},
    {"a key and a longer one", kUnits, {{{u"ab", u"2"}, {u"a", u"1"}}}, {{u"a", u"1"}, {u"ab", u"2"}}},
    // 中 U+4E2D, ！ U+FF01, 𠀀 U+20000 (units D840 DC00).
    {"units: a surrogate before U+FF01",
     kUnits,
     {{{u"！", u"1"}, {u"𠀀", u"2"}, {u"中", u"3"}}},
     {{u"中", u"3"}, {u"𠀀", u"2"}, {u"！", u"1"}}},
    {"code points: U+20000 after U+FF01",
     kCodePoints,
     {{{u"！", u"1"}, {u"𠀀", u"2"}, {u"中", u"3"}}},
     {{u"中", u"3"}, {u"！", u"1"}, {u"𠀀", u"2"}}},
    // Each import replaces every entry with a longer reading: most of the
    // text is of replaced entries, and is dropped.
    {"replaced text dropped",
     kUnits,
     {{{u"x", u"1"}, {u"y", u"1"}}, {{u"x", u"22"}, {u"y", u"22"}}, {{u"y", u"333"}, {u"x", u"333"}}},
     {{u"x", u"333"}, {u"y", u"333"}}},
};

class ReadingEntriesCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReadingEntriesCases, HoldOneEntryPerKeyInKeyOrder) {
    const Case& c = GetParam();
    ReadingEntries entries(c.order);
    for (const Pairs& lines : c.imports) {
        ReadingEntries::Batch batch;
        for (const auto& [key, reading] : lines) batch.Add(key, reading);
        entries.Add(std::move(batch));
    }
    Pairs got;
    for (size_t i = 0; i < entries.size(); ++i) got.emplace_back(entries.Key(i), entries.Reading(i));
    EXPECT_EQ(got, c.entries);
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(entries.Find(c.entries[i].first), i);
    for (const std::u16string_view absent : {u"", u"0", u"zz", u"中国"})
        EXPECT_EQ(entries.Find(absent), entries.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingEntriesCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

}  // namespace
