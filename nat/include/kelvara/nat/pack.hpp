// Bit texts packed into word spans, and the span helpers around them, for
// callers that size their own buffers (the BitString procedures pack both
// operands and the result into one). A text is '0'/'1' characters, most
// significant first; a character counts as set only when it is the mark, '1'
// unless a caller asks for '0' (whose bits are those of the inverted text).
#pragma once

#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

#include "kelvara/nat/assert.hpp"
#include "kelvara/nat/nat.hpp"

namespace bits::nat {

// The words that hold len bits.
constexpr std::size_t words_for_bits(std::size_t len) { return (len + kWordBits - 1) / kWordBits; }

// Writes the words_for_bits(text.size()) words of text to z, low word first.
void pack_bits(Word* z, std::string_view text, char mark = '1');
// Writes len characters to text: bit len-1 of x first, bit 0 last.
void unpack_bits(char* text, const Word* x, std::size_t len);

// Pads the shorter of the caller's a and b with leading '0's up to the
// other's length, so that both pack into the same number of words.
inline void pad_shorter(std::string& a, std::string& b) {
    std::size_t la = a.size(), lb = b.size();
    if (la < lb)
        a.insert(0, lb - la, '0');
    else if (lb < la)
        b.insert(0, la - lb, '0');
}

// n without the high zero words of x[0..n).
std::size_t significant_words(const Word* x, std::size_t n);
// Bits up to the top set bit of x[0..n); 0 for zero.
std::size_t bit_len_words(const Word* x, std::size_t n);
// The normalized text of x[0..n), "0" for zero.
std::string to_bits_words(const Word* x, std::size_t n);

// -1, 0 or 1 as x[0..n) is below, equal to or above y[0..n).
inline int compare_words(const Word* x, const Word* y, std::size_t n) {
    while (n > 0 && x[n - 1] == y[n - 1]) --n;
    if (n == 0) return 0;
    return x[n - 1] < y[n - 1] ? -1 : 1;
}

// z[0..xn+yn) = x[0..xn) * y[0..yn); xn, yn >= 1, z overlaps neither.
void mul_vv(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn);

// x mod 2^n in place, normalized.
inline void keep_low_bits(Nat& x, std::size_t n) {
    std::size_t words = words_for_bits(n);
    if (x.size() > words) x.resize(words);
    if (x.size() == words && n % kWordBits) x.back() &= (Word(1) << (n % kWordBits)) - 1;
    normalize(x);
}

// The zero bits below the lowest set bit of x != 0.
inline std::size_t trailing_zeros(const Nat& x) {
    KELVARA_ASSERT(!x.empty());
    std::size_t k = 0;
    while (x[k] == 0) ++k;
    return k * kWordBits + std::size_t(std::countr_zero(x[k]));
}

}  // namespace bits::nat
