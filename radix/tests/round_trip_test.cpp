// Values written and read back, and the texts of the common bases against GMP.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include "random_inputs.hpp"

namespace radix {
namespace {

using testing::rng;

const Text kBase36 = u"0123456789abcdefghijklmnopqrstuvwxyz";

mpz_class from_bitstring(const BitString& bits) { return mpz_class(bits, 2); }

BitString to_bitstring(const mpz_class& x) { return x.get_str(2); }

Text ascii(const std::string& s) { return Text(s.begin(), s.end()); }

void expect_round_trip(const BitString& value, const Text& digs) {
    const std::optional<Text> text = BS2RV(value, digs);
    ASSERT_TRUE(text.has_value());
    bool bad = false;
    ASSERT_EQ(RV2BS(*text, digs, bad), value)
        << "alphabet of " << digs.size() << ": " << testing::to_utf8_for_message(digs);
    ASSERT_FALSE(bad);
}

TEST(RoundTrip, RandomAlphabetsGiveTheValueBack) {
    for (int round = 0; round < 400; ++round) {
        const Text digs = testing::random_alphabet(std::uniform_int_distribution<std::size_t>(2, 300)(rng()));
        expect_round_trip(testing::random_bits(10000), digs);
    }
}

TEST(RoundTrip, BuiltInAlphabetsGiveTheValueBack) {
    for (int round = 0; round < 100; ++round)
        for (const Text* digs : kBuiltInAlphabets) expect_round_trip(testing::random_bits(10000), *digs);
}

struct GmpBase {
    const Text& digs;
    int gmp_base;  // negative: GMP's upper-case letters
};
const GmpBase kGmpBases[] = {{DecimalDigs, 10}, {HexDigs, -16}, {kBase36, 36}};

void expect_same_as_gmp(const mpz_class& x, const GmpBase& b) {
    const Text gmp_text = ascii(x.get_str(b.gmp_base));
    ASSERT_EQ(BS2RV(to_bitstring(x), b.digs), gmp_text) << "base " << b.gmp_base;
    bool bad = false;
    ASSERT_EQ(RV2BS(gmp_text, b.digs, bad), to_bitstring(x)) << "base " << b.gmp_base;
    ASSERT_FALSE(bad);
}

TEST(AgainstGmp, RandomValuesWrittenAndReadAlike) {
    for (int round = 0; round < 300; ++round)
        for (const GmpBase& b : kGmpBases) expect_same_as_gmp(from_bitstring(testing::random_bits(10000)), b);
}

// Powers of the base and their neighbours end on runs of zero or top digits,
// the texts that expose a lost or misplaced chunk at a split.
TEST(AgainstGmp, PowersOfTheBaseAndTheirNeighbours) {
    for (const GmpBase& b : kGmpBases) {
        const unsigned base = static_cast<unsigned>(b.digs.size());
        for (unsigned k : {1u, 18u, 19u, 20u, 37u, 38u, 39u, 607u, 608u, 609u, 1216u, 2432u, 4864u, 9729u}) {
            mpz_class power;
            mpz_ui_pow_ui(power.get_mpz_t(), base, k);
            for (int delta : {-1, 0, 1}) expect_same_as_gmp(power + delta, b);
        }
    }
}

TEST(AgainstGmp, LongValuesCrossManySplitLevels) {
    for (std::size_t bits : {100000u, 333333u}) {
        const mpz_class x = from_bitstring(testing::random_bits_exactly(bits));
        for (const GmpBase& b : kGmpBases) expect_same_as_gmp(x, b);
        expect_round_trip(to_bitstring(x), Rad40Digs);
    }
}

// Only numbers of a million digits and more split by reciprocals: the
// shorter levels divide directly. A power of the chunk base less one leaves
// every split's remainder at its largest.
TEST(AgainstGmp, MillionDigitValuesSplitByReciprocals) {
    mpz_class top_of_level;
    mpz_ui_pow_ui(top_of_level.get_mpz_t(), 10, 19 * (1u << 16));
    for (const mpz_class& x : {from_bitstring(testing::random_bits_exactly(3500000)), mpz_class(top_of_level - 1)})
        expect_same_as_gmp(x, kGmpBases[0]);
}

}  // namespace
}  // namespace radix
