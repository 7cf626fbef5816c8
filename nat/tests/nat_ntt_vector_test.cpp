// The vector transform (nat_ntt_ifma.cpp) on its own, against GMP: its shapes
// (three primes below 2^50, coefficients of 64 to 68 bits), every shape
// boundary of the short products, and the long ones whose blocks pass the
// cache block.
#include <gtest/gtest.h>

#include <bit>

#include "nat_ntt_vector.hpp"
#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;
using detail::TransformShape;
using detail::vector_product_shape;

Nat gmp_mul(const Nat& x, const Nat& y) {
    Mpz mx(x), my(y), z;
    mpz_mul(z, mx, my);
    return to_nat(z);
}

// Whether terms products of two below 2^bits each stay below the primes' product.
bool below_primes(std::size_t terms, unsigned bits) {
    Mpz primes(Nat{1}), top(Nat{1});
    for (Word q : detail::kVectorPrimes) mpz_mul_ui(primes, primes, q);
    mpz_mul_2exp(top, top, bits);
    mpz_sub_ui(top, top, 1);
    mpz_mul(top, top, top);
    mpz_mul_ui(top, top, terms);
    return mpz_cmp(top, primes) < 0;
}

TEST(NatVectorTransformShape, ShapesFitTheirBound) {
    for (std::size_t xn : {700u, 4000u, 51563u, 200000u, 1000000u})
        for (std::size_t yn : {1u, 3u, 40u, 700u, 51563u}) {
            const TransformShape s = vector_product_shape(xn, yn);
            ASSERT_NE(s.n, 0u) << xn << " x " << yn;
            const std::size_t cx = detail::coefficient_count(xn, s.bits), cy = detail::coefficient_count(yn, s.bits);
            EXPECT_GE(s.bits, detail::kVectorMinBits);
            EXPECT_LE(s.bits, detail::kVectorMaxBits);
            EXPECT_EQ(detail::transform_length(cx + cy - 1), s.n) << xn << " x " << yn;
            EXPECT_TRUE(below_primes(std::min(cx, cy), s.bits)) << xn << " x " << yn;
            EXPECT_GE(s.n % 3 == 0 ? s.n / 3 : s.n, detail::kVectorMinBlock);
        }
    // Words where they fit; 66 bits put 50,000-word factors on 3 * 2^15
    // points, which the bound denies 51,563-word ones.
    EXPECT_EQ(vector_product_shape(4000, 4000), (TransformShape{8192, 64}));
    EXPECT_EQ(vector_product_shape(50000, 50000), (TransformShape{98304, 66}));
    EXPECT_EQ(vector_product_shape(51563, 51563), (TransformShape{131072, 64}));
    EXPECT_EQ(vector_product_shape(200000, 200000), (TransformShape{393216, 66}));
    EXPECT_EQ(vector_product_shape(1000000, 1000000), (TransformShape{2097152, 64}));
    // Too short for a block of 64 points, or too long for word coefficients:
    // the scalar transform takes those.
    EXPECT_EQ(vector_product_shape(10, 10).n, 0u);
    EXPECT_EQ(vector_product_shape(5000000, 5000000).n, 0u);
    EXPECT_NE(vector_product_shape(5000000, 1000).n, 0u);
}

class NatVectorTransformProducts : public ::testing::Test {
 protected:
    void SetUp() override {
        if (!detail::vector_transform_in_force())
            GTEST_SKIP() << "the vector transform is not in force (processor, KELVARA_CPU or build)";
    }
    static Nat product(const Nat& x, const Nat& y) {
        Nat z(x.size() + y.size());
#if defined(KELVARA_VECTOR_NTT)
        EXPECT_TRUE(detail::mul_ntt_ifma(z.data(), x.data(), x.size(), y.data(), y.size()));
#else
        ADD_FAILURE() << "the vector transform is not compiled in";
#endif
        normalize(z);
        return z;
    }
};

