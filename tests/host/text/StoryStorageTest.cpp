// The story's storage against plain models, at sizes that take many chunks
// of text and many leaves of runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include <boost/json/array.hpp>

#include "host/document/detail/JsonStream.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/AttrSet.h"
#include "host/text/detail/KeyedSpans.h"
#include "host/text/detail/RunTree.h"
#include "host/text/detail/TextRope.h"

namespace {

TEST(TextRope, EditsReadsAndParagraphEndsMatchAPlainString) {
    std::mt19937 random(7);
    std::u16string plain;
    TextRope rope;
    auto text = [&](size_t n) {
        std::u16string s;
        for (size_t i = 0; i < n; ++i) s += random() % 9 == 0 ? u'\r' : char16_t(u'a' + random() % 26);
        return s;
    };
    plain = text(30'000);
    rope.Assign(plain);
    for (int step = 0; step < 4000; ++step) {
        const int32_t at = int32_t(random() % (plain.size() + 1));
        switch (random() % 3) {
        case 0: {
            const std::u16string s = text(random() % 4 == 0 ? 6000 : 1 + random() % 3);
            rope.Insert(at, s);
            plain.insert(size_t(at), s);
            break;
        }
        case 1: {
            const int32_t n = int32_t(std::min<size_t>(random() % 4 == 0 ? 5000 : 2, plain.size() - size_t(at)));
            ASSERT_EQ(rope.Erase(at, n), plain.substr(size_t(at), size_t(n)));
            plain.erase(size_t(at), size_t(n));
            break;
        }
        default: {
            ASSERT_EQ(rope.Read(at, 700), plain.substr(size_t(at), 700));
            int32_t before = 0, from = 0;
            rope.BreaksAround(at, &before, &from);
            const size_t b = at > 0 ? plain.rfind(u'\r', size_t(at - 1)) : std::u16string::npos;
            const size_t f = plain.find(u'\r', size_t(at));
            ASSERT_EQ(before, b == std::u16string::npos ? -1 : int32_t(b)) << step;
            ASSERT_EQ(from, f == std::u16string::npos ? -1 : int32_t(f)) << step;
        }
        }
        ASSERT_EQ(rope.Length(), int32_t(plain.size()));
    }
    ASSERT_EQ(rope.Read(0, rope.Length()), plain);
    ASSERT_EQ(rope.BreakCount(), int32_t(std::count(plain.begin(), plain.end(), u'\r')));
    if (rope.BreakCount() > 0) {
        ASSERT_EQ(rope.NthBreak(rope.BreakCount() - 1), int32_t(plain.rfind(u'\r')));
    }
}

// A story's threads and anchors: keys stand together or alone, entries go in
// and out in runs, spans change; every answer as a plain vector gives it.
TEST(KeyedSpans, EditsAndLookupsMatchAPlainVector) {
    std::mt19937 random(11);
    std::vector<KeyedSpans::Entry> plain;
    KeyedSpans spans;
    UID next = 1;
    auto entries = [&](int32_t n) {
        std::vector<KeyedSpans::Entry> out;
        const UID shared = random() % 3 == 0 ? next++ : kInvalidUID;  // a table's cells share their owner
        for (int32_t i = 0; i < n; ++i)
            out.push_back({shared != kInvalidUID ? shared
                           : random() % 4 == 0   ? kInvalidUID
                                                 : next++,
                           int32_t(random() % 5)});
        return out;
    };
    plain = entries(300);
    spans.Assign(plain);
    for (int step = 0; step < 5000; ++step) {
        const int32_t count = int32_t(plain.size());
        const int32_t at = int32_t(random() % uint32_t(count + 1));
        switch (random() % 4) {
        case 0: {
            const std::vector<KeyedSpans::Entry> run = entries(random() % 4 == 0 ? 40 : 1);
            spans.Insert(at, run);
            plain.insert(plain.begin() + at, run.begin(), run.end());
            break;
        }
        case 1: {
            const int32_t n = std::min(int32_t(1 + random() % (random() % 4 == 0 ? 30 : 2)), count - at);
            if (n <= 0) break;
            ASSERT_EQ(spans.Erase(at, n), std::vector<KeyedSpans::Entry>(plain.begin() + at, plain.begin() + at + n));
            plain.erase(plain.begin() + at, plain.begin() + at + n);
            break;
        }
        case 2:
            if (at < count) {
                const int32_t delta = int32_t(random() % 7);
                spans.AddSpan(at, delta);
                plain[size_t(at)].span += delta;
                // Another entry's key, an old one or none.
                const UID key = random() % 3 == 0 ? kInvalidUID : plain[random() % plain.size()].key;
                spans.SetKey(at, key);
                plain[size_t(at)].key = key;
            }
            break;
        default: {
            ASSERT_EQ(spans.At(at), at < count ? plain[size_t(at)] : KeyedSpans::Entry{});
            int32_t start = 0;
            for (int32_t i = 0; i < at; ++i) start += plain[size_t(i)].span;
            ASSERT_EQ(spans.Start(at), start);
            const int32_t index = int32_t(random() % uint32_t(start + 10));
            int32_t holder = -1;
            for (int32_t i = 0, s = 0; i < count && holder < 0; s += plain[size_t(i++)].span)
                if (index >= s && index < s + plain[size_t(i)].span) holder = i;
            ASSERT_EQ(spans.Find(index), holder) << step;
            const UID key = at < count ? plain[size_t(at)].key : next;
            const auto first = std::find_if(plain.begin(), plain.end(), [&](const auto& e) { return e.key == key; });
            ASSERT_EQ(spans.FirstOf(key),
                      key == kInvalidUID || first == plain.end() ? -1 : int32_t(first - plain.begin()))
                << step;
        }
        }
        ASSERT_EQ(spans.Count(), int32_t(plain.size()));
    }
    ASSERT_EQ(spans.Entries(), plain);
}

TEST(RunTree, EditsMatchOneAttributeSetPerCharacter) {
    std::mt19937 random(9);
    std::vector<UID> plain(5000, kInvalidUID);  // a style per character
    RunTree runs;
    runs.Assign({{5000, kInvalidUID, {}}});
    auto style = [&] { return UID(1 + random() % 3); };
    for (int step = 0; step < 6000; ++step) {
        const int32_t size = int32_t(plain.size());
        const int32_t at = int32_t(random() % uint32_t(size)), n = std::min(int32_t(1 + random() % 40), size - at);
        switch (random() % 4) {
        case 0: {
            const UID s = style();
            runs.Change(
                at, n, [&](AttributeRun& r) { r.style = s; }, nullptr);
            std::fill(plain.begin() + at, plain.begin() + at + n, s);
            break;
        }
        case 1: {
            AttributeRuns before;
            const UID s = style();
            const bool changed = runs.Change(
                at, 1, [&](AttributeRun& r) { r.style = s; }, &before);
            ASSERT_EQ(changed, plain[size_t(at)] != s);
            if (changed) {
                ASSERT_EQ(before, (AttributeRuns{{1, plain[size_t(at)], {}}}));
            }
            plain[size_t(at)] = s;
            break;
        }
        case 2: {
            AttributeRuns removed = runs.Splice(at, n, {});
            int32_t i = at;
            for (const AttributeRun& r : removed)
                for (int32_t k = 0; k < r.length; ++k) ASSERT_EQ(r.style, plain[size_t(i++)]);
            ASSERT_EQ(i, at + n);
            plain.erase(plain.begin() + at, plain.begin() + at + n);
            if (plain.empty()) {
                plain.assign(10, kInvalidUID);
                runs.Assign({{10, kInvalidUID, {}}});
            }
            break;
        }
        default: {
            if (random() % 2) {
                const UID s = style();
                runs.Splice(at, 0, {{n, s, {}}});
                plain.insert(plain.begin() + at, size_t(n), s);
            } else {
                runs.Extend(at, n);
                plain.insert(plain.begin() + at, size_t(n), plain[size_t(at > 0 ? at - 1 : 0)]);
            }
        }
        }
        ASSERT_EQ(runs.Length(), int32_t(plain.size()));
        if (step % 200 == 0 || step == 5999) {
            std::vector<UID> expanded;
            UID last = 0;
            bool first = true;
            int32_t count = 0;
            runs.Visit(0, runs.Length(), [&](int32_t start, const AttributeRun& r) {
                EXPECT_EQ(start, int32_t(expanded.size()));
                EXPECT_TRUE(first || r.style != last) << "equal neighbours at " << start;
                first = false;
                last = r.style;
                ++count;
                expanded.insert(expanded.end(), size_t(r.length), r.style);
                return true;
            });
            ASSERT_EQ(expanded, plain) << step;
            ASSERT_EQ(count, runs.RunCount());
            const int32_t probe = int32_t(random() % plain.size());
            int32_t start = -1;
            ASSERT_EQ(runs.At(probe, &start)->style, plain[size_t(probe)]);
            ASSERT_LE(start, probe);
        }
    }
}

// One (style, overrides) per character, and what the tree holds expanded.
using PlainRuns = std::vector<std::pair<UID, TextAttrMap>>;

PlainRuns Expand(const RunTree& runs) {
    PlainRuns out;
    const AttrSet* last = nullptr;
    runs.Visit(0, runs.Length(), [&](int32_t start, const AttributeRun& r) {
        EXPECT_EQ(start, int32_t(out.size()));
        const AttrSet* set = runs.AttributesAt(start);
        EXPECT_NE(set, last) << "equal neighbours at " << start;
        last = set;
        EXPECT_EQ(set->Style(), r.style);
        EXPECT_EQ(set->Overrides(), r.overrides);
        out.insert(out.end(), size_t(r.length), {r.style, r.overrides});
        return true;
    });
    return out;
}

// The edits that strands keep for their undo (Apply, ApplyShared, SetShared,
// ChangeShared, Cut, Put) against a plain model; then every edit undone,
// newest first, gives back the runs as they were and lets go of every record
// they made. Commands a character at a time forwards go their own way: each
// takes the head of the run the one before left, and joins the run before it
// when equal. Changes of the whole strand rename its sets or keep it packed.
// The same with runs that hold their sets' addresses (a head of more sets
// than a table keeps).
class SharedEdits : public testing::TestWithParam<bool> {};

TEST_P(SharedEdits, AndTheirUndoMatchAPlainModel) {
    const bool addresses = GetParam();
    std::mt19937 random(12);
    const size_t recordsBefore = AttrSet::LiveCount();
    RunTree runs;
    const int32_t head = addresses ? int32_t(RunTree::kTableLimit) + 1 : 0;
    AttributeRuns given;
    PlainRuns plain;
    for (int32_t i = 0; i < head; ++i) {
        given.push_back({1, UID(100000 + i), {}});
        plain.push_back({UID(100000 + i), {}});
    }
    given.push_back({3000, kInvalidUID, {}});
    plain.insert(plain.end(), 3000, {kInvalidUID, {}});
    runs.Assign(given);
    ASSERT_EQ(runs.Numbered(), !addresses);
    const PlainRuns first = plain;
    std::vector<std::function<void()>> undo;
    auto size = [&] { return TextAttrMap{{kTextAttrPointSizeBoss, double(8 + random() % 4)}}; };
    // Shared maps kept, as a command's are, so that they remember what they
    // gave: one sets every class that runs carry here, one not the reading.
    TextAttrMap sizeAndReading = size();
    sizeAndReading[kTextAttrRubyStringBoss] = WideString(u"x");
    const SharedAttrMap shared[] = {SharedAttrMap(size()), SharedAttrMap(sizeAndReading)};
    UID number = 1000;  // of records no other equals, as ruby runs have
    for (int step = 0; step < 5000; ++step) {
        const int32_t length = int32_t(plain.size());
        const int32_t at = int32_t(random() % uint32_t(length)), n = std::min(int32_t(1 + random() % 30), length - at);
        switch (random() % 6) {
        case 0:
        case 1: {
            // A size over a character or a range, or a style that clears the overrides.
            const bool styled = random() % 4 == 0;
            const UID style = styled ? UID(1 + random() % 2) : kInvalidUID;
            TextAttrMap overrides = styled ? TextAttrMap{} : size();
            if (!styled && random() % 3 == 0) overrides[kTextAttrRubyStringBoss] = WideString(u"y");
            const int32_t count = random() % 2 ? 1 : n;
            auto before = std::make_shared<RunTree::Before>();
            const bool changed = runs.Apply(at, count, overrides, style, before.get());
            bool differs = false;
            for (int32_t i = at; i < at + count; ++i) {
                auto& c = plain[size_t(i)];
                const auto was = c;
                if (styled) c = {style, {}};
                for (const auto& [cls, v] : overrides) c.second[cls] = v;
                differs = differs || c != was;
            }
            ASSERT_EQ(changed, differs) << step;
            if (changed) undo.push_back([&runs, at, count, before] { runs.PutBack(at, count, *before); });
            break;
        }
        case 2: {
            auto before = std::make_shared<RunTree::Before>();
            if (random() % 8 == 0) {
                // The whole strand: a style one higher or lower gives each set another of its own.
                ASSERT_TRUE(runs.ChangeShared(
                    0, length, [](AttributeRun& r) { r.style = UID(r.style ^ 1); }, before.get()));
                for (auto& c : plain) c.first = UID(c.first ^ 1);
                undo.push_back([&runs, length, before] { runs.PutBack(0, length, *before); });
                break;
            }
            const bool whole = random() % 8 == 0;
            const int32_t from = whole ? 0 : at, count = whole ? length : n;
            const bool changed = runs.ChangeShared(
                from, count, [](AttributeRun& r) { r.overrides.clear(); }, before.get());
            bool differs = false;
            for (int32_t i = from; i < from + count; ++i) differs = differs || !plain[size_t(i)].second.empty();
            for (int32_t i = from; i < from + count; ++i) plain[size_t(i)].second.clear();
            ASSERT_EQ(changed, differs) << step;
            if (changed) undo.push_back([&runs, from, count, before] { runs.PutBack(from, count, *before); });
            break;
        }
        case 4:
            if (random() % 4 == 0) {
                // A shared map over a range.
                auto before = std::make_shared<RunTree::Before>();
                const SharedAttrMap& map = shared[random() % 2];
                const bool changed = runs.ApplyShared(at, n, map, kInvalidUID, before.get());
                bool differs = false;
                for (int32_t i = at; i < at + n; ++i) {
                    auto& c = plain[size_t(i)];
                    const auto was = c;
                    for (const auto& [cls, v] : map.get()) c.second[cls] = v;
                    differs = differs || c != was;
                }
                ASSERT_EQ(changed, differs) << step;
                if (changed) undo.push_back([&runs, at, n, before] { runs.PutBack(at, n, *before); });
                break;
            }
            for (int32_t i = at; i < at + n; ++i) {
                auto before = std::make_shared<RunTree::Before>();
                auto& c = plain[size_t(i)];
                const auto was = c;
                bool changed = false;
                if (random() % 3 == 0) {
                    const AttrSetRef record = AttrSetRef::Adopt(AttrSet::Unlisted(++number));
                    changed = runs.SetShared(i, 1, record.get(), before.get());
                    c = {number, {}};
                } else {
                    const SharedAttrMap& map = shared[random() % 2];
                    changed = runs.ApplyShared(i, 1, map, kInvalidUID, before.get());
                    for (const auto& [cls, v] : map.get()) c.second[cls] = v;
                }
                ASSERT_EQ(changed, c != was) << step;
                if (changed) {
                    ASSERT_EQ(before->runs.size(), 1u);
                    EXPECT_EQ(before->runs[0].length, 1);
                    EXPECT_EQ(before->runs[0].attributes->Overrides(), was.second);
                    undo.push_back([&runs, i, before] { runs.PutBack(i, 1, *before); });
                }
            }
            break;
        case 3: {
            if (n >= length) break;
            RunTree::SharedRuns cut = runs.Cut(at, n);
            int32_t total = 0;
            for (const auto& r : cut) total += r.length;
            ASSERT_EQ(total, n);
            plain.erase(plain.begin() + at, plain.begin() + at + n);
            undo.push_back([&runs, at, cut] { runs.Put(at, 0, cut); });
            break;
        }
        default: {
            runs.Extend(at, n);
            plain.insert(plain.begin() + at, size_t(n), plain[size_t(at > 0 ? at - 1 : 0)]);
            undo.push_back([&runs, at, n] { runs.Cut(at, n); });
        }
        }
        ASSERT_EQ(runs.Length(), int32_t(plain.size()));
        if (step % 250 == 0) {
            ASSERT_EQ(Expand(runs), plain) << step;
            // Runs answered by At stay put until the next change.
            const int32_t i = int32_t(random() % plain.size()), j = int32_t(random() % plain.size());
            const AttributeRun* a = runs.At(i);
            const AttributeRun* b = runs.At(j);
            ASSERT_EQ(a->style, plain[size_t(i)].first);
            ASSERT_EQ(a->overrides, plain[size_t(i)].second);
            ASSERT_EQ(b->overrides, plain[size_t(j)].second);
        }
    }
    ASSERT_EQ(Expand(runs), plain);
    for (auto u = undo.rbegin(); u != undo.rend(); ++u) (*u)();
    undo.clear();
    EXPECT_EQ(Expand(runs), first);
    EXPECT_EQ(runs.RunCount(), head + 1);
    runs.Assign({});
    EXPECT_EQ(AttrSet::LiveCount(), recordsBefore) << "a record outlived its last run";
}

INSTANTIATE_TEST_SUITE_P(RunTree, SharedEdits, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "Addresses" : "Numbered";
});

// Runs of one character each, as per-character ruby leaves them, over many
// leaves: a change a character at a time forwards takes each whole run (into
// the run before or after it when that has the set), and a change over all of
// them joins equal neighbours, also where a leaf ends; every edit undone gives
// the runs back.
TEST(RunTree, RunsOfOneCharacterChangeWholeAndJoin) {
    const size_t recordsBefore = AttrSet::LiveCount();
    {
        constexpr int32_t kLength = 400;
        RunTree runs;
        runs.Assign({{kLength, kInvalidUID, {}}});
        PlainRuns plain(kLength, {kInvalidUID, {}});
        std::vector<std::function<void()>> undo;
        auto set = [&](int32_t i, const AttrSetRef& record) {
            auto before = std::make_shared<RunTree::Before>();
            const bool changed = runs.SetShared(i, 1, record.get(), before.get());
            const auto was = plain[size_t(i)];
            plain[size_t(i)] = {record->Style(), record->Overrides()};
            ASSERT_EQ(changed, plain[size_t(i)] != was) << i;
            if (changed) undo.push_back([&runs, i, before] { runs.PutBack(i, 1, *before); });
        };
        auto unlisted = [](UID n) { return AttrSetRef::Adopt(AttrSet::Unlisted(n)); };
        // A record of its own for each character.
        for (int32_t i = 0; i < kLength; ++i) set(i, unlisted(UID(1000 + i)));
        ASSERT_EQ(runs.RunCount(), kLength);
        // Forwards again: a few characters take one record; the one after a
        // block has it already (set out of turn), so the block joins it too.
        const AttrSetRef shared = unlisted(7);
        set(131, shared);
        for (int32_t i = 0; i < kLength; ++i) set(i, i % 40 >= 10 && i % 40 < 20 ? shared : unlisted(UID(5000 + i)));
        ASSERT_EQ(Expand(runs), plain);
        const PlainRuns forwards = plain;
        // Pairs of styles become one: neighbours join in a leaf and across
        // leaves, over every run (the tree as it was goes to the undo whole)
        // and over all but the ends (their runs are kept).
        const auto halve = [](AttributeRun& r) { r.style = UID(r.style / 2); };
        for (const int32_t from : {0, 1}) {
            RunTree::Before before;
            ASSERT_TRUE(runs.ChangeShared(from, kLength - 2 * from, halve, &before));
            EXPECT_EQ(bool(before.whole), from == 0);
            PlainRuns halved = forwards;
            int32_t count = 1;
            for (int32_t i = 0; i < kLength; ++i) {
                if (i >= from && i < kLength - from) halved[size_t(i)].first = UID(halved[size_t(i)].first / 2);
                if (i > 0 && halved[size_t(i)] != halved[size_t(i - 1)]) ++count;
            }
            ASSERT_EQ(Expand(runs), halved) << from;
            EXPECT_EQ(runs.RunCount(), count) << "equal neighbours are one run";
            runs.PutBack(from, kLength - 2 * from, before);
            ASSERT_EQ(Expand(runs), forwards) << from;
        }
        RunTree::Before none;
        EXPECT_FALSE(runs.ChangeShared(
            0, kLength, [](AttributeRun&) {}, &none));
        EXPECT_TRUE(none.empty()) << "a change of nothing keeps nothing";
        for (auto u = undo.rbegin(); u != undo.rend(); ++u) (*u)();
        EXPECT_EQ(Expand(runs), PlainRuns(kLength, {kInvalidUID, {}}));
        EXPECT_EQ(runs.RunCount(), 1);
    }
    EXPECT_EQ(AttrSet::LiveCount(), recordsBefore) << "a record outlived its last run";
}

TEST(AttrSet, EqualAttributesShareOneRecord) {
    const size_t recordsBefore = AttrSet::LiveCount();
    {
        auto held = [](const AttrSet* set) { return AttrSetRef::Adopt(set); };
        const TextAttrMap size{{kTextAttrPointSizeBoss, 9.0}};
        const ClassID kFont(0x7E0101);  // a class of the test's own
        AttrSetRef a = held(AttrSet::Intern(kInvalidUID, size));
        AttrSetRef b = held(AttrSet::Intern(kInvalidUID, TextAttrMap{{kTextAttrPointSizeBoss, 9.0}}));
        AttrSetRef c = held(AttrSet::Intern(UID(5), size));
        AttrSetRef plain = held(AttrSet::Plain());
        EXPECT_EQ(a, b);
        EXPECT_FALSE(a == c);
        // Overrides set over a record, and a style that replaces them.
        EXPECT_EQ(held(AttrSet::Apply(plain.get(), size, kInvalidUID)), a);
        EXPECT_EQ(held(AttrSet::Apply(a.get(), {}, UID(5))), held(AttrSet::Intern(UID(5), {})));
        AttrSetRef both = held(AttrSet::Apply(c.get(), {{kFont, WideString(u"Song")}}, kInvalidUID));
        EXPECT_EQ(both->Style(), UID(5));
        EXPECT_EQ(both->Overrides(), (TextAttrMap{{kTextAttrPointSizeBoss, 9.0}, {kFont, WideString(u"Song")}}));
        EXPECT_EQ(held(AttrSet::Intern(UID(5), both->Overrides())), both);
        // 0 and -0 compare equal, so they are one record.
        EXPECT_EQ(held(AttrSet::Intern(kInvalidUID, {{kTextAttrPointSizeBoss, 0.0}})),
                  held(AttrSet::Intern(kInvalidUID, {{kTextAttrPointSizeBoss, -0.0}})));
    }
    EXPECT_EQ(AttrSet::LiveCount(), recordsBefore);
}

// A shared map remembers what it gave. Once that record has gone, the map
// gives the record that holds those attributes now, not the gone one; gone
// records that a memo names keep their room until a batch of them has gone,
// and then go together.
TEST(AttrSet, AMapGivesNoRecordThatWent) {
    auto held = [](const AttrSet* set) { return AttrSetRef::Adopt(set); };
    const AttrSetRef plain = held(AttrSet::Plain());
    const SharedAttrMap size(TextAttrMap{{kTextAttrPointSizeBoss, 12.25}});  // a size no other test holds
    const size_t parked = AttrSet::ParkedCount();
    AttrSet::ApplyShared(plain.get(), size, kInvalidUID)->Release();
    EXPECT_EQ(AttrSet::ParkedCount(), (parked + 1) % AttrSet::kParkedBatch);
    const AttrSetRef again = held(AttrSet::Intern(kInvalidUID, size.get()));
    const AttrSet* given = AttrSet::ApplyShared(plain.get(), size, kInvalidUID);
    ASSERT_EQ(given, again.get());  // a gone record given back is not let go a second time
    given->Release();

    // Up to the batch less one they wait; the one that makes the batch lets all go.
    auto goneFromMemo = [&](double points) {
        AttrSet::ApplyShared(plain.get(), SharedAttrMap(TextAttrMap{{kTextAttrPointSizeBoss, points}}), kInvalidUID)
            ->Release();
    };
    for (double points = 1000.5; AttrSet::ParkedCount() + 1 < AttrSet::kParkedBatch; ++points) goneFromMemo(points);
    EXPECT_EQ(AttrSet::ParkedCount(), AttrSet::kParkedBatch - 1);
    goneFromMemo(0.75);
    EXPECT_EQ(AttrSet::ParkedCount(), 0u);
    EXPECT_EQ(held(AttrSet::ApplyShared(plain.get(), size, kInvalidUID)), again);
}

// The stored form: count, then length, style and overrides of each run;
// equal neighbours read from a stream become one run.
TEST(RunTree, RunsWriteAndReadBack) {
    RunTree runs;
    AttributeRuns given{{3, kInvalidUID, {}}, {2, UID(4), {{kTextAttrPointSizeBoss, 10.0}}}, {5, kInvalidUID, {}}};
    runs.Assign(given);
    boost::json::array data;
    JsonStream out(data);
    runs.ReadWrite(&out);
    RunTree back;
    JsonStream in(std::as_const(data));
    back.ReadWrite(&in);
    EXPECT_TRUE(in.ReadAll() && !in.Failed());
    EXPECT_EQ(back.All(), given);
    EXPECT_EQ(back.AttributesAt(3), runs.AttributesAt(4));

    boost::json::array joined{3, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    JsonStream twice(std::as_const(joined));
    back.ReadWrite(&twice);
    EXPECT_EQ(back.All(), (AttributeRuns{{9, kInvalidUID, {}}}));
}

// A part that keeps its runs in a tree, and the undo of its run changes.
struct TreePart : PersistentPart {
    void ReadWrite(IPMStream*, ImplementationID) override {}
    RunTree runs;
};
void PutBack(PersistentPart& part, int32_t start, int32_t length, RunTree::Before& before) {
    static_cast<TreePart&>(part).runs.PutBack(start, length, before);
}

// A change a character at a time inside the range of a change before it (a
// second press of per-character ruby) is taken in apart, one at a time: it
// can be taken out again and undone alone until its command is over, and is
// let go then; a change outside the range, of another restore, or while one
// is kept apart is not taken in.
TEST(RunTree, ChangesInsideAnUndosRangeAreKeptApartUntilTheirCommandIsOver) {
    const size_t recordsBefore = AttrSet::LiveCount();
    {
        TreePart part;
        part.runs.Assign({{10, kInvalidUID, {}}});
        const PlainRuns plain = Expand(part.runs);
        auto set = [&](int32_t at, int32_t n, UID number, RunTree::Before& before) {
            const AttrSetRef record = AttrSetRef::Adopt(AttrSet::Unlisted(number));
            EXPECT_TRUE(part.runs.SetShared(at, n, record.get(), &before));
            return RunsUndo::Edit{&PutBack, at, n, before};
        };
        RunTree::Before wholeRuns, one, two, outside;
        RunsUndo::Edit wholeEdit = set(2, 6, 100, wholeRuns);
        std::unique_ptr<PartUndo> whole = RunsUndo::Made(wholeEdit);
        const PlainRuns changed = Expand(part.runs);
        RunsUndo::Edit first = set(3, 1, 101, one), second = set(5, 1, 102, two);
        PartUndo::Held held, unused;
        ASSERT_TRUE(RunsUndo::TakeIn(*whole, &first, &held));
        EXPECT_TRUE(held.covered);
        EXPECT_FALSE(RunsUndo::TakeIn(*whole, &second, &unused)) << "one kept apart at a time";
        std::unique_ptr<PartUndo> own = RunsUndo::Made(second);
        RunsUndo::Edit far = set(9, 1, 103, outside);
        EXPECT_FALSE(RunsUndo::TakeIn(*whole, &far, &unused)) << "outside the range, not after it";
        RunsUndo::Edit other{[](PersistentPart&, int32_t, int32_t, RunTree::Before&) {}, 3, 1, outside};
        EXPECT_FALSE(RunsUndo::TakeIn(*whole, &other, &unused));
        RunsUndo::Made(far)->Undo(part);
        // Rolled back newest first, each alone.
        own->Undo(part);
        std::unique_ptr<PartUndo> taken = whole->SplitOff(held);
        ASSERT_TRUE(taken);
        taken->Undo(part);
        EXPECT_EQ(Expand(part.runs), changed);
        // Over: nothing is kept of it, and undoing the whole puts the range back.
        RunsUndo::Edit again = set(4, 2, 104, one);
        ASSERT_TRUE(RunsUndo::TakeIn(*whole, &again, &held));
        whole->Keep(held);
        EXPECT_FALSE(whole->SplitOff(held));
        RunsUndo::Edit next = set(6, 1, 105, two);
        EXPECT_TRUE(RunsUndo::TakeIn(*whole, &next, &held)) << "room again once the one before is over";
        whole->Keep(held);
        whole->Undo(part);
        EXPECT_EQ(Expand(part.runs), plain);
    }
    EXPECT_EQ(AttrSet::LiveCount(), recordsBefore);
}

// A change of every run of a strand (ruby taken off a story) keeps the whole
// strand as it was for its undo, never a copy of its runs: one that gives
// each set another of its own (a style one higher) renames the sets in the
// strand's table, and edits after it keep their own undo; one that makes two
// sets one (a style halved) keeps the runs packed, and the same changes again
// over the whole strand or inside it are kept apart until their command is
// over, no edit being taken in after it. Undone, the runs come back. Every
// run set to one record hands the tree itself to the undo.
TEST(RunTree, AChangeOfEveryRunKeepsTheWholeStrandForItsUndo) {
    const size_t recordsBefore = AttrSet::LiveCount();
    {
        TreePart part;
        AttributeRuns given;
        for (int32_t i = 0; i < 100; ++i) given.push_back({1, UID(2 + i / 2), {}});
        part.runs.Assign(given);
        const PlainRuns plain = Expand(part.runs);
        auto change = [&](int32_t at, int32_t n, RunTree::Before& before, auto f) {
            EXPECT_TRUE(part.runs.ChangeShared(at, n, f, &before));
            return RunsUndo::Edit{&PutBack, at, n, before};
        };
        const auto up = [](AttributeRun& r) { r.style = UID(r.style + 1); };
        const auto halve = [](AttributeRun& r) { r.style = UID(r.style / 2); };

        // Renamed: the runs stay as they are, and undo needs them so.
        ASSERT_TRUE(part.runs.Numbered());
        RunTree::Before renamed, inside;
        RunsUndo::Edit edit = change(0, 100, renamed, up);
        ASSERT_TRUE(renamed.whole);
        EXPECT_EQ(renamed.whole->renamed.size(), 50u);
        EXPECT_TRUE(renamed.runs.empty() && renamed.whole->runs.empty()) << "no run is kept";
        EXPECT_EQ(part.runs.RunCount(), 50);
        std::unique_ptr<PartUndo> whole = RunsUndo::Made(edit);
        const PlainRuns up1 = Expand(part.runs);
        PartUndo::Held held;
        RunsUndo::Edit later = change(10, 7, inside, up);
        EXPECT_FALSE(RunsUndo::TakeIn(*whole, &later, &held)) << "an edit after renamed sets keeps its own undo";
        part.runs.PutBack(10, 7, inside);
        ASSERT_EQ(Expand(part.runs), up1);
        whole->Undo(part);
        ASSERT_EQ(Expand(part.runs), plain);
        EXPECT_EQ(part.runs.RunCount(), 50);

        // Packed: two styles become one, and neighbours join.
        RunTree::Before first, again;
        RunsUndo::Edit packed = change(0, 100, first, halve);
        ASSERT_TRUE(first.whole);
        EXPECT_TRUE(first.whole->renamed.empty());
        EXPECT_EQ(first.whole->runs.size(), 50u);
        EXPECT_TRUE(first.runs.empty()) << "no run is copied";
        whole = RunsUndo::Made(packed);
        const PlainRuns changed = Expand(part.runs);
        ASSERT_EQ(part.runs.RunCount(), 25);

        // The whole strand again: kept apart, and rolled back alone.
        RunsUndo::Edit second = change(0, 100, again, halve);
        ASSERT_TRUE(RunsUndo::TakeIn(*whole, &second, &held));
        EXPECT_TRUE(held.covered);
        std::unique_ptr<PartUndo> taken = whole->SplitOff(held);
        ASSERT_TRUE(taken);
        taken->Undo(part);
        EXPECT_EQ(Expand(part.runs), changed);

        // Once their commands are over, nothing is kept of them.
        for (auto [at, n] : {std::pair{0, 100}, std::pair{10, 7}}) {
            RunTree::Before before;
            RunsUndo::Edit next = change(at, n, before, up);
            ASSERT_TRUE(RunsUndo::TakeIn(*whole, &next, &held)) << at;
            whole->Keep(held);
            EXPECT_FALSE(whole->SplitOff(held)) << at;
        }
        RunsUndo after(&PutBack, 100, 1);
        EXPECT_FALSE(whole->Absorb(after)) << "nothing follows a whole strand";
        whole->Undo(part);
        EXPECT_EQ(Expand(part.runs), plain);
        EXPECT_EQ(part.runs.RunCount(), 50);

        RunTree::Before all;
        const AttrSetRef one = AttrSetRef::Adopt(AttrSet::Unlisted(7));
        ASSERT_TRUE(part.runs.SetShared(0, 100, one.get(), &all));
        ASSERT_TRUE(all.whole && all.whole->tree);
        EXPECT_EQ(part.runs.RunCount(), 1);
        part.runs.PutBack(0, 100, all);
        EXPECT_EQ(Expand(part.runs), plain);
    }
    EXPECT_EQ(AttrSet::LiveCount(), recordsBefore) << "a record outlived its last run";
}

// A renaming undone after later edits took the strand past its table (their
// undo leaves its runs holding addresses) renames the runs themselves back.
TEST(RunTree, ARenamingIsUndoneOnceTheRunsHoldAddresses) {
    const size_t recordsBefore = AttrSet::LiveCount();
    {
        const int32_t length = int32_t(RunTree::kTableLimit) + 1;
        AttributeRuns given;
        for (int32_t i = 0; i < length; ++i) given.push_back({1, UID(2 + i % 2), {}});
        RunTree runs;
        runs.Assign(given);
        const PlainRuns plain = Expand(runs);
        RunTree::Before renamed;
        ASSERT_TRUE(runs.ChangeShared(
            0, length, [](AttributeRun& r) { r.style = UID(r.style + 1); }, &renamed));
        ASSERT_TRUE(renamed.whole && !renamed.whole->renamed.empty());
        const PlainRuns up = Expand(runs);
        // A record of its own for each character.
        std::vector<RunTree::Before> each(size_t(length) + 1);
        for (int32_t i = 0; i < length; ++i)
            ASSERT_TRUE(runs.ChangeShared(
                i, 1, [i](AttributeRun& r) { r.style = UID(100 + i); }, &each[size_t(i)]));
        ASSERT_TRUE(runs.ChangeShared(
            0, 1, [](AttributeRun& r) { r.style = UID(99); }, &each.back()));
        EXPECT_FALSE(runs.Numbered());
        runs.PutBack(0, 1, each.back());
        for (int32_t i = length - 1; i >= 0; --i) runs.PutBack(i, 1, each[size_t(i)]);
        ASSERT_EQ(Expand(runs), up);
        ASSERT_FALSE(runs.Numbered());
        runs.PutBack(0, length, renamed);
        EXPECT_EQ(Expand(runs), plain);
    }
    EXPECT_EQ(AttrSet::LiveCount(), recordsBefore) << "a record outlived its last run";
}

// A strand's runs hold numbers in its table of sets up to kTableLimit sets,
// and past it while the sets number at most a run in four; else addresses,
// from a strand built whole or from the edit after one that went past.
TEST(RunTree, RunsHoldNumbersUpToTheTablesLimit) {
    constexpr int32_t kLimit = int32_t(RunTree::kTableLimit);
    struct Case {
        int32_t sets, runs;
        bool numbered;
    };
    for (const Case c : {Case{kLimit, kLimit, true}, Case{kLimit + 1, kLimit + 1, false},
                         Case{kLimit + 1, 4 * (kLimit + 1), true}, Case{kLimit + 1, 4 * (kLimit + 1) - 1, false}}) {
        const std::string name = std::to_string(c.sets) + " sets, " + std::to_string(c.runs) + " runs";
        AttributeRuns given;
        for (int32_t i = 0; i < c.runs; ++i) given.push_back({1, UID(1 + i % c.sets), {}});
        RunTree built;
        built.Assign(given);
        EXPECT_EQ(built.Numbered(), c.numbered) << name << ", built whole";
        // One set fewer, built whole; the last set given to the first run
        // (whose set another run keeps) by an edit.
        AttributeRuns fewer;
        for (int32_t i = 0; i < c.runs; ++i) fewer.push_back({1, UID(1 + i % (c.sets - 1)), {}});
        RunTree edited;
        edited.Assign(fewer);
        ASSERT_TRUE(edited.Numbered()) << name;
        edited.Change(
            0, 1, [&](AttributeRun& r) { r.style = UID(c.sets); }, nullptr);
        fewer[0].style = UID(c.sets);
        edited.Extend(0, 1);
        fewer.front().length = 2;
        EXPECT_EQ(edited.Numbered(), c.numbered) << name << ", edited";
        RunTree expected;
        expected.Assign(fewer);
        EXPECT_EQ(Expand(edited), Expand(expected)) << name;
    }
}

}  // namespace
