// The Nat layer against GMP on the same operands in the same run. Each
// BM_NatX has a BM_GmpX twin; compare their medians.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>
#include <string>

#include "kelvara/nat/nat.hpp"
#include "kelvara/testing/gmp_nat.hpp"
#include "kelvara/testing/tuning.hpp"

namespace {

using bits::nat::Nat;
using bits::nat::Word;

// Times the word-vector arithmetic and GMP's equivalents on operands from the same seeds, then
// explores where each faster algorithm begins to pay. Fixed-size pairs come from nat_ and gmp_
// helpers that a macro turns into registered benchmarks. The tuning runs override one threshold,
// or two for the transform, for the length of a benchmark, and are read by comparing rows of equal
// size with the algorithm on and off. The last part times packing between '0'/'1' texts and words.
// Operands are made outside the timed loops, and a seed used in a nat_ helper has to match the one
// in its gmp_ twin.
Nat random_bits(std::size_t bits, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    // Rounds up to whole words: 2048 bits take 32 words, 100 bits take 2. At least one bit is
    // required, since back() below needs a word.
    Nat x((bits + 63) / 64);
    for (auto& w : x) w = rng();
    // Clears the bits above the wanted length: for 100 bits the top word keeps its low 36.
    // Whole-word lengths are skipped, because their mask would be (1 << 0) - 1 = 0 and would wipe
    // the top word.
    if (bits % 64) x.back() &= (Word(1) << (bits % 64)) - 1;
    // Sets the highest wanted bit, so the length is exact: bit 35 of the top word for 100 bits,
    // bit 63 for 2048.
    x.back() |= Word(1) << ((bits - 1) % 64);
    return x;
}

using Z = kelvara::testing::Mpz;

Nat odd(Nat x) {
    x[0] |= 1;
    return x;
}
Nat even(Nat x) {
    // Clears the low eight bits, so the number is a multiple of 256 and not merely even. With more
    // than one word the top bit stays, and so does the length.
    x[0] &= ~Word(0xff);
    return x;
}

// ---- multiplication ----
void nat_mul(benchmark::State& state, std::size_t bits) {
    Nat x = random_bits(bits, 1), y = random_bits(bits, 2);
    // The product is returned as a new value, and DoNotOptimize keeps the compiler from dropping
    // it as unused.
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mul(x, y));
}
void gmp_mul(benchmark::State& state, std::size_t bits) {
    // z lives across passes, so GMP can write each product into storage it already has.
    Z x(random_bits(bits, 1)), y(random_bits(bits, 2)), z;
    for (auto _ : state) mpz_mul(z.v, x.v, y.v);
}
void nat_sqr(benchmark::State& state, std::size_t bits) {
    Nat x = random_bits(bits, 1);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::sqr(x));
}
void gmp_sqr(benchmark::State& state, std::size_t bits) {
    Z x(random_bits(bits, 1)), z;
    // Given the same operand twice, mpz_mul takes its squaring path, which makes this the fair
    // twin of sqr.
    for (auto _ : state) mpz_mul(z.v, x.v, x.v);
}

// ---- division: a 2n-bit dividend by an n-bit divisor ----
void nat_div(benchmark::State& state, std::size_t bits) {
    // `bits` is the divisor's length and the dividend has twice as many, so the quotient has
    // `bits` or one more. q and r are kept between passes, as in the GMP twin.
    Nat u = random_bits(2 * bits, 3), v = random_bits(bits, 4), q, r;
    for (auto _ : state) bits::nat::div_mod(u, v, q, r);
}
void gmp_div(benchmark::State& state, std::size_t bits) {
    Z u(random_bits(2 * bits, 3)), v(random_bits(bits, 4)), q, r;
    for (auto _ : state) mpz_tdiv_qr(q.v, r.v, u.v, v.v);
}
void nat_mod(benchmark::State& state, std::size_t bits) {
    Nat u = random_bits(2 * bits, 3), v = random_bits(bits, 4);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mod(u, v));
}
void gmp_mod(benchmark::State& state, std::size_t bits) {
    Z u(random_bits(2 * bits, 3)), v(random_bits(bits, 4)), r;
    for (auto _ : state) mpz_tdiv_r(r.v, u.v, v.v);
}