// Random and all-ones operands (the largest coefficients), products and
// squares, at every size up to 2,500 words where the shape changes.
TEST_F(NatVectorTransformProducts, MatchGmpAtEveryShapeBoundary) {
    std::vector<std::size_t> sizes;
    for (std::size_t n = 30; n < 2500; ++n)
        if (vector_product_shape(n, n).n != 0 && !(vector_product_shape(n, n) == vector_product_shape(n - 1, n - 1)))
            sizes.insert(sizes.end(), {n - 1, n});
    ASSERT_GT(sizes.size(), 10u);
    for (std::size_t n : sizes)
        for (Shape shape : {Shape::Uniform, Shape::AllOnes}) {
            const Nat x = random_nat(n, shape), y = random_nat(n, shape);
            if (vector_product_shape(n, n).n == 0) continue;
            ASSERT_EQ(product(x, y), gmp_mul(x, y)) << n;
            ASSERT_EQ(product(x, x), gmp_mul(x, x)) << n;
        }
}

// Blocks past the cache block, both kinds of length, 64- to 66-bit
// coefficients (200,000 words take the bound's tightest shape, which
// all-ones operands fill); from the longest down, so that the shorter ones
// also run on the longer ones' kept tables.
TEST_F(NatVectorTransformProducts, LongProductsMatchGmp) {
    for (std::size_t n : {200000u, 98305u, 51563u, 24577u, 12289u, 8192u, 6144u, 3000u}) {
        const Nat x = random_nat(n, Shape::AllOnes);
        ASSERT_EQ(product(x, x), gmp_mul(x, x)) << n;
        const Nat y = random_nat(n - 1, Shape::Uniform);
        ASSERT_EQ(product(x, y), gmp_mul(x, y)) << n;
    }
}

TEST_F(NatVectorTransformProducts, MatchGmpWhenUnbalanced) {
    struct Sizes {
        std::size_t x, y;
    };
    const Sizes cases[] = {{5000, 1}, {5000, 2}, {4097, 3}, {6145, 1500}, {20000, 700}, {100000, 40}};
    for (const Sizes& s : cases)
        for (Shape shape : {Shape::Uniform, Shape::AllOnes, Shape::Runs}) {
            const Nat x = random_nat(s.x, shape), y = random_nat(s.y, shape);
            ASSERT_EQ(product(x, y), gmp_mul(x, y)) << s.x << " x " << s.y;
        }
}

// Products modulo 2^(64 n) - 1 by the cyclic transform of n points: the
// shortest block of each kind, one past the cache block, operands of n words
// and less, the largest coefficients, and lengths it refuses.
TEST_F(NatVectorTransformProducts, WrappedProductsMatchGmp) {
    const auto gmp_wrapped = [](const Nat& x, const Nat& y, std::size_t n) {
        Mpz z(gmp_mul(x, y)), m(Nat(n, ~Word(0))), r;
        mpz_mod(r, z, m);
        return to_nat(r);
    };
    const auto wrapped = [](const Nat& x, const Nat& y, std::size_t n) {
        Nat z(n + 3);
#if defined(KELVARA_VECTOR_NTT)
        EXPECT_TRUE(detail::mul_wrapped_ntt_ifma(z.data(), n, x.data(), x.size(), y.data(), y.size())) << n;
#endif
        return wrap_words(z, n);
    };
    for (std::size_t n : {64u, 192u, 1024u, 3072u, 32768u})
        for (Shape shape : {Shape::Uniform, Shape::AllOnes})
            for (std::size_t yn : {std::size_t(1), n / 2 + 1, n}) {
                const Nat x = random_nat(n, shape), y = random_nat(yn, shape);
                ASSERT_EQ(wrapped(x, y, n), gmp_wrapped(x, y, n)) << n << " x " << yn;
                ASSERT_EQ(wrapped(y, y, n), gmp_wrapped(y, y, n)) << n << " x " << yn;
            }
#if defined(KELVARA_VECTOR_NTT)
    Nat z(100, 7);
    for (std::size_t n : {32u, 96u, 80u})
        EXPECT_FALSE(detail::mul_wrapped_ntt_ifma(z.data(), n, z.data(), 1, z.data(), 1)) << n;
    EXPECT_EQ(z, Nat(100, 7));  // untouched
#endif
}

}  // namespace
}  // namespace bits::nat
