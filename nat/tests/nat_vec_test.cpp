// The word-vector primitives against GMP's mpn layer, also with z aliasing x.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

struct Pair {
    Nat x, y;
};

// Both operands get the same length, 1 to 41 words, because the vector routines take a single n
// for both. The added 1 rules out empty operands, which the mpn functions do not accept.
Pair random_pair() {
    std::size_t n = 1 + interesting_size(40);
    return {random_nat(n, random_shape()), random_nat(n, random_shape())};
}

TEST(NatVec, AddSubVvMatchMpn) {
    for (int iter = 0; iter < 2000; ++iter) {
        auto [x, y] = random_pair();
        std::size_t n = x.size();
        Nat z(n), want(n);
        Word c = add_vv(z.data(), x.data(), y.data(), n);
        Word wc = mpn_add_n(want.data(), x.data(), y.data(), n);
        ASSERT_EQ(z, want) << hex(x) << " + " << hex(y);
        ASSERT_EQ(c, wc);
        Word b = sub_vv(z.data(), x.data(), y.data(), n);
        Word wb = mpn_sub_n(want.data(), x.data(), y.data(), n);
        ASSERT_EQ(z, want) << hex(x) << " - " << hex(y);
        ASSERT_EQ(b, wb);
        // In place, adding y and taking it away again must give the same carry and borrow: a sum
        // that wrapped is smaller than y. In one word, max + 2 leaves 1 with carry 1, and 1 - 2
        // borrows 1 and restores max. The last subtraction is compared with z, which still holds x
        // - y.
        Nat alias = x;
        ASSERT_EQ(add_vv(alias.data(), alias.data(), y.data(), n), c);
        ASSERT_EQ(sub_vv(alias.data(), alias.data(), y.data(), n), c);  // undoes the add
        ASSERT_EQ(alias, x);
        ASSERT_EQ(sub_vv(alias.data(), alias.data(), y.data(), n), b);
        ASSERT_EQ(alias, z);
    }
}

TEST(NatVec, WordAddSubPropagateThroughAllOnesAndZeros) {
    struct Case {
        Nat x;
        Word y;
        Nat sum;
        Word carry;
    };
    const Word max = ~Word(0);
    // In the second case max + 2 leaves 1 and carries, max + 1 leaves 0 and carries, and 5 + 1 = 6
    // ends the chain with no carry out.
    const Case adds[] = {
        {{max, max, max}, 1, {0, 0, 0}, 1},
        {{max, max, 5}, 2, {1, 0, 6}, 0},
        {{7}, 0, {7}, 0},
    };
    for (const auto& c : adds) {
        Nat z(c.x.size());
        EXPECT_EQ(add_vw(z.data(), c.x.data(), c.y, z.size()), c.carry);
        EXPECT_EQ(z, c.sum);
        Nat back(z.size());
        EXPECT_EQ(sub_vw(back.data(), z.data(), c.y, z.size()), c.carry);
        EXPECT_EQ(back, c.x);
    }
    // With no words to work on, the incoming word itself is the carry out, and the null pointers
    // must not be read.
    EXPECT_EQ(add_vw(nullptr, nullptr, 9, 0), 9u);
    EXPECT_EQ(sub_vw(nullptr, nullptr, 9, 0), 9u);
}

TEST(NatVec, MulAddAndAddMulMatchMpn) {
    for (int iter = 0; iter < 2000; ++iter) {
        auto [x, acc] = random_pair();
        std::size_t n = x.size();
        Word y = below(4) == 0 ? ~Word(0) : rng()(), r = below(2) ? ~Word(0) : rng()();
        Nat z(n), want(n);
        Word hi = mul_add_vww(z.data(), x.data(), y, r, n);
        Word whi = mpn_mul_1(want.data(), x.data(), n, y);
        // Adding the two carries cannot overflow. With B = 2^64, x*y + r is at most (B^n - 1)(B -
        // 1) + (B - 1) = B^n (B - 1), so the high word is at most B - 1.
        whi += mpn_add_1(want.data(), want.data(), n, r);
        ASSERT_EQ(z, want);
        ASSERT_EQ(hi, whi);
        z = acc;
        want = acc;
        ASSERT_EQ(addmul_vvw(z.data(), x.data(), y, n), mpn_addmul_1(want.data(), x.data(), n, y));
        ASSERT_EQ(z, want);
    }
}

