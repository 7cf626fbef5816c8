// Products with a kept factor and products modulo 2^(64 n) - 1, against GMP.
#include <gtest/gtest.h>

#include "nat_ntt_vector.hpp"
#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

Nat random_words(std::size_t n) { return random_nat(n, Shape::Uniform); }

Nat all_ones_words(std::size_t n) { return Nat(n, ~Word(0)); }  // 2^(64 n) - 1

// Sends every PreparedFactor product above `words` to the kept transforms.
Tuning prepared_above(std::size_t words) { return kelvara::testing::with(&Tuning::prepared_transform_mul, words); }

Nat gmp_mul(const Nat& x, const Nat& y) {
    Mpz mx(x), my(y), z;
    mpz_mul(z, mx, my);
    return to_nat(z);
}

Nat gmp_wrapped(const Nat& z, std::size_t n) {
    Mpz mz(z), m(all_ones_words(n)), r;
    mpz_mod(r, mz, m);
    return to_nat(r);
}

TEST(NatWrapWords, IsTheRemainderModuloAllOnes) {
    for (std::size_t n : {1u, 3u, 4u, 64u})
        for (std::size_t z_words : {0u, 1u, 3u, 64u, 65u, 200u}) {
            const Nat z = random_operand(z_words);
            EXPECT_EQ(wrap_words(z, n), gmp_wrapped(z, n)) << n << ", " << z_words;
        }
    // The modulus and its multiples are zero; carries that come round twice.
    EXPECT_EQ(wrap_words(all_ones_words(4), 4), Nat{});
    EXPECT_EQ(wrap_words(all_ones_words(8), 4), Nat{});
    EXPECT_EQ(wrap_words(all_ones_words(9), 4), (Nat{~Word(0)}));
    EXPECT_EQ(wrap_words(Nat{~Word(0), 1}, 1), (Nat{1}));
}

TEST(NatPreparedFactor, ProductsAgreeWithMul) {
    struct Sizes {
        std::size_t factor, x;
    };
    // Tiny and lopsided shapes, and lengths just around powers of two.
    const Sizes cases[] = {{1, 1},   {1, 7},      {3, 2},      {33, 31},     {64, 64},
                           {64, 65}, {100, 3000}, {3000, 100}, {1500, 1500}, {4095, 4097}};
    ScopedTuning low(prepared_above(1));
    for (const Sizes& s : cases) {
        PreparedFactor factor(random_operand(s.factor));
        for (int round = 0; round < 2; ++round) {  // the second reuses the kept spectra
            const Nat x = random_nat(s.x, random_shape());
            EXPECT_EQ(factor.times(x), gmp_mul(factor.value(), x)) << s.factor << " x " << s.x;
        }
        EXPECT_EQ(factor.squared(), gmp_mul(factor.value(), factor.value())) << s.factor;
        EXPECT_EQ(factor.times(factor.value()), gmp_mul(factor.value(), factor.value()))
            << s.factor;  // after the square's spectra
    }
}

TEST(NatPreparedFactor, LargestCoefficientsSurvive) {
    // All-ones words make every coefficient as large as it can be; the
    // longest lengths lie past the kept root tables.
    ScopedTuning low(prepared_above(1));
    for (std::size_t n : {1u, 2u, 1000u, 20000u, 70000u}) {
        PreparedFactor ones(all_ones_words(n));
        EXPECT_EQ(ones.squared(), gmp_mul(ones.value(), ones.value())) << n;
        const Nat longer = all_ones_words(n + 3);
        EXPECT_EQ(ones.times(longer), gmp_mul(ones.value(), longer)) << n;
    }
    // nat::mul's own transforms, on the same worst case.
    ScopedTuning transforms(low_thresholds(4, 1));
    for (std::size_t n : {1u, 2u, 1000u, 70000u}) {
        const Nat ones = all_ones_words(n);
        EXPECT_EQ(sqr(ones), gmp_mul(ones, ones)) << n;
    }
}

TEST(NatPreparedFactor, WrappedProductsMatchGmp) {
    ScopedTuning low(prepared_above(1));
    // 5: no cyclic transform of that length; 3, 768 and 3072: three blocks.
    for (std::size_t n : {1u, 2u, 3u, 5u, 768u, 2048u, 3072u, 4096u}) {
        PreparedFactor factor(random_words(n > 5 ? n - 5 : n));
        for (std::size_t x_words : {std::size_t(1), n / 2 + 1, n, 2 * n + 1}) {  // the last wraps x first
            const Nat x = random_nat(x_words, random_shape());
            EXPECT_EQ(factor.times_wrapped(x, n), gmp_wrapped(gmp_mul(factor.value(), x), n)) << n << ", " << x_words;
            EXPECT_EQ(mul_wrapped(x, factor.value(), n), gmp_wrapped(gmp_mul(factor.value(), x), n)) << n;
        }
    }
    // A factor longer than the length, wrapped before its spectra are kept.
    PreparedFactor long_factor(random_words(3000));
    const Nat x = random_words(1000);
    EXPECT_EQ(long_factor.times_wrapped(x, 1024), gmp_wrapped(gmp_mul(long_factor.value(), x), 1024));
    EXPECT_EQ(long_factor.times(x), gmp_mul(long_factor.value(), x));
    // The modulus as a factor: every product is zero.
    PreparedFactor ones(all_ones_words(2048));
    EXPECT_EQ(ones.times_wrapped(random_words(2000), 2048), Nat{});
}

TEST(NatPreparedFactor, ShortOperandsSkipTheTransforms) {
    ScopedTuning high(prepared_above(100));
    PreparedFactor factor(random_words(150));
    // Where the vector transform is in force, its own threshold decides.
    EXPECT_EQ(factor.transforms(100), !detail::vector_transform_in_force());
    {
        ScopedTuning vector_low(kelvara::testing::with(&Tuning::vector_transform_mul, 100));
        EXPECT_TRUE(factor.transforms(100));
    }
    EXPECT_FALSE(factor.transforms(99));
    EXPECT_FALSE(PreparedFactor(random_words(99)).transforms(1000));
    const Nat x = random_words(99);
    EXPECT_EQ(factor.times(x), gmp_mul(factor.value(), x));
    EXPECT_EQ(factor.times_wrapped(x, 128), gmp_wrapped(gmp_mul(factor.value(), x), 128));
}

TEST(NatPreparedFactor, ZeroGivesZero) {
    ScopedTuning low(prepared_above(1));
    PreparedFactor zero(Nat{});
    EXPECT_EQ(zero.times(random_words(5)), Nat{});
    EXPECT_EQ(zero.squared(), Nat{});
    EXPECT_EQ(zero.times_wrapped(random_words(5), 4), Nat{});
    EXPECT_EQ(PreparedFactor(random_words(5)).times(Nat{}), Nat{});
    EXPECT_EQ(PreparedFactor(Nat{0, 0}).value(), Nat{});  // high zero words dropped
}

}  // namespace
}  // namespace bits::nat
