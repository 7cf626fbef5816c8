// Products, squares and truncated products against GMP.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

// Checks mul, sqr and mul_low, returned and into a kept result, on whatever tuning and kernels the
// caller has put in force. ASSERT_EQ returns from this function only, so after a mismatch the
// caller's loop still goes on to its next threshold.
void expect_products_match(std::size_t max_words, int iterations) {
    for (int iter = 0; iter < iterations; ++iter) {
        Nat x = random_operand(max_words), y = random_operand(max_words);
        if (below(4) == 0) y = random_operand(8);  // lopsided shapes
        Mpz mx(x), my(y), want;
        mpz_mul(want, mx, my);
        ASSERT_EQ(mul(x, y), to_nat(want)) << hex(x) << " * " << hex(y);
        // Starts with unrelated words, so a stale word left above a shorter product would show;
        // the sqr below then reuses it while it holds x*y.
        Nat into = random_operand(2 * max_words);  // a kept result, longer or shorter
        mul(x, y, into);
        ASSERT_EQ(into, to_nat(want)) << hex(x) << " * " << hex(y) << " into a kept result";
        mpz_mul(want, mx, mx);
        ASSERT_EQ(sqr(x), to_nat(want)) << hex(x) << "^2";
        sqr(x, into);
        ASSERT_EQ(into, to_nat(want)) << hex(x) << "^2 into a kept result";
        // The cut runs from 0 to 69 bits past the operands' combined length, so it falls at
        // nothing, inside a word, and beyond the whole product. The 70 also keeps the bound above
        // zero when both operands are empty.
        std::size_t n = below((x.size() + y.size()) * 64 + 70);
        // want holds the square by now, so the full product is computed again before GMP reduces
        // it.
        mpz_mul(want, mx, my);
        mpz_fdiv_r_2exp(want, want, n);
        ASSERT_EQ(mul_low(x, y, n), to_nat(want)) << hex(x) << " * " << hex(y) << " mod 2^" << n;
    }
}

// Words run from the lowest up: (2^64-1)^2 = 2^128 - 2^65 + 1, which is the word 1 below the word
// 2^64 - 2, or {1, max - 1}.
TEST(NatMul, TableCases) {
    const Word max = ~Word(0);
    EXPECT_EQ(mul({}, {5}), Nat{});
    EXPECT_EQ(mul({max}, {max}), (Nat{1, max - 1}));
    EXPECT_EQ(sqr({max, max}), (Nat{1, 0, max - 1, max}));
    EXPECT_EQ(mul_low({max}, {max}, 64), Nat{1});
    EXPECT_EQ(mul_low({3}, {5}, 0), Nat{});
}

TEST(NatMul, SmallOperandsMatchGmp) { expect_products_match(70, 1500); }

TEST(NatMul, LargeOperandsMatchGmp) { expect_products_match(600, 60); }

TEST(NatMul, RecursivePathsMatchGmp) {
    for (std::size_t threshold : {2, 3, 4, 5, 8}) {
        ScopedTuning low(low_thresholds(threshold));
        expect_products_match(70, 400);
    }
}

TEST(NatMul, ToomProductsMatchGmp) {
    for (std::size_t threshold : {3, 5, 9}) {
        // kNever sits where the transform tests below pass their threshold, which keeps these
        // products off the transform.
        ScopedTuning low(low_thresholds(threshold, kelvara::testing::kNever, threshold));
        expect_products_match(90, 400);
    }
    ScopedTuning low(low_thresholds(20, kelvara::testing::kNever, 40));
    expect_products_match(1500, 10);
}

TEST(NatMul, TransformProductsMatchGmp) {
    for (std::size_t threshold : {1, 7, 40}) {
        ScopedTuning low(low_thresholds(4, threshold));
        expect_products_match(90, 300);
    }
    ScopedTuning low(low_thresholds(32, 300));
    expect_products_match(2000, 10);
}

// Coefficients near their bound: all-ones operands make every convolution
// term (2^64-1)^2 and their sums as large as they get.
TEST(NatMul, TransformProductsOfAllOnes) {
    // With 64-bit coefficients, the middle term for 4097 words sums 4097 products of nearly 2^128
    // each, just over 2^140.
    ScopedTuning low(low_thresholds(32, 1));
    for (std::size_t n : {1, 2, 3, 1000, 4097}) {
        Nat x = random_nat(n, Shape::AllOnes);
        Mpz mx(x), want;
        mpz_mul(want, mx, mx);
        ASSERT_EQ(sqr(x), to_nat(want)) << n;
        // Adding zero gives an equal value in a separate object, so mul gets two distinct factors.
        ASSERT_EQ(mul(x, add(x, {})), to_nat(want)) << n;
    }
}

TEST(NatMul, PortableKernelsMatchGmp) {
    PortableKernels portable;
    expect_products_match(70, 300);
    ScopedTuning low(low_thresholds(4));
    expect_products_match(70, 300);
}

// The forms into a kept result, with the result one of the factors: through
// the basecase's buffer for the smallest sizes, else a fresh product.
TEST(NatMul, ResultMayBeAFactor) {
    for (std::size_t xn : {1, 4, 8, 9, 50}) {
        for (std::size_t yn : {1, 3, 8, 37}) {
            const Nat x = random_nat(xn, Shape::Uniform), y = random_nat(yn, Shape::AllOnes);
            Mpz mx(x), my(y), want;
            mpz_mul(want, mx, my);
            Nat z = x;
            mul(z, y, z);
            EXPECT_EQ(z, to_nat(want)) << xn << " x " << yn;
            // The call above overwrote z, so it is loaded again before each aliasing pattern:
            // first factor, second factor, the square's operand, then both factors at once.
            z = y;
            mul(x, z, z);
            EXPECT_EQ(z, to_nat(want)) << xn << " x " << yn;
            mpz_mul(want, mx, mx);
            z = x;
            sqr(z, z);
            EXPECT_EQ(z, to_nat(want)) << xn << "^2";
            z = x;
            mul(z, z, z);
            EXPECT_EQ(z, to_nat(want)) << xn << "^2";
        }
    }
}

// Here the returned product is assigned over an operand, so the expected value is taken
// beforehand, while the operands are intact.
TEST(NatMul, OutputMayAliasInput) {
    Nat x = random_nat(50, Shape::Uniform), y = random_nat(37, Shape::Runs);
    Nat want = mul(x, y);
    x = mul(x, y);
    EXPECT_EQ(x, want);
    want = sqr(y);
    y = mul(y, y);
    EXPECT_EQ(y, want);
}

}  // namespace
}  // namespace bits::nat
