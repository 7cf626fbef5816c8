// The AVX-512 IFMA Montgomery product and the power built on it, against GMP,
// and the choice of kernels. The power tests run on whatever path is in force
// (KELVARA_CPU picks one; CTest runs this binary once per path).
#include <gtest/gtest.h>

#include <algorithm>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;
using kelvara::testing::to_mpz;

mpz_class pow2(std::size_t k) {
    mpz_class r;
    mpz_setbit(r.get_mpz_t(), k);
    return r;
}

mpz_class random_below(const mpz_class& bound) {
    mpz_class r = to_mpz(random_nat(bound.get_mpz_t()->_mp_size + 1, random_shape()));
    return r % bound;
}

// A start-up choice that KELVARA_CPU asked for is the one in force, and the
// kernels' switches follow it.
TEST(KernelChoice, RequestIsInForce) {
    using namespace detail;
    for (Kernels k : {Kernels::Portable, Kernels::Adx, Kernels::Avx512Ifma})
        EXPECT_EQ(kernels_from_name(kernels_name(k)), k);
    EXPECT_EQ(kernels_from_name("avx2"), std::nullopt);
    EXPECT_LE(chosen_kernels(), best_kernels());
    if (auto request = requested_kernels()) {
        EXPECT_EQ(chosen_kernels(), *request);
    }
    EXPECT_EQ(use_mulx_adx, chosen_kernels() >= Kernels::Adx);
    EXPECT_EQ(use_avx512ifma, chosen_kernels() == Kernels::Avx512Ifma);
}

// Moduli of the vector form (low limb 2^52 - 1) that fill `rows` limbs: from
// the shortest to the longest the form allows (52 rows - 2 bits, so 4M <= R),
// all ones, 2^k + 2^52 - 1 and random ones between.
std::vector<mpz_class> moduli_of(std::size_t rows) {
    const mpz_class low = pow2(52) - 1;
    const std::size_t top = 52 * rows - 2, bottom = std::max<std::size_t>(52, 52 * (rows - 1) - 1);
    std::vector<mpz_class> ms = {pow2(top) - 1, pow2(bottom - 1) | low,
                                 pow2(top - 1) + (random_below(pow2(40)) << 52) + low,
                                 pow2(bottom + below(top - bottom)) + low};
    for (int i = 0; i < 2; ++i) {
        std::size_t bits = bottom + below(top - bottom + 1);
        ms.push_back(random_below(pow2(bits - 1)) | pow2(bits - 1) | low);
    }
    return ms;
}

// The product and the square for every limb count, at the corners of their
// input range: 2M - 1 squared, 0, 1, and random values below 2M (whose limbs
// at and above 2^51 take the square's doubled-limb carry).
TEST(NatMontgomeryIfma, ProductMatchesGmpOnEverySize) {
    if (!detail::use_avx512ifma) GTEST_SKIP() << "AVX-512 IFMA is not in force (processor, or KELVARA_CPU)";
    for (std::size_t rows = 2; rows <= detail::kIfmaMaxLimbs; ++rows) {
        const std::size_t lanes = (rows + 7) / 8 * 8;
        const mpz_class R = pow2(52 * rows);
        for (const mpz_class& m : moduli_of(rows)) {
            std::vector<Word> mw(lanes), xw(lanes), yw(lanes), rw(lanes, ~Word(0));
            detail::to_limbs52(mw.data(), lanes, to_nat(m));
            mpz_class rinv;
            mpz_invert(rinv.get_mpz_t(), R.get_mpz_t(), m.get_mpz_t());
            const mpz_class twice = 2 * m;
            for (int iter = 0; iter < 8; ++iter) {
                mpz_class x = iter < 3 ? mpz_class(twice - 1) : random_below(twice);
                mpz_class y = iter == 0 ? x : iter == 1 ? mpz_class(0) : iter == 2 ? mpz_class(1) : random_below(twice);
                detail::to_limbs52(xw.data(), lanes, to_nat(x));
                detail::to_limbs52(yw.data(), lanes, to_nat(y));
                detail::mont_mul_ifma(rw.data(), xw.data(), yw.data(), mw.data(), rows);
                const bool limbs_ok = std::all_of(rw.begin(), rw.end(), [](Word w) { return w >> 52 == 0; }) &&
                                      std::all_of(rw.begin() + rows, rw.end(), [](Word w) { return w == 0; });
                ASSERT_TRUE(limbs_ok) << rows << " rows";
                mpz_class got = to_mpz(detail::from_limbs52(rw.data(), lanes));
                mpz_class want = x * y * rinv % m;
                ASSERT_LT(got, twice) << rows << " rows, m = " << m.get_str(16);
                ASSERT_EQ(got % m, want) << rows << " rows, " << x.get_str(16) << " * " << y.get_str(16) << " mod "
                                         << m.get_str(16);
                // the square of x by its own rows, in place as the power calls it
                detail::mont_sqr_ifma(xw.data(), xw.data(), mw.data(), rows);
                got = to_mpz(detail::from_limbs52(xw.data(), lanes));
                ASSERT_TRUE(std::all_of(xw.begin(), xw.end(), [](Word w) { return w >> 52 == 0; })) << rows << " rows";
                ASSERT_LT(got, twice) << rows << " rows, m = " << m.get_str(16);
                ASSERT_EQ(got % m, x * x * rinv % m)
                    << rows << " rows, " << x.get_str(16) << "^2 mod " << m.get_str(16);
            }
            // the product in place, as the power calls it
            detail::to_limbs52(xw.data(), lanes, to_nat(twice - 1));
            detail::to_limbs52(yw.data(), lanes, to_nat(twice - 2));
            detail::mont_mul_ifma(xw.data(), xw.data(), yw.data(), mw.data(), rows);
            ASSERT_EQ(to_mpz(detail::from_limbs52(xw.data(), lanes)) % m, (twice - 1) * (twice - 2) * rinv % m);
        }
    }
}

