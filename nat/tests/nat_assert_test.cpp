// Where the precondition checks are compiled in (Debug, sanitizer and fuzz
// builds), a call that breaks one stops the program and names the condition.
#include <gtest/gtest.h>

#include "kelvara/nat/nat.hpp"
#include "nat_words.hpp"

namespace bits::nat {
namespace {

TEST(PreconditionDeathTest, BrokenPreconditionsStopTheProgram) {
#if !defined(KELVARA_ASSERTIONS)
    GTEST_SKIP() << "this build compiles the precondition checks out";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Nat x{5, 1}, y{7};
    Nat q, r;
    EXPECT_DEATH(sub(y, x), "precondition failed: x.size.. >= y.size");
    EXPECT_DEATH(sub({1}, {2}), "precondition failed: b == 0");
    EXPECT_DEATH(div_mod(x, Nat{}, q, r), "precondition failed: !v.empty");
    EXPECT_DEATH(div_mod(x, y, q, q), "precondition failed: &q != &u");
    Word z[4] = {};
    EXPECT_DEATH(shl_vu(z, x.data(), 64, 2), "precondition failed: s < kWordBits");
    EXPECT_DEATH(detail::mul_basecase(z, y.data(), 1, x.data(), 2), "precondition failed: xn >= yn");
    const Nat six(6, 1);  // toom3 needs yn > 2 ceil(xn / 3): 6 words against 4 is too short
    Word product[10] = {};
    EXPECT_DEATH(detail::toom3_mul(product, six.data(), 6, six.data(), 4, nullptr), "precondition failed: xn >= yn");
#endif
}

}  // namespace
}  // namespace bits::nat
