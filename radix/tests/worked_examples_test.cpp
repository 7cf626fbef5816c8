// The calculator's documented conversions and the corners of digit reading.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <utility>

#include "kelvara/radix/radix.hpp"

namespace radix {
namespace {

constexpr const char* kBad = nullptr;  // the text must be refused

struct ReadCase {
    Text text;
    const Text& digs;
    const char* bits;  // expected BitString, or kBad
};

const Text kBase3WithSpace = u"01 ";
const Text kRepeatedZero = u"0120";
const Text kEmpty = u"";
const Text kOneX = u"x";
const Text kOneSpace = u" ";
const Text kUpperLower = u"aA";

const ReadCase kReads[] = {
    {u"255", DecimalDigs, "11111111"},
    {u"FF", HexDigs, "11111111"},
    {u"471949", DecimalDigs, "1110011001110001101"},
    {u"7338D", HexDigs, "1110011001110001101"},
    {u"GN8-", Rad40Digs, "1110011001110001101"},
    {u"BzON", Base64Digs, "1110011001110001101"},
    {u"1110011001110001101", BinaryDigs, "1110011001110001101"},
    {u"007", DecimalDigs, "111"},
    {u"A ", Rad40Digs, "101000"},
    {u"A", Base64Digs, "0"},
    // One leading space is dropped; a second is an ordinary character.
    {u" 12", DecimalDigs, "1100"},
    {u"  12", DecimalDigs, kBad},
    {u"1 2", DecimalDigs, kBad},
    {u"12 ", DecimalDigs, kBad},
    {u"\t12", DecimalDigs, kBad},
    {u"ff", HexDigs, kBad},
    {u"12x4", DecimalDigs, kBad},
    // In Rad40 the space is the zero digit, so every space reads as 0.
    {u"  A", Rad40Digs, "1"},
    {u"   ", Rad40Digs, "0"},
    // Where the space is a digit of another value it is kept as that digit.
    {u" 1", kBase3WithSpace, "111"},
    {u"1 ", kBase3WithSpace, "101"},
    {u"  ", kBase3WithSpace, "1000"},
    // A repeated character reads as its first occurrence.
    {u"0", kRepeatedZero, "0"},
    {u"2", kRepeatedZero, "10"},
    {u"20", kRepeatedZero, "1000"},
    // Case matters.
    {u"aA", kUpperLower, "1"},
    {u"Aa", kUpperLower, "10"},
    // Under the empty alphabet only the empty text and a lone space are valid.
    {u"", kEmpty, "0"},
    {u" ", kEmpty, "0"},
    {u"  ", kEmpty, kBad},
    {u"0", kEmpty, kBad},
    // A one-character alphabet reads every text of that character as zero.
    {u"xxx", kOneX, "0"},
    {u" xx", kOneX, "0"},
    {u"xy", kOneX, kBad},
    {u"   ", kOneSpace, "0"},
};

TEST(RV2BS, ReadsEachCase) {
    for (const ReadCase& c : kReads) {
        bool bad = false;
        const BitString got = RV2BS(c.text, c.digs, bad);
        if (c.bits == kBad) {
            EXPECT_TRUE(bad) << "text index " << (&c - kReads);
            EXPECT_EQ(got, "") << "text index " << (&c - kReads);
        } else {
            EXPECT_FALSE(bad) << "text index " << (&c - kReads);
            EXPECT_EQ(got, c.bits) << "text index " << (&c - kReads);
        }
    }
}

TEST(RV2BS, EmptyTextAndLoneSpaceAreZeroInEveryBuiltInAlphabet) {
    for (std::size_t index = 0; index < std::size(kBuiltInAlphabets); ++index) {
        bool bad = false;
        EXPECT_EQ(RV2BS(u"", *kBuiltInAlphabets[index], bad), "0") << index;
        EXPECT_EQ(RV2BS(u" ", *kBuiltInAlphabets[index], bad), "0") << index;
        EXPECT_FALSE(bad) << index;
    }
}

TEST(RV2BS, BadInputIsRaisedButNeverCleared) {
    bool bad = false;
    EXPECT_EQ(RV2BS(u"FF", HexDigs, bad), "11111111");
    EXPECT_FALSE(bad);
    EXPECT_EQ(RV2BS(u"ff", HexDigs, bad), "");
    EXPECT_TRUE(bad);
    EXPECT_EQ(RV2BS(u"FF", HexDigs, bad), "11111111");
    EXPECT_TRUE(bad);
}

TEST(RV2BS, TheCallersTextIsUntouched) {
    const Text typed = u" 12";
    Text field = typed;
    bool bad = false;
    RV2BS(field, DecimalDigs, bad);
    EXPECT_EQ(field, typed);
}

TEST(RV2BS, SwitchingAlphabetsReadsEachInItsOwn) {
    // The lookup of the last alphabet is kept; a new alphabet must replace it.
    bool bad = false;
    EXPECT_EQ(RV2BS(u"10", u"01", bad), "10");
    EXPECT_EQ(RV2BS(u"10", u"10", bad), "1");
    EXPECT_EQ(RV2BS(u"10", u"01", bad), "10");
    EXPECT_EQ(RV2BS(u"10", u"012", bad), "11");
    EXPECT_FALSE(bad);
}

struct WriteCase {
    BitString bits;
    const Text& digs;
    Text text;
};

const WriteCase kWrites[] = {
    {"11111111", HexDigs, u"FF"},
    {"11111111", DecimalDigs, u"255"},
    {"00011111111", DecimalDigs, u"255"},
    {"1110011001110001101", DecimalDigs, u"471949"},
    {"1110011001110001101", HexDigs, u"7338D"},
    {"1110011001110001101", Rad40Digs, u"GN8-"},
    {"1110011001110001101", Base64Digs, u"BzON"},
    {"1110011001110001101", BinaryDigs, u"1110011001110001101"},
    {"101000", Rad40Digs, u"A "},
    {"111", DecimalDigs, u"7"},
    {"111", kBase3WithSpace, u" 1"},
    {"11", kRepeatedZero, u"0"},
    {"0", kOneX, u"x"},
    {"0", kEmpty, u""},
    {"", kEmpty, u""},
};

TEST(BS2RV, WritesEachCase) {
    for (const WriteCase& c : kWrites) EXPECT_EQ(BS2RV(c.bits, c.digs), c.text) << c.bits;
}

TEST(BS2RV, ZeroInAnyFormIsTheZeroDigit) {
    const std::pair<const Text*, Text> zero_digits[] = {
        {&DecimalDigs, u"0"}, {&HexDigs, u"0"}, {&BinaryDigs, u"0"}, {&Rad40Digs, u" "}, {&Base64Digs, u"A"}};
    for (const auto& [digs, zero_digit] : zero_digits)
        for (const BitString zero :
             {"0", "", "00", "0000000000000000000000000000000000000000000000000000000000000000000000"})
            EXPECT_EQ(BS2RV(zero, *digs), zero_digit) << digs->size() << " digits, '" << zero << "'";
}

TEST(BS2RV, AnAlphabetOfFewerThanTwoCannotWriteANonZeroValue) {
    EXPECT_EQ(BS2RV("1", kEmpty), std::nullopt);
    EXPECT_EQ(BS2RV("1", kOneX), std::nullopt);
    EXPECT_EQ(BS2RV(std::string(5000, '1'), kOneX), std::nullopt);
}

TEST(Alphabets, BuiltIns) {
    EXPECT_EQ(DecimalDigs, u"0123456789");
    EXPECT_EQ(HexDigs, u"0123456789ABCDEF");
    EXPECT_EQ(BinaryDigs, u"01");
    EXPECT_EQ(Rad40Digs, u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789");
    EXPECT_EQ(Base64Digs, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

}  // namespace
}  // namespace radix
