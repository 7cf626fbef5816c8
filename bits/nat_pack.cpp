// Packing between '0'/'1' texts (most significant first) and words, eight
// characters per step.
#include <array>
#include <cstring>

#include "bits/nat.hpp"

namespace bits::nat {

namespace {

constexpr Word kOnes = 0x0101010101010101ull;
constexpr Word kLow7 = 0x7f7f7f7f7f7f7f7full;

// Eight characters to eight bits, the first character as the top bit.
unsigned char pack8(const char* p) {
    Word x;
    std::memcpy(&x, p, 8);
    Word t = x ^ (kOnes * '1');                 // zero bytes mark the '1's
    Word nonzero = ((t & kLow7) + kLow7) | t;   // top bit of each byte: byte != 0
    Word ones = (~nonzero >> 7) & kOnes;        // bit 0 of byte i: character i is '1'
    // Gathers bit 0 of byte i into bit 63-i without carries between terms.
    return (unsigned char)((ones * 0x8040201008040201ull) >> 56);
}

constexpr std::array<Word, 256> make_expand_table() {
    std::array<Word, 256> table{};
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned i = 0; i < 8; ++i)
            table[v] |= Word('0' + ((v >> (7 - i)) & 1)) << (8 * i);
    return table;
}

constexpr std::array<Word, 256> kExpand = make_expand_table();

}  // namespace

Nat from_bits(std::string_view text) {
    std::size_t len = text.size();
    Nat x((len + kWordBits - 1) / kWordBits, 0);
    std::size_t bit = 0, pos = len;
    for (; pos >= 8; pos -= 8, bit += 8)
        x[bit / kWordBits] |= Word(pack8(text.data() + pos - 8)) << (bit % kWordBits);
    for (; pos > 0; --pos, ++bit)
        if (text[pos - 1] == '1') x[bit / kWordBits] |= Word(1) << (bit % kWordBits);
    normalize(x);
    return x;
}

std::string to_bits(const Nat& x) {
    std::size_t len = bit_len(x);
    if (len == 0) return "0";
    std::string text(len, '0');
    std::size_t byte = 0;
    for (; 8 * byte + 8 <= len; ++byte) {
        unsigned v = unsigned(x[byte / 8] >> (8 * (byte % 8))) & 0xff;
        std::memcpy(text.data() + len - 8 * byte - 8, &kExpand[v], 8);
    }
    for (std::size_t bit = 8 * byte; bit < len; ++bit)
        if (test_bit(x, bit)) text[len - 1 - bit] = '1';
    return text;
}

}  // namespace bits::nat
