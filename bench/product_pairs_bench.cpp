// Products and squares at every size, interleaved with GMP's on the same
// operands (paired_timing.hpp): quote the `ratio` counter, ours over GMP's.
// The argument is the operand size in words; BM_PairMulUnbalanced takes a
// second, the smaller operand's.
//   BM_PairMulWords, BM_PairSqrWords: the schoolbook loops, which also do
//     every leaf of the recursions; *Reused: the same into one result kept
//     from call to call, as GMP's side does;
//   BM_PairMul, BM_PairSqr: Karatsuba and Toom-Cook, then the transforms
//     (51,563 words is the 3.3M-bit product).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>

#include "paired_timing.hpp"
#include "random_words.hpp"
#include "kelvara/nat/nat.hpp"
#include "kelvara/testing/gmp_nat.hpp"

namespace {

using bench::random_words;
using bits::nat::Nat;
using kelvara::testing::Mpz;

// Enough calls per sample that the clock's cost stays under a percent.
unsigned reps_for(std::size_t words) {
    if (words < 64) return unsigned(256 / words);
    return words < 200 ? 4 : 1;
}

// A fresh result each call, as the calculator's procedures make them, or
// (reuse) the same one over again, as mpz_mul reuses its mpz.
void paired_mul(benchmark::State& state, std::size_t xn, std::size_t yn, bool reuse = false) {
    const Nat x = random_words(xn, 1), y = random_words(yn, 2);
    Mpz mx(x), my(y), mz;
    Nat z;
    bench::paired_timing(
        state,
        [&] {
            if (reuse)
                bits::nat::mul(x, y, z);
            else
                z = bits::nat::mul(x, y);
            benchmark::DoNotOptimize(z.data());
        },
        [&] {
            mpz_mul(mz.v, mx.v, my.v);
            benchmark::DoNotOptimize(mz.v);
        },
        reps_for(yn));
}

void paired_sqr(benchmark::State& state, std::size_t n, bool reuse = false) {
    const Nat x = random_words(n, 1);
    Mpz mx(x), mz;
    Nat z;
    bench::paired_timing(
        state,
        [&] {
            if (reuse)
                bits::nat::sqr(x, z);
            else
                z = bits::nat::sqr(x);
            benchmark::DoNotOptimize(z.data());
        },
        [&] {
            mpz_mul(mz.v, mx.v, mx.v);
            benchmark::DoNotOptimize(mz.v);
        },
        reps_for(n));
}

void BM_PairMul(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    paired_mul(state, n, n);
}
void BM_PairSqr(benchmark::State& state) { paired_sqr(state, std::size_t(state.range(0))); }
void BM_PairMulWords(benchmark::State& state) { BM_PairMul(state); }
void BM_PairSqrWords(benchmark::State& state) { BM_PairSqr(state); }
void BM_PairMulWordsReused(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    paired_mul(state, n, n, true);
}
void BM_PairSqrWordsReused(benchmark::State& state) { paired_sqr(state, std::size_t(state.range(0)), true); }
void BM_PairMulUnbalanced(benchmark::State& state) {
    paired_mul(state, std::size_t(state.range(0)), std::size_t(state.range(1)));
}

void word_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {4, 8, 16, 24, 32, 48, 64, 80}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}
void recursion_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {64, 128, 256, 512, 1024, 2048, 3000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}
// Inside, at and between the transform lengths' classes.
void transform_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {4000, 5000, 20000, 50000, 51563, 200000, 1000000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PairMulWords)->Apply(word_sizes);
BENCHMARK(BM_PairSqrWords)->Apply(word_sizes);
BENCHMARK(BM_PairMulWordsReused)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairSqrWordsReused)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairMul)->Apply(recursion_sizes);
BENCHMARK(BM_PairSqr)->Apply(recursion_sizes);
BENCHMARK(BM_PairMul)->Apply(transform_sizes);
BENCHMARK(BM_PairSqr)->Arg(20000)->Arg(51563)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairMulUnbalanced)
    ->Args({300, 200})
    ->Args({600, 300})
    ->Args({1300, 650})
    ->Args({2000, 700})
    ->Args({2600, 1300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
