// Karatsuba's recursion: three half-size products in place of four, with the
// middle term formed from differences |x0-x1|*|y1-y0| so that every operand
// stays within the half size. Temporaries come from the caller's scratch.
#include <algorithm>
#include <vector>

#include "nat_words.hpp"

namespace bits::nat::detail {

namespace {

// Whether the top words a[bn..an) are all zero.
bool high_zero(const Word* a, std::size_t bn, std::size_t an) {
    return std::all_of(a + bn, a + an, [](Word w) { return w == 0; });
}

// d = |a - b| over h words, a of h words and b of bn <= h; returns a < b.
bool abs_diff(Word* d, const Word* a, const Word* b, std::size_t bn, std::size_t h) {
    bool a_less = high_zero(a, bn, h) && compare_words(a, b, bn) < 0;
    if (a_less) {
        sub_vv(d, b, a, bn);
        std::fill(d + bn, d + h, 0);
    } else {
        Word borrow = sub_vv(d, a, b, bn);
        sub_vw(d + bn, a + bn, borrow, h - bn);
    }
    return a_less;
}

// z = z0 + z2*B^2h (already in z) plus the middle term (z0 + z2 +/- t)*B^h.
// With z0 = L0 + H0*B^h and z2 = L2 + H2*B^h (H2 possibly empty), that is
// L0 + (H0+L0+L2)*B^h + (H0+L2+H2)*B^2h + H2*B^3h +/- t*B^h, where H0+L2 is
// formed once. All of it modulo B^zn, which the result never reaches: carries
// and borrows out of the top cancel.
void combine(Word* z, std::size_t zn, std::size_t h, const Word* t, bool subtract) {
    Word *low0 = z, *high0 = z + h, *low2 = z + 2 * h, *high2 = z + 3 * h;
    std::size_t n2 = zn - 3 * h;
    // H0 + L2, whose carry counts at 2h for the copy at h and at 3h for the one at 2h.
    Word c_shared = add_vv(low2, high0, low2, h);
    Word c_low = add_vv(high0, low2, low0, h) + c_shared;  // + L0 at h, carry at 2h
    Word c_high = add_vv(low2, low2, high2, n2);           // + H2 at 2h, carry at 3h
    c_high = add_vw(low2 + n2, low2 + n2, c_high, h - n2);
    c_high += add_vw(low2, low2, c_low, h);
    add_vw(high2, high2, c_shared + c_high, n2);
    if (subtract)
        sub_vw(high2, high2, sub_vv(high0, high0, t, 2 * h), n2);
    else
        add_vw(high2, high2, add_vv(high0, high0, t, 2 * h), n2);
}

}  // namespace

// Scratch: the two differences, their product, then the products' own.
std::size_t mul_karatsuba_itch(std::size_t xn) {
    std::size_t h = (xn + 1) / 2;
    return 4 * h + mul_itch(h);
}
std::size_t sqr_karatsuba_itch(std::size_t n) {
    std::size_t h = (n + 1) / 2;
    return 3 * h + mul_itch(h);
}

void mul_karatsuba(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    std::size_t h = (xn + 1) / 2;
    KELVARA_ASSERT(xn >= yn && yn > h);
    KELVARA_ASSERT(scratch.size() >= mul_karatsuba_itch(xn));
    std::size_t x1n = xn - h, y1n = yn - h;
    Word *dx = take_scratch(scratch, h), *dy = take_scratch(scratch, h), *t = take_scratch(scratch, 2 * h);
    bool x0_less = abs_diff(dx, x, x + h, x1n, h);
    bool y0_less = abs_diff(dy, y, y + h, y1n, h);
    mul_words(z, x, h, y, h, scratch);
    mul_words(z + 2 * h, x + h, x1n, y + h, y1n, scratch);
    mul_words(t, dx, h, dy, h, scratch);
    // x0*y1 + x1*y0 = z0 + z2 + (x0-x1)(y1-y0), negative exactly when the signs agree.
    combine(z, xn + yn, h, t, x0_less == y0_less);
}

void sqr_karatsuba(Word* z, const Word* x, std::size_t n, Scratch scratch) {
    std::size_t h = (n + 1) / 2;
    KELVARA_ASSERT(scratch.size() >= sqr_karatsuba_itch(n));
    Word *dx = take_scratch(scratch, h), *t = take_scratch(scratch, 2 * h);
    abs_diff(dx, x, x + h, n - h, h);
    sqr_words(z, x, h, scratch);
    sqr_words(z + 2 * h, x + h, n - h, scratch);
    sqr_words(t, dx, h, scratch);
    combine(z, 2 * n, h, t, true);  // 2*x0*x1 = x0^2 + x1^2 - (x0-x1)^2
}

// x much longer than y: products of y with y-sized pieces of x, the first
// straight into z, each later one added where it belongs.
// Scratch: a piece's product, then the products' own.
std::size_t mul_unbalanced_itch(std::size_t yn) { return 2 * yn + mul_itch(yn); }

void mul_unbalanced(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    KELVARA_ASSERT(xn >= yn && yn >= 1);
    KELVARA_ASSERT(scratch.size() >= mul_unbalanced_itch(yn));
    mul_words(z, x, yn, y, yn, scratch);
    Word* piece = take_scratch(scratch, 2 * yn);
    for (std::size_t off = yn; off < xn; off += yn) {
        std::size_t len = std::min(yn, xn - off);
        mul_words(piece, x + off, len, y, yn, scratch);
        // z holds yn words of the products so far from off on, nothing above.
        Word carry = add_vv(z + off, z + off, piece, yn);
        add_vw(z + off + yn, piece + yn, carry, len);
    }
}

// Low n words: x0*y0 in full, plus the low halves of x1*y0 and x0*y1 at B^h.
void mul_low_karatsuba(Word* z, const Word* x, const Word* y, std::size_t n) {
    std::size_t h = (n + 1) / 2, l = n - h;
    std::vector<Word> tmp(2 * h + 2 * l);
    Word *full = tmp.data(), *cross = full + 2 * h;
    if (x == y)
        sqr_words(full, x, h);
    else
        mul_words(full, x, h, y, h);
    std::copy_n(full, n, z);
    if (x == y) {
        mul_low_words(cross, x + h, y, l);
        shl_vu(cross, cross, 1, l);
    } else {
        mul_low_words(cross, x + h, y, l);
        mul_low_words(cross + l, x, y + h, l);
        add_vv(cross, cross, cross + l, l);
    }
    add_vv(z + h, z + h, cross, l);
}

}  // namespace bits::nat::detail
