// Worked examples and corner cases, run on the fast procedures and on the
// character model alike: the model is only a fair judge if it gets these right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/bits/testing/reference_model.hpp"

namespace {

using bits::BitString;
using bits::Number;

// A table of the procedures under one set of signatures, so that one test body can run on either
// implementation. Parameters taken by non-const reference are those a call may rewrite; tests pass
// copies there and check them afterwards.
struct Impl {
    const char* name;
    BitString (*add)(BitString&, BitString&);
    BitString (*sub)(const BitString&, const BitString&);
    BitString (*div)(BitString&, BitString&, Number&);
    BitString (*mod)(BitString&, BitString&, bool&);
    BitString (*v2bs)(Number);
    Number (*bs2v)(const BitString&);
    BitString (*mult)(const BitString&, const BitString&);
    BitString (*pwr)(const BitString&, const BitString&, BitString&, bool, bool&);
    BitString (*and_)(BitString&, BitString&);
    BitString (*or_)(BitString&, BitString&);
    BitString (*xor_)(BitString&, BitString&);
    BitString (*not_)(const BitString&);
};

// The entries are matched by position. Several fields share a type, such as add, and_, or_ and
// xor_, or sub and mult, so a swapped pair would still compile and test the wrong procedure.
const Impl kFast{"fast",       bits::Add_BS, bits::SubBS,  bits::DivBS, bits::ModBS,  bits::V2BS,  bits::BS2V,
                 bits::MultBS, bits::PwrMBS, bits::And_BS, bits::Or_BS, bits::Xor_BS, bits::NOT_BS};
namespace ref = bits::reference;
const Impl kModel{"model",     ref::Add_BS, ref::SubBS,  ref::DivBS, ref::ModBS,  ref::V2BS,  ref::BS2V,
                  ref::MultBS, ref::PwrMBS, ref::And_BS, ref::Or_BS, ref::Xor_BS, ref::NOT_BS};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Impl.
// Failures then show the name instead of the raw bytes of the pointers.
void PrintTo(const Impl& impl, std::ostream* os) { *os << impl.name; }

class Examples : public ::testing::TestWithParam<Impl> {};

std::string ones(std::size_t n) { return std::string(n, '1'); }
std::string zeros(std::size_t n) { return std::string(n, '0'); }
// The text has k + 1 characters. This matters at the limits that go by length: pow2(1023) already
// has 1024.
std::string pow2(std::size_t k) { return "1" + zeros(k); }  // 2^k
std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}
// 2049 characters, one more than the largest value below it, ones(2048).
const std::string kLimit = pow2(2048);

// Two operands, both possibly rewritten by the call.
struct Binary {
    std::string a, b, want, a_after, b_after;
};

TEST_P(Examples, AddPadsTheShorterCallerTextAndKeepsLeadingZeros) {
    // The result is as long as the longer operand and grows by one character only on a carry out
    // of the top: 3 + 1 in four characters stays "0100", while 5 + 3 in three becomes "1000". An
    // empty text beside a longer one is padded like any other, but two empty texts stay empty. The
    // 64 ones send a carry through every place.
    const std::vector<Binary> cases = {
        {"101", "11", "1000", "101", "011"},
        {"0011", "1", "0100", "0011", "0001"},
        {"1", "1", "10", "1", "1"},
        {"0", "0", "0", "0", "0"},
        {"", "", "", "", ""},
        {"", "1", "1", "0", "1"},
        {"1", "", "1", "1", "0"},
        {"000", "0", "000", "000", "000"},
        {ones(64), "1", pow2(64), ones(64), zeros(63) + "1"},
    };
    for (const auto& c : cases) {
        BitString a = c.a, b = c.b;
        EXPECT_EQ(GetParam().add(a, b), c.want) << c.a << " + " << c.b;
        EXPECT_EQ(a, c.a_after) << c.a << " + " << c.b;
        EXPECT_EQ(b, c.b_after) << c.a << " + " << c.b;
    }
}

// Two read-only operands.
struct ReadOnly {
    std::string a, b, want;
};

