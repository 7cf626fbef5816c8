// Toom-Cook for operands of unlike lengths: Toom-32 (x in three pieces, y in
// two, four products at 0, 1, -1 and infinity) near xn = 1.5 yn, and Toom-42
// (x in four pieces, y in two, five products at 0, 1, -1, 2 and infinity,
// with Toom-3's interpolation) from xn = 2 yn on. Both split y at the size of
// x's pieces, so every product is about balanced.
#include <algorithm>

#include "nat_toom.hpp"

namespace bits::nat::detail {

namespace {

using namespace toom;

// The values of y0 + y1 t (pieces of k and y1n <= k words) at 1, -1 and, if
// at2 is given, 2, each in k+1 words; returns whether the value at -1 is
// negative (its magnitude is stored).
bool evaluate_halves(const Word* y, std::size_t k, std::size_t y1n, Word* at1, Word* at_minus1, Word* at2) {
    const Word *y0 = y, *y1 = y + k;
    set_padded(at1, k + 1, y0, k);
    add_into(at1, k + 1, y1, y1n);
    set_padded(at_minus1, k + 1, y1, y1n);
    bool negative = abs_diff(at_minus1, y0, at_minus1, k);
    if (at2) {
        set_padded(at2, k + 1, y1, y1n);
        shift_add(at2, k + 1, 1, y0, k);
    }
    return negative;
}

// The values of x0 + x1 t + x2 t^2 + x3 t^3 (pieces of k words, the top one
// of x3n) at 1, -1 and 2, each in k+1 words; returns whether the value at -1
// is negative.
bool evaluate_quarters(const Word* x, std::size_t k, std::size_t x3n, Word* at1, Word* at_minus1, Word* at2) {
    const Word *x0 = x, *x1 = x + k, *x2 = x + 2 * k, *x3 = x + 3 * k;
    std::size_t m = k + 1;
    // a0 + a2 in at1, a1 + a3 in at2, then their sum and difference.
    set_padded(at1, m, x0, k);
    add_into(at1, m, x2, k);
    set_padded(at2, m, x1, k);
    add_into(at2, m, x3, x3n);
    bool negative = abs_diff(at_minus1, at1, at2, m);
    add_vv(at1, at1, at2, m);
    // ((2 x3 + x2) 2 + x1) 2 + x0
    set_padded(at2, m, x3, x3n);
    shift_add(at2, m, 1, x2, k);
    shift_add(at2, m, 1, x1, k);
    shift_add(at2, m, 1, x0, k);
    return negative;
}

}  // namespace

// Needs 2 ceil(xn/3) >= yn > ceil(xn/3). Scratch: two values of each operand,
// the two products and their sum, then the products' own scratch.
std::size_t mul_toom32_itch(std::size_t xn) {
    std::size_t m = (xn + 2) / 3 + 1;
    return 4 * m + 6 * m + mul_itch(m);
}

void mul_toom32(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    std::size_t k = (xn + 2) / 3, m = k + 1, w = 2 * m;
    KELVARA_ASSERT(xn >= yn && yn > k && yn <= 2 * k && xn > 2 * k);
    KELVARA_ASSERT(scratch.size() >= mul_toom32_itch(xn));
    std::size_t x2n = xn - 2 * k, y1n = yn - k, zn = xn + yn;
    Word *x1 = take_scratch(scratch, m), *xm1 = take_scratch(scratch, m), *y1 = take_scratch(scratch, m),
         *ym1 = take_scratch(scratch, m), *r1 = take_scratch(scratch, w), *rm1 = take_scratch(scratch, w),
         *sum = take_scratch(scratch, w);
    Scratch rest = scratch;
    // x at 1 and -1: (x0 + x2) +/- x1.
    set_padded(x1, m, x, k);
    add_into(x1, m, x + 2 * k, x2n);
    set_padded(xm1, m, x + k, k);
    bool negative = abs_diff(xm1, x1, xm1, m);
    add_into(x1, m, x + k, k);
    negative = negative != evaluate_halves(y, k, y1n, y1, ym1, nullptr);
    mul_words(r1, x1, m, y1, m, rest);
    mul_words(rm1, xm1, m, ym1, m, rest);
    if (negative) negate(rm1, w);
    mul_words(z, x, k, y, k, rest);
    mul_words(z + 3 * k, x + 2 * k, x2n, y + k, y1n, rest);
    // (r1 + r(-1))/2 = c0 + c2 and (r1 - r(-1))/2 = c1 + c3.
    add_vv(sum, r1, rm1, w);
    sub_vv(r1, r1, rm1, w);
    shift_right_signed(sum, w, 1);
    shift_right_signed(r1, w, 1);
    sub_from(sum, w, z, 2 * k);
    sub_from(r1, w, z + 3 * k, zn - 3 * k);
    std::fill(z + 2 * k, z + 3 * k, 0);
    add_into(z + k, zn - k, r1, w);
    add_into(z + 2 * k, zn - 2 * k, sum, w);
}

// Needs 2 ceil(xn/4) >= yn > ceil(xn/4). Scratch: three values of each
// operand, the three products, then the products' own scratch.
std::size_t mul_toom42_itch(std::size_t xn) {
    std::size_t m = (xn + 3) / 4 + 1;
    return 6 * m + 6 * m + mul_itch(m);
}

void mul_toom42(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    std::size_t k = (xn + 3) / 4, m = k + 1, w = 2 * m;
    KELVARA_ASSERT(xn >= yn && yn > k && yn <= 2 * k && xn > 3 * k);
    KELVARA_ASSERT(scratch.size() >= mul_toom42_itch(xn));
    std::size_t x3n = xn - 3 * k, y1n = yn - k, zn = xn + yn;
    Word *vx = take_scratch(scratch, 3 * m), *vy = take_scratch(scratch, 3 * m), *r = take_scratch(scratch, 3 * w);
    Scratch rest = scratch;
    bool negative =
        evaluate_quarters(x, k, x3n, vx, vx + m, vx + 2 * m) != evaluate_halves(y, k, y1n, vy, vy + m, vy + 2 * m);
    for (int i = 0; i < 3; ++i) mul_words(r + i * w, vx + i * m, m, vy + i * m, m, rest);
    if (negative) negate(r + w, w);
    mul_words(z, x, k, y, k, rest);
    mul_words(z + 4 * k, x + 3 * k, x3n, y + k, y1n, rest);
    interpolate_5pts(r, r + w, r + 2 * w, w, z, 2 * k, z + 4 * k, zn - 4 * k);
    recompose_5pts(z, zn, k, r, r + w, r + 2 * w, w);
}

}  // namespace bits::nat::detail
