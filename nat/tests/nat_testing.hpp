// Shared helpers of the Nat tests: GMP values and random operands of awkward
// shapes, from the run's seed (kelvara/testing/seed.hpp).
#pragma once

#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cpu_features.hpp"
#include "kelvara/nat/nat.hpp"
#include "nat_montgomery.hpp"
#include "nat_words.hpp"
#include "kelvara/testing/gmp_nat.hpp"
#include "kelvara/testing/seed.hpp"
#include "kelvara/testing/tuning.hpp"

namespace bits::nat::testing {

using kelvara::testing::low_thresholds;
using kelvara::testing::Mpz;
using kelvara::testing::ScopedTuning;
using kelvara::testing::to_nat;

inline std::mt19937_64& rng() {
    static std::mt19937_64 engine(kelvara::testing::run_seed());
    return engine;
}

inline std::size_t below(std::size_t n) { return std::size_t(rng()() % n); }

inline std::string hex(const Nat& x) {
    Mpz z(x);
    char* s = mpz_get_str(nullptr, 16, z);
    std::string out(s);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, out.size() + 1);
    return out;
}

enum class Shape { Uniform, AllOnes, SingleBit, Runs, TopOne, Sparse, kCount };

// Bits in runs of random length, so long stretches of zeros and of ones.
inline void fill_runs(Nat& x) {
    std::size_t total = x.size() * 64, bit = 0;
    bool one = rng()() & 1;
    while (bit < total) {
        std::size_t run = 1 + below(below(4) == 0 ? 300 : 20);
        for (std::size_t i = 0; i < run && bit < total; ++i, ++bit)
            if (one) x[bit / 64] |= Word(1) << (bit % 64);
        one = !one;
    }
}

inline Nat random_nat(std::size_t words, Shape shape) {
    Nat x(words, 0);
    if (words == 0) return x;
    switch (shape) {
        case Shape::AllOnes:
            for (auto& w : x) w = ~Word(0);
            break;
        case Shape::SingleBit:
            x.back() = Word(1) << below(64);
            break;
        case Shape::Runs:
            fill_runs(x);
            break;
        case Shape::TopOne:
            for (auto& w : x) w = rng()();
            x.back() = 1;
            break;
        case Shape::Sparse:
            x[below(words)] = rng()();
            x.back() |= Word(1) << 63;
            break;
        default:
            for (auto& w : x) w = rng()();
            break;
    }
    if (x.back() == 0) x.back() = 1 + below(1000);  // keep the requested size
    return x;
}

inline Shape random_shape() { return Shape(below(std::size_t(Shape::kCount))); }

// Word counts that sit on and around the boundaries that matter.
inline std::size_t interesting_size(std::size_t max_words) {
    static const std::size_t edges[] = {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65};
    if (below(3) == 0) return below(max_words + 1);
    std::size_t s = edges[below(sizeof edges / sizeof *edges)];
    return s <= max_words ? s : below(max_words + 1);
}

inline Nat random_operand(std::size_t max_words) { return random_nat(interesting_size(max_words), random_shape()); }

// Runs the portable multiply-accumulate loops in place of the mulx/adx and
// AVX-512 IFMA kernels for the lifetime of the object.
class PortableKernels {
 public:
    PortableKernels() : saved_(detail::use_mulx_adx), saved_ifma_(detail::use_avx512ifma) {
        detail::use_mulx_adx = false;
        detail::use_avx512ifma = false;
    }
    ~PortableKernels() {
        detail::use_mulx_adx = saved_;
        detail::use_avx512ifma = saved_ifma_;
    }
    PortableKernels(const PortableKernels&) = delete;
    PortableKernels& operator=(const PortableKernels&) = delete;

 private:
    bool saved_, saved_ifma_;
};

// The word kernels in place of the AVX-512 IFMA power, for the object's lifetime.
class NoVectorKernels {
 public:
    NoVectorKernels() : saved_(detail::use_avx512ifma) { detail::use_avx512ifma = false; }
    ~NoVectorKernels() { detail::use_avx512ifma = saved_; }
    NoVectorKernels(const NoVectorKernels&) = delete;
    NoVectorKernels& operator=(const NoVectorKernels&) = delete;

 private:
    bool saved_;
};

// Whether the *_adx kernels may run here: the processor has BMI2 and ADX, or
// the build has portable loops under their names.
inline bool adx_kernels_run() { return detail::use_mulx_adx || !detail::kAdxAsm; }

// What an AdxKernels in force runs, for the failure messages.
inline const char* adx_kernels_name() {
    if (!detail::use_mulx_adx) return "portable (no BMI2/ADX here)";
    return detail::kAdxAsm ? "mulx/adx" : "portable *_adx loops";
}

// Chooses the *_adx kernels wherever they may run, for the lifetime of the
// object, so that a build without the assembly tests its stand-ins too.
class AdxKernels {
 public:
    AdxKernels() : saved_(detail::use_mulx_adx) { detail::use_mulx_adx = adx_kernels_run(); }
    ~AdxKernels() { detail::use_mulx_adx = saved_; }
    AdxKernels(const AdxKernels&) = delete;
    AdxKernels& operator=(const AdxKernels&) = delete;

 private:
    bool saved_;
};

// div_mod's quotient and remainder, and mod's remainder, against GMP's.
inline void expect_division_matches(const Nat& u, const Nat& v) {
    Mpz mu(u), mv(v), wq, wr;
    mpz_tdiv_qr(wq, wr, mu, mv);
    Nat q, r;
    div_mod(u, v, q, r);
    ASSERT_EQ(q, to_nat(wq)) << hex(u) << " / " << hex(v);
    ASSERT_EQ(r, to_nat(wr)) << hex(u) << " % " << hex(v);
    ASSERT_EQ(mod(u, v), r);
}

}  // namespace bits::nat::testing
