// Long fields and alphabets outside the usual range: exact results or a
// refusal, never a hang or a crash.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include "random_inputs.hpp"

namespace radix {
namespace {

using testing::rng;

BitString to_bitstring(const mpz_class& x) { return x.get_str(2); }

TEST(LongField, HundredThousandDigitsReadExactly) {
    std::string ascii(100000, '0');
    for (char& c : ascii) c = static_cast<char>('0' + rng()() % 10);
    ascii[0] = '7';
    const Text field(ascii.begin(), ascii.end());
    bool bad = false;
    EXPECT_EQ(RV2BS(field, DecimalDigs, bad), to_bitstring(mpz_class(ascii, 10)));
    EXPECT_FALSE(bad);

    Text spoiled = field;
    spoiled[99999] = u'a';
    EXPECT_EQ(RV2BS(spoiled, DecimalDigs, bad), "");
    EXPECT_TRUE(bad);
}

// Every code unit in order, then repeats: each character's value is its code,
// and values past the 65,536 distinct ones are written with repeated characters.
Text seventy_thousand_digits() {
    Text digs(70000, u'\0');
    for (std::size_t k = 0; k < digs.size(); ++k) digs[k] = static_cast<char16_t>(k % 65536);
    return digs;
}

// value written in base digs.size() by GMP's division, as positions.
std::vector<unsigned long> gmp_digits(mpz_class value, unsigned long base) {
    std::vector<unsigned long> digits;
    while (value != 0) {
        digits.insert(digits.begin(), mpz_fdiv_ui(value.get_mpz_t(), base));
        value /= base;
    }
    return digits;
}

TEST(WideAlphabets, DigitsAndBaseAreTakenWhole) {
    const Text two_fifty_six = testing::random_alphabet(256);
    const Text seventy_thousand = seventy_thousand_digits();
    for (const Text* digs : {&two_fifty_six, &seventy_thousand}) {
        const unsigned long base = digs->size();
        for (int round = 0; round < 50; ++round) {
            const mpz_class value(testing::random_bits(3000), 2);
            const std::vector<unsigned long> digits = gmp_digits(value, base);
            Text expected;
            for (unsigned long d : digits) expected.push_back((*digs)[d]);
            if (expected.empty()) expected.push_back((*digs)[0]);
            ASSERT_EQ(BS2RV(to_bitstring(value), *digs), expected) << "base " << base;

            // Read back: a repeated character reads as its first occurrence.
            mpz_class read_value = 0;
            for (unsigned long d : digits) read_value = read_value * base + (d % 65536);
            bool bad = false;
            ASSERT_EQ(RV2BS(expected, *digs, bad), to_bitstring(read_value)) << "base " << base;
            ASSERT_FALSE(bad);
        }
    }
}

TEST(WideAlphabets, TheTopDigitOfA256CharacterAlphabet) {
    Text digs = testing::random_alphabet(256);
    bool bad = false;
    EXPECT_EQ(RV2BS(Text{digs[255]}, digs, bad), "11111111");
    EXPECT_EQ(RV2BS(Text{digs[1], digs[0]}, digs, bad), "100000000");
    EXPECT_FALSE(bad);
}

TEST(TinyAlphabets, LongValuesAreRefusedAtOnce) {
    const BitString huge = testing::random_bits_exactly(200000);
    EXPECT_EQ(BS2RV(huge, u""), std::nullopt);
    EXPECT_EQ(BS2RV(huge, u"0"), std::nullopt);
    Text in_ab;
    for (char c : huge) in_ab.push_back(c == '1' ? u'b' : u'a');
    EXPECT_EQ(BS2RV(huge, u"ab"), in_ab);
}

TEST(TinyAlphabets, LongFieldsOfTheOneDigitReadAsZero) {
    bool bad = false;
    EXPECT_EQ(RV2BS(Text(100000, u'z'), u"z", bad), "0");
    EXPECT_FALSE(bad);
    EXPECT_EQ(RV2BS(Text(100000, u'z') + u"y", u"z", bad), "");
    EXPECT_TRUE(bad);
}

TEST(RepeatedCharacters, EveryCharacterTheSameReadsAsZero) {
    const Text digs(10, u'7');
    bool bad = false;
    EXPECT_EQ(RV2BS(u"777777", digs, bad), "0");
    EXPECT_EQ(BS2RV("1010", digs), Text(2, u'7'));  // ten is "10" in base ten
    EXPECT_FALSE(bad);
}

}  // namespace
}  // namespace radix
