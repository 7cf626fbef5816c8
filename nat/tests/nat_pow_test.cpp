// Powers against GMP: odd, even, power-of-two and unit moduli, low-bit powers
// and exact powers with a size bound.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

// The modulus must not be zero, since mpz_powm divides by it. ASSERT_EQ returns from this helper
// only, so a caller's loop carries on after a mismatch.
void expect_pow_mod_matches(const Nat& b, const Nat& e, const Nat& m) {
    Mpz mb(b), me(e), mm(m), want;
    mpz_powm(want, mb, me, mm);
    ASSERT_EQ(pow_mod(b, e, m), to_nat(want)) << hex(b) << " ^ " << hex(e) << " mod " << hex(m);
}

// The result is never zero, because random_nat keeps its top word non-zero. An even modulus may
// outgrow max_words by up to three words, as the shift reaches 150 bits. The power of two discards
// the number drawn first and may be 2^0 = 1.
Nat random_modulus(std::size_t max_words, int kind) {
    Nat m = random_nat(1 + below(max_words), random_shape());
    switch (kind) {
        case 0:
            m[0] |= 1;
            break;  // odd
        case 1:
            m = shl(m, 1 + below(150));
            break;  // even
        case 2:
            m = shl(from_word(1), below(max_words * 64));
            break;  // power of two
        default:
            break;
    }
    return m;
}

TEST(NatPow, PowModTableCases) {
    // Modulo 1 even x^0 is zero, the empty Nat, while 0^0 modulo 7 counts as 1.
    EXPECT_EQ(pow_mod({5}, {}, {1}), Nat{});
    EXPECT_EQ(pow_mod({5}, {3}, {1}), Nat{});
    EXPECT_EQ(pow_mod({}, {}, {7}), Nat{1});
    EXPECT_EQ(pow_mod({}, {3}, {7}), Nat{});
    EXPECT_EQ(pow_mod({3}, {5}, {7}), Nat{5});
    EXPECT_EQ(pow_mod({3}, {5}, {8}), Nat{3});
    // 10^4 = 10000 = 833 * 12 + 4, with a modulus that is even but no power of two.
    EXPECT_EQ(pow_mod({10}, {4}, {12}), Nat{4});
}

TEST(NatPow, PowModMatchesGmp) {
    for (int iter = 0; iter < 400; ++iter) {
        int kind = int(below(4));
        Nat m = random_modulus(10, kind);
        Nat b = below(4) == 0 ? add(m, random_operand(3)) : random_operand(12);
        Nat e = random_operand(below(5) == 0 ? 12 : 2);
        expect_pow_mod_matches(b, e, m);
    }
}

TEST(NatPow, PowModAt2048Bits) {
    for (int kind = 0; kind < 3; ++kind) {
        for (int iter = 0; iter < 3; ++iter) {
            Nat m = kind == 2 ? shl(from_word(1), 2048) : random_nat(32, Shape::Uniform);
            if (kind == 0) m[0] |= 1;
            // Clearing three bits makes the modulus a multiple of 8; the other 31 words keep it
            // from becoming zero.
            if (kind == 1) m[0] &= ~Word(7);
            expect_pow_mod_matches(random_nat(32, random_shape()), random_nat(32, Shape::Uniform), m);
        }
    }
}

// Montgomery products and low-half products of Karatsuba size, on small moduli.
TEST(NatPow, RecursiveProductsInsidePowers) {
    ScopedTuning low(low_thresholds(3));
    for (int iter = 0; iter < 150; ++iter) {
        Nat m = random_modulus(14, int(below(3)));
        expect_pow_mod_matches(random_operand(16), random_operand(3), m);
        Nat b = random_operand(14), e = random_operand(2);
        // Setting bit n of a zero value gives 2^n. With n = 0 the modulus is 1 and both sides must
        // be zero.
        std::size_t n = below(15 * 64);
        Mpz mb(b), me(e), mm, want;
        mpz_setbit(mm, n);
        mpz_powm(want, mb, me, mm);
        ASSERT_EQ(pow_low(b, e, n), to_nat(want)) << hex(b) << " ^ " << hex(e) << " mod 2^" << n;
    }
}

TEST(NatPow, PowLowMatchesGmp) {
    for (int iter = 0; iter < 400; ++iter) {
        Nat b = random_operand(12), e = random_operand(below(5) == 0 ? 12 : 2);
        std::size_t n = below(13 * 64);
        Mpz mb(b), me(e), mm, want;
        mpz_setbit(mm, n);
        mpz_powm(want, mb, me, mm);
        ASSERT_EQ(pow_low(b, e, n), to_nat(want)) << hex(b) << " ^ " << hex(e) << " mod 2^" << n;
    }
    EXPECT_EQ(pow_low({3}, {}, 0), Nat{});
    EXPECT_EQ(pow_low({3}, {}, 1), Nat{1});
    EXPECT_EQ(pow_low({2}, {~Word(0), 5}, 2048), Nat{});    // even base, huge exponent
    EXPECT_EQ(pow_low({3}, {0, 0, 0, 0, 1}, 258), Nat{1});  // 3^(2^256) mod 2^258
    // 3^(2^k) is 1 + 2^(k+2) modulo 2^(k+3): for k = 1, 9 = 1 + 8 modulo 16. With k = 256 the
    // extra bit is bit 258, which the line above cuts off and this one keeps.
    EXPECT_EQ(pow_low({3}, {0, 0, 0, 0, 1}, 259), add(shl({1}, 258), {1}));
}

TEST(NatPow, PowBoundedStopsAtTheBound) {
    for (int iter = 0; iter < 300; ++iter) {
        Nat b = random_operand(3);
        unsigned long e = below(4) == 0 ? below(5) : below(300);
        Mpz mb(b), want;
        mpz_pow_ui(want, mb, e);
        // mpz_sizeinbase gives 1 for zero, but pow_bounded counts zero as 0 bits.
        std::size_t exact = mpz_sgn(want.v) ? mpz_sizeinbase(want, 2) : 0;
        Nat got{42};
        ASSERT_TRUE(pow_bounded(b, from_word(e), exact, got)) << hex(b) << " ^ " << e;
        ASSERT_EQ(got, to_nat(want));
        // No bound is smaller than 0, and exact - 1 would wrap round to the largest size_t.
        if (exact == 0) continue;
        // The 42 is a marker: a refused power must leave the caller's result as it was.
        got.assign(1, 42);
        ASSERT_FALSE(pow_bounded(b, from_word(e), exact - 1, got)) << hex(b) << " ^ " << e;
        ASSERT_EQ(got, Nat{42});
    }
}

TEST(NatPow, PowBoundedRefusesHugePowersAtOnce) {
    Nat got;
    EXPECT_FALSE(pow_bounded({2}, {~Word(0), ~Word(0)}, 2048, got));
    EXPECT_FALSE(pow_bounded({3}, {~Word(0)}, 2048, got));
    EXPECT_TRUE(pow_bounded({1}, {~Word(0), ~Word(0)}, 1, got));
    EXPECT_EQ(got, Nat{1});
    EXPECT_TRUE(pow_bounded({}, {~Word(0), ~Word(0)}, 0, got));
    EXPECT_EQ(got, Nat{});
    // 2^2047 has exactly 2048 bits and just fits; 2^2048 needs one more and is refused.
    EXPECT_TRUE(pow_bounded({2}, {2047}, 2048, got));
    EXPECT_EQ(got, shl({1}, 2047));
    EXPECT_FALSE(pow_bounded({2}, {2048}, 2048, got));
}

}  // namespace
}  // namespace bits::nat
