// Internal: the small helpers on words and word spans that the nat_* routines
// and the BitString procedures share, each in one place.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>

#include "kelvara/nat/assert.hpp"
#include "kelvara/nat/nat.hpp"
#include "kelvara/nat/pack.hpp"

namespace bits::nat::detail {

// Two words, for full products and carries.
using Wide = unsigned __int128;

// Whether the words [a, a+an) and [b, b+bn) share none, for the outputs that
// may not alias an input (std::less orders pointers into different arrays).
inline bool disjoint(const Word* a, std::size_t an, const Word* b, std::size_t bn) {
    std::less<const Word*> below;
    return an == 0 || bn == 0 || !below(a, b + bn) || !below(b, a + an);
}

// Whether x has no high zero word, as every Nat a public function takes must
// (cmp and the sizes of results rely on it).
inline bool normalized(const Nat& x) { return x.empty() || x.back() != 0; }

// The span helpers of the public packing interface, under the names the
// nat_* routines use.
using nat::compare_words;
using nat::keep_low_bits;
using nat::trailing_zeros;
using nat::words_for_bits;

// z (zn words) += m (mn words); what lies beyond z's top is dropped. Returns
// the carry out of z's top.
inline Word add_into(Word* z, std::size_t zn, const Word* m, std::size_t mn) {
    std::size_t n = std::min(zn, mn);
    Word carry = add_vv(z, z, m, n);
    return add_vw(z + n, z + n, carry, zn - n);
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
struct NormalizedDivisor {
    explicit NormalizedDivisor(Word normalized) : NormalizedDivisor(normalized, Word(~Wide(0) / normalized)) {}
    NormalizedDivisor(Word normalized, Word reciprocal) : d(normalized), inverse(reciprocal) {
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
