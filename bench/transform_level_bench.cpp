// The transform product at the build's optimisation level against the same
// source at the other level (kelvara_nat_ntt_other_level), interleaved on the
// same operands: `ratio` is this build's time over the other level's. It sits
// near 1 while the butterflies compile to the same kind of code at -O2 and
// -O3; a data-dependent branch where a conditional move belongs once made the
// -O3 build 1.5 times slower, and would show here as a ratio far from 1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "paired_timing.hpp"
#include "nat_words.hpp"

// The other level's build of the transform (nat_ntt.cpp under KELVARA_NTT_OTHER_LEVEL).
namespace bits::nat::detail::other_level {
void mul_ntt(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn);
}

namespace {

std::vector<std::uint64_t> random_words(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<std::uint64_t> v(n);
    for (auto& w : v) w = rng();
    return v;
}

// Argument: words per factor. 51,563 words are the 3.3M-bit product.
void BM_PairTransformMulBuildVsOtherLevel(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    const auto x = random_words(n, 1), y = random_words(n, 2);
    std::vector<std::uint64_t> z(2 * n), z_other(2 * n);
    bench::paired_timing(
        state, [&] { bits::nat::detail::mul_ntt(z.data(), x.data(), n, y.data(), n); },
        [&] { bits::nat::detail::other_level::mul_ntt(z_other.data(), x.data(), n, y.data(), n); });
    if (z != z_other) state.SkipWithError("the two levels disagree");
}
BENCHMARK(BM_PairTransformMulBuildVsOtherLevel)->Arg(4096)->Arg(51563)->Unit(benchmark::kMillisecond);

}  // namespace
