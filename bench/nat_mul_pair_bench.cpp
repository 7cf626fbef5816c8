// Products and squares from the Karatsuba range to the transforms' threshold,
// interleaved with GMP's on the same operands (paired_timing.hpp): quote the
// `ratio` counter, ours over GMP's. The argument is the operand size in words;
// BM_PairMulUnbalanced takes a second, the smaller operand's.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>

#include "bench/paired_timing.hpp"
#include "bits/nat.hpp"
#include "testing/gmp_nat.hpp"

namespace {

using bits::nat::Nat;
using kelvara::testing::Mpz;

Nat random_words(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    Nat x(n);
    for (auto& w : x) w = rng();
    x.back() |= bits::nat::Word(1) << 63;
    return x;
}

void paired_mul(benchmark::State& state, std::size_t xn, std::size_t yn) {
    Nat x = random_words(xn, 1), y = random_words(yn, 2), z;
    Mpz mx(x), my(y), mz;
    unsigned reps = xn + yn < 200 ? 20 : 1;
    bench::paired_timing(
        state,
        [&] {
            z = bits::nat::mul(x, y);
            benchmark::DoNotOptimize(z.data());
        },
        [&] {
            mpz_mul(mz.v, mx.v, my.v);
            benchmark::DoNotOptimize(mz.v);
        },
        reps);
}

void BM_PairMul(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    paired_mul(state, n, n);
}

void BM_PairMulUnbalanced(benchmark::State& state) {
    paired_mul(state, std::size_t(state.range(0)), std::size_t(state.range(1)));
}

void BM_PairSqr(benchmark::State& state) {
    Nat x = random_words(std::size_t(state.range(0)), 1), z;
    Mpz mx(x), mz;
    unsigned reps = state.range(0) < 100 ? 20 : 1;
    bench::paired_timing(
        state,
        [&] {
            z = bits::nat::sqr(x);
            benchmark::DoNotOptimize(z.data());
        },
        [&] {
            mpz_mul(mz.v, mx.v, mx.v);
            benchmark::DoNotOptimize(mz.v);
        },
        reps);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {64, 128, 256, 512, 1024, 2048, 3000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PairMul)->Apply(sizes);
BENCHMARK(BM_PairSqr)->Apply(sizes);
BENCHMARK(BM_PairMulUnbalanced)
    ->Args({300, 200})
    ->Args({600, 300})
    ->Args({1300, 650})
    ->Args({2000, 700})
    ->Args({2600, 1300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
