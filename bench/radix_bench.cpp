// Radix conversion against GMP in the same run. BM_RV2BS has its twin in
// BM_GmpSetStr and BM_BS2RV in BM_GmpGetStr; the argument is the digit count.
// Our side includes the '0'/'1' text, which is the BitString interface.
// BM_PairRV2BS and BM_PairBS2RV interleave the two on the same number (see
// paired_timing.hpp): quote their `ratio` counter, ours over GMP's.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>
#include <string>
#include <vector>

#include "decimal_inputs.hpp"
#include "paired_timing.hpp"
#include "kelvara/radix/radix.hpp"

namespace {

using bench::binary_of;
using bench::random_decimal;
using radix::Text;

Text widen(const std::string& s) { return Text(s.begin(), s.end()); }

// 200 distinct characters, most outside Latin-1, as a user might type.
const Text& typed_alphabet() {
    static const Text digs = [] {
        Text t;
        for (char16_t c = 0x4E00; t.size() < 200; c += 3) t.push_back(c);
        return t;
    }();
    return digs;
}

// Digits of the value of a decimal text, in the typed alphabet.
Text typed_digits(std::size_t digits) {
    std::mt19937_64 rng(digits);
    Text t(digits, u'\0');
    for (auto& c : t) c = typed_alphabet()[rng() % 200];
    t[0] = typed_alphabet()[199];
    return t;
}

void BM_RV2BS(benchmark::State& state) {
    const Text field = widen(random_decimal(state.range(0)));
    bool bad = false;
    for (auto _ : state) benchmark::DoNotOptimize(radix::RV2BS(field, radix::DecimalDigs, bad));
}

void BM_GmpSetStr(benchmark::State& state) {
    const std::string field = random_decimal(state.range(0));
    mpz_t z;
    mpz_init(z);
    for (auto _ : state) {
        mpz_set_str(z, field.c_str(), 10);
        benchmark::DoNotOptimize(z);
    }
    mpz_clear(z);
}

void BM_BS2RV(benchmark::State& state) {
    const std::string bits = binary_of(random_decimal(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(radix::BS2RV(bits, radix::DecimalDigs));
}

void BM_GmpGetStr(benchmark::State& state) {
    const std::string decimal = random_decimal(state.range(0));
    mpz_t z;
    mpz_init_set_str(z, decimal.c_str(), 10);
    std::vector<char> out(decimal.size() + 2);
    for (auto _ : state) benchmark::DoNotOptimize(mpz_get_str(out.data(), 10, z));
    mpz_clear(z);
}

void BM_RV2BS_Typed200(benchmark::State& state) {
    const Text field = typed_digits(state.range(0));
    bool bad = false;
    for (auto _ : state) benchmark::DoNotOptimize(radix::RV2BS(field, typed_alphabet(), bad));
}

void BM_BS2RV_Typed200(benchmark::State& state) {
    bool bad = false;
    const std::string bits = radix::RV2BS(typed_digits(state.range(0)), typed_alphabet(), bad);
    for (auto _ : state) benchmark::DoNotOptimize(radix::BS2RV(bits, typed_alphabet()));
}

void BM_PairRV2BS(benchmark::State& state) {
    const std::string decimal = random_decimal(state.range(0));
    const Text field = widen(decimal);
    mpz_t z;
    mpz_init(z);
    bool bad = false;
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(radix::RV2BS(field, radix::DecimalDigs, bad)); },
        [&] {
            mpz_set_str(z, decimal.c_str(), 10);
            benchmark::DoNotOptimize(z);
        });
    mpz_clear(z);
}

void BM_PairBS2RV(benchmark::State& state) {
    const std::string decimal = random_decimal(state.range(0));
    const std::string bits = binary_of(decimal);
    mpz_t z;
    mpz_init_set_str(z, decimal.c_str(), 10);
    std::vector<char> out(decimal.size() + 2);
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(radix::BS2RV(bits, radix::DecimalDigs)); },
        [&] { benchmark::DoNotOptimize(mpz_get_str(out.data(), 10, z)); });
    mpz_clear(z);
}

void paired_sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
// A 10,000,000-digit conversion takes seconds: a few pairs are enough there.
void paired_huge(benchmark::internal::Benchmark* b) { b->Arg(10000000)->Iterations(5)->Unit(benchmark::kMillisecond); }

void decimal_sizes(benchmark::internal::Benchmark* b) {
    b->Arg(617)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}
void typed_sizes(benchmark::internal::Benchmark* b) { b->Arg(617)->Arg(100000)->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_RV2BS)->Apply(decimal_sizes);
BENCHMARK(BM_GmpSetStr)->Apply(decimal_sizes);
BENCHMARK(BM_BS2RV)->Apply(decimal_sizes);
BENCHMARK(BM_GmpGetStr)->Apply(decimal_sizes);
BENCHMARK(BM_PairRV2BS)->Apply(paired_sizes);
BENCHMARK(BM_PairRV2BS)->Apply(paired_huge);
BENCHMARK(BM_PairBS2RV)->Apply(paired_sizes);
BENCHMARK(BM_PairBS2RV)->Apply(paired_huge);
BENCHMARK(BM_RV2BS_Typed200)->Apply(typed_sizes);
BENCHMARK(BM_BS2RV_Typed200)->Apply(typed_sizes);

}  // namespace
