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
    for (std::size_t n : {1u, 2u, 1000u, 20000u}) {
        const Nat ones(n, ~Word{0});
        EXPECT_EQ(transform_sqr(ones), bits::nat::sqr(ones)) << n;
        EXPECT_EQ(transform_mul(ones, Nat(n + 3, ~Word{0})), bits::nat::mul(ones, Nat(n + 3, ~Word{0}))) << n;
    }
}

TEST(TransformMultiply, ZeroGivesZero) {
    EXPECT_EQ(transform_mul(Nat{}, random_words(5)), Nat{});
    EXPECT_EQ(transform_sqr(Nat{}), Nat{});
}

}  // namespace
}  // namespace radix::detail
