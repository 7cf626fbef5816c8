// Products and squares of the sizes where the transforms take over, Kelvara
// against GMP on the same operands, interleaved (paired_timing.hpp): `ratio`
// is Kelvara's time over GMP's. Argument: words per factor.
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
    x.back() |= 1;
    return x;
}

void BM_PairMul(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat x = random_words(n, 1), y = random_words(n, 2);
    Mpz gx(x), gy(y), gz;
    Nat z;
    bench::paired_timing(
        state, [&] { z = bits::nat::mul(x, y); }, [&] { mpz_mul(gz.v, gx.v, gy.v); });
    benchmark::DoNotOptimize(z);
}

void BM_PairSqr(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat x = random_words(n, 1);
    Mpz gx(x), gz;
    Nat z;
    bench::paired_timing(
        state, [&] { z = bits::nat::sqr(x); }, [&] { mpz_mul(gz.v, gx.v, gx.v); });
    benchmark::DoNotOptimize(z);
}

// 51,563 words are the 3.3M-bit product; the others lie inside, at and between
// the transform lengths' classes.
void product_sizes(benchmark::internal::Benchmark* b) {
    for (long n : {5000, 20000, 50000, 51563, 200000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PairMul)->Apply(product_sizes);
BENCHMARK(BM_PairSqr)->Arg(20000)->Arg(51563)->Unit(benchmark::kMillisecond);

}  // namespace
