// Long division of 2n by n words, interleaved with GMP's mpz_tdiv_qr on the
// same operands (paired_timing.hpp): quote the `ratio` counter, ours over
// GMP's. The argument is n.
//   BM_PairDivMod: division as the thresholds in force choose it;
//   BM_PairDivModRecursive: the same with Burnikel-Ziegler at the top, as
//     before Newton's division;
//   BM_PairDivNewtonvsRecursive/n/t: Newton's division from t words on over
//     Burnikel-Ziegler alone, both ours (below 1 means Newton pays); at t = n
//     it measures the switch itself;
//   BM_PairDivLongQuotient/n/f: the same for a quotient f times as long as
//     the divisor, switched on at n;
//   BM_PairDivReciprocal/n/r: Newton's division of n words whose reciprocal
//     takes Newton's steps from r words on, over the same with its
//     reciprocal by one division;
//   BM_PairDivWrapped/n/w: Newton's division of n words with its products
//     modulo B^w - 1 from w words on, over the same with whole products.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>

#include "paired_timing.hpp"
#include "random_words.hpp"
#include "kelvara/nat/nat.hpp"
#include "kelvara/testing/gmp_nat.hpp"
#include "kelvara/testing/tuning.hpp"

namespace {

using bench::random_words;
using bits::nat::Nat;
using kelvara::testing::Mpz;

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
// The thresholds in force with Newton's division never taken.
Tuning recursive_only() {
    Tuning t = with(&Tuning::newton_div, kelvara::testing::kNever);
    t.newton_div_long = kelvara::testing::kNever;
    return t;
}

void BM_PairDivModRecursive(benchmark::State& state) { paired_div_mod(state, recursive_only()); }

// u / v timed under tuning a against the same under tuning b.
void paired_tunings(benchmark::State& state, const Nat& u, const Nat& v, const Tuning& a, const Tuning& b) {
    Nat q, r;
    const auto divide = [&](const Tuning& t) {
        const ScopedTuning tuned(t);
        bits::nat::div_mod(u, v, q, r);
        benchmark::DoNotOptimize(q.data());
    };
    bench::paired_timing(
        state, [&] { divide(a); }, [&] { divide(b); });
}

void BM_PairDivNewtonvsRecursive(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat u = random_words(2 * n, 3), v = random_words(n, 4);
    const Tuning recursive = recursive_only();
    Tuning newton = recursive;
    newton.newton_div = std::size_t(state.range(1));
    paired_tunings(state, u, v, newton, recursive);
}

void long_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 50000, 200000, 1000000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PairDivMod)->Apply(long_sizes);
BENCHMARK(BM_PairDivModRecursive)->Apply(long_sizes);
// A divisor of n words (argument 0) and a quotient of argument 1 times as
// many: Newton's division from n on for such long quotients, over
// Burnikel-Ziegler alone.
void BM_PairDivLongQuotient(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0)), qn = n * std::size_t(state.range(1));
    const Nat u = random_words(n + qn, 3), v = random_words(n, 4);
    const Tuning recursive = recursive_only();
    Tuning newton = recursive;
    newton.newton_div_long = n;
    paired_tunings(state, u, v, newton, recursive);
}

// Newton's division of n words (argument 0) with one threshold of its own
// at argument 1, over the same with that threshold never reached.
void paired_newton_setting(benchmark::State& state, std::size_t Tuning::*field) {
    const std::size_t n = std::size_t(state.range(0));
    const Nat u = random_words(2 * n, 3), v = random_words(n, 4);
    Tuning on = with(&Tuning::newton_div, n), off = on;
    on.*field = std::size_t(state.range(1));
    off.*field = kelvara::testing::kNever;
    paired_tunings(state, u, v, on, off);
}
void BM_PairDivReciprocal(benchmark::State& state) { paired_newton_setting(state, &Tuning::newton_reciprocal); }
void BM_PairDivWrapped(benchmark::State& state) { paired_newton_setting(state, &Tuning::newton_wrapped); }

void switch_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 1500, 2000, 2500, 3000, 3500, 4000, 5000, 6000, 8000, 10000}) b->Args({n, n});
    for (int n : {10000, 20000, 50000}) b->Args({n, 4000});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PairDivNewtonvsRecursive)->Apply(switch_sizes);
BENCHMARK(BM_PairDivReciprocal)
    ->ArgsProduct({{2000, 10000}, {50, 100, 200, 400, 600, 800, 1200, 1600}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairDivLongQuotient)->ArgsProduct({{500, 700, 1000, 1500, 2000}, {4, 8}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairDivWrapped)
    ->ArgsProduct({{2000, 4000, 10000}, {60, 100, 150, 200, 300, 500, 1000, 1500}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
