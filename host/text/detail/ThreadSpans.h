#pragma once
// The spans of a story's text threads with their running sums (a Fenwick
// tree), so that the thread of an index and a thread's start cost a
// logarithm of the number of threads (a table has one per cell).
#include <cstdint>
#include <vector>

class ThreadSpans {
public:
    int32_t Count() const { return int32_t(fSpans.size()); }
    int32_t Span(int32_t n) const { return n >= 0 && n < Count() ? fSpans[size_t(n)] : 0; }
    const std::vector<int32_t>& Spans() const { return fSpans; }
    // Where thread n starts: the spans before it.
    int32_t Start(int32_t n) const {
        int32_t sum = 0;
        for (int32_t i = n; i > 0; i -= i & -i) sum += fTree[size_t(i)];
        return sum;
    }
    // The thread that holds the index; -1 outside every thread.
    int32_t Find(int32_t index) const {
        if (index < 0) return -1;
        int32_t at = 0, rest = index;
        for (int32_t step = HighBit(Count()); step > 0; step >>= 1)
            if (at + step <= Count() && fTree[size_t(at + step)] <= rest) {
                at += step;
                rest -= fTree[size_t(at)];
            }
        return at < Count() ? at : -1;
    }
    void Add(int32_t n, int32_t delta) {
        fSpans[size_t(n)] += delta;
        for (int32_t i = n + 1; i <= Count(); i += i & -i) fTree[size_t(i)] += delta;
    }
    void Push(int32_t span) {
        fSpans.push_back(span);
        const int32_t i = Count();
        fTree.resize(size_t(i) + 1);
        fTree[size_t(i)] = Start(i - 1) + span - Start(i - (i & -i));
    }
    void Pop() {
        fSpans.pop_back();
        fTree.pop_back();
    }
    void Assign(std::vector<int32_t> spans) {
        fSpans.clear();
        fTree.assign(1, 0);
        for (int32_t s : spans) Push(s);
    }

private:
    static int32_t HighBit(int32_t n) {
        int32_t b = 1;
        while (b * 2 <= n) b *= 2;
        return n > 0 ? b : 0;
    }
    std::vector<int32_t> fSpans;
    std::vector<int32_t> fTree{0};  // 1-based
};
