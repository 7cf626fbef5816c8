// Internal: the steps that the Toom-Cook products share. Their interpolations
// run in two's complement over a fixed width: intermediate values may be
// negative, but each step is exact and the final coefficients are not.
#pragma once

#include <cstdint>

#include "nat_words.hpp"

namespace bits::nat::detail::toom {

// x / d for a d that divides 2^64 - 1 (3, 5, 15, ...) and an x (two's
// complement, n words) that d divides. Each quotient word is a running
// difference of the products x[i] * (2^64 - 1)/d, so the products stand off
// the chain from word to word and only subtractions ride on it.
inline void divide_exact(Word* x, std::size_t n, Word d) {
    KELVARA_ASSERT(~Word(0) % d == 0);
    const Word factor = ~Word(0) / d;
    Word h = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide p = Wide(x[i]) * factor;
        Word low = Word(p), borrow = h < low;
        h -= low;
        x[i] = h;
        h = h - Word(p >> 64) - borrow;
    }
}

// x / 2^s (s < 64) for an x (two's complement) that 2^s divides.
inline void shift_right_signed(Word* x, std::size_t n, unsigned s) {
    Word top = x[n - 1];
    shr_vu(x, x, s, n);
    x[n - 1] = Word(std::int64_t(top) >> s);
}

inline void negate(Word* x, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) x[i] = ~x[i];
    add_vw(x, x, 1, n);
}

// a (n words) -= b (bn <= n words, not negative).
inline void sub_from(Word* a, std::size_t n, const Word* b, std::size_t bn) {
    Word borrow = sub_vv(a, a, b, bn);
    sub_vw(a + bn, a + bn, borrow, n - bn);
}

// a (n words) -= m * b (1 <= bn < n words, not negative).
inline void submul_from(Word* a, std::size_t n, const Word* b, std::size_t bn, Word m) {
    Word high = submul_vvw(a, b, m, bn);
    sub_vw(a + bn, a + bn, high, n - bn);
}

// d = |a - b| over n words (d may equal a or b); returns a < b.
inline bool abs_diff(Word* d, const Word* a, const Word* b, std::size_t n) {
    bool a_less = compare_words(a, b, n) < 0;
    if (a_less)
        sub_vv(d, b, a, n);
    else
        sub_vv(d, a, b, n);
    return a_less;
}

// v (n words) = a (an <= n words), zeros above.
inline void set_padded(Word* v, std::size_t n, const Word* a, std::size_t an) {
    std::copy_n(a, an, v);
    std::fill(v + an, v + n, 0);
}

// v (n words) = v * 2^s + a (an <= n words); what passes v's top is dropped.
inline void shift_add(Word* v, std::size_t n, unsigned s, const Word* a, std::size_t an) {
    shl_vu(v, v, s, n);
    add_into(v, n, a, an);
}

// The interpolation from the points 0, 1, -1, 2 and infinity (Toom-3 and
// Toom-42, nat/nat_toom3.cpp): with r1, rm1, r2 of w words and r0 (r0n
// words) and rinf (rn words) in place in the result, leaves the coefficients
// c1, c2, c3 in the places of r1, rm1, r2.
void interpolate_5pts(Word* r1, Word* rm1, Word* r2, std::size_t w, const Word* r0, std::size_t r0n, const Word* rinf,
                      std::size_t rn);
// z = c0 + c1 B^k + ... + c4 B^4k, with c0 and c4 in place and c1..c3 of w words.
void recompose_5pts(Word* z, std::size_t zn, std::size_t k, const Word* c1, const Word* c2, const Word* c3,
                    std::size_t w);

}  // namespace bits::nat::detail::toom
