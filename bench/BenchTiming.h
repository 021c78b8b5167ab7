#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {

// The shortest of a few runs of f, in seconds.
template <class F>
double ShortestRun(F&& f, int runs = 3) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

inline double NLogN(double n) { return n * std::log2(n); }

}  // namespace bench
