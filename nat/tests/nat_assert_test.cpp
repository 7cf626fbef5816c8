// Where the precondition checks are compiled in (Debug, sanitizer and fuzz
// builds), a call that breaks one stops the program and names the condition.
#include <gtest/gtest.h>

#include "kelvara/nat/nat.hpp"
#include "nat_montgomery.hpp"
#include "nat_words.hpp"

namespace bits::nat {
namespace {

#if !defined(KELVARA_ASSERTIONS)
#define SKIP_WITHOUT_ASSERTIONS() GTEST_SKIP() << "this build compiles the precondition checks out"
#else
#define SKIP_WITHOUT_ASSERTIONS() GTEST_FLAG_SET(death_test_style, "threadsafe")
#endif

TEST(PreconditionDeathTest, BrokenPreconditionsStopTheProgram) {
    SKIP_WITHOUT_ASSERTIONS();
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
    EXPECT_DEATH(detail::mul_toom3(product, six.data(), 6, six.data(), 4, {}), "precondition failed: xn >= yn");
}

// A high zero word would make cmp answer by length and results come out a
// word too long; the entry points refuse it.
TEST(PreconditionDeathTest, UnnormalizedOperandsAreRefused) {
    SKIP_WITHOUT_ASSERTIONS();
    const Nat padded{1, 0}, one{1};
    Nat q, r;
    EXPECT_DEATH(cmp(padded, one), "precondition failed: detail::normalized");
    EXPECT_DEATH(cmp(one, padded), "precondition failed: detail::normalized");
    EXPECT_DEATH(add(one, padded), "precondition failed: detail::normalized");
    EXPECT_DEATH(mul(padded, one), "precondition failed: detail::normalized");
    EXPECT_DEATH(div_mod(padded, Nat{3}, q, r), "precondition failed: detail::normalized");
    EXPECT_DEATH(pow_mod(Nat{2}, padded, Nat{7}), "precondition failed: detail::normalized");
}

// Outputs that nat_words.hpp keeps apart from the inputs: the product's and
// the quotient's words, and the rows' z against x.
TEST(PreconditionDeathTest, AliasedOutputsAreRefused) {
    SKIP_WITHOUT_ASSERTIONS();
    Word w[16] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_DEATH(detail::mul_words(w + 2, w, 4, w + 8, 4), "precondition failed: disjoint");
    EXPECT_DEATH(detail::sqr_words(w + 3, w, 4), "precondition failed: disjoint");
    EXPECT_DEATH(detail::mul_basecase(w + 8, w + 4, 5, w, 3), "precondition failed: disjoint");
    EXPECT_DEATH(detail::addmul_vvw(w + 1, w, 3, 4), "precondition failed: disjoint");
    Word v[2] = {1, Word(1) << 63};
    EXPECT_DEATH(detail::divide_words(w, 4, v, 2, w + 3), "precondition failed: division_apart");
    EXPECT_DEATH(detail::divide_schoolbook(w, v, 2, 1, w + 1), "precondition failed: division_apart");
    EXPECT_DEATH(detail::mul_low_words(w + 1, w, w + 8, 4), "precondition failed: disjoint");
}

// Each recursion checks the scratch it is given against its own *_itch, and
// mul_words against the whole recursion's.
TEST(PreconditionDeathTest, ShortScratchIsRefused) {
    SKIP_WITHOUT_ASSERTIONS();
    constexpr std::size_t n = 96;
    std::vector<Word> x(n, ~Word(0)), y(n, 3), z(2 * n);
    std::vector<Word> scratch(detail::mul_itch(n));
    using detail::Scratch;
    auto short_of = [&](std::size_t words) { return Scratch(scratch.data(), words - 1); };
    EXPECT_DEATH(detail::mul_karatsuba(z.data(), x.data(), n, y.data(), n, short_of(detail::mul_karatsuba_itch(n))),
                 "precondition failed: scratch.size.. >= mul_karatsuba_itch");
    EXPECT_DEATH(detail::sqr_toom3(z.data(), x.data(), n, short_of(detail::sqr_toom3_itch(n))),
                 "precondition failed: scratch.size.. >= sqr_toom3_itch");
    EXPECT_DEATH(detail::mul_toom4(z.data(), x.data(), n, y.data(), n, short_of(detail::mul_toom4_itch(n))),
                 "precondition failed: scratch.size.. >= mul_toom4_itch");
    EXPECT_DEATH(detail::mul_toom42(z.data(), x.data(), n, y.data(), n / 2, short_of(detail::mul_toom42_itch(n))),
                 "precondition failed: scratch.size.. >= mul_toom42_itch");
    EXPECT_DEATH(detail::mul_words(z.data(), x.data(), n, y.data(), n, short_of(detail::mul_itch(n))),
                 "precondition failed: scratch.size.. >= mul_itch");
    // Exactly the promised size is enough.
    detail::mul_karatsuba(z.data(), x.data(), n, y.data(), n, Scratch(scratch.data(), detail::mul_karatsuba_itch(n)));
    Nat product(z);
    normalize(product);
    EXPECT_EQ(mul(Nat(x), Nat(y)), product);
}

// The mulx/adx Montgomery kernels come from a table of multiples of four
// words, and take their scratch with its size.
TEST(PreconditionDeathTest, MontgomeryKernelOutsideItsTableIsRefused) {
    SKIP_WITHOUT_ASSERTIONS();
    std::vector<Word> r(64), a(64, 1), m(64, 1), t(detail::mont_adx_itch(64));
    for (std::size_t n : {std::size_t(0), std::size_t(6), detail::kFusedMaxWords + 4})
        EXPECT_DEATH(detail::mont_mul_adx(r.data(), a.data(), a.data(), m.data(), 1, n, t),
                     "precondition failed: fused_size")
            << n;
    const detail::Scratch short_t(t.data(), detail::mont_adx_itch(8) - 1);
    EXPECT_DEATH(detail::mont_sqr_adx(r.data(), a.data(), m.data(), 1, 8, short_t),
                 "precondition failed: .*size.. >= mont_adx_itch");
}

}  // namespace
}  // namespace bits::nat
