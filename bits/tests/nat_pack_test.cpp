// Packing between '0'/'1' texts and words, against GMP's base-2 strings.
#include <gtest/gtest.h>

#include <cstring>

#include "bits/tests/nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

// Texts are read into words by from_bits() and written back by to_bits(), with gmp_bits() as the
// outside reference for the written form. The two must undo each other, except that leading zeros
// are lost and zero is written as "0".
std::string gmp_bits(const Nat& x) {
    Mpz z(x);
    // Two more than the digits, for a sign and the terminator; the resize below trims what is
    // left.
    std::string s(mpz_sizeinbase(z, 2) + 2, '\0');
    mpz_get_str(s.data(), 2, z);
    s.resize(std::strlen(s.c_str()));
    return s;
}

TEST(NatPack, TableCases) {
    struct Case {
        const char* text;
        Nat value;
        // Null when the text is already normalized and must come back unchanged.
        const char* normalized;
    };
    // Words go lowest first, so {0, 1} is a 1 just past the first word. In "2a1x" the other
    // characters still hold their places as zeros, which gives 2.
    const Case cases[] = {
        {"", {}, "0"},
        {"0", {}, "0"},
        {"0000000000000000000", {}, "0"},
        {"1", {1}, "1"},
        {"00000101", {5}, "101"},
        {"10000000000000000000000000000000000000000000000000000000000000000", {0, 1}, nullptr},
        {"2a1x", {2}, "10"},  // only '1' counts as set
    };
    for (const auto& c : cases) {
        EXPECT_EQ(from_bits(c.text), c.value) << c.text;
        EXPECT_EQ(to_bits(c.value), c.normalized ? c.normalized : c.text) << c.text;
    }
}

TEST(NatPack, RoundTripsAndMatchesGmp) {
    for (int iter = 0; iter < 3000; ++iter) {
        Nat x = random_operand(40);
        std::string text = to_bits(x);
        ASSERT_EQ(text, x.empty() ? "0" : gmp_bits(x));
        ASSERT_EQ(from_bits(text), x);
        std::string padded = std::string(below(130), '0') + text;
        ASSERT_EQ(from_bits(padded), x) << padded;
    }
}

TEST(NatPack, EveryLengthAndEveryCharacterPosition) {
    for (std::size_t len = 1; len <= 200; ++len) {
        for (std::size_t one = 0; one < len; ++one) {
            std::string text(len, '0');
            text[one] = '1';
            // The character at index one weighs 2^(len - 1 - one): "0100" is 1 shifted by 4 - 1 -
            // 1 = 2.
            ASSERT_EQ(from_bits(text), shl({1}, len - 1 - one)) << text;
        }
        std::string ones(len, '1');
        ASSERT_EQ(to_bits(from_bits(ones)), ones);
    }
}

}  // namespace
}  // namespace bits::nat