// ---- powers: base, exponent and modulus of `bits` bits ----
void nat_pow_mod(benchmark::State& state, const Nat& m) {
    // The modulus alone sets the size: base and exponent get its bit length, so a caller passes
    // just m.
    std::size_t bits = bits::nat::bit_len(m);
    Nat b = random_bits(bits, 5), e = random_bits(bits, 6);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::pow_mod(b, e, m));
}
void gmp_pow_mod(benchmark::State& state, const Nat& m) {
    std::size_t bits = bits::nat::bit_len(m);
    Z b(random_bits(bits, 5)), e(random_bits(bits, 6)), zm(m), z;
    for (auto _ : state) mpz_powm(z.v, b.v, e.v, zm.v);
}
void nat_pow_low(benchmark::State& state, std::size_t bits) {
    // The base must be odd: an even one raised to an exponent of at least `bits` is a multiple of
    // 2^bits, and the low bits asked for would all be zero.
    Nat b = odd(random_bits(bits, 5)), e = odd(random_bits(bits, 6));
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::pow_low(b, e, bits));
}
void gmp_pow_low(benchmark::State& state, std::size_t bits) {
    Z b(odd(random_bits(bits, 5))), e(odd(random_bits(bits, 6))), m, z;
    // The modulus is 2^bits, so GMP's remainder is the same low `bits` bits that pow_low returns.
    mpz_setbit(m.v, bits);
    for (auto _ : state) mpz_powm(z.v, b.v, e.v, m.v);
}

// k3M is not a whole number of words: 3,300,000 bits fill 51,562 words and half of one more.
constexpr std::size_t k2048 = 2048, k32k = 32768, k3M = 3300000;
// Both moduli start from seed 7 and differ only within the lowest byte, so the odd and even
// timings differ by the modulus's form and not its size.
const Nat kOdd2048 = odd(random_bits(2048, 7)), kEven2048 = even(random_bits(2048, 7));

// Defines and registers both twins from one line. fn must exist with a nat_ and a gmp_ prefix, and
// arg is whatever those two take: a bit count, or a modulus for pow_mod. The final semicolon is
// left to the place of use.
#define PAIR(name, fn, arg)                                      \
    void BM_Nat##name(benchmark::State& s) { nat_##fn(s, arg); } \
    void BM_Gmp##name(benchmark::State& s) { gmp_##fn(s, arg); } \
    BENCHMARK(BM_Nat##name)->Unit(benchmark::kMicrosecond);      \
    BENCHMARK(BM_Gmp##name)->Unit(benchmark::kMicrosecond)

PAIR(Mul2048, mul, k2048);
PAIR(Mul32k, mul, k32k);
PAIR(Mul3M, mul, k3M);
PAIR(Sqr2048, sqr, k2048);
PAIR(Sqr32k, sqr, k32k);
// The argument is the divisor's length, so k2048 here means 4096 by 2048 bits; the division pairs
// below follow the same rule.
PAIR(Mod4096by2048, mod, k2048);
PAIR(DivMod64kby32k, div, k32k);
PAIR(DivMod6Mby3M, div, k3M);
PAIR(PowModOdd2048, pow_mod, kOdd2048);
PAIR(PowModEven2048, pow_mod, kEven2048);
PAIR(PowLow2048, pow_low, k2048);

}  // namespace

// ---- threshold tuning (BM_Tune*, run with --benchmark_filter=Tune): the same
// operation on argument-0 words with the faster algorithm switched on at the
// size in argument 1, or kept off by a huge threshold ----
namespace {

using bits::nat::Tuning;
using kelvara::testing::ScopedTuning;
using kelvara::testing::with;

void BM_TuneMul(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    // The override needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the loop runs.
    const ScopedTuning tuned(with(&Tuning::karatsuba_mul, std::size_t(state.range(1))));
    // 64 * n bits fill exactly n words, the unit in which the thresholds count.
    Nat x = random_bits(64 * n, 1), y = random_bits(64 * n, 2);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mul(x, y));
}
void BM_TuneSqr(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    const ScopedTuning tuned(with(&Tuning::karatsuba_sqr, std::size_t(state.range(1))));
    Nat x = random_bits(64 * n, 1);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::sqr(x));
}
void BM_TuneMulLow(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    const ScopedTuning tuned(with(&Tuning::karatsuba_mul_low, std::size_t(state.range(1))));
    Nat x = random_bits(64 * n, 1), y = random_bits(64 * n, 2);
    // Asks for the low n words of a product that would take 2n in full.
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mul_low(x, y, 64 * n));
}

