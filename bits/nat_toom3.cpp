// Toom-Cook 3-way multiplication: operands in three pieces, five products at
// the points 0, 1, -1, 2 and infinity, and Bodrato's interpolation sequence.
// The interpolation runs in two's complement over a fixed width: its
// intermediate values may be negative, but each step is exact and the final
// coefficients are not.
#include <algorithm>
#include <vector>

#include "bits/nat_words.hpp"

namespace bits::nat::detail {

namespace {

using Words = std::vector<Word>;

// x / 3 for an x (two's complement, n words) divisible by 3.
void divide_exact_by_3(Word* x, std::size_t n) {
    constexpr Word kInverse3 = 0xaaaaaaaaaaaaaaabull;  // 3 * kInverse3 = 1 mod 2^64
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Word s = x[i] - carry;
        Word borrow = x[i] < carry;
        Word q = s * kInverse3;
        x[i] = q;
        carry = Word((Wide(q) * 3) >> 64) + borrow;
    }
}

void halve_signed(Word* x, std::size_t n) {
    Word sign = x[n - 1] & (Word(1) << 63);
    shr_vu(x, x, 1, n);
    x[n - 1] |= sign;
}

void negate(Words& x) {
    for (auto& w : x) w = ~w;
    add_vw(x.data(), x.data(), 1, x.size());
}

// Values of a0 + a1*t + a2*t^2 (pieces of k, k and a2n words) at 1, -1 and 2,
// each in k+1 words; returns whether the value at -1 is negative (its
// magnitude is stored).
bool evaluate(const Word* a, std::size_t k, std::size_t a2n, Word* at1, Word* at_minus1, Word* at2) {
    const Word *a0 = a, *a1 = a + k, *a2 = a + 2 * k;
    Words even(k + 1, 0);  // a0 + a2
    std::copy_n(a0, k, even.begin());
    even[k] = add_into(even.data(), k, a2, a2n);
    Words middle(a1, a1 + k);
    middle.push_back(0);
    add_vv(at1, even.data(), middle.data(), k + 1);
    bool negative = compare_words(even.data(), middle.data(), k + 1) < 0;
    if (negative)
        sub_vv(at_minus1, middle.data(), even.data(), k + 1);
    else
        sub_vv(at_minus1, even.data(), middle.data(), k + 1);
    // a0 + 2*(a1 + 2*a2)
    Words t(k + 1, 0);
    std::copy_n(a2, a2n, t.begin());
    shl_vu(t.data(), t.data(), 1, k + 1);
    add_vv(t.data(), t.data(), middle.data(), k + 1);
    shl_vu(t.data(), t.data(), 1, k + 1);
    std::fill(at2, at2 + k + 1, 0);
    std::copy_n(a0, k, at2);
    add_vv(at2, at2, t.data(), k + 1);
    return negative;
}

Words product(const Word* x, const Word* y, std::size_t n, std::size_t width, bool square) {
    Words r(width, 0);
    if (square)
        sqr_words(r.data(), x, n);
    else
        mul_words(r.data(), x, n, y, n);
    return r;
}

}  // namespace

// xn >= yn, with yn > 2*ceil(xn/3) so that every piece is present.
void toom3_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    KELVARA_ASSERT(xn >= yn && yn > 2 * ((xn + 2) / 3));
    std::size_t k = (xn + 2) / 3, x2n = xn - 2 * k, y2n = yn - 2 * k, width = 2 * k + 2;
    bool square = x == y && xn == yn;
    Words px(3 * (k + 1)), py(3 * (k + 1));
    bool negative = evaluate(x, k, x2n, &px[0], &px[k + 1], &px[2 * (k + 1)]) !=
                    evaluate(y, k, y2n, &py[0], &py[k + 1], &py[2 * (k + 1)]);
    Words r1 = product(&px[0], &py[0], k + 1, width, square);
    Words rm1 = product(&px[k + 1], &py[k + 1], k + 1, width, square);
    Words r2 = product(&px[2 * (k + 1)], &py[2 * (k + 1)], k + 1, width, square);
    if (negative) negate(rm1);
    Words r0 = product(x, y, k, width, square);
    Words rinf(width, 0);
    if (square)
        sqr_words(rinf.data(), x + 2 * k, x2n);
    else
        mul_words(rinf.data(), x + 2 * k, x2n, y + 2 * k, y2n);

    // With c0..c4 the product's coefficients: c3' = (r2 - r(-1))/3 =
    // c1+c2+3c3+5c4, c1' = (r1 - r(-1))/2 = c1+c3, c2' = r(-1) - r0 =
    // -c1+c2-c3+c4; then (c3' - c2')/2 - 2*rinf = c1+2c3, c2 = c2' + c1' - rinf,
    // c3 = that - c1', c1 = c1' - c3.
    Word* w3 = r2.data();
    sub_vv(w3, r2.data(), rm1.data(), width);
    divide_exact_by_3(w3, width);
    sub_vv(r1.data(), r1.data(), rm1.data(), width);
    halve_signed(r1.data(), width);
    Word* w2 = rm1.data();
    sub_vv(w2, rm1.data(), r0.data(), width);
    sub_vv(w3, w3, w2, width);
    halve_signed(w3, width);
    sub_vv(w3, w3, rinf.data(), width);
    sub_vv(w3, w3, rinf.data(), width);
    add_vv(w2, w2, r1.data(), width);
    sub_vv(w2, w2, rinf.data(), width);
    sub_vv(w3, w3, r1.data(), width);
    sub_vv(r1.data(), r1.data(), w3, width);

    std::size_t zn = xn + yn;
    std::fill(z, z + zn, 0);
    std::copy_n(r0.begin(), 2 * k, z);
    std::copy_n(rinf.begin(), x2n + y2n, z + 4 * k);
    add_into(z + k, zn - k, r1.data(), r1.size());
    add_into(z + 2 * k, zn - 2 * k, rm1.data(), rm1.size());
    add_into(z + 3 * k, zn - 3 * k, r2.data(), r2.size());
}

}  // namespace bits::nat::detail
