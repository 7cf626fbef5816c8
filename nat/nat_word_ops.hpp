// Internal: the small helpers on words and word spans that the nat_* routines
// and the BitString procedures share, each in one place.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>

#include "kelvara/nat/assert.hpp"
#include "kelvara/nat/nat.hpp"

namespace bits::nat::detail {

// Two words, for full products and carries.
using Wide = unsigned __int128;

// The words that hold len bits.
constexpr std::size_t words_for_bits(std::size_t len) { return (len + kWordBits - 1) / kWordBits; }

// -1, 0 or 1 as x[0..n) is below, equal to or above y[0..n).
inline int compare_words(const Word* x, const Word* y, std::size_t n) {
    while (n > 0 && x[n - 1] == y[n - 1]) --n;
    if (n == 0) return 0;
    return x[n - 1] < y[n - 1] ? -1 : 1;
}

// z (zn words) += m (mn words); what lies beyond z's top is dropped. Returns
// the carry out of z's top.
inline Word add_into(Word* z, std::size_t zn, const Word* m, std::size_t mn) {
    std::size_t n = std::min(zn, mn);
    Word carry = add_vv(z, z, m, n);
    return add_vw(z + n, z + n, carry, zn - n);
}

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

// 1/d mod 2^64 for odd d by Newton's iteration; d is its own inverse mod 8.
constexpr Word inverse_word(Word d) {
    Word y = d;
    for (int i = 0; i < 5; ++i) y *= 2 - d * y;  // 3, 6, 12, 24, 48, 96 correct bits
    return y;
}

// Division of two words by one whose top bit is set, through the reciprocal
// floor((2^128 - 1) / d) - 2^64 (Möller and Granlund, "Improved division by
// invariant integers") instead of a hardware division.
struct WordDivisor {
    explicit WordDivisor(Word normalized) : WordDivisor(normalized, Word(~Wide(0) / normalized)) {}
    WordDivisor(Word normalized, Word reciprocal) : d(normalized), inverse(reciprocal) {
        KELVARA_ASSERT(normalized >> (kWordBits - 1));
    }

    // (u1:u0) / d for u1 < d: the quotient from the reciprocal, then at most
    // two corrections.
    Word divide(Word u1, Word u0, Word& rem) const {
        KELVARA_ASSERT(u1 < d);
        Wide q = Wide(inverse) * u1 + (Wide(u1) << 64 | u0);
        Word q1 = Word(q >> 64) + 1, q0 = Word(q);
        Word r = u0 - q1 * d;
        if (r > q0) {
            --q1;
            r += d;
        }
        if (r >= d) {
            ++q1;
            r -= d;
        }
        rem = r;
        return q1;
    }

    Word d, inverse;
};

}  // namespace bits::nat::detail
