// Packing between '0'/'1' texts and words, against GMP's base-2 strings.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "nat_pack.hpp"
#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

std::string gmp_bits(const Nat& x) {
    Mpz z(x);
    std::string s(mpz_sizeinbase(z, 2) + 2, '\0');
    mpz_get_str(s.data(), 2, z);
    s.resize(std::strlen(s.c_str()));
    return s;
}

TEST(NatPack, TableCases) {
    struct Case {
        const char* text;
        Nat value;
        const char* normalized;
    };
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
            ASSERT_EQ(from_bits(text), shl({1}, len - 1 - one)) << text;
        }
        std::string ones(len, '1');
        ASSERT_EQ(to_bits(from_bits(ones)), ones);
    }
}

// Every kernel of this build, not only the one from_bits and to_bits use.
struct Packer {
    const char* name;
    void (*pack)(Word*, std::string_view, char);
    void (*unpack)(char*, const Word*, std::size_t);
};
const Packer kPackers[] = {
    {"portable", detail::pack_bits_portable, detail::unpack_bits_portable},
#if defined(KELVARA_PACK_SSE2)
    {"sse2", detail::pack_bits_sse2, detail::unpack_bits_sse2},
#endif
};

// The portable kernels move eight characters through a word at a time, which
// depends on the processor's byte order: with every group of eight different
// (0x0123456789abcdef), a group in another's place or backwards shows.
constexpr std::string_view kEightGroups = "0000000100100011010001010110011110001001101010111100110111101111";
constexpr Word kEightGroupsValue = 0x0123456789abcdefull;

TEST(NatPackKernels, EachGroupOfEightCharactersKeepsItsPlace) {
    for (const Packer& packer : kPackers) {
        Word w = 0;
        packer.pack(&w, kEightGroups, '1');
        EXPECT_EQ(w, kEightGroupsValue) << packer.name;
        char text[64];
        packer.unpack(text, &kEightGroupsValue, 64);
        EXPECT_EQ(std::string_view(text, 64), kEightGroups) << packer.name;
    }
}

// Bytes that differ from '1' or '0' in one bit (high, low and middle ones),
// so a compare that looks at part of a byte takes them for the mark.
const char kAlphabet[] = {'0', '0', '1', '1', char('1' | 0x80), char('0' | 0x80), '2', 'q', 'a', '\0', ' '};

// With either mark: the padding of a short top word must not count as '0's.
TEST(NatPackKernels, PackMatchesTheCharacterModel) {
    for (const Packer& packer : kPackers) {
        for (char mark : {'1', '0'}) {
            for (std::size_t len = 0; len <= 300; ++len) {
                // Exactly len bytes on the heap, so reading past either end
                // shows under AddressSanitizer.
                std::unique_ptr<char[]> text(new char[len]);
                for (std::size_t i = 0; i < len; ++i) text[i] = kAlphabet[below(sizeof kAlphabet)];
                Nat expected(detail::words_for_bits(len), 0);
                for (std::size_t bit = 0; bit < len; ++bit)
                    if (text[len - 1 - bit] == mark) expected[bit / 64] |= Word(1) << (bit % 64);
                Nat got(expected.size(), 0x5a5a5a5a5a5a5a5aull);
                packer.pack(got.data(), std::string_view(text.get(), len), mark);
                ASSERT_EQ(got, expected) << packer.name << ", mark " << mark << ", length " << len;
            }
        }
    }
}

TEST(NatPackKernels, UnpackWritesExactlyTheLowBits) {
    constexpr std::size_t kGuard = 16;
    for (const Packer& packer : kPackers) {
        for (std::size_t len = 0; len <= 300; ++len) {
            // Random words, with bits above len that must not show.
            Nat x = random_nat(detail::words_for_bits(len) + 1, random_shape());
            x.resize(detail::words_for_bits(len));
            std::vector<char> out(len + 2 * kGuard, '#');
            packer.unpack(out.data() + kGuard, x.data(), len);
            for (std::size_t i = 0; i < len; ++i)
                ASSERT_EQ(out[kGuard + i], test_bit(x, len - 1 - i) ? '1' : '0') << packer.name << ", length " << len;
            for (std::size_t i = 0; i < kGuard; ++i) {
                ASSERT_EQ(out[i], '#') << packer.name << ", length " << len;
                ASSERT_EQ(out[kGuard + len + i], '#') << packer.name << ", length " << len;
            }
        }
    }
}

TEST(NatPackKernels, KernelsAgreeOnLongTexts) {
    for (const Packer& packer : kPackers) {
        for (int iter = 0; iter < 200; ++iter) {
            Nat x = random_operand(200);
            std::size_t len = x.size() * 64;
            std::string text(len, '?');
            packer.unpack(text.data(), x.data(), len);
            std::size_t first = text.find('1');
            ASSERT_EQ(first == std::string::npos ? "0" : text.substr(first), gmp_bits(x)) << packer.name;
            Nat back(x.size(), 0);
            packer.pack(back.data(), text, '1');
            ASSERT_EQ(back, x) << packer.name;
        }
    }
}

}  // namespace
}  // namespace bits::nat
