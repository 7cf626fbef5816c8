// The reciprocals behind the long splits: close enough that Barrett's
// reduction needs only a few corrections, and exact quotients in the end.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include "power_divider.hpp"
#include "random_inputs.hpp"
#include "kelvara/testing/gmp_nat.hpp"

namespace radix::detail {
namespace {

using radix::testing::rng;

using kelvara::testing::to_mpz;
using kelvara::testing::to_nat;

mpz_class random_mpz(std::size_t bits) { return mpz_class(testing::random_bits_exactly(bits), 2); }

TEST(Reciprocal, AtMostAFewUnitsBelowTheTrueOne) {
    // Sizes on both sides of the direct long division, several Newton levels,
    // and operands long enough for the cyclic products.
    for (std::size_t bits : {64u, 3071u, 3072u, 3073u, 6200u, 20000u, 90001u, 160001u, 400000u}) {
        for (int round = 0; round < 4; ++round) {
            mpz_class p = random_mpz(bits);
            if (round == 1) p = (mpz_class(1) << (bits - 1));  // the smallest of its length
            if (round == 2) p = (mpz_class(1) << bits) - 1;    // the largest
            const mpz_class exact = (mpz_class(1) << (2 * bits)) / p;
            Factor factor(to_nat(p));
            const mpz_class shortfall = exact - to_mpz(approximate_reciprocal(factor));
            EXPECT_GE(shortfall, 0) << bits << " bits, round " << round;
            EXPECT_LE(shortfall, 6) << bits << " bits, round " << round;
        }
    }
}

TEST(PowerDivider, QuotientAndRemainderAreExact) {
    PowerTable powers(10000000000000000000ull);
    PowerDivider divider(powers);
    // From the top down, as a conversion goes: levels 10 and 7 take their
    // reciprocals from the level above, the others by Newton's iteration.
    for (std::size_t j : {11u, 10u, 8u, 7u, 3u, 0u}) {
        const mpz_class p = to_mpz(powers.power(j));
        const std::size_t p_bits = mpz_sizeinbase(p.get_mpz_t(), 2);
        const mpz_class dividends[] = {0, p - 1, p, p * p - 1, p * (p - 1), random_mpz(2 * p_bits - 2)};
        for (const mpz_class& v : dividends) {
            Nat q, r;
            divider.divide(to_nat(v), j, q, r);
            EXPECT_EQ(to_mpz(q), v / p) << "level " << j;
            EXPECT_EQ(to_mpz(r), v % p) << "level " << j;
        }
    }
}

}  // namespace
}  // namespace radix::detail
