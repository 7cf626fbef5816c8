// Toom-Cook 3-way multiplication: operands in three pieces, five products at
// the points 0, 1, -1, 2 and infinity, and Bodrato's interpolation sequence.
// The products at 0 and infinity go straight into the result; the other three
// and the values they multiply live in the caller's scratch.
#include <algorithm>

#include "nat_toom.hpp"

namespace bits::nat::detail {

namespace {

using namespace toom;

// The values of a0 + a1*t + a2*t^2 (pieces of k, k and a2n words) at 1, -1
// and 2, each in k+1 words at v, v+(k+1), v+2(k+1); returns whether the value
// at -1 is negative (its magnitude is stored).
bool evaluate(const Word* a, std::size_t k, std::size_t a2n, Word* v) {
    const Word *a0 = a, *a1 = a + k, *a2 = a + 2 * k;
    std::size_t m = k + 1;
    Word *at1 = v, *at_minus1 = v + m, *at2 = v + 2 * m;
    std::copy_n(a0, k, at1);
    at1[k] = add_into(at1, k, a2, a2n);  // a0 + a2
    bool negative = at1[k] == 0 && compare_words(at1, a1, k) < 0;
    if (negative) {
        sub_vv(at_minus1, a1, at1, k);
        at_minus1[k] = 0;
    } else {
        at_minus1[k] = at1[k] - sub_vv(at_minus1, at1, a1, k);
    }
    at1[k] += add_vv(at1, at1, a1, k);
    // a0 + 2*(a1 + 2*a2)
    set_padded(at2, m, a2, a2n);
    shift_add(at2, m, 1, a1, k);
    shift_add(at2, m, 1, a0, k);
    return negative;
}

}  // namespace

namespace toom {

// With r1, rm1, r2 of w words in v, r0 and rinf (rn words) in place in z:
// leaves c1, c2, c3 in the places of r1, rm1, r2.
void interpolate_5pts(Word* r1, Word* rm1, Word* r2, std::size_t w, const Word* r0, std::size_t r0n, const Word* rinf,
                      std::size_t rn) {
    // c3' = (r2 - r(-1))/3 = c1+c2+3c3+5c4, c1' = (r1 - r(-1))/2 = c1+c3,
    // c2' = r(-1) - r0 = -c1+c2-c3+c4; then (c3' - c2')/2 - 2*rinf = c1+2c3,
    // c2 = c2' + c1' - rinf, c3 = that - c1', c1 = c1' - c3.
    Word *w3 = r2, *w2 = rm1;
    sub_vv(w3, r2, rm1, w);
    divide_exact(w3, w, 3);
    sub_vv(r1, r1, rm1, w);
    shift_right_signed(r1, w, 1);
    sub_from(w2, w, r0, r0n);
    sub_vv(w3, w3, w2, w);
    shift_right_signed(w3, w, 1);
    submul_from(w3, w, rinf, rn, 2);
    add_vv(w2, w2, r1, w);
    sub_from(w2, w, rinf, rn);
    sub_vv(w3, w3, r1, w);
    sub_vv(r1, r1, w3, w);
}

// z = c0 + c1 B^k + ... + c4 B^4k, with c0 and c4 in place and c1..c3 of w words.
void recompose_5pts(Word* z, std::size_t zn, std::size_t k, const Word* c1, const Word* c2, const Word* c3,
                    std::size_t w) {
    std::fill(z + 2 * k, z + 4 * k, 0);
    add_into(z + k, zn - k, c1, std::min(w, zn - k));
    add_into(z + 2 * k, zn - 2 * k, c2, std::min(w, zn - 2 * k));
    add_into(z + 3 * k, zn - 3 * k, c3, std::min(w, zn - 3 * k));
}

}  // namespace toom

// Scratch: the three values of each operand, the three products, then the
// products' own scratch.
std::size_t mul_toom3_itch(std::size_t xn) {
    std::size_t m = (xn + 2) / 3 + 1;
    return 6 * m + 6 * m + mul_itch(m);
}
std::size_t sqr_toom3_itch(std::size_t n) {
    std::size_t m = (n + 2) / 3 + 1;
    return 3 * m + 6 * m + mul_itch(m);
}

void mul_toom3(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    std::size_t k = (xn + 2) / 3, m = k + 1, w = 2 * m;
    KELVARA_ASSERT(xn >= yn && yn > 2 * k);
    KELVARA_ASSERT(scratch.size() >= mul_toom3_itch(xn));
    std::size_t x2n = xn - 2 * k, y2n = yn - 2 * k, zn = xn + yn;
    Word *vx = take_scratch(scratch, 3 * m), *vy = take_scratch(scratch, 3 * m), *r = take_scratch(scratch, 3 * w);
    Scratch rest = scratch;
    bool negative = evaluate(x, k, x2n, vx) != evaluate(y, k, y2n, vy);
    for (int i = 0; i < 3; ++i) mul_words(r + i * w, vx + i * m, m, vy + i * m, m, rest);
    if (negative) negate(r + w, w);
    mul_words(z, x, k, y, k, rest);
    mul_words(z + 4 * k, x + 2 * k, x2n, y + 2 * k, y2n, rest);
    toom::interpolate_5pts(r, r + w, r + 2 * w, w, z, 2 * k, z + 4 * k, x2n + y2n);
    toom::recompose_5pts(z, zn, k, r, r + w, r + 2 * w, w);
}

void sqr_toom3(Word* z, const Word* x, std::size_t n, Scratch scratch) {
    std::size_t k = (n + 2) / 3, m = k + 1, w = 2 * m;
    KELVARA_ASSERT(n > 2 * k);
    KELVARA_ASSERT(scratch.size() >= sqr_toom3_itch(n));
    std::size_t x2n = n - 2 * k;
    Word *vx = take_scratch(scratch, 3 * m), *r = take_scratch(scratch, 3 * w);
    Scratch rest = scratch;
    evaluate(x, k, x2n, vx);
    for (int i = 0; i < 3; ++i) sqr_words(r + i * w, vx + i * m, m, rest);
    sqr_words(z, x, k, rest);
    sqr_words(z + 4 * k, x + 2 * k, x2n, rest);
    toom::interpolate_5pts(r, r + w, r + 2 * w, w, z, 2 * k, z + 4 * k, 2 * x2n);
    toom::recompose_5pts(z, 2 * n, k, r, r + w, r + 2 * w, w);
}

}  // namespace bits::nat::detail