// The scale k makes m*k end in a limb of 52 ones, for moduli whose low word
// takes every shape.
TEST(NatMontgomeryIfma, ScaleEndsTheModulusInOnes) {
    for (Word w : {Word(1), Word(3), ~Word(0), Word(0x8000000000000001), Word(0xfffffffffffff) + 2})
        for (Word high : {Word(0), Word(1), ~Word(0)}) {
            const Nat m = high ? Nat{w, high} : Nat{w};
            const Nat M = mul(m, from_word(detail::ifma_scale(m)));
            EXPECT_EQ(M[0] & ((Word(1) << 52) - 1), (Word(1) << 52) - 1) << std::hex << w;
        }
}

void expect_power(const mpz_class& b, const mpz_class& e, const mpz_class& m) {
    mpz_class want;
    mpz_powm(want.get_mpz_t(), b.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    ASSERT_EQ(to_mpz(pow_mod(to_nat(b), to_nat(e), to_nat(m))), want)
        << detail::kernels_name(detail::chosen_kernels()) << ": " << b.get_str(16) << " ^ " << e.get_str(16) << " mod "
        << m.get_str(16);
}

// Odd moduli of every length the calculator meets, the edges of the 52-bit
// limbs and of the words among them: all ones, 2^k + 1, 2^k - 2^j - 1 and
// random; bases 0, 1, m - 1, m, above m and random; exponents 0, 1, 2, short,
// all ones and as long as the modulus.
TEST(NatMontgomeryIfma, PowersMatchGmpFromOneTo2048Bits) {
    std::vector<std::size_t> lengths;
    for (std::size_t bits = 1; bits <= 2048; bits += bits < 140 ? 1 : 1 + below(24)) lengths.push_back(bits);
    for (std::size_t k = 52; k <= 2100; k += 52)
        for (std::size_t d : {k - 3, k - 2, k - 1, k, k + 1}) lengths.push_back(d);
    for (std::size_t bits : {511, 512, 1023, 1024, 2047, 2048}) lengths.push_back(bits);
    for (std::size_t bits : lengths) {
        std::vector<mpz_class> ms = {pow2(bits) - 1, random_below(pow2(bits - 1)) | pow2(bits - 1) | 1};
        if (bits >= 2) ms.push_back(pow2(bits - 1) + 1);
        if (bits >= 4) ms.push_back(pow2(bits) - pow2(1 + below(bits - 2)) - 1);
        for (const mpz_class& m : ms) {
            const mpz_class bases[] = {
                random_below(m), 0, 1, m - 1, m, m + random_below(m), random_below(pow2(bits + 70))};
            const mpz_class exps[] = {0, 1, 2, random_below(pow2(64)), pow2(1 + below(100)) - 1};
            for (const mpz_class& b : bases)
                for (const mpz_class& e : exps) expect_power(b, e, m);
            expect_power(random_below(m), random_below(pow2(bits)), m);
        }
    }
    for (unsigned long small : {1ul, 3ul, 5ul, 7ul, 0xfffffffffffffffful})
        for (unsigned long e : {0ul, 1ul, 2ul, 65537ul}) expect_power(small + 1, e, small);
}

// Past the longest modulus of the vector form the word kernels take over; on
// either side of that edge the powers agree with GMP.
TEST(NatMontgomeryIfma, PowersAroundTheLongestVectorModulus) {
    const std::size_t longest = 52 * detail::kIfmaMaxLimbs - 2 - 52;
    ASSERT_TRUE(detail::ifma_fits(longest));
    ASSERT_FALSE(detail::ifma_fits(longest + 1));
    for (std::size_t bits : {longest - 1, longest, longest + 1, std::size_t(4096)}) {
        mpz_class m = random_below(pow2(bits - 1)) | pow2(bits - 1) | 1;
        expect_power(random_below(pow2(bits + 5)), random_below(pow2(300)), m);
        expect_power(m - 1, pow2(bits) - 1, m);
    }
}

}  // namespace
}  // namespace bits::nat
