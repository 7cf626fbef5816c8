// The BitString procedures at calculator size, texts in and out, each beside
// GMP doing the same arithmetic on its own numbers in the same run.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <random>
#include <string>

#include "bit_texts.hpp"
#include "kelvara/bits/bitstring.hpp"

namespace {

using bits::BitString;

// Times text-in, text-out procedures against GMP calls on the same values. Both sides of a pair
// rebuild their operands from the same seeds, so a seed or length changed on one side must be
// changed on the other. The GMP side parses its texts into mpz_class before its loop starts and
// times arithmetic alone, while the BitString side is handed texts on each pass. The power
// benchmarks share one operand builder and two loops; the other GMP twins go through a single loop
// that takes the operation as a function pointer.
BitString random_bits(std::size_t n, std::uint64_t seed) { return bench::random_bit_text(n, seed); }

// The three texts and, in av, bv and mv, their values as GMP numbers; a change to a text has to
// come before its conversion.
struct PowerOperands {
    BitString a, b, m;
    mpz_class av, bv, mv;
};

PowerOperands power_operands(char last_modulus_bit) {
    PowerOperands p{random_bits(2048, 1), random_bits(2048, 2), random_bits(2048, 3), {}, {}, {}};
    // The last character is the lowest bit, so it alone decides parity: "1011" (11) given '0'
    // becomes "1010" (10). It is set before mv is parsed, or GMP would work with a different
    // modulus.
    p.m.back() = last_modulus_bit;
    p.av = mpz_class(p.a, 2);
    p.bv = mpz_class(p.b, 2);
    p.mv = mpz_class(p.m, 2);
    return p;
}

void run_pwrmbs(benchmark::State& state, PowerOperands p, bool mod_on) {
    for (auto _ : state) {
        // Declared inside the loop so that no pass starts with a flag left by the one before.
        bool raised = false;
        benchmark::DoNotOptimize(bits::PwrMBS(p.a, p.b, p.m, mod_on, raised));
    }
}

// The modulus is a parameter of its own, apart from p.mv, so that the plain case can put 2^2048 in
// its place.
void run_powm(benchmark::State& state, const PowerOperands& p, const mpz_class& m) {
    // One result serves all passes, so GMP can reuse its storage after the first.
    mpz_class r;
    for (auto _ : state) {
        mpz_powm(r.get_mpz_t(), p.av.get_mpz_t(), p.bv.get_mpz_t(), m.get_mpz_t());
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
}

mpz_class two_to_2048() {
    mpz_class p;
    // A one followed by 2048 zeros: reducing by it keeps the low 2048 bits of the power.
    mpz_ui_pow_ui(p.get_mpz_t(), 2, 2048);
    return p;
}

void BM_PwrMBSOdd2048(benchmark::State& state) { run_pwrmbs(state, power_operands('1'), true); }
void BM_GmpPowmOdd2048(benchmark::State& state) {
    PowerOperands p = power_operands('1');
    run_powm(state, p, p.mv);
}
// Same seeds as the odd case, so the two moduli differ at most in their last bit and the timings
// can be compared for parity alone.
void BM_PwrMBSEven2048(benchmark::State& state) { run_pwrmbs(state, power_operands('0'), true); }
void BM_GmpPowmEven2048(benchmark::State& state) {
    PowerOperands p = power_operands('0');
    run_powm(state, p, p.mv);
}
void BM_PwrMBSPlain2048(benchmark::State& state) { run_pwrmbs(state, power_operands('1'), false); }
void BM_GmpPowmPlain2048(benchmark::State& state) { run_powm(state, power_operands('1'), two_to_2048()); }

// GMP's own operation r = op(a, b), on the numbers of the texts measured beside it.
void run_gmp(benchmark::State& state, void (*op)(mpz_ptr, mpz_srcptr, mpz_srcptr), const mpz_class& a,
             const mpz_class& b) {
    mpz_class r;
    for (auto _ : state) {
        op(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
}

void BM_MultBSBits2048(benchmark::State& state) {
    BitString a = random_bits(2048, 4), b = random_bits(2048, 5);
    for (auto _ : state) benchmark::DoNotOptimize(bits::MultBS(a, b));
}
void BM_GmpMulBits2048(benchmark::State& state) {
    run_gmp(state, mpz_mul, mpz_class(random_bits(2048, 4), 2), mpz_class(random_bits(2048, 5), 2));
}

void BM_ModBS4096by2048(benchmark::State& state) {
    // Both texts lead with '1', so the modulus is not zero and the quotient has 2048 or 2049 bits
    // on each run.
    BitString u = random_bits(4096, 6), m = random_bits(2048, 7);
    for (auto _ : state) {
        bool raised = false;
        benchmark::DoNotOptimize(bits::ModBS(u, m, raised));
    }
}
void BM_GmpTdivR4096by2048(benchmark::State& state) {
    // mpz_tdiv_r rounds the quotient toward zero, which for operands that are not negative gives
    // the ordinary remainder.
    run_gmp(state, mpz_tdiv_r, mpz_class(random_bits(4096, 6), 2), mpz_class(random_bits(2048, 7), 2));
}

// The bitwise family on texts of state.range(0) characters: the calculator's
// own size and a field of a quarter of a million hex digits.
void BM_AndBS(benchmark::State& state) {
    BitString a = random_bits(state.range(0), 8), b = random_bits(state.range(0), 9);
    for (auto _ : state) benchmark::DoNotOptimize(bits::And_BS(a, b));
}
void BM_XorBS(benchmark::State& state) {
    BitString a = random_bits(state.range(0), 8), b = random_bits(state.range(0), 9);
    for (auto _ : state) benchmark::DoNotOptimize(bits::Xor_BS(a, b));
}
void BM_GmpAnd(benchmark::State& state) {
    mpz_class a(random_bits(state.range(0), 8), 2), b(random_bits(state.range(0), 9), 2);
    run_gmp(state, mpz_and, a, b);
}
void BM_NotBS(benchmark::State& state) {
    BitString a = random_bits(state.range(0), 8);
    for (auto _ : state) benchmark::DoNotOptimize(bits::NOT_BS(a));
}
// NOT within the operand's length is an exclusive OR with 2^n - 1.
void BM_GmpNot(benchmark::State& state) {
    mpz_class a(random_bits(state.range(0), 8), 2), ones;
    mpz_ui_pow_ui(ones.get_mpz_t(), 2, state.range(0));
    // For n = 4 this is 16 - 1 = 15, and 1010 XOR 1111 = 0101. GMP's own complement, mpz_com,
    // would give -a - 1, a negative number.
    ones -= 1;
    run_gmp(state, mpz_xor, a, ones);
}

}  // namespace

BENCHMARK(BM_PwrMBSOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowmOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PwrMBSEven2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowmEven2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PwrMBSPlain2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowmPlain2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultBSBits2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMulBits2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModBS4096by2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpTdivR4096by2048)->Unit(benchmark::kMicrosecond);
// 1 << 20 is 1,048,576 characters, or 262,144 hex digits. The bitwise benchmarks take the same two
// sizes so that their rows line up.
BENCHMARK(BM_AndBS)->Arg(2048)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XorBS)->Arg(2048)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpAnd)->Arg(2048)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotBS)->Arg(2048)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpNot)->Arg(2048)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