TEST_P(Examples, SubtractClampsAtZeroAndLeavesCallerTexts) {
    // Unlike addition, the difference is normalized: "0011" less "0001" is "10". A smaller first
    // operand gives "0", and two empty texts give the empty text. 2^64 - 1 borrows through all 64
    // lower places.
    const std::vector<ReadOnly> cases = {
        {"1000", "11", "101"}, {"11", "11", "0"}, {"10", "11", "0"}, {"0011", "0001", "10"}, {"101", "", "101"},
        {"", "1", "0"},        {"", "", ""},      {"", "0", "0"},    {"000", "0", "0"},      {pow2(64), "1", ones(64)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetParam().sub(c.a, c.b), c.want) << c.a << " - " << c.b;
    }
}

struct Division {
    std::string bsv, dvr, want;
    Number r;
    std::string bsv_after, dvr_after;
};

TEST_P(Examples, DivisionNormalizesCallerTextsAndGivesNumericRemainder) {
    const Number inf = INFINITY;
    // The infinite remainders follow from length, not size: 2^1023 fits a double, but its text has
    // 1024 characters. The remainder 2^1023 - 1 has 1023 and merely rounds up to 2^1023. In the
    // last row 12 goes into 2^2048 - 1 exactly (2^2046 - 1) / 3 times, which is 1023 ones at every
    // second place, and 12 times that is 2^2048 - 4, leaving 3.
    const std::vector<Division> cases = {
        {"1101", "11", "100", 1, "1101", "11"},
        {"111", "1000", "0", 7, "111", "1000"},
        {"110", "10", "11", 0, "110", "10"},
        {"0011", "011", "1", 0, "11", "11"},
        {"", "1010", "0", 0, "", "1010"},
        {"000", "01", "0", 0, "0", "1"},
        // A zero divisor: quotient 0, remainder 0, texts still normalized.
        {"101", "0", "0", 0, "101", "0"},
        {"0101", "000", "0", 0, "101", "0"},
        {"101", "", "0", 0, "101", ""},
        {"", "", "0", 0, "", ""},
        // Remainders of 1024 bits or more are beyond a Number.
        {"1" + zeros(1023), "11" + zeros(1023), "0", inf, "1" + zeros(1023), "11" + zeros(1023)},
        {ones(1023), "1" + zeros(1023), "0", std::ldexp(1.0, 1023), ones(1023), "1" + zeros(1023)},
        {ones(1025), "1" + zeros(1024), "1", inf, ones(1025), "1" + zeros(1024)},
        {ones(2048), "11", "1" + repeat("01", 1023), 0, ones(2048), "11"},
        {ones(2048), "0101", "11" + repeat("0011", 511), 0, ones(2048), "101"},
        {ones(2048), "01100", "1" + repeat("01", 1022), 3, ones(2048), "1100"},
    };
    for (const auto& c : cases) {
        BitString bsv = c.bsv, dvr = c.dvr;
        // No case expects -1, so a division that does not write r fails.
        Number r = -1;
        EXPECT_EQ(GetParam().div(bsv, dvr, r), c.want) << c.bsv.size() << " / " << c.dvr;
        EXPECT_EQ(r, c.r) << c.bsv.size() << " / " << c.dvr;
        EXPECT_EQ(bsv, c.bsv_after);
        EXPECT_EQ(dvr, c.dvr_after);
    }
}

struct Remainder {
    std::string bsv, m, want;
    bool raised;
    std::string bsv_after, m_after;
};

