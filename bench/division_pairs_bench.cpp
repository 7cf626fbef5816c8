// Long division of 2n by n words, interleaved with GMP's mpz_tdiv_qr on the
// same operands (paired_timing.hpp): quote the `ratio` counter, ours over
// GMP's. The argument is n.
//   BM_PairDivMod: division as the thresholds in force choose it;
//   BM_PairDivNewtonvsRecursive: the Newton path switched on at n over
//     Burnikel-Ziegler alone, both ours (below 1 means Newton pays there).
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

void BM_PairDivMod(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat u = random_words(2 * n, 3), v = random_words(n, 4);
    Mpz mu(u), mv(v), mq, mr;
    Nat q, r;
    bench::paired_timing(
        state,
        [&] {
            bits::nat::div_mod(u, v, q, r);
            benchmark::DoNotOptimize(q.data());
        },
        [&] {
            mpz_tdiv_qr(mq.v, mr.v, mu.v, mv.v);
            benchmark::DoNotOptimize(mq.v);
        });
}

void BM_PairDivNewtonvsRecursive(benchmark::State& state) {
    using bits::nat::Tuning;
    using kelvara::testing::ScopedTuning;
    using kelvara::testing::with;
    const std::size_t n = std::size_t(state.range(0));
    const Nat u = random_words(2 * n, 3), v = random_words(n, 4);
    const Tuning newton = with(&Tuning::newton_div, n), recursive = with(&Tuning::newton_div, kelvara::testing::kNever);
    Nat q, r;
    const auto divide = [&](const Tuning& t) {
        const ScopedTuning tuned(t);
        bits::nat::div_mod(u, v, q, r);
        benchmark::DoNotOptimize(q.data());
    };
    bench::paired_timing(
        state, [&] { divide(newton); }, [&] { divide(recursive); });
}

BENCHMARK(BM_PairDivMod)->Arg(10000)->Arg(50000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairDivNewtonvsRecursive)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
