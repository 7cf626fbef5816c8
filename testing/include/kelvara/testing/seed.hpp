// One seed per run for every randomized test: KELVARA_SEED when it is set
// (decimal digits only), a fresh one otherwise. A failing test prints it, so
// that `KELVARA_SEED=<n>` repeats the run exactly.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace kelvara::testing {

namespace detail {

class PrintSeedOnFailure : public ::testing::EmptyTestEventListener {
 public:
    explicit PrintSeedOnFailure(std::uint64_t seed) : seed_(seed) {}
    void OnTestStart(const ::testing::TestInfo&) override { printed_ = false; }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed() || printed_) return;
        printed_ = true;
        std::printf("KELVARA_SEED=%llu repeats this run\n", static_cast<unsigned long long>(seed_));
    }

 private:
    std::uint64_t seed_;
    bool printed_ = false;
};

inline std::uint64_t read_seed() {
    const char* env = std::getenv("KELVARA_SEED");
    if (env == nullptr) {
        std::random_device fresh;
        return std::uint64_t(fresh()) << 32 | fresh();
    }
    std::uint64_t seed = 0;
    const char* end = env + std::strlen(env);
    auto [stop, error] = std::from_chars(env, end, seed, 10);
    if (env == end || error != std::errc() || stop != end) {
        std::fprintf(stderr, "KELVARA_SEED=%s is not a decimal number below 2^64\n", env);
        std::exit(2);
    }
    return seed;
}

}  // namespace detail

inline std::uint64_t run_seed() {
    static const std::uint64_t seed = [] {
        const std::uint64_t s = detail::read_seed();
        ::testing::UnitTest::GetInstance()->listeners().Append(new detail::PrintSeedOnFailure(s));
        return s;
    }();
    return seed;
}

}  // namespace kelvara::testing
