// Word-vector primitives: the carry-propagating loops every other routine is
// built from. The multiply-accumulate loops go to the mulx/adx kernels when
// the processor has them.
#include "nat_words.hpp"

namespace bits::nat {

using detail::Wide;

// Returns the carry out of the top word, 0 or 1. The portable loop reads x[i] and y[i] before
// writing z[i], so there z may be x or y itself.
Word add_vv(Word* z, const Word* x, const Word* y, std::size_t n) {
#if KELVARA_X86_ASM
    return detail::add_vv_x86(z, x, y, n);
#else
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide s = Wide(x[i]) + y[i] + carry;
        z[i] = Word(s);
        carry = Word(s >> 64);
    }
    return carry;
#endif
}

Word sub_vv(Word* z, const Word* x, const Word* y, std::size_t n) {
#if KELVARA_X86_ASM
    return detail::sub_vv_x86(z, x, y, n);
#else
    Word borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide d = Wide(x[i]) - y[i] - borrow;
        z[i] = Word(d);
        // A negative difference wraps modulo 2^128 and leaves the high word all ones, so the mask
        // turns it into a borrow of 1.
        borrow = Word(d >> 64) & 1;
    }
    return borrow;
#endif
}

// y may be any word, not just a carry bit; after the first word the carry is 0 or 1, and the loop
// stops once it dies out. With n = 0, y itself comes back.
Word add_vw(Word* z, const Word* x, Word y, std::size_t n) {
    Word carry = y;
    std::size_t i = 0;
    for (; i < n && carry; ++i) {
        Word s = x[i] + carry;
        // The sum wrapped exactly when it is below the addend: 2^64 - 1 plus 1 gives 0, and 0 < 1.
        carry = s < carry;
        z[i] = s;
    }
    // In place, the words above the last carry already hold their values.
    if (z != x)
        for (; i < n; ++i) z[i] = x[i];
    return carry;
}

Word sub_vw(Word* z, const Word* x, Word y, std::size_t n) {
    Word borrow = y;
    std::size_t i = 0;
    for (; i < n && borrow; ++i) {
        // Kept because z may be x, and the borrow test needs the old word.
        Word xi = x[i];
        z[i] = xi - borrow;
        borrow = xi < borrow;
    }
    if (z != x)
        for (; i < n; ++i) z[i] = x[i];
    return borrow;
}

Word mul_add_vww(Word* z, const Word* x, Word y, Word r, std::size_t n) { return detail::mul_add_vww(z, x, y, r, n); }

Word addmul_vvw(Word* z, const Word* x, Word y, std::size_t n) { return detail::addmul_vvw(z, x, y, n); }

Word shl_vu(Word* z, const Word* x, unsigned s, std::size_t n) {
    KELVARA_ASSERT(s < kWordBits);
    if (n == 0) return 0;
    // Handled apart because the shift by 64 - s would be undefined for s = 0.
    if (s == 0) {
        for (std::size_t i = n; i-- > 0;) z[i] = x[i];
        return 0;
    }
    Word out = x[n - 1] >> (64 - s);
    // Runs from the top down so that x[i - 1] is still unshifted when z is x.
    for (std::size_t i = n - 1; i > 0; --i) z[i] = (x[i] << s) | (x[i - 1] >> (64 - s));
    z[0] = x[0] << s;
    return out;
}

Word shr_vu(Word* z, const Word* x, unsigned s, std::size_t n) {
    KELVARA_ASSERT(s < kWordBits);
    if (n == 0) return 0;
    if (s == 0) {
        for (std::size_t i = 0; i < n; ++i) z[i] = x[i];
        return 0;
    }
    // The bits shifted out come back at the top of the word: for s = 4, the low 4 bits of x land
    // in bits 60 to 63.
    Word out = x[0] << (64 - s);
    // Runs from the bottom up, so x[i + 1] is still unshifted when z is x.
    for (std::size_t i = 0; i + 1 < n; ++i) z[i] = (x[i] >> s) | (x[i + 1] << (64 - s));
    z[n - 1] = x[n - 1] >> s;
    return out;
}

namespace detail {

Word mul_add_vww_portable(Word* z, const Word* x, Word y, Word carry, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        Wide p = Wide(x[i]) * y + carry;
        z[i] = Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

Word addmul_vvw_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    for (std::size_t i = 0; i < n; ++i) {
        // Cannot overflow: with B = 2^64, (B-1)^2 + 2(B-1) is B^2 - 1, the largest Wide.
        Wide p = Wide(x[i]) * y + z[i] + carry;
        z[i] = Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

Word submul_vvw_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    for (std::size_t i = 0; i < n; ++i) {
        Wide p = Wide(x[i]) * y + carry;
        Word lo = Word(p);
        // Compares before z[i] changes. The sum cannot wrap: p is at most B(B-1) for B = 2^64, so
        // a high word of B-1 comes with lo = 0 and no borrow.
        carry = Word(p >> 64) + (z[i] < lo);
        z[i] -= lo;
    }
    return carry;
}

}  // namespace detail

}  // namespace bits::nat