void BM_TuneDiv(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    const ScopedTuning tuned(with(&Tuning::recursive_div, std::size_t(state.range(1))));
    // A dividend of 2n words by a divisor of n.
    Nat u = random_bits(128 * n, 3), v = random_bits(64 * n, 4), q, r;
    for (auto _ : state) bits::nat::div_mod(u, v, q, r);
}

void BM_TuneTransform(benchmark::State& state) {
    std::size_t n = std::size_t(state.range(0));
    Tuning t = with(&Tuning::transform_mul, std::size_t(state.range(1)));
    // Both thresholds move together; if only one did, a machine using the other transform would
    // show no difference between the rows.
    t.vector_transform_mul = t.transform_mul;  // whichever transform is in force
    const ScopedTuning tuned(t);
    Nat x = random_bits(64 * n, 1), y = random_bits(64 * n, 2);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mul(x, y));
}

// Toom-3 and Toom-4 from argument 1 on, the other thresholds as in force.
void tune_mul(benchmark::State& state, std::size_t Tuning::*field) {
    std::size_t n = std::size_t(state.range(0));
    const ScopedTuning tuned(with(field, std::size_t(state.range(1))));
    Nat x = random_bits(64 * n, 1), y = random_bits(64 * n, 2);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mul(x, y));
}
void tune_sqr(benchmark::State& state, std::size_t Tuning::*field) {
    std::size_t n = std::size_t(state.range(0));
    const ScopedTuning tuned(with(field, std::size_t(state.range(1))));
    Nat x = random_bits(64 * n, 1);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::sqr(x));
}
// Argument 0 is the smaller operand; the other is `ratio` times as long.
void tune_unbalanced(benchmark::State& state, std::size_t Tuning::*field, double ratio) {
    std::size_t n = std::size_t(state.range(0));
    const ScopedTuning tuned(with(field, std::size_t(state.range(1))));
    // With ratio 1.5 and n = 40, x has 3840 bits, or 60 words; with 2.25 and n = 30 it has 4320
    // bits, 67 words and a half, stored in 68.
    Nat x = random_bits(std::size_t(64 * ratio * double(n)), 1), y = random_bits(64 * n, 2);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::mul(x, y));
}
void BM_TuneToom3(benchmark::State& state) { tune_mul(state, &Tuning::toom3_mul); }
void BM_TuneToom32(benchmark::State& state) { tune_unbalanced(state, &Tuning::toom32_mul, 1.5); }
void BM_TuneToom42(benchmark::State& state) { tune_unbalanced(state, &Tuning::toom42_mul, 2.25); }
void BM_TuneToom3Sqr(benchmark::State& state) { tune_sqr(state, &Tuning::toom3_sqr); }
void BM_TuneToom4(benchmark::State& state) { tune_mul(state, &Tuning::toom4_mul); }
void BM_TuneToom4Sqr(benchmark::State& state) { tune_sqr(state, &Tuning::toom4_sqr); }

void tune_args(benchmark::internal::Benchmark* b) {
    for (int n : {16, 20, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 88, 96, 112, 128, 144, 160, 192}) {
        // A threshold of 2^30 words is far above the sizes listed, so this row shows the algorithm
        // switched off.
        b->Args({n, 1 << 30});
        // With the threshold equal to the size, the algorithm is taken at the top level while its
        // smaller parts fall below the threshold. Where this row beats the one above, switching on
        // at n pays.
        b->Args({n, n});
    }
}

