// Long division of 2n by n words, interleaved with GMP's mpz_tdiv_qr on the
// same operands (paired_timing.hpp): quote the `ratio` counter, ours over
// GMP's. The argument is n.
//   BM_PairDivMod: division as the thresholds in force choose it;
//   BM_PairDivModRecursive: the same with Burnikel-Ziegler at the top, as
//     before Newton's division;
//   BM_PairDivNewtonvsRecursive/n/t: Newton's division from t words on over
//     Burnikel-Ziegler alone, both ours (below 1 means Newton pays); at t = n
//     it measures the switch itself.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>

#include "bench/paired_timing.hpp"
#include "bits/nat.hpp"
#include "testing/gmp_nat.hpp"
#include "testing/tuning.hpp"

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

using bits::nat::Tuning;
using kelvara::testing::ScopedTuning;
using kelvara::testing::with;

void paired_div_mod(benchmark::State& state, const Tuning& tuning) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat u = random_words(2 * n, 3), v = random_words(n, 4);
    Mpz mu(u), mv(v), mq, mr;
    Nat q, r;
    bench::paired_timing(
        state,
        [&] {
            const ScopedTuning tuned(tuning);
            bits::nat::div_mod(u, v, q, r);
            benchmark::DoNotOptimize(q.data());
        },
        [&] {
            mpz_tdiv_qr(mq.v, mr.v, mu.v, mv.v);
            benchmark::DoNotOptimize(mq.v);
        });
}

void BM_PairDivMod(benchmark::State& state) { paired_div_mod(state, bits::nat::tuning()); }
void BM_PairDivModRecursive(benchmark::State& state) {
    paired_div_mod(state, with(&Tuning::newton_div, kelvara::testing::kNever));
}

void BM_PairDivNewtonvsRecursive(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat u = random_words(2 * n, 3), v = random_words(n, 4);
    const Tuning newton = with(&Tuning::newton_div, std::size_t(state.range(1))),
                 recursive = with(&Tuning::newton_div, kelvara::testing::kNever);
    Nat q, r;
    const auto divide = [&](const Tuning& t) {
        const ScopedTuning tuned(t);
        bits::nat::div_mod(u, v, q, r);
        benchmark::DoNotOptimize(q.data());
    };
    bench::paired_timing(
        state, [&] { divide(newton); }, [&] { divide(recursive); });
}

void long_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 50000, 200000, 1000000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PairDivMod)->Apply(long_sizes);
BENCHMARK(BM_PairDivModRecursive)->Apply(long_sizes);
void switch_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {2000, 4000, 6000, 7000, 8000, 9000, 10000, 12000, 14000, 16000, 20000}) b->Args({n, n});
    for (int n : {10000, 12000, 14000, 16000, 20000, 30000, 50000}) b->Args({n, 7000});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PairDivNewtonvsRecursive)->Apply(switch_sizes);

}  // namespace
