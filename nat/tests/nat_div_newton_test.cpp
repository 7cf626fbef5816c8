// Division by a Newton reciprocal against GMP, at sizes around the switch
// and with divisors whose reciprocals sit at the edges of their word counts.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

// The Newton path itself on u (below B^qn v) by v (top bit set).
void expect_newton_matches(const Nat& u, const Nat& v, std::size_t qn) {
    Mpz mu(u), mv(v), wq, wr;
    mpz_tdiv_qr(wq, wr, mu, mv);
    Nat work = u, q(qn);
    work.resize(v.size() + qn, 0);
    detail::divide_newton(work.data(), work.size(), v.data(), v.size(), q.data());
    work.resize(v.size());
    normalize(work);
    normalize(q);
    ASSERT_EQ(q, to_nat(wq)) << hex(u) << " / " << hex(v);
    ASSERT_EQ(work, to_nat(wr)) << hex(u) << " % " << hex(v);
}

enum class Divisor { Random, AllOnes, PowerOfTwo, JustAbovePowerOfTwo, TopHalfAllOnes, TopHalfPowerOfTwo, kCount };

// n words with the top bit set; the last four put the reciprocal, or that of
// the divisor's top half from which Newton's step starts, at a boundary of
// its word count (2 B^k exactly, just below it, just above B^k).
Nat shaped_divisor(std::size_t n, Divisor shape) {
    const Word top = Word(1) << 63;
    Nat v = random_nat(n, Shape::Uniform);
    const std::size_t half = n - n / 2;
    switch (shape) {
        case Divisor::AllOnes:
            std::fill(v.begin(), v.end(), ~Word(0));
            break;
        case Divisor::PowerOfTwo:
            std::fill(v.begin(), v.end(), 0);
            break;
        case Divisor::JustAbovePowerOfTwo:
            std::fill(v.begin(), v.end(), 0);
            v[0] = 1;
            break;
        case Divisor::TopHalfAllOnes:
            std::fill(v.end() - std::ptrdiff_t(half), v.end(), ~Word(0));
            break;
        case Divisor::TopHalfPowerOfTwo:
            std::fill(v.end() - std::ptrdiff_t(half), v.end(), 0);
            break;
        default:
            break;
    }
    v.back() |= top;
    return v;
}

// qn quotient words' worth of dividend: random, or q v + r with the quotient
// words all ones or the remainder v - 1, where estimates are most often off.
Nat shaped_dividend(const Nat& v, std::size_t qn) {
    const Nat ones(qn, ~Word(0));
    switch (below(4)) {
        case 0:
            return add(mul(ones, v), sub(v, from_word(1)));
        case 1:
            return add(mul(random_nat(qn, Shape::Uniform), v), sub(v, from_word(1)));
        case 2:
            return add(mul(random_nat(qn, random_shape()), v), mod(random_nat(v.size(), random_shape()), v));
        default: {
            Nat u = random_nat(v.size() + qn, Shape::Uniform);
            if (cmp(shr(u, 64 * qn), v) >= 0) u.back() = v.back() - 1;  // top words below v
            // A top word of 1 in v leaves a zero there.
            normalize(u);
            return u;
        }
    }
}

// Newton's division from `words` on, its reciprocals by Newton's steps from
// `reciprocal` words on, its products modulo B^w - 1 from `wrapped` on.
Tuning newton_from(std::size_t words, std::size_t reciprocal, std::size_t wrapped = Tuning{}.newton_wrapped) {
    Tuning t = tuning();
    t.newton_div = words;
    t.newton_div_long = words;
    t.newton_reciprocal = reciprocal;
    t.newton_wrapped = wrapped;
    return t;
}

// Divisor and quotient sizes on both sides of the switch (t words), several
// Newton steps deep, with one block, an odd-sized first block, or many; each
// with plain products and with products modulo B^w - 1 by transforms.
TEST(NatDivNewton, SizesAroundTheSwitchMatchGmp) {
    const std::pair<std::size_t, std::size_t> switches[] = {{4, 4}, {5, 5}, {9, 4}, {16, 16}, {16, 6}};
    for (std::size_t wrapped : {Tuning{}.newton_wrapped, std::size_t(2)}) {
        for (auto [t, reciprocal] : switches) {
            ScopedTuning low(newton_from(t, reciprocal, wrapped));
            for (std::size_t n : {t, t + 1, 2 * t - 1, 2 * t + 3, 7 * t}) {
                for (std::size_t qn : {t, t + 1, n - 1, n, n + 1, 3 * n + 2}) {
                    if (qn < t) continue;
                    for (int shape = 0; shape < int(Divisor::kCount); ++shape) {
                        Nat v = shaped_divisor(n, Divisor(shape));
                        for (int iter = 0; iter < 3; ++iter) {
                            expect_newton_matches(shaped_dividend(v, qn), v, qn);
                            if (::testing::Test::HasFatalFailure()) return;
                        }
                    }
                }
            }
        }
    }
}

// Through div_mod: normalization and the choice between the algorithms, on
// random and crafted operands of any shape.
TEST(NatDivNewton, DivModMatchesGmpWithTheSwitchLowered) {
    for (std::size_t t : {4, 6, 11}) {
        ScopedTuning low(newton_from(t, t));
        for (int iter = 0; iter < 600; ++iter) {
            Nat v = random_nat(1 + below(60), random_shape());
            Nat u = below(2) ? random_nat(v.size() + below(150), random_shape()) : shaped_dividend(v, 1 + below(100));
            expect_division_matches(u, v);
            if (HasFatalFailure()) return;
        }
    }
}

// With the thresholds as shipped: reciprocals by Newton's steps from one by
// Burnikel-Ziegler, and products by the transforms.
TEST(NatDivNewton, LongOperandsMatchGmp) {
    const std::size_t n = tuning().newton_div + 700;
    for (int shape : {int(Divisor::Random), int(Divisor::AllOnes), int(Divisor::TopHalfPowerOfTwo)}) {
        Nat v = shaped_divisor(n, Divisor(shape));
        expect_newton_matches(shaped_dividend(v, n + 3), v, n + 3);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace bits::nat