BENCHMARK(BM_TuneMul)->Apply(tune_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneSqr)->Apply(tune_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneMulLow)->Apply(tune_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneDiv)->Apply(tune_args)->Unit(benchmark::kNanosecond);
void toom3_args(benchmark::internal::Benchmark* b) {
    // Sizes are crossed with fixed thresholds, 70 rows in all. A threshold above the size leaves
    // the algorithm off, so 30 words with 40 should read like 30 with 2^30; lower ones show the
    // gain from recursing further.
    b->ArgsProduct({{30, 40, 50, 60, 70, 80, 100, 120, 150, 200}, {1 << 30, 30, 40, 60, 80, 100, 150}});
}
void toom4_args(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{100, 150, 200, 250, 300, 400, 600, 1000, 2000}, {1 << 30, 100, 150, 200, 300}});
}
BENCHMARK(BM_TuneToom3)->Apply(toom3_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneToom3Sqr)->Apply(toom3_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneToom32)->Apply(toom3_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneToom42)->Apply(toom3_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneToom4)->Apply(toom4_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneToom4Sqr)->Apply(toom4_args)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TuneTransform)
    ->ArgsProduct({{500, 700, 900, 1200, 1500, 1800, 2000, 2500, 3000, 4000, 6000, 8000}, {1 << 30, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- packing between '0'/'1' texts and words ----
// At calculator size (one 2048-bit operand in, a 4096-bit product out) and at
// the size of the largest exact powers.
namespace {

void nat_from_bits(benchmark::State& state, std::size_t bits) {
    // The text is packed from the same seeded number as in the GMP twin, so both read identical
    // digits.
    std::string text = bits::nat::to_bits(random_bits(bits, 8));
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::from_bits(text));
}
void gmp_from_bits(benchmark::State& state, std::size_t bits) {
    std::string text = bits::nat::to_bits(random_bits(bits, 8));
    Z z;
    for (auto _ : state) mpz_set_str(z.v, text.c_str(), 2);
}
void nat_to_bits(benchmark::State& state, std::size_t bits) {
    Nat x = random_bits(bits, 8);
    for (auto _ : state) benchmark::DoNotOptimize(bits::nat::to_bits(x));
}
void gmp_to_bits(benchmark::State& state, std::size_t bits) {
    Z x(random_bits(bits, 8));
    // mpz_get_str needs room for the digits, a possible sign and the closing zero, hence bits + 2.
    // The buffer is reused on each pass.
    std::string text(bits + 2, '\0');
    for (auto _ : state) mpz_get_str(text.data(), 2, x.v);
}

void BM_NatFromBits2048(benchmark::State& state) { nat_from_bits(state, 2048); }
void BM_GmpFromBits2048(benchmark::State& state) { gmp_from_bits(state, 2048); }
void BM_NatToBits4096(benchmark::State& state) { nat_to_bits(state, 4096); }
void BM_GmpToBits4096(benchmark::State& state) { gmp_to_bits(state, 4096); }
void BM_NatFromBits3M(benchmark::State& state) { nat_from_bits(state, k3M); }
void BM_GmpFromBits3M(benchmark::State& state) { gmp_from_bits(state, k3M); }
void BM_NatToBits3M(benchmark::State& state) { nat_to_bits(state, k3M); }
void BM_GmpToBits3M(benchmark::State& state) { gmp_to_bits(state, k3M); }
// The small sizes report in nanoseconds and the 3,300,000-bit ones in microseconds, so mind the
// unit when comparing across sizes.
BENCHMARK(BM_NatFromBits2048)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GmpFromBits2048)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NatToBits4096)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GmpToBits4096)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NatFromBits3M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpFromBits3M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NatToBits3M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpToBits3M)->Unit(benchmark::kMicrosecond);

}  // namespace
