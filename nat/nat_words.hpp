// Internal: operations on raw word spans, under the Nat functions. Outputs
// never alias inputs unless a comment says so; sizes are in words.
#pragma once

#include "kelvara/nat/nat.hpp"
#include "nat_word_ops.hpp"

// The x86-64 assembly: add_vv and sub_vv, and the mulx/adx kernels. Without
// it (other processors, or a KELVARA_PORTABLE build) the *_adx names below are
// portable loops, never chosen but safe to call everywhere.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(KELVARA_PORTABLE)
#define KELVARA_X86_ASM 1
#else
#define KELVARA_X86_ASM 0
#endif

namespace bits::nat::detail {

inline constexpr bool kAdxAsm = KELVARA_X86_ASM;

// Multiply-accumulate rows: z += x*y + carry, and z = x*y + carry (z may
// equal x); both return the word above z[n-1].
Word addmul_1_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word mul_1_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word addmul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word mul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry);
// z -= x*y + carry; returns the word still to subtract above z[n-1].
Word submul_1_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word submul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry);
// The rows of a product in one loop: z[j+n] = addmul(z+j, x, y[j], n) for
// every j < rows, in order.
void addmul_rows_adx(Word* z, const Word* x, std::size_t n, const Word* y, std::size_t rows);
// Rows that shrink by a word each (len >= rows): z_end[r] = addmul(z_end + r -
// (len - r), x_end - (len - r), y[r], len - r) for every r < rows, in order.
void addmul_shrinking_rows_adx(Word* z_end, const Word* x_end, std::size_t len, const Word* y, std::size_t rows);
// The rows of a low half, cut at the top: row r < rows adds y[r] times
// x[r*steps.x ..] into z[r*steps.z ..], len - r*steps.len words of each, and
// drops the carry out.
struct RowSteps {
    std::size_t x, z, len;
};
void addmul_low_rows_adx(Word* z, const Word* x, const Word* y, std::size_t len, std::size_t rows,
                         const RowSteps& steps);
// The last step of a square: z[0..2*pairs) = 2*z + the squares x[i]^2 at
// word 2i; returns the carry out (0 to 2).
Word double_add_squares_adx(Word* z, const Word* x, std::size_t pairs);

// add_vv and sub_vv on x86-64 (nat/nat_addsub_x86.cpp).
Word add_vv_x86(Word* z, const Word* x, const Word* y, std::size_t n);
Word sub_vv_x86(Word* z, const Word* x, const Word* y, std::size_t n);

// Whether the mulx/adcx/adox kernels run: set at start-up from the processor's
// features (false until then, which is always safe); tests switch it off to
// exercise the portable loops.
extern bool use_mulx_adx;

inline Word addmul_row(Word* z, const Word* x, Word y, std::size_t n, Word carry = 0) {
    return use_mulx_adx ? addmul_1_adx(z, x, y, n, carry) : addmul_1_portable(z, x, y, n, carry);
}
inline Word submul_row(Word* z, const Word* x, Word y, std::size_t n, Word carry = 0) {
    return use_mulx_adx ? submul_1_adx(z, x, y, n, carry) : submul_1_portable(z, x, y, n, carry);
}
inline Word mul_row(Word* z, const Word* x, Word y, std::size_t n, Word carry = 0) {
    return use_mulx_adx ? mul_1_adx(z, x, y, n, carry) : mul_1_portable(z, x, y, n, carry);
}

// Products of n <= kSmallWords words each (squares: kSmallSquareWords), worked
// out column by column in code written out for each n: z gets 2n words, or
// with mul_low_small the low n.
constexpr std::size_t kSmallWords = 8, kSmallSquareWords = 16;
void mul_small(Word* z, const Word* x, const Word* y, std::size_t n);
void sqr_small(Word* z, const Word* x, std::size_t n);
void mul_low_small(Word* z, const Word* x, const Word* y, std::size_t n);

// Full products: z gets xn+yn words (xn >= yn >= 1 for the basecases).
void mul_basecase(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn);
void sqr_basecase(Word* z, const Word* x, std::size_t n);
// The recursive products take their temporaries from `scratch`: at least
// mul_scratch_words(min(xn, 2 yn)) words for xn >= yn, or none (nullptr), and
// then the top-level call allocates them once for the whole recursion.
void mul_words(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch = nullptr);
void sqr_words(Word* z, const Word* x, std::size_t n, Word* scratch = nullptr);
std::size_t mul_scratch_words(std::size_t n);

// Products by number-theoretic transforms, for the largest operands.
void ntt_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn);

// Low halves: z gets the low n words of x*y (x, y of n words each).
void mul_low_basecase(Word* z, const Word* x, const Word* y, std::size_t n);
void sqr_low_basecase(Word* z, const Word* x, std::size_t n);
void mul_low_words(Word* z, const Word* x, const Word* y, std::size_t n);
void sqr_low_words(Word* z, const Word* x, std::size_t n);

// The recursions above the tuning thresholds, each with the scratch above.
// Karatsuba for xn >= yn > ceil(xn/2), Toom-3 for xn >= yn > 2*ceil(xn/3),
// Toom-4 for xn >= yn > 3*ceil(xn/4); y of ceil(xn/2) words or fewer goes by
// mul_unbalanced, in products of y with y-sized pieces of x.
void karatsuba_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch);
void karatsuba_sqr(Word* z, const Word* x, std::size_t n, Word* scratch);
void karatsuba_mul_low(Word* z, const Word* x, const Word* y, std::size_t n);
void toom3_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch);
void toom3_sqr(Word* z, const Word* x, std::size_t n, Word* scratch);
void toom4_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch);
void toom4_sqr(Word* z, const Word* x, std::size_t n, Word* scratch);
// Toom-32 for 2*ceil(xn/3) >= yn > ceil(xn/3), Toom-42 for 2*ceil(xn/4) >= yn > ceil(xn/4).
void toom32_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch);
void toom42_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch);
void mul_unbalanced(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Word* scratch);

// u (len words) by v (n >= 2 words, top bit set), the top n words of u below
// v: the quotient's len-n words into q, the remainder left in u[0..n) and
// zeros above it.
void divide_words(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q);
// The same by Algorithm D with m = len-n-1, for any n >= 2.
void divide_schoolbook(Word* u, const Word* v, std::size_t n, std::size_t m, Word* q);
// The same by a Newton reciprocal, for n >= 2, which divide_words takes for
// long divisors with long quotients (the tuning's newton_div fields).
void divide_newton(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q);

}  // namespace bits::nat::detail
