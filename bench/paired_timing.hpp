// Two callables timed interleaved on the same inputs, so that a noisy, shared
// machine slows both sides together and their ratio stays put.
//
// Use inside a benchmark body instead of the usual state loop:
//
//     void BM_PowOdd2048(benchmark::State& state) {
//         Operands p = ...;
//         bench::paired_timing(state, [&] { ...ours... }, [&] { ...reference... });
//     }
//     BENCHMARK(BM_PowOdd2048)->Unit(benchmark::kMicrosecond);
//
// Every iteration of the state loop is one pair: A then B on even pairs, B then
// A on odd ones, so neither side always runs with the other's caches. Each
// side runs `reps` times per sample (raise it for calls of a microsecond or
// less, where the clock's own cost would show). The counters reported:
//     ratio  median over the pairs of time(A) / time(B)   <- the figure to quote
//     a_us   median time of one call of A, microseconds
//     b_us   median time of one call of B, microseconds
//     pairs  number of pairs measured
// The benchmark's own time column is the time of one whole pair (A + B + the
// clock reads) and is not the figure to quote.
//
// The callables must keep their results alive themselves (benchmark::
// DoNotOptimize) and must give the same answer every call: the harness calls
// each once before timing, untimed, to warm caches and allocators.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

struct PairedResult {
    double ratio = 0;  // median of time(A) / time(B) over the pairs
    double a_us = 0;   // median time of one call of A
    double b_us = 0;   // median time of one call of B
    std::size_t pairs = 0;
};

namespace paired_detail {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(mid), v.end());
    double hi = v[mid];
    if (v.size() % 2) return hi;
    double lo = *std::max_element(v.begin(), v.begin() + std::ptrdiff_t(mid));
    return (lo + hi) / 2;
}

template <class F>
double time_us(F& f, unsigned reps) {
    auto start = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < reps; ++i) f();
    auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(stop - start).count() / reps;
}

}  // namespace paired_detail

template <class A, class B>
PairedResult paired_timing(benchmark::State& state, A&& a, B&& b, unsigned reps = 1) {
    if (reps == 0) reps = 1;
    a();
    b();
    std::vector<double> ta, tb, ratios;
    std::size_t pair = 0;
    for (auto _ : state) {
        double x, y;
        if (pair++ % 2 == 0) {
            x = paired_detail::time_us(a, reps);
            y = paired_detail::time_us(b, reps);
        } else {
            y = paired_detail::time_us(b, reps);
            x = paired_detail::time_us(a, reps);
        }
        ta.push_back(x);
        tb.push_back(y);
        if (y > 0) ratios.push_back(x / y);
    }
    PairedResult r;
    r.ratio = paired_detail::median(ratios);
    r.a_us = paired_detail::median(std::move(ta));
    r.b_us = paired_detail::median(std::move(tb));
    r.pairs = pair;
    state.counters["ratio"] = r.ratio;
    state.counters["a_us"] = r.a_us;
    state.counters["b_us"] = r.b_us;
    state.counters["pairs"] = double(r.pairs);
    return r;
}

}  // namespace bench
