// The whole "^ x" command, read to display, against the modular power alone:
// the engine's share is reading four 617-digit fields and writing one.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <array>
#include <cctype>
#include <string>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/calc/testing/fake_window.hpp"
#include "kelvara/radix/radix.hpp"

namespace {

// Measures calculator commands driven through a fake window, and beside them the bare computations
// they rest on. The power and sum commands type a number into Acc, click, and leave the answer in
// Acc; the direct power runs use the same shared operands without the window. The base-change
// benchmark flips three large fields from Hex to Decimal, and its partner converts the same texts
// with the radix functions alone. Operands are built once from fixed seeds and shared by
// reference, and the command benchmarks check their final field contents after the loop, outside
// the timing.
struct PowerInputs {
    mpz_class a, x, m;  // 2048 bits each, m odd
    PowerInputs() {
        gmp_randclass random(gmp_randinit_default);
        random.seed(20480);
        const mpz_class top = mpz_class(1) << 2047;
        // get_z_bits(2047) gives a value below 2^2047, so OR-ing in bit 2047 makes the length
        // exactly 2048 bits, which is 617 decimal digits whatever the random bits are.
        a = random.get_z_bits(2047) | top;
        x = random.get_z_bits(2047) | top;
        m = random.get_z_bits(2047) | top | 1;
    }
};

const PowerInputs& Inputs() {
    // Built on the first call and shared by the benchmarks after that, so they all work on
    // identical numbers.
    static const PowerInputs inputs;
    return inputs;
}

calc::Text Decimal(const mpz_class& v) {
    const std::string digits = v.get_str(10);
    return calc::Text(digits.begin(), digits.end());
}

void BM_PowerCommandModulo2048(benchmark::State& state) {
    const PowerInputs& in = Inputs();
    calc::fake::FakeCalculator calc;
    calc::fake::FakeWindow& w = calc.window;
    w.SetChecked(calc::Check::ModMath, true);
    w.defaultAnswer = calc::Answer::Yes;  // the estimate asks at this size
    // M and X are typed once, since only Acc is overwritten by the result.
    w.Type(calc::Field::Mval, Decimal(in.m));
    w.Type(calc::Field::Xval, Decimal(in.x));
    const calc::Text acc = Decimal(in.a);
    for (auto _ : state) {
        // Acc holds the previous answer after a click; without retyping it, each pass would raise
        // a different number and the check below would fail.
        w.Type(calc::Field::Acc, acc);
        calc.engine.Power_x_Click();
        // Keeps the messages of one pass from piling up over the run.
        w.messages.clear();
    }
    mpz_class expected;
    // GMP works out the expected power after the loop, so the check costs no measured time; it
    // covers the last pass.
    mpz_powm(expected.get_mpz_t(), in.a.get_mpz_t(), in.x.get_mpz_t(), in.m.get_mpz_t());
    if (w.GetText(calc::Field::Acc) != Decimal(expected)) state.SkipWithError("wrong power");
}

// The same cycle around a cheap operation: what reading and writing the fields cost.
void BM_PlusCommandModulo2048(benchmark::State& state) {
    const PowerInputs& in = Inputs();
    calc::fake::FakeCalculator calc;
    calc::fake::FakeWindow& w = calc.window;
    w.SetChecked(calc::Check::ModMath, true);
    w.Type(calc::Field::Mval, Decimal(in.m));
    w.Type(calc::Field::Xval, Decimal(in.x));
    const calc::Text acc = Decimal(in.a);
    for (auto _ : state) {
        w.Type(calc::Field::Acc, acc);
        calc.engine.Plus_X_Click();
    }
    // Both a and x are at least 2^2047, so their sum is at least 2^2048 and exceeds m: the command
    // has to reduce on each pass.
    if (w.GetText(calc::Field::Acc) != Decimal((in.a + in.x) % in.m)) state.SkipWithError("wrong sum");
}

void BM_PwrMBSModulo2048(benchmark::State& state) {
    const PowerInputs& in = Inputs();
    // The binary texts are made before the loop, so no conversion from decimal enters this figure.
    const bits::BitString a = in.a.get_str(2), x = in.x.get_str(2);
    bits::BitString m = in.m.get_str(2);
    for (auto _ : state) {
        bool raised = false;
        benchmark::DoNotOptimize(bits::PwrMBS(a, x, m, true, raised));
    }
}

void BM_GmpPowmModulo2048(benchmark::State& state) {
    const PowerInputs& in = Inputs();
    mpz_class r;
    for (auto _ : state) {
        mpz_powm(r.get_mpz_t(), in.a.get_mpz_t(), in.x.get_mpz_t(), in.m.get_mpz_t());
        benchmark::DoNotOptimize(r.get_mpz_t());
    }
}

// A base button with X, Y and M of 250,000 hex digits each, Hex to Decimal:
// reading the three in Hex and writing each once in Decimal. Compare with
// the conversions alone below; writing every field twice took about twice.
struct LargeFields {
    std::array<calc::Text, 3> hex;
    LargeFields() {
        gmp_randclass random(gmp_randinit_default);
        random.seed(250000);
        for (calc::Text& text : hex) {
            // 4 * 250000 is 1,000,000 bits; setting bit 999,999 makes the first hex digit 8 or
            // more, so the text has exactly 250,000 digits.
            std::string digits =
                mpz_class(random.get_z_bits(4 * 250000) | (mpz_class(1) << (4 * 250000 - 1))).get_str(16);
            // GMP writes base 16 in lower case; the check after the base clicks compares these
            // texts with what the window shows, so the case must match.
            for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            text = calc::Text(digits.begin(), digits.end());
        }
    }
};

const LargeFields& Large() {
    static const LargeFields fields;
    return fields;
}

constexpr calc::Field kLargeFields[] = {calc::Field::Xval, calc::Field::Yval, calc::Field::Mval};

void BM_BaseClickHexToDecimal250kDigits(benchmark::State& state) {
    calc::fake::FakeCalculator calc;
    calc::fake::FakeWindow& w = calc.window;
    // Hex is chosen before typing, so that the digits are taken as hex.
    w.ClickBase(1);
    for (int i = 0; i < 3; ++i) w.Type(kLargeFields[i], Large().hex[i]);
    for (auto _ : state) {
        w.ClickBase(0);
        state.PauseTiming();
        // Going back to Hex restores the start for the next pass; the clock is stopped, so only
        // Hex to Decimal is counted.
        w.ClickBase(1);
        state.ResumeTiming();
    }
    // The last click returned to Hex, so X must show its original digits again after many round
    // trips.
    if (!w.messages.empty() || w.GetText(calc::Field::Xval) != Large().hex[0]) state.SkipWithError("wrong digits");
}

void BM_ConvertThreeFieldsHexToDecimal250kDigits(benchmark::State& state) {
    const radix::Text hex = radix::HexDigs, decimal = radix::DecimalDigs;
    for (auto _ : state) {
        for (const calc::Text& text : Large().hex) {
            // Each text goes through bits on its way to Decimal, the two conversions a base change
            // needs, with no window around them.
            bool bad = false;
            benchmark::DoNotOptimize(radix::BS2RV(radix::RV2BS(text, hex, bad), decimal));
        }
    }
}

BENCHMARK(BM_BaseClickHexToDecimal250kDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertThreeFieldsHexToDecimal250kDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PowerCommandModulo2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlusCommandModulo2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PwrMBSModulo2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowmModulo2048)->Unit(benchmark::kMicrosecond);

}  // namespace
