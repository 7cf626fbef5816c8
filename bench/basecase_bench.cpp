// Products and squares of a few words, where the schoolbook loops do all the
// work (and, from the Karatsuba thresholds on, every leaf of the recursion):
// Kelvara and GMP interleaved on the same operands (paired_timing.hpp).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>

#include "bench/paired_timing.hpp"
#include "bits/nat.hpp"
#include "testing/gmp_nat.hpp"

namespace {

using bits::nat::Nat;

Nat random_words(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    Nat x(n);
    for (auto& w : x) w = rng();
    x.back() |= bits::nat::Word(1) << 63;
    return x;
}

// Enough calls per sample that the clock's cost stays under a percent.
unsigned reps_for(std::size_t n) { return n >= 64 ? 4 : unsigned(256 / n); }

void BM_PairMulWords(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    Nat x = random_words(n, 1), y = random_words(n, 2);
    kelvara::testing::Mpz mx(x), my(y), mz;
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(bits::nat::mul(x, y)); },
        [&] {
            mpz_mul(mz.v, mx.v, my.v);
            benchmark::DoNotOptimize(mz.v);
        },
        reps_for(n));
}

void BM_PairSqrWords(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    Nat x = random_words(n, 1);
    kelvara::testing::Mpz mx(x), mz;
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(bits::nat::sqr(x)); },
        [&] {
            mpz_mul(mz.v, mx.v, mx.v);
            benchmark::DoNotOptimize(mz.v);
        },
        reps_for(n));
}

void word_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {4, 8, 16, 24, 32, 48, 64, 80}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PairMulWords)->Apply(word_sizes);
BENCHMARK(BM_PairSqrWords)->Apply(word_sizes);

}  // namespace
