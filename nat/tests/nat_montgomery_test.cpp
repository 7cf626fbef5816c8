// The Montgomery kernels against GMP: the one-pass product and the square on
// every size they are built for (one pass up to 8 words, product then
// reduction above), and the modular power on both the mulx/adx path and the
// portable one, across sizes 1..40 words and the moduli whose words make
// carries run (all ones, just above 2^(64n-1), 2^k + 1, a top word of 1).
#include <gtest/gtest.h>

#include "nat_montgomery.hpp"
#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

enum class Modulus { Random, AllOnes, TopBitOnly, PowerPlusOne, TopWordOne, kCount };

Nat odd_modulus(std::size_t words, Modulus kind) {
    Nat m;
    switch (kind) {
        case Modulus::AllOnes:
            m = Nat(words, ~Word(0));
            break;
        case Modulus::TopBitOnly:  // 2^(64n-1) + a few low bits
            m = Nat(words, 0);
            m.back() = Word(1) << 63;
            m[0] |= below(1000);
            break;
        case Modulus::PowerPlusOne:
            m = add(shl(from_word(1), 64 * (words - 1) + below(64)), from_word(1));
            break;
        case Modulus::TopWordOne:
            m = random_nat(words, Shape::Uniform);
            m.back() = 1;
            break;
        default:
            m = random_nat(words, random_shape());
            break;
    }
    m[0] |= 1;
    return m;
}

Nat below_modulus(const Nat& m) { return mod(random_nat(m.size() + 1, random_shape()), m); }

// x*y/R mod m with R = 2^(64 n), through GMP.
Nat gmp_mont_product(const Nat& x, const Nat& y, const Nat& m, std::size_t n) {
    Mpz mx(x), my(y), mm(m), r, rinv;
    mpz_setbit(r, 64 * n);
    EXPECT_NE(mpz_invert(rinv, r, mm), 0);
    mpz_mul(r, mx, my);
    mpz_mul(r, r, rinv);
    mpz_mod(r, r, mm);
    return to_nat(r);
}

// The kernels take m padded to their size and leave exactly n words.
TEST(NatMontgomery, KernelsMatchGmpOnEverySize) {
    if (!adx_kernels_run()) GTEST_SKIP() << "no BMI2/ADX on this processor";
    for (std::size_t n = 4; n <= detail::kFusedMaxWords; n += 4) {
        for (int kind = 0; kind < int(Modulus::kCount); ++kind) {
            for (std::size_t len : {n - 3, n}) {
                Nat m = odd_modulus(len, Modulus(kind));
                if (m == Nat{1}) m.assign(1, 3);  // assign: GCC 14 misreads = {3} under the sanitizers
                std::vector<Word> mw = m, t(detail::mont_adx_itch(n)), got(n);
                mw.resize(n, 0);
                Word inv = 1;
                for (int i = 0; i < 6; ++i) inv *= 2 - m[0] * inv;
                const Nat top = sub(m, from_word(1));  // the largest input
                for (int iter = 0; iter < 8; ++iter) {
                    // m - 1 with itself, with 0 and with 1, then random inputs
                    Nat x = iter < 3 ? top : below_modulus(m);
                    Nat y = iter == 0 ? x : iter == 1 ? Nat{} : iter == 2 ? from_word(1) : below_modulus(m);
                    std::vector<Word> xw = x, yw = y;
                    xw.resize(n, 0);
                    yw.resize(n, 0);
                    detail::mont_mul_adx(got.data(), xw.data(), yw.data(), mw.data(), -inv, n, t);
                    Nat g(got);
                    normalize(g);
                    ASSERT_EQ(g, gmp_mont_product(x, y, m, n))
                        << n << " words, " << hex(x) << " * " << hex(y) << " mod " << hex(m);
                    detail::mont_sqr_adx(got.data(), xw.data(), mw.data(), -inv, n, t);
                    g.assign(got.begin(), got.end());
                    normalize(g);
                    ASSERT_EQ(g, gmp_mont_product(x, x, m, n)) << n << " words, " << hex(x) << "^2 mod " << hex(m);
                }
            }
        }
    }
}

void expect_pow_mod_matches(const Nat& b, const Nat& e, const Nat& m, const char* path) {
    Mpz mb(b), me(e), mm(m), want;
    mpz_powm(want, mb, me, mm);
    ASSERT_EQ(pow_mod(b, e, m), to_nat(want)) << path << ": " << hex(b) << " ^ " << hex(e) << " mod " << hex(m);
}

// Bases 0, 1, m - 1, below, at and above the modulus, exponents 0, 1, 2,
// short and all ones, and for one kind of modulus on each size an exponent as
// long as the modulus; odd moduli and even ones of the same odd part.
void powers_on_every_size(const char* path) {
    for (std::size_t words = 1; words <= 40; ++words) {
        for (int kind = 0; kind < int(Modulus::kCount); ++kind) {
            Nat q = odd_modulus(words, Modulus(kind));
            for (const Nat& m : {q, shl(q, 1 + below(100))}) {
                const Nat bases[] = {
                    below_modulus(m),     {}, from_word(1),
                    sub(m, from_word(1)), m,  add(m, random_nat(1 + below(words + 2), Shape::Uniform))};
                const Nat exps[] = {{},
                                    {1},
                                    {2},
                                    random_nat(1, Shape::Uniform),
                                    random_nat(3, Shape::Uniform),
                                    Nat(1 + below(2), ~Word(0))};
                for (const Nat& b : bases)
                    for (const Nat& e : exps) expect_pow_mod_matches(b, e, m, path);
                if (std::size_t(kind) == words % std::size_t(Modulus::kCount))
                    expect_pow_mod_matches(bases[0], random_nat(words, Shape::Uniform), m, path);
            }
        }
    }
}

TEST(NatMontgomery, PowModOnEverySize) {
    AdxKernels adx;
    powers_on_every_size(adx_kernels_name());
}

TEST(NatMontgomery, PowModOnEverySizePortable) {
    PortableKernels portable;
    powers_on_every_size("portable kernels");
}

}  // namespace
}  // namespace bits::nat
