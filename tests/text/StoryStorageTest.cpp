// The story's storage against plain models, at sizes that take many chunks
// of text and many leaves of runs.
#include <gtest/gtest.h>

#include <random>

#include "host/text/detail/RunTree.h"
#include "host/text/detail/TextRope.h"

namespace {

// The rope and a plain string take the same random edits and are compared as they go. The seed is
// fixed and values are taken from the generator with %, not through a distribution, so a failing
// step repeats on any standard library.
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
        // The end itself is a possible position, so text is also appended there, and erased and
        // read where nothing follows.
        const int32_t at = int32_t(random() % (plain.size() + 1));
        switch (random() % 3) {
            case 0: {
                const std::u16string s = text(random() % 4 == 0 ? 6000 : 1 + random() % 3);
                rope.Insert(at, s);
                plain.insert(size_t(at), s);
                break;
            }
            case 1: {
                // About one erase in four asks for 5000 characters, the others for 2, cut to what
                // is left. At the end that is 0, and Erase must return an empty text.
                const int32_t n = int32_t(std::min<size_t>(random() % 4 == 0 ? 5000 : 2, plain.size() - size_t(at)));
                ASSERT_EQ(rope.Erase(at, n), plain.substr(size_t(at), size_t(n)));
                plain.erase(size_t(at), size_t(n));
                break;
            }
            default: {
                ASSERT_EQ(rope.Read(at, 700), plain.substr(size_t(at), 700));
                int32_t before = 0, from = 0;
                // The first result is the last break ahead of the position, the second the first
                // break at or after it, -1 for none. In "ab\rc", position 2 gives -1 and 2,
                // position 3 gives 2 and -1.
                rope.BreaksAround(at, &before, &from);
                // At 0 nothing lies ahead; without the test, at - 1 would turn into npos and rfind
                // would search the whole string.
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

TEST(RunTree, EditsMatchOneAttributeSetPerCharacter) {
    std::mt19937 random(9);
    std::vector<UID> plain(5000, kInvalidUID);  // a style per character
    RunTree runs;
    runs.Assign({{5000, kInvalidUID, {}}});
    // Only three styles, so edits often put equal runs side by side, which the tree has to join.
    auto style = [&] { return UID(1 + random() % 3); };
    for (int step = 0; step < 6000; ++step) {
        const int32_t size = int32_t(plain.size());
        // The model is never empty here, so at is an existing character and n, cut to the end, is
        // at least 1.
        const int32_t at = int32_t(random() % uint32_t(size)), n = std::min(int32_t(1 + random() % 40), size - at);
        switch (random() % 4) {
            case 0: {
                const UID s = style();
                runs.Change(at, n, [&](AttributeRun& r) { r.style = s; }, nullptr);
                std::fill(plain.begin() + at, plain.begin() + at + n, s);
                break;
            }
            case 1: {
                AttributeRuns before;
                const UID s = style();
                // Setting the style a character already has must report no change. Otherwise the
                // old run comes back, one character long.
                const bool changed = runs.Change(at, 1, [&](AttributeRun& r) { r.style = s; }, &before);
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
                // With no characters left, the next step would take a remainder by zero, so both
                // sides start again with 10.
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
                    // New text takes the style of the character before it, or at 0 that of the
                    // first character.
                    runs.Extend(at, n);
                    plain.insert(plain.begin() + at, size_t(n), plain[size_t(at > 0 ? at - 1 : 0)]);
                }
            }
        }
        ASSERT_EQ(runs.Length(), int32_t(plain.size()));
        // Lengths are compared at every step, but the walk over all characters runs only at each
        // 200th step and after the last, 31 times in all.
        if (step % 200 == 0 || step == 5999) {
            std::vector<UID> expanded;
            UID last = 0;
            bool first = true;
            int32_t count = 0;
            // The checks inside are EXPECTs because a failing ASSERT returns without a value,
            // which a lambda returning bool does not allow. The first flag keeps the starting 0 in
            // last from counting as a neighbour.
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

}  // namespace