TEST_P(Examples, RemainderRaisesExactlyWhenItSubtracts) {
    // The indicator tells whether a subtraction took place, not whether the text changed. "0011"
    // under "101" loses its zeros without raising it, and the 3000 zeros before ones(2048) do not
    // count either, as that value is below 2^2048. Equal operands subtract once and give "0".
    // Subtracting a zero modulus leaves the value as it was but still raises.
    const std::vector<Remainder> cases = {
        {"1101", "11", "1", true, "1101", "11"},
        {"10", "11", "10", false, "10", "11"},
        {"0011", "101", "11", false, "11", "101"},
        {"0101", "11", "10", true, "101", "11"},
        {kLimit, kLimit, "0", true, kLimit, kLimit},
        {zeros(3000) + ones(2048), kLimit, ones(2048), false, ones(2048), kLimit},
        {"101", "0", "101", true, "101", "0"},
        {"0", "0", "0", true, "0", "0"},
        {"", "101", "0", false, "", "101"},
        {"11", "011", "0", true, "11", "11"},
        // The zero and the empty modulus: the steps subtract unless there is
        // no step at all (an empty value under a one-character modulus).
        {"", "0", "0", false, "", "0"},
        {"", "000", "0", false, "", "0"},
        {"", "", "0", true, "", ""},
        {"0010", "", "10", true, "10", ""},
        {"0", "", "0", true, "0", ""},
    };
    for (const auto& c : cases) {
        BitString bsv = c.bsv, m = c.m;
        bool raised = false;
        EXPECT_EQ(GetParam().mod(bsv, m, raised), c.want) << c.bsv.size() << " mod " << c.m.size();
        EXPECT_EQ(raised, c.raised) << c.bsv.size() << " mod " << c.m.size();
        EXPECT_EQ(bsv, c.bsv_after);
        EXPECT_EQ(m, c.m_after);
        // The second call starts with the indicator up. In the rows that subtract nothing, a
        // procedure that assigned its own outcome instead of only raising would lower it here.
        bool already = true;
        GetParam().mod(bsv, m, already);
        EXPECT_TRUE(already) << "the indicator is never lowered";
    }
}

TEST_P(Examples, NumberConversions) {
    // Texts are expected without leading zeros and fractions are cut off, so 6.75 gives "110",
    // while 0.5 falls below 1 and gives "0". 3 * 2^1000 shows that bits far beyond 64 places are
    // written out exactly.
    const std::vector<std::pair<Number, std::string>> to_text = {
        {0, "0"},
        {1, "1"},
        {10, "1010"},
        {64, "1000000"},
        {256, "100000000"},
        {9007199254740993.0, "1" + zeros(53)},  // 2^53 + 1 is not a double: 2^53
        {std::ldexp(1.0, 1023), pow2(1023)},
        {std::ldexp(3.0, 1000), "11" + zeros(1000)},
        // Not a whole non-negative number: no text of it, so zero.
        {INFINITY, "0"},
        {NAN, "0"},
        {-5, "0"},
        {0.5, "0"},
        {6.75, "110"},
    };
    for (const auto& [a, want] : to_text) EXPECT_EQ(GetParam().v2bs(a), want) << a;

    // Length is judged before value: 1024 zeros give infinity although they stand for nothing. One
    // character fewer is summed normally, and ones(1023) rounds up to 2^1023. ones(53) is the
    // longest run of ones a double holds exactly.
    const std::vector<std::pair<std::string, Number>> to_number = {
        {"1101", 13},
        {"0011", 3},
        {"", 0},
        {ones(53), 9007199254740991.0},
        // Rounded to even: 2^53 + 3 gives 2^53 + 4, and 2^53 + 1 gives 2^53.
        {"1" + zeros(51) + "11", std::ldexp(1.0, 53) + 4},
        {"1" + zeros(52) + "1", std::ldexp(1.0, 53)},
        {ones(1023), std::ldexp(1.0, 1023)},
        {zeros(1024), INFINITY},
        {"1" + zeros(1023), INFINITY},
    };
    for (const auto& [a, want] : to_number) EXPECT_EQ(GetParam().bs2v(a), want) << a.size() << " chars";
}

TEST_P(Examples, NumberIsTheSumFromTheLowestBitUpRoundedAtEachStep) {
    // 2^55 + 2^53 + 5: the running sum 2^53 + 5 rounds to 2^53 + 4, and then
    // 2^55 + 2^53 + 4 is a tie that rounds down, where rounding the value once
    // would give 2^55 + 2^53 + 8.
    EXPECT_EQ(GetParam().bs2v("101" + zeros(50) + "101"), std::ldexp(1.0, 55) + std::ldexp(1.0, 53));
}