// Both kernel families, whichever the processor runs, with a carry coming in.
TEST(NatVec, MultiplyKernelsMatchMpn) {
    using Kernel = Word (*)(Word*, const Word*, Word, std::size_t, Word);
    using MulKernel = Word (*)(Word*, const Word*, Word, Word, std::size_t);
    // Mind the argument order: addmul and submul take the length before the carry, mul takes the
    // carry before the length.
    struct Family {
        const char* name;
        Kernel addmul;
        MulKernel mul;
        Kernel submul;
    };
    std::vector<Family> families = {
        {"portable", detail::addmul_vvw_portable, detail::mul_add_vww_portable, detail::submul_vvw_portable}};
    // These kernels are called directly, past the run-time switch, so they may be listed only
    // where the processor can execute them.
    if (adx_kernels_run())
        families.push_back({detail::kAdxAsm ? "mulx/adx" : "portable *_adx loops", detail::addmul_vvw_adx,
                            detail::mul_add_vww_adx, detail::submul_vvw_adx});
    for (const auto& f : families) {
        for (int iter = 0; iter < 2000; ++iter) {
            auto [x, acc] = random_pair();
            std::size_t n = x.size();
            Word y = below(4) == 0 ? ~Word(0) : rng()(), carry = below(2) ? ~Word(0) : rng()();
            Nat z = acc, want = acc;
            Word got = f.addmul(z.data(), x.data(), y, n, carry);
            Word expected = mpn_addmul_1(want.data(), x.data(), n, y);
            // Even with the accumulator added, the total is at most B^(n+1) - 1 for B = 2^64, so
            // the high word still fits.
            expected += mpn_add_1(want.data(), want.data(), n, carry);
            ASSERT_EQ(z, want) << f.name << " addmul, n=" << n;
            ASSERT_EQ(got, expected) << f.name << " addmul, n=" << n;
            z = x;  // in place, as z = x*y allows
            got = f.mul(z.data(), z.data(), y, carry, n);
            expected = mpn_mul_1(want.data(), x.data(), n, y);
            expected += mpn_add_1(want.data(), want.data(), n, carry);
            ASSERT_EQ(z, want) << f.name << " mul, n=" << n;
            ASSERT_EQ(got, expected) << f.name << " mul, n=" << n;
            // The multiplication overwrote both buffers, so both start again from the accumulator.
            z = acc;
            want = acc;
            got = f.submul(z.data(), x.data(), y, n, carry);
            expected = mpn_submul_1(want.data(), x.data(), n, y);
            expected += mpn_sub_1(want.data(), want.data(), n, carry);
            ASSERT_EQ(z, want) << f.name << " submul, n=" << n;
            ASSERT_EQ(got, expected) << f.name << " submul, n=" << n;
        }
    }
}

TEST(NatVec, ShiftsMatchMpnForEveryShift) {
    for (unsigned s = 0; s < 64; ++s) {
        for (int iter = 0; iter < 30; ++iter) {
            Nat x = random_operand(20);
            // The mpn shifts need at least one word, and random_operand may return none.
            if (x.empty()) continue;
            std::size_t n = x.size();
            Nat want = x, got(n);
            // mpn_lshift accepts shifts from 1 to 63 only, so for s = 0 the expected result is the
            // plain copy with nothing shifted out.
            Word out = s ? mpn_lshift(want.data(), x.data(), n, s) : 0;
            ASSERT_EQ(shl_vu(got.data(), x.data(), s, n), out) << s;
            ASSERT_EQ(got, want);
            Nat alias = x;
            shl_vu(alias.data(), alias.data(), s, n);
            ASSERT_EQ(alias, want);
            want = x;
            // The bits shifted out come back at the top of the returned word: 5 shifted right by 1
            // leaves 2 and returns 2^63.
            out = s ? mpn_rshift(want.data(), x.data(), n, s) : 0;
            ASSERT_EQ(shr_vu(got.data(), x.data(), s, n), out) << s;
            ASSERT_EQ(got, want);
            alias = x;
            shr_vu(alias.data(), alias.data(), s, n);
            ASSERT_EQ(alias, want);
        }
    }
}

}  // namespace
}  // namespace bits::nat
