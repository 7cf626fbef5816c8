// The transforms' shapes (lengths of 2^k and 3*2^k points, coefficients of
// 64 to 92 bits) and products in every shape against GMP, at the sizes where
// the shape changes.
#include <gtest/gtest.h>

#include <bit>

#include "nat_ntt.hpp"
#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;
using detail::product_shape;
using detail::transform_length;
using detail::TransformShape;

Nat gmp_mul(const Nat& x, const Nat& y) {
    Mpz mx(x), my(y), z;
    mpz_mul(z, mx, my);
    return to_nat(z);
}

TEST(NatTransformShape, LengthsArePowersOfTwoOrThreeTimesOne) {
    struct Case {
        std::size_t coefficients, length;
    };
    const Case cases[] = {{1, 1},       {2, 2},         {3, 3},          {4, 4},          {5, 6},
                          {6, 6},       {7, 8},         {9, 12},         {12, 12},        {13, 16},
                          {17, 24},     {25, 32},       {3073, 4096},    {4097, 6144},    {6144, 6144},
                          {6145, 8192}, {98304, 98304}, {98305, 131072}, {131073, 196608}};
    for (const Case& c : cases) EXPECT_EQ(transform_length(c.coefficients), c.length) << c.coefficients;
}

// The chosen coefficients hold the product, stay below the primes' product
// (2^185 at least), and never take more points than words as coefficients.
TEST(NatTransformShape, ProductShapesFitTheirBound) {
    for (std::size_t xn : {1u, 2u, 9u, 700u, 4097u, 51563u, 300000u})
        for (std::size_t yn : {1u, 3u, 700u, 51563u}) {
            const TransformShape s = product_shape(xn, yn);
            const std::size_t cx = detail::coefficient_count(xn, s.bits), cy = detail::coefficient_count(yn, s.bits);
            EXPECT_GE(s.bits, 64u);
            EXPECT_LE(s.bits, 92u);
            EXPECT_LE(cx + cy - 1, s.n) << xn << " x " << yn;
            EXPECT_EQ(transform_length(cx + cy - 1), s.n) << xn << " x " << yn;
            EXPECT_LE(2 * s.bits + std::bit_width(std::min(cx, cy)), 185u) << xn << " x " << yn;
            EXPECT_LE(s.n, transform_length(xn + yn - 1)) << xn << " x " << yn;
        }
    // 3.3 million bits by as many: 98,304 points of 68 bits, where words would take 131,072.
    EXPECT_EQ(product_shape(51563, 51563), (TransformShape{98304, 68}));
}

// The sizes in [from, to) where the balanced product's shape differs from
// the one a word less, and the word before each.
std::vector<std::size_t> shape_boundaries(std::size_t from, std::size_t to) {
    std::vector<std::size_t> sizes;
    for (std::size_t n = from; n < to; ++n)
        if (!(product_shape(n, n) == product_shape(n - 1, n - 1))) {
            sizes.push_back(n - 1);
            sizes.push_back(n);
        }
    return sizes;
}

// Random and all-ones operands (whose coefficients grow the most), products
// and squares, plain and by a kept factor, at every shape boundary up to
// 1,500 words and at every size below 40 words.
TEST(NatTransformProducts, MatchGmpAtEveryShapeBoundary) {
    ScopedTuning transforms(low_thresholds(8, 1));
    ScopedTuning kept(kelvara::testing::with(&Tuning::prepared_transform_mul, 1));
    std::vector<std::size_t> sizes = shape_boundaries(2, 1500);
    ASSERT_GT(sizes.size(), 20u);
    for (std::size_t n = 1; n < 40; ++n) sizes.push_back(n);
    for (std::size_t n : sizes)
        for (Shape shape : {Shape::Uniform, Shape::AllOnes}) {
            const Nat x = random_nat(n, shape), y = random_nat(n, shape);
            ASSERT_EQ(mul(x, y), gmp_mul(x, y)) << n;
            ASSERT_EQ(sqr(x), gmp_mul(x, x)) << n;
            PreparedFactor factor(x);
            ASSERT_EQ(factor.times(y), gmp_mul(x, y)) << n;
            ASSERT_EQ(factor.squared(), gmp_mul(x, x)) << n;
        }
}

// A kept factor meets operands whose fewest points are the same but whose
// own shapes would cut coefficients of other lengths: the kept spectra serve
// whenever their coefficients hold the product.
TEST(NatTransformProducts, KeptSpectraServeNeighbouringSizes) {
    ScopedTuning kept(kelvara::testing::with(&Tuning::prepared_transform_mul, 1));
    for (Shape shape : {Shape::Uniform, Shape::AllOnes}) {
        PreparedFactor factor(random_nat(1000, shape));
        for (std::size_t n = 900; n < 1100; n += 7) {
            const Nat x = random_nat(n, shape);
            ASSERT_EQ(factor.times(x), gmp_mul(factor.value(), x)) << n;
        }
    }
}

// Lopsided operands: the short one's few coefficients against many.
TEST(NatTransformProducts, MatchGmpWhenUnbalanced) {
    ScopedTuning transforms(low_thresholds(8, 1));
    struct Sizes {
        std::size_t x, y;
    };
    const Sizes cases[] = {{5000, 1}, {5000, 2}, {4097, 3}, {6145, 1500}, {3072, 3071}, {20000, 700}};
    for (const Sizes& s : cases)
        for (Shape shape : {Shape::Uniform, Shape::AllOnes, Shape::Runs}) {
            const Nat x = random_nat(s.x, shape), y = random_nat(s.y, shape);
            ASSERT_EQ(mul(x, y), gmp_mul(x, y)) << s.x << " x " << s.y;
        }
}

// The largest sizes take the longest coefficients their bound allows for the
// most terms: all-ones operands there are the worst case of the recombination.
TEST(NatTransformProducts, LargestCoefficientsAtLength) {
    for (std::size_t n : {24577u, 51563u, 98305u}) {
        const Nat x = random_nat(n, Shape::AllOnes);
        ASSERT_EQ(sqr(x), gmp_mul(x, x)) << n;
        const Nat y = random_nat(n - 1, Shape::Uniform);
        ASSERT_EQ(mul(x, y), gmp_mul(x, y)) << n;
    }
}

}  // namespace
}  // namespace bits::nat
