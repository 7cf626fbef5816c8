// Comparison, bit queries, addition, subtraction and shifts against GMP.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

TEST(NatBasic, TableCases) {
    const Word max = ~Word(0);
    EXPECT_EQ(from_word(0), Nat{});
    EXPECT_EQ(from_word(5), Nat{5});
    EXPECT_EQ(power_of_two(0), Nat{1});
    EXPECT_EQ(power_of_two(63), Nat{Word(1) << 63});
    EXPECT_EQ(power_of_two(128), (Nat{0, 0, 1}));
    // The carry runs through both full words and adds a third: (2^128 - 1) + 1 = 2^128.
    EXPECT_EQ(add({max, max}, {1}), (Nat{0, 0, 1}));
    EXPECT_EQ(sub({0, 0, 1}, {1}), (Nat{max, max}));
    EXPECT_EQ(sub({4, 9}, {4, 9}), Nat{});
    EXPECT_EQ(shl({1}, 64), (Nat{0, 1}));
    EXPECT_EQ(shl({}, 100), Nat{});
    EXPECT_EQ(shr({0, 1}, 65), Nat{});
    EXPECT_EQ(shr({0, 1}, 64), Nat{1});
    EXPECT_EQ(low_bits({max, max}, 64), Nat{max});
    EXPECT_EQ(low_bits({max, max}, 0), Nat{});
    // 129 bits are two whole words and one bit more, so the top word 3 is cut to 1. In the next
    // case 2 is cut to 0, and the zero words below it must go as well, leaving the empty Nat.
    EXPECT_EQ(low_bits({0, 0, 3}, 129), (Nat{0, 0, 1}));
    EXPECT_EQ(low_bits({0, 0, 2}, 129), Nat{});
    EXPECT_EQ(bit_len({}), 0u);
    EXPECT_EQ(bit_len({0, 1}), 65u);
    Nat x{5};
    x.push_back(0);
    x.push_back(0);
    normalize(x);
    EXPECT_EQ(x, Nat{5});
}

TEST(NatBasic, IsPow2) {
    EXPECT_FALSE(is_pow2({}));
    EXPECT_TRUE(is_pow2({1}));
    EXPECT_TRUE(is_pow2({0, 0, Word(1) << 63}));
    // The top word alone is a power of two here; the low word has to be looked at too.
    EXPECT_FALSE(is_pow2({1, 0, 1}));
    EXPECT_FALSE(is_pow2({3}));
}

TEST(NatBasic, CompareAndBitsMatchGmp) {
    for (int iter = 0; iter < 3000; ++iter) {
        Nat x = random_operand(40);
        // Independent operands rarely agree in their high words, so a fifth of the pairs start
        // equal, and some then differ in a single bit.
        Nat y = below(5) == 0 ? x : random_operand(40);
        if (below(4) == 0 && !y.empty()) y[below(y.size())] ^= Word(1) << below(64);
        // The flip can clear the only bit of the top word, as {5, 1} becomes {5, 0}, and cmp
        // refuses a high zero word.
        normalize(y);
        Mpz mx(x), my(y);
        int want = mpz_cmp(mx, my);
        // mpz_cmp promises only a sign, so it is reduced to -1, 0 or 1.
        ASSERT_EQ(cmp(x, y), (want > 0) - (want < 0)) << hex(x) << " vs " << hex(y);
        // GMP gives zero a length of 1 digit, bit_len gives 0.
        ASSERT_EQ(bit_len(x), x.empty() ? 0 : mpz_sizeinbase(mx, 2));
        // The extra 70 lets the index pass the top word, where bits read as 0, and keeps the bound
        // above zero for an empty x.
        std::size_t i = below(x.size() * 64 + 70);
        ASSERT_EQ(test_bit(x, i), mpz_tstbit(mx, i) != 0);
    }
}

TEST(NatBasic, ArithmeticMatchesGmp) {
    for (int iter = 0; iter < 3000; ++iter) {
        Nat x = random_operand(40), y = random_operand(40);
        Mpz mx(x), my(y), want;
        mpz_add(want, mx, my);
        ASSERT_EQ(add(x, y), to_nat(want)) << hex(x) << " + " << hex(y);
        // sub requires x >= y.
        if (mpz_cmp(mx, my) >= 0) {
            mpz_sub(want, mx, my);
            ASSERT_EQ(sub(x, y), to_nat(want)) << hex(x) << " - " << hex(y);
        }
        std::size_t s = below(200);
        mpz_mul_2exp(want, mx, s);
        ASSERT_EQ(shl(x, s), to_nat(want));
        mpz_fdiv_q_2exp(want, mx, s);
        ASSERT_EQ(shr(x, s), to_nat(want));
        // A count beyond the length of x must return x unchanged.
        s = below(x.size() * 64 + 70);
        mpz_fdiv_r_2exp(want, mx, s);
        ASSERT_EQ(low_bits(x, s), to_nat(want)) << hex(x) << " mod 2^" << s;
    }
}

TEST(NatBasic, OutputsMayAliasInputs) {
    Nat x = random_nat(9, Shape::Uniform), y = random_nat(5, Shape::AllOnes);
    Nat sum = add(x, y);
    Nat z = x;
    z = add(z, z);
    EXPECT_EQ(z, shl(x, 1));
    z = x;
    z = sub(add(z, y), y);
    EXPECT_EQ(z, x);
    EXPECT_EQ(sub(sum, x), y);
}

}  // namespace
}  // namespace bits::nat
