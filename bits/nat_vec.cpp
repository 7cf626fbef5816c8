// Word-vector primitives: the carry-propagating loops every other routine is built from.
#include "bits/nat.hpp"

namespace bits::nat {

using Wide = unsigned __int128;

Word add_vv(Word* z, const Word* x, const Word* y, std::size_t n) {
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide s = Wide(x[i]) + y[i] + carry;
        z[i] = Word(s);
        carry = Word(s >> 64);
    }
    return carry;
}

Word sub_vv(Word* z, const Word* x, const Word* y, std::size_t n) {
    Word borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide d = Wide(x[i]) - y[i] - borrow;
        z[i] = Word(d);
        borrow = Word(d >> 64) & 1;
    }
    return borrow;
}

// y may be any word, not just a carry bit. With n = 0 it comes back unchanged, which add_into
// relies on when no words remain above the sum.
Word add_vw(Word* z, const Word* x, Word y, std::size_t n) {
    Word carry = y;
    std::size_t i = 0;
    for (; i < n && carry; ++i) {
        Word s = x[i] + carry;
        carry = s < carry;
        z[i] = s;
    }
    // Once the carry dies the rest is a plain copy, which in-place calls can skip.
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

Word mul_add_vww(Word* z, const Word* x, Word y, Word r, std::size_t n) {
    Word carry = r;
    for (std::size_t i = 0; i < n; ++i) {
        Wide p = Wide(x[i]) * y + carry;
        z[i] = Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

Word addmul_vvw(Word* z, const Word* x, Word y, std::size_t n) {
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide p = Wide(x[i]) * y + z[i] + carry;
        z[i] = Word(p);
        carry = Word(p >> 64);
    }
    return carry;
}

Word shl_vu(Word* z, const Word* x, unsigned s, std::size_t n) {
    if (n == 0) return 0;
    if (s == 0) {
        for (std::size_t i = n; i-- > 0;) z[i] = x[i];
        return 0;
    }
    Word out = x[n - 1] >> (64 - s);
    for (std::size_t i = n - 1; i > 0; --i) z[i] = (x[i] << s) | (x[i - 1] >> (64 - s));
    z[0] = x[0] << s;
    return out;
}

Word shr_vu(Word* z, const Word* x, unsigned s, std::size_t n) {
    if (n == 0) return 0;
    if (s == 0) {
        for (std::size_t i = 0; i < n; ++i) z[i] = x[i];
        return 0;
    }
    Word out = x[0] << (64 - s);
    for (std::size_t i = 0; i + 1 < n; ++i) z[i] = (x[i] >> s) | (x[i + 1] << (64 - s));
    z[n - 1] = x[n - 1] >> s;
    return out;
}

}  // namespace bits::nat
