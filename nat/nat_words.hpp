// Internal: operations on raw word spans, under the Nat functions. Outputs
// never alias inputs unless a comment says so; sizes are in words.
#pragma once

#include <span>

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

// The multiply-accumulate rows, each under the name of its operation with the
// kernel path as a suffix (the dispatchers below carry the bare name):
// addmul_vvw is z += x*y + carry, mul_add_vww z = x*y + carry (z may equal
// x); both return the word above z[n-1].
Word addmul_vvw_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word mul_add_vww_portable(Word* z, const Word* x, Word y, Word carry, std::size_t n);
Word addmul_vvw_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word mul_add_vww_adx(Word* z, const Word* x, Word y, Word carry, std::size_t n);
// z -= x*y + carry; returns the word still to subtract above z[n-1].
Word submul_vvw_portable(Word* z, const Word* x, Word y, std::size_t n, Word carry);
Word submul_vvw_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry);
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

// The operations of bits/nat.hpp for the word core itself, inline, with the
// carry in that the kernels take (nat::addmul_vvw is this with carry 0).
inline Word addmul_vvw(Word* z, const Word* x, Word y, std::size_t n, Word carry = 0) {
    KELVARA_ASSERT(disjoint(z, n, x, n));
    return use_mulx_adx ? addmul_vvw_adx(z, x, y, n, carry) : addmul_vvw_portable(z, x, y, n, carry);
}
inline Word submul_vvw(Word* z, const Word* x, Word y, std::size_t n, Word carry = 0) {
    KELVARA_ASSERT(disjoint(z, n, x, n));
    return use_mulx_adx ? submul_vvw_adx(z, x, y, n, carry) : submul_vvw_portable(z, x, y, n, carry);
}
inline Word mul_add_vww(Word* z, const Word* x, Word y, Word carry, std::size_t n) {
    KELVARA_ASSERT(z == x || disjoint(z, n, x, n));
    return use_mulx_adx ? mul_add_vww_adx(z, x, y, carry, n) : mul_add_vww_portable(z, x, y, carry, n);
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
// mul_itch(min(xn, 2 yn)) words for xn >= yn, or none (empty), and then the
// top-level call allocates them once for the whole recursion. mul_itch(n)
// covers every recursion below on operands of at most n words.
using Scratch = std::span<Word>;
void mul_words(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch = {});
void sqr_words(Word* z, const Word* x, std::size_t n, Scratch scratch = {});
std::size_t mul_itch(std::size_t n);

// The front `words` of scratch, which keeps the rest.
inline Word* take_scratch(Scratch& scratch, std::size_t words) {
    KELVARA_ASSERT(words <= scratch.size());
    Word* front = scratch.data();
    scratch = scratch.subspan(words);
    return front;
}

// Products by number-theoretic transforms, for the largest operands.
void mul_ntt(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn);

// Low halves: z gets the low n words of x*y (x, y of n words each).
void mul_low_basecase(Word* z, const Word* x, const Word* y, std::size_t n);
void sqr_low_basecase(Word* z, const Word* x, std::size_t n);
void mul_low_words(Word* z, const Word* x, const Word* y, std::size_t n);
void sqr_low_words(Word* z, const Word* x, std::size_t n);

// The recursions above the tuning thresholds, each with the scratch above:
// at least its *_itch words (its own temporaries, then mul_itch of its
// pieces), which mul_itch(min(xn, 2 yn)) always covers. Karatsuba for xn >=
// yn > ceil(xn/2), Toom-3 for xn >= yn > 2*ceil(xn/3), Toom-4 for xn >= yn >
// 3*ceil(xn/4); y of ceil(xn/2) words or fewer goes by mul_unbalanced, in
// products of y with y-sized pieces of x.
void mul_karatsuba(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch);
void sqr_karatsuba(Word* z, const Word* x, std::size_t n, Scratch scratch);
std::size_t mul_karatsuba_itch(std::size_t xn);
std::size_t sqr_karatsuba_itch(std::size_t n);
void mul_low_karatsuba(Word* z, const Word* x, const Word* y, std::size_t n);
void mul_toom3(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch);
void sqr_toom3(Word* z, const Word* x, std::size_t n, Scratch scratch);
std::size_t mul_toom3_itch(std::size_t xn);
std::size_t sqr_toom3_itch(std::size_t n);
void mul_toom4(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch);
void sqr_toom4(Word* z, const Word* x, std::size_t n, Scratch scratch);
std::size_t mul_toom4_itch(std::size_t xn);
std::size_t sqr_toom4_itch(std::size_t n);
// Toom-32 for 2*ceil(xn/3) >= yn > ceil(xn/3), Toom-42 for 2*ceil(xn/4) >= yn > ceil(xn/4).
void mul_toom32(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch);
void mul_toom42(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch);
std::size_t mul_toom32_itch(std::size_t xn);
std::size_t mul_toom42_itch(std::size_t xn);
void mul_unbalanced(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch);
std::size_t mul_unbalanced_itch(std::size_t yn);

// u (len words) by v (n >= 2 words, top bit set), the top n words of u below
// v: the quotient's len-n words into q, the remainder left in u[0..n) and
// zeros above it.
void divide_words(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q);
// Whether a division's u (len words), v (n) and quotient (len-n) share no word.
inline bool division_apart(const Word* u, std::size_t len, const Word* v, std::size_t n, const Word* q) {
    return disjoint(q, len - n, u, len) && disjoint(q, len - n, v, n) && disjoint(u, len, v, n);
}
// The same by Algorithm D with m = len-n-1, for any n >= 2.
void divide_schoolbook(Word* u, const Word* v, std::size_t n, std::size_t m, Word* q);
// The same by a Newton reciprocal, for n >= 2, which divide_words takes for
// long divisors with long quotients (the tuning's newton_div fields).
void divide_newton(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q);

}  // namespace bits::nat::detail
