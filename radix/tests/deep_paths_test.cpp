// The conversions' recursive paths on short numbers: the thresholds lowered so
// that a few words split by reciprocals found by Newton's iteration, read
// through a product tree of one-chunk leaves, and (with the word layer's
// thresholds lowered too) multiply by kept transforms and wrap-around
// products. Every alphabet, values at and around the powers of the base, and
// every length around the split levels.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "power_divider.hpp"
#include "kelvara/radix/tuning.hpp"
#include "word_base.hpp"
#include "random_inputs.hpp"
#include "kelvara/testing/gmp_nat.hpp"
#include "kelvara/testing/radix_tuning.hpp"
#include "kelvara/testing/tuning.hpp"

namespace radix {
namespace {

using testing::rng;

struct Profile {
    const char* name;
    detail::Tuning radix;
    bits::nat::Tuning words;
};

void PrintTo(const Profile& p, std::ostream* os) { *os << p.name; }

const Profile kProfiles[] = {
    {"defaults", detail::Tuning{}, bits::nat::Tuning{}},
    {"radix thresholds lowest", detail::Tuning::smallest(), bits::nat::Tuning{}},
    {"radix lowest, transforms from 8 words", detail::Tuning::smallest(), kelvara::testing::products_low()},
};

// A user's alphabets beside the built-in ones: an odd base and a prime one.
const Text kSeven = u"αβγδεζη";
const Text kSixtyOne = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxy";
const Text* const kAlphabets[] = {&DecimalDigs, &HexDigs, &BinaryDigs, &Rad40Digs, &Base64Digs, &kSeven, &kSixtyOne};

// GMP's digit characters, by value, for bases up to 62.
char gmp_digit(std::size_t value, std::size_t base) {
    const char* digits = base <= 36 ? "0123456789abcdefghijklmnopqrstuvwxyz"
                                    : "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return digits[value];
}

// The value of a text of distinct digits: by GMP up to base 62, else (base
// 64) each digit's six bits in turn.
BitString value_of(const Text& text, const Text& digs) {
    if (digs.size() > 62) {
        std::string bits;
        for (char16_t c : text)
            for (int b = 5; b >= 0; --b) bits.push_back('0' + ((digs.find(c) >> b) & 1));
        const std::size_t top = bits.find('1');
        return top == std::string::npos ? "0" : bits.substr(top);
    }
    std::string gmp_text;
    for (char16_t c : text) gmp_text.push_back(gmp_digit(digs.find(c), digs.size()));
    return mpz_class(gmp_text, static_cast<int>(digs.size())).get_str(2);
}

void expect_both_ways(const Text& text, const Text& digs, const char* profile) {
    const BitString value = value_of(text, digs);
    bool bad = false;
    ASSERT_EQ(RV2BS(text, digs, bad), value) << profile << ", base " << digs.size() << ", " << text.size() << " digits";
    ASSERT_FALSE(bad);
    ASSERT_EQ(BS2RV(value, digs), std::optional<Text>(text))
        << profile << ", base " << digs.size() << ", " << text.size() << " digits";
}

// Chunk counts at and next to the levels' boundaries (a level doubles the
// chunks; below three times a power's length the top split is a first division).
const std::size_t kChunkCounts[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 15,  16,  17, 23,
                                    24, 25, 31, 32, 33, 47, 48, 49, 63, 64, 65, 96, 127, 128, 129};

std::vector<std::size_t> digit_counts(const Text& digs) {
    const std::size_t per_chunk = detail::word_base(digs.size()).digits;
    std::vector<std::size_t> counts;
    for (std::size_t chunks : kChunkCounts)
        for (std::size_t delta : {per_chunk * chunks - 1, per_chunk * chunks, per_chunk * chunks + 1})
            if (delta > 0) counts.push_back(delta);
    return counts;
}

class DeepPaths : public ::testing::TestWithParam<Profile> {
 protected:
    kelvara::testing::ScopedRadixTuning radix_{GetParam().radix};
    kelvara::testing::ScopedTuning words_{GetParam().words};
};

// B^k - 1 is all top digits, B^k a one and zeros, B^k + 1 a one, zeros and a
// one: the values whose remainders are at their extremes at every split.
TEST_P(DeepPaths, PowersOfTheBaseAndTheirNeighbours) {
    for (const Text* digs : kAlphabets)
        for (std::size_t k : digit_counts(*digs)) {
            Text below(k, digs->back());
            Text power(k + 1, digs->front()), above(k + 1, digs->front());
            power[0] = above[0] = above[k] = (*digs)[1];
            for (const Text* text : {&below, &power, &above}) expect_both_ways(*text, *digs, GetParam().name);
        }
}

TEST_P(DeepPaths, RandomValuesOfEveryLengthAroundTheLevels) {
    for (const Text* digs : kAlphabets)
        for (std::size_t k : digit_counts(*digs)) {
            Text text = testing::random_digits(*digs, k);
            text[0] = (*digs)[1 + rng()() % (digs->size() - 1)];
            expect_both_ways(text, *digs, GetParam().name);
        }
}

TEST_P(DeepPaths, ZeroAndLeadingZeroDigits) {
    for (const Text* digs : kAlphabets) {
        const Text zero(1, digs->front());
        for (const Text& text : {zero, Text(300, digs->front())}) {
            bool bad = false;
            EXPECT_EQ(RV2BS(text, *digs, bad), "0") << "base " << digs->size();
        }
        EXPECT_EQ(BS2RV("0", *digs), zero);
        EXPECT_EQ(BS2RV("0000", *digs), zero);
        const Text value = Text(1, (*digs)[1]) + testing::random_digits(*digs, 200);
        bool bad = false;
        EXPECT_EQ(RV2BS(Text(150, digs->front()) + value, *digs, bad), value_of(value, *digs))
            << "base " << digs->size();
        EXPECT_EQ(BS2RV(std::string(100, '0') + value_of(value, *digs), *digs), value) << "base " << digs->size();
    }
}

INSTANTIATE_TEST_SUITE_P(Tunings, DeepPaths, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::to_string(info.index); });

// Newton's reciprocals from two words on: every level of the iteration on
// operands of a few words.
TEST(DeepPaths, ReciprocalsOfShortPowersByNewtonsIteration) {
    kelvara::testing::ScopedRadixTuning lowest(detail::Tuning::smallest());
    for (int transforms : {0, 1}) {
        kelvara::testing::ScopedTuning words(transforms ? kelvara::testing::products_low() : bits::nat::Tuning{});
        for (std::size_t bits : {129u, 191u, 192u, 193u, 257u, 640u, 1000u, 3000u}) {
            for (const mpz_class& p : {mpz_class(mpz_class(1) << (bits - 1)), mpz_class((mpz_class(1) << bits) - 1),
                                       mpz_class(testing::random_bits_exactly(bits), 2)}) {
                detail::Factor factor(kelvara::testing::to_nat(p));
                const mpz_class exact = (mpz_class(1) << (2 * bits)) / p;
                const mpz_class shortfall = exact - kelvara::testing::to_mpz(detail::approximate_reciprocal(factor));
                EXPECT_GE(shortfall, 0) << bits << " bits";
                EXPECT_LE(shortfall, 6) << bits << " bits";
            }
        }
    }
}

}  // namespace
}  // namespace radix

namespace radix {
namespace {

// Decimal text goes four code units at a time: a stranger in any place of a
// group, next to '0' and '9' or sharing their low byte, is still refused.
TEST(DecimalText, AStrangerAnywhereIsRefused) {
    const char16_t strangers[] = {u'/', u':', 0, u' ', 0x130, 0x8030, 0xff30, 0xffff, u'０'};
    const Text base = testing::random_digits(DecimalDigs, 45).replace(0, 1, u"7");
    for (char16_t c : strangers)
        for (std::size_t at = 0; at < base.size(); ++at) {
            Text text = base;
            text[at] = c;
            if (at == 0 && c == u' ') continue;  // a leading space is dropped
            bool bad = false;
            EXPECT_EQ(RV2BS(text, DecimalDigs, bad), "") << "unit " << int(c) << " at " << at;
            EXPECT_TRUE(bad);
        }
}

}  // namespace
}  // namespace radix