TEST_P(Examples, MultiplyIsNormalizedAndLeavesOperands) {
    // An empty operand counts as zero and gives "0", even though two empty texts stay empty under
    // addition and subtraction. The last row is (2^64 - 1)^2 = 2^128 - 2^65 + 1: 63 ones, a zero,
    // 63 zeros and a final one, with carries across the word boundary.
    const std::vector<ReadOnly> cases = {
        {"101", "11", "1111"}, {"1", "1", "1"},  {"0011", "0101", "1111"},
        {"000", "11", "0"},    {"11", "0", "0"}, {"0", "11", "0"},
        {"", "101", "0"},      {"101", "", "0"}, {ones(64), ones(64), ones(63) + "0" + zeros(63) + "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetParam().mult(c.a, c.b), c.want) << c.a << " * " << c.b;
    }
}

struct Power {
    std::string a, b, m;
    bool mod_on;
    std::string want;
    bool raised;
    std::string m_after;
};

TEST_P(Examples, PowerInPlainMode) {
    const std::string junk = "0011";  // m is not used and not touched
    // Leading zeros in a result mean that the last product itself was cut. For 2^1024 + 1 cubed,
    // the square is cut to 2^1025 + 1; times the base this is 2^2049 + 2^1025 + 2^1024 + 1, which
    // loses its top bit and keeps 2048 characters. For 2^2048 the square was already cut to zero,
    // so the last product is a plain "0". A cut at any stage leaves the indicator raised.
    const std::vector<Power> cases = {
        {"11", "101", junk, false, "11110011", false, junk},
        {"11", "0101", junk, false, "11110011", false, junk},
        {"1101", "0", junk, false, "1", false, junk},
        {"1101", "", junk, false, "1", false, junk},
        {"0", "0", junk, false, "1", false, junk},
        {"0", "1", junk, false, "0", false, junk},
        {"", "1", junk, false, "0", false, junk},
        {"10", "100000000000", junk, false, "0", true, junk},  // 2^2048
        {"10", "11111111111", junk, false, pow2(2047), false, junk},
        {"1" + zeros(2046) + "11", "1", junk, false, "11", true, junk},  // 2^2048 + 3, cut first
        {"11" + zeros(1023), "11", junk, false, zeros(2048), true, junk},
        {"11" + zeros(1023), "10", junk, false, pow2(2046), true, junk},
        {"1" + zeros(1023) + "1", "11", junk, false, zeros(1022) + "11" + zeros(1023) + "1", true, junk},
        {ones(2048), "10", junk, false, "1", true, junk},  // the product is normalized
        {ones(2048), "11", junk, false, ones(2048), true, junk},
        {ones(1024), "10", junk, false, ones(1023) + zeros(1024) + "1", false, junk},
        {"1", ones(3000), junk, false, "1", false, junk},
        {"10", "1" + zeros(20), junk, false, "0", true, junk},
    };
    for (const auto& c : cases) {
        BitString m = c.m;
        bool raised = false;
        EXPECT_EQ(GetParam().pwr(c.a, c.b, m, c.mod_on, raised), c.want) << c.a.size() << " ^ " << c.b;
        EXPECT_EQ(raised, c.raised) << c.a.size() << " ^ " << c.b;
        EXPECT_EQ(m, c.m_after);
    }
}

TEST_P(Examples, PowerInModuloMode) {
    // There is one pass for each exponent character, leading zeros included, and each pass reduces
    // the base before it is squared. With base 2 and modulus 7, "00" reduces 2 and 4 but never the
    // 16 computed last, while "000" reduces it and raises. An exponent without a set bit gives "1"
    // even under modulus 1, as that start value is never reduced.
    const std::vector<Power> cases = {
        {"11", "101", "111", true, "101", true, "111"},
        {"11", "1", "111", true, "11", false, "111"},
        {"1010", "1", "111", true, "11", true, "111"},
        {"1010", "0", "111", true, "1", true, "111"},    // the one pass reduces the base
        {"1010", "", "0111", true, "1", false, "0111"},  // no pass: m is never handed on
        {"110", "1", "001", true, "0", true, "1"},
        {"0", "1", "1", true, "0", false, "1"},
        {"1", "1", "1", true, "0", true, "1"},
        {"110", "0", "1", true, "1", true, "1"},
        {"10", "000", "111", true, "1", true, "111"},  // 2^4 is reduced in pass 3
        {"10", "00", "111", true, "1", false, "111"},  // 2^4 is never reduced
        {"11", "10", "1010", true, "1001", false, "1010"},
        {"11", "11", "1010", true, "111", true, "1010"},
        {"11", "111", "1010", true, "111", true, "1010"},
        // A zero modulus: the exact power; every reduction of a non-empty
        // text subtracts zero.
        {"11", "101", "0", true, "11110011", true, "0"},
        {"11", "101", "000", true, "11110011", true, "0"},
        {"", "0", "0", true, "1", false, "0"},
        {"", "0", "", true, "1", true, ""},
        {"", "00", "0", true, "1", true, "0"},
        {"", "1", "0", true, "0", true, "0"},
        {"10", "1" + zeros(11), "0", true, pow2(2048), true, "0"},
    };
    for (const auto& c : cases) {
        // m is passed as a copy because the first pass normalizes it: "001" comes back as "1". An
        // empty exponent makes no pass and leaves "0111" alone.
        BitString m = c.m;
        bool raised = false;
        EXPECT_EQ(GetParam().pwr(c.a, c.b, m, c.mod_on, raised), c.want) << c.a << " ^ " << c.b << " mod " << c.m;
        EXPECT_EQ(raised, c.raised) << c.a << " ^ " << c.b << " mod " << c.m;
        EXPECT_EQ(m, c.m_after) << c.a << " ^ " << c.b << " mod " << c.m;
    }
}

TEST_P(Examples, BitwiseFamilyPadsAndKeepsLength) {
    struct Case {
        // A pointer to a field of Impl, not to a function, so one row picks the same operation
        // from whichever implementation is being tested.
        BitString (*Impl::*op)(BitString&, BitString&);
        Binary io;
    };
    // Results keep the length of the longer operand even when they are zero: "100" and "11" give
    // "000". The shorter text is padded in place, whichever side it is on.
    const std::vector<Case> cases = {
        {&Impl::and_, {"1100", "1010", "1000", "1100", "1010"}},
        {&Impl::or_, {"1100", "1010", "1110", "1100", "1010"}},
        {&Impl::xor_, {"1100", "1010", "0110", "1100", "1010"}},
        {&Impl::and_, {"100", "11", "000", "100", "011"}},
        {&Impl::or_, {"100", "11", "111", "100", "011"}},
        {&Impl::xor_, {"101", "101", "000", "101", "101"}},
        {&Impl::and_, {"1", "1000", "0000", "0001", "1000"}},
        {&Impl::or_, {"1", "1000", "1001", "0001", "1000"}},
        {&Impl::xor_, {"111", "111", "000", "111", "111"}},
        {&Impl::and_, {"", "", "", "", ""}},
        {&Impl::and_, {"", "1", "0", "0", "1"}},
        {&Impl::xor_, {"", "0011", "0011", "0000", "0011"}},
    };
    for (const auto& c : cases) {
        BitString a = c.io.a, b = c.io.b;
        // The parentheses are needed, since a call binds tighter than the member pointer operator.
        EXPECT_EQ((GetParam().*c.op)(a, b), c.io.want) << c.io.a << " op " << c.io.b;
        EXPECT_EQ(a, c.io.a_after);
        EXPECT_EQ(b, c.io.b_after);
    }
    // Inversion works on the text as given, so leading zeros matter: "0101" becomes "1010", where
    // "101" becomes "010". The length never changes.
    const std::vector<std::pair<std::string, std::string>> inverted = {
        {"101", "010"}, {"1000", "0111"}, {"0", "1"}, {"1", "0"}, {"0101", "1010"}, {"", ""},
    };
    for (const auto& [a, want] : inverted) EXPECT_EQ(GetParam().not_(a), want) << a;
}

// Each test above is run once per implementation. The name function puts "fast" or "model" into
// the test's name, so a failure or a filter tells them apart.
INSTANTIATE_TEST_SUITE_P(BitString, Examples, ::testing::Values(kFast, kModel),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
