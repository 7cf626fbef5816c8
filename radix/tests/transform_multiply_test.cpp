// Products by transforms against nat's own multiplication.
#include <gtest/gtest.h>

#include "radix/transform_multiply.hpp"
#include "random_inputs.hpp"

namespace radix::detail {
namespace {

using radix::testing::rng;

Nat random_words(std::size_t n) {
    Nat x(n);
    for (Word& w : x) w = rng()();
    if (n) x.back() |= 1;
    return x;
}

TEST(TransformMultiply, AgreesWithNatMultiplication) {
    struct Sizes {
        std::size_t x, y;
    };
    // Tiny and unbalanced shapes, and lengths just around powers of two.
    const Sizes cases[] = {{1, 1}, {1, 7}, {2, 3}, {31, 33}, {64, 64}, {65, 64}, {100, 3000}, {1500, 1500}, {4097, 4095}};
    for (const Sizes& s : cases) {
        const Nat x = random_words(s.x), y = random_words(s.y);
        EXPECT_EQ(transform_mul(x, y), bits::nat::mul(x, y)) << s.x << " x " << s.y;
        EXPECT_EQ(transform_sqr(x), bits::nat::sqr(x)) << s.x;
    }
}

TEST(TransformMultiply, LargestCoefficientsSurvive) {
    // All-ones words make every coefficient as large as it can be.
    for (std::size_t n : {1u, 2u, 1000u, 20000u, 70000u}) {  // the last past the kept twiddle tables
        const Nat ones(n, ~Word{0});
        EXPECT_EQ(transform_sqr(ones), bits::nat::sqr(ones)) << n;
        EXPECT_EQ(transform_mul(ones, Nat(n + 3, ~Word{0})), bits::nat::mul(ones, Nat(n + 3, ~Word{0}))) << n;
    }
}

Nat mersenne_words(std::size_t n) { return bits::nat::sub(bits::nat::shl(Nat{1}, 64 * n), Nat{1}); }

TEST(TransformMultiply, FoldingIsTheRemainderModuloAllOnes) {
    for (std::size_t n : {1u, 4u, 64u})
        for (std::size_t z_words : {0u, 1u, 3u, 64u, 65u, 200u}) {
            const Nat z = random_words(z_words);
            EXPECT_EQ(fold_words(z, n), bits::nat::mod(z, mersenne_words(n))) << n << ", " << z_words;
        }
    // The modulus itself and its multiples fold to zero.
    EXPECT_EQ(fold_words(mersenne_words(4), 4), Nat{});
    EXPECT_EQ(fold_words(Nat(8, ~Word{0}), 4), Nat{});
}

TEST(TransformMultiply, CyclicProductsWrapAround) {
    for (std::size_t n : {2048u, 4096u}) {
        Factor factor(random_words(n - 5));
        for (std::size_t x_words : {std::size_t{1}, std::size_t{1500}, n}) {
            const Nat x = random_words(x_words);
            EXPECT_EQ(factor.cyclic_times(x, n), fold_words(bits::nat::mul(factor.value(), x), n)) << n << ", " << x_words;
            EXPECT_EQ(factor.times(x), bits::nat::mul(factor.value(), x)) << n << ", " << x_words;
        }
    }
    Factor ones(Nat(2048, ~Word{0}));  // the modulus: every product is zero
    EXPECT_EQ(ones.cyclic_times(random_words(2000), 2048), Nat{});
}

TEST(TransformMultiply, ZeroGivesZero) {
    EXPECT_EQ(transform_mul(Nat{}, random_words(5)), Nat{});
    EXPECT_EQ(transform_sqr(Nat{}), Nat{});
}

}  // namespace
}  // namespace radix::detail
