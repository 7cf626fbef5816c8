// Division against GMP, with divisors and dividends shaped to reach the rare
// correction steps of the quotient estimate.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

// u = q*v + r built from parts, so quotient words near the word maximum and
// remainders just below v come up far more often than by chance.
Nat crafted_dividend(const Nat& v) {
    Nat q = random_nat(1 + below(20), below(2) ? Shape::AllOnes : random_shape());
    Nat r = below(2) ? sub(v, from_word(1)) : mod(random_operand(v.size()), v);
    return add(mul(q, v), r);
}

TEST(NatDiv, TableCases) {
    const Word max = ~Word(0), top = Word(1) << 63;
    struct Case {
        Nat u, v;
    };
    const Case cases[] = {
        {{}, {7}},
        {{5}, {7}},
        {{7}, {7}},
        {{0, 0, 1}, {1, 1}},
        {{max, max, max}, {max, max}},
        {{0, 0, top}, {1, top}},  // qhat estimate one too large
        {{0, 0xfffffffffffe, top}, {max, top}},
        {{0, 0, 0, top - 1}, {1, 0, top}},  // add-back step
        {{3, 0, 0, top}, {1, 0, top}},
        {{0, max, max - 1}, {max, max}},
    };
    for (const auto& c : cases) expect_division_matches(c.u, c.v);
}

TEST(NatDiv, RandomOperandsMatchGmp) {
    for (int iter = 0; iter < 4000; ++iter) {
        Nat v = random_operand(40);
        if (v.empty()) continue;
        Nat u = below(2) ? random_operand(80) : crafted_dividend(v);
        expect_division_matches(u, v);
    }
}

TEST(NatDiv, LargeOperandsMatchGmp) {
    for (int iter = 0; iter < 40; ++iter) {
        Nat v = random_nat(1 + below(700), random_shape());
        Nat u = below(2) ? random_nat(v.size() + below(900), random_shape()) : crafted_dividend(v);
        expect_division_matches(u, v);
    }
}

// Recursive division with its base case lowered to a few words, so that the
// block corrections and the equal-top-words estimate come up often.
TEST(NatDiv, RecursivePathsMatchGmp) {
    for (std::size_t threshold : {2, 3, 4, 6}) {
        ScopedTuning low(low_thresholds(threshold));
        for (int iter = 0; iter < 800; ++iter) {
            Nat v = random_operand(40);
            if (v.empty()) continue;
            Nat u = below(2) ? random_operand(90) : crafted_dividend(v);
            expect_division_matches(u, v);
        }
    }
}

TEST(NatDiv, DivWordMatchesGmp) {
    for (int iter = 0; iter < 3000; ++iter) {
        Nat x = random_operand(40);
        Word d = below(3) == 0 ? ~Word(0) - below(3) : (rng()() >> below(64)) | 1;
        Mpz mx(x), want;
        Word r = mpz_tdiv_q_ui(want, mx, d);
        Nat q = x;
        ASSERT_EQ(div_word(q, d), r) << hex(x) << " % " << d;
        ASSERT_EQ(q, to_nat(want)) << hex(x) << " / " << d;
    }
}

TEST(NatDiv, ModMayAliasItsOperands) {
    Nat u = random_nat(30, Shape::Uniform), v = random_nat(11, Shape::Runs);
    Nat want = mod(u, v);
    u = mod(u, v);
    EXPECT_EQ(u, want);
    EXPECT_EQ(mod(v, v), Nat{});
}

}  // namespace
}  // namespace bits::nat
