// Toom-Cook 4-way multiplication: operands in four pieces, seven products at
// the points 0, 1, -1, 2, -2, 1/2 and infinity. The products at 0 and
// infinity go straight into the result; the other five and the values they
// multiply live in the caller's scratch.
#include <algorithm>

#include "nat_toom.hpp"

namespace bits::nat::detail {

namespace {

using namespace toom;

constexpr std::size_t kPoints = 5;  // 1, -1, 2, -2, 1/2

struct Signs {
    bool minus1, minus2;  // whether the values at -1 and -2 are negative
};

// The values of a0 + a1 t + a2 t^2 + a3 t^3 (pieces of k, k, k and a3n words)
// at 1, -1, 2, -2 and 8 times that at 1/2, each in k+1 words from v on; the
// values at -1 and -2 as magnitudes.
Signs evaluate(const Word* a, std::size_t k, std::size_t a3n, Word* v) {
    const Word *a0 = a, *a1 = a + k, *a2 = a + 2 * k, *a3 = a + 3 * k;
    std::size_t m = k + 1;
    Word *at1 = v, *at_m1 = v + m, *at2 = v + 2 * m, *at_m2 = v + 3 * m, *at_half = v + 4 * m;
    Signs s{};
    // a0 + a2 and a1 + a3, then their sum and difference.
    set_padded(at2, m, a0, k);
    add_into(at2, m, a2, k);
    set_padded(at_m2, m, a1, k);
    add_into(at_m2, m, a3, a3n);
    add_vv(at1, at2, at_m2, m);
    s.minus1 = abs_diff(at_m1, at2, at_m2, m);
    // a0 + 4 a2 and 2 a1 + 8 a3, then their sum and difference.
    set_padded(at_half, m, a2, k);
    shift_add(at_half, m, 2, a0, k);
    set_padded(at_m2, m, a3, a3n);
    shift_add(at_m2, m, 2, a1, k);
    shl_vu(at_m2, at_m2, 1, m);
    add_vv(at2, at_half, at_m2, m);
    s.minus2 = abs_diff(at_m2, at_half, at_m2, m);
    // 8 a0 + 4 a1 + 2 a2 + a3
    set_padded(at_half, m, a0, k);
    shift_add(at_half, m, 1, a1, k);
    shift_add(at_half, m, 1, a2, k);
    shift_add(at_half, m, 1, a3, a3n);
    return s;
}

// The products r1, rm1, r2, rm2, rh (64 times the product's value at 1/2) of
// w words each from r on, with c0 (c0n words) and c6 (c6n words) in place in
// z: leaves c1..c5 of w words at r[0], r[1], ... in the order c1, c2, c3, c4, c5.
void interpolate(Word* r, std::size_t w, const Word* c0, std::size_t c0n, const Word* c6, std::size_t c6n) {
    Word *r1 = r, *rm1 = r + w, *r2 = r + 2 * w, *rm2 = r + 3 * w, *rh = r + 4 * w;
    // rm1 = r1 + rm1 = 2(c0+c2+c4+c6), r1 = r1 - rm1 = 2(c1+c3+c5); the same at 2:
    // rm2 = 2(c0+4c2+16c4+64c6), r2 = 4(c1+4c3+16c5).
    add_vv(rm1, rm1, r1, w);
    shl_vu(r1, r1, 1, w);
    sub_vv(r1, r1, rm1, w);
    add_vv(rm2, rm2, r2, w);
    shl_vu(r2, r2, 1, w);
    sub_vv(r2, r2, rm2, w);
    shift_right_signed(r1, w, 1);  // o1 = c1+c3+c5
    shift_right_signed(r2, w, 2);  // o2 = c1+4c3+16c5
    // The even coefficients: c2+c4 and c2+4c4, then c4 and c2.
    shift_right_signed(rm1, w, 1);
    sub_from(rm1, w, c0, c0n);
    sub_from(rm1, w, c6, c6n);
    shift_right_signed(rm2, w, 1);
    sub_from(rm2, w, c0, c0n);
    submul_from(rm2, w, c6, c6n, 64);
    shift_right_signed(rm2, w, 2);
    sub_vv(rm2, rm2, rm1, w);
    divide_exact(rm2, w, 3);   // c4
    sub_vv(rm1, rm1, rm2, w);  // c2
    // h = (rh - 64c0 - 16c2 - 4c4 - c6)/2 = 16c1+4c3+c5.
    submul_from(rh, w, c0, c0n, 64);
    submul_from(rh, w, rm1, w - 1, 16);
    submul_from(rh, w, rm2, w - 1, 4);
    sub_from(rh, w, c6, c6n);
    shift_right_signed(rh, w, 1);
    // a = (h - o2)/15 = c1-c5, b = (o2 - o1)/3 = c3+5c5, c5 = (a - o1 + b)/3,
    // c1 = a + c5, c3 = b - 5c5.
    sub_vv(rh, rh, r2, w);
    divide_exact(rh, w, 15);
    sub_vv(r2, r2, r1, w);
    divide_exact(r2, w, 3);
    sub_vv(r1, rh, r1, w);
    add_vv(r1, r1, r2, w);
    divide_exact(r1, w, 3);            // c5
    add_vv(rh, rh, r1, w);             // c1
    submul_from(r2, w, r1, w - 1, 5);  // c3
    // Into the order c1, c2, c3, c4, c5.
    std::swap_ranges(r1, r1 + w, rh);  // r1 = c1, rh = c5
}

// z = c0 + c1 B^k + ... + c6 B^6k, with c0 and c6 in place and c1..c5 of w words from c on.
void recompose(Word* z, std::size_t zn, std::size_t k, const Word* c, std::size_t w) {
    std::fill(z + 2 * k, z + 6 * k, 0);
    for (std::size_t i = 1; i <= 5; ++i) add_into(z + i * k, zn - i * k, c + (i - 1) * w, w);
}

}  // namespace

// Scratch: the five values of each operand, the five products, then the
// products' own scratch.
std::size_t mul_toom4_itch(std::size_t xn) {
    std::size_t m = (xn + 3) / 4 + 1;
    return kPoints * (2 * m + 2 * m) + mul_itch(m);
}
std::size_t sqr_toom4_itch(std::size_t n) {
    std::size_t m = (n + 3) / 4 + 1;
    return kPoints * (m + 2 * m) + mul_itch(m);
}

void mul_toom4(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    std::size_t k = (xn + 3) / 4, m = k + 1, w = 2 * m;
    KELVARA_ASSERT(xn >= yn && yn > 3 * k);
    KELVARA_ASSERT(scratch.size() >= mul_toom4_itch(xn));
    std::size_t x3n = xn - 3 * k, y3n = yn - 3 * k, zn = xn + yn;
    Word *vx = take_scratch(scratch, kPoints * m), *vy = take_scratch(scratch, kPoints * m),
         *r = take_scratch(scratch, kPoints * w);
    Scratch rest = scratch;
    Signs sx = evaluate(x, k, x3n, vx), sy = evaluate(y, k, y3n, vy);
    for (std::size_t i = 0; i < kPoints; ++i) mul_words(r + i * w, vx + i * m, m, vy + i * m, m, rest);
    if (sx.minus1 != sy.minus1) negate(r + w, w);
    if (sx.minus2 != sy.minus2) negate(r + 3 * w, w);
    mul_words(z, x, k, y, k, rest);
    mul_words(z + 6 * k, x + 3 * k, x3n, y + 3 * k, y3n, rest);
    interpolate(r, w, z, 2 * k, z + 6 * k, x3n + y3n);
    recompose(z, zn, k, r, w);
}

void sqr_toom4(Word* z, const Word* x, std::size_t n, Scratch scratch) {
    std::size_t k = (n + 3) / 4, m = k + 1, w = 2 * m;
    KELVARA_ASSERT(n > 3 * k);
    KELVARA_ASSERT(scratch.size() >= sqr_toom4_itch(n));
    std::size_t x3n = n - 3 * k;
    Word *vx = take_scratch(scratch, kPoints * m), *r = take_scratch(scratch, kPoints * w);
    Scratch rest = scratch;
    evaluate(x, k, x3n, vx);
    for (std::size_t i = 0; i < kPoints; ++i) sqr_words(r + i * w, vx + i * m, m, rest);
    sqr_words(z, x, k, rest);
    sqr_words(z + 6 * k, x + 3 * k, x3n, rest);
    interpolate(r, w, z, 2 * k, z + 6 * k, 2 * x3n);
    recompose(z, 2 * n, k, r, w);
}

}  // namespace bits::nat::detail
