// Montgomery products and squares for x86-64 processors with BMI2 and ADX:
// mulx leaves the flags alone, so adcx and adox carry two chains side by side.
//
// Up to 8 words the product runs in one pass: each row adds a*b[i] and q*m to
// the running sum t and shifts it down a word, each chain closed every four
// words into the high word it hands to the next group, which cannot overflow:
// four words plus a word times four words plus a word is below 2^320. From 12
// words the product a*b (or the square a^2) is formed first and then reduced
// by rows of q*m, each row one carry pair from end to end; on multiples of 8
// from 16 words the reduction takes eight rows at a time, their window in
// registers.
#include "nat_montgomery.hpp"
#include "nat_words.hpp"

#include <algorithm>
#include <array>
#include <utility>

#if KELVARA_X86_ASM
#include <emmintrin.h>
#endif

namespace bits::nat::detail {

#if KELVARA_X86_ASM

namespace {

const Word kZero = 0;  // a memory operand for closing a carry chain

// The two halves of one group of four words, j the group's word offset as an
// assembler expression. First a[j..j+3]*y + t[j..j+3] + ab: the product's chain
// on OF, t's on CF, both closed into ab. Each half starts by clearing the flags
// outright, so that it waits for no flag of the half before it.
#define KV_AB_HALF(j)                  \
    "xorl %k[lo], %k[lo]\n\t"          \
    "movq %[y], %%rdx\n\t"             \
    "mulxq (" j                        \
    "-128)(%[a]), %[r0], %[lo]\n\t"    \
    "adoxq %[ab], %[r0]\n\t"           \
    "mulxq (" j                        \
    "+8-128)(%[a]), %[r1], %[ab]\n\t"  \
    "adcxq (" j                        \
    "-128)(%[t]), %[r0]\n\t"           \
    "adoxq %[lo], %[r1]\n\t"           \
    "mulxq (" j                        \
    "+16-128)(%[a]), %[r2], %[lo]\n\t" \
    "adcxq (" j                        \
    "+8-128)(%[t]), %[r1]\n\t"         \
    "adoxq %[ab], %[r2]\n\t"           \
    "mulxq (" j                        \
    "+24-128)(%[a]), %[r3], %[ab]\n\t" \
    "adcxq (" j                        \
    "+16-128)(%[t]), %[r2]\n\t"        \
    "adoxq %[lo], %[r3]\n\t"           \
    "adcxq (" j                        \
    "+24-128)(%[t]), %[r3]\n\t"        \
    "adoxq %[zero], %[ab]\n\t"         \
    "adcxq %[zero], %[ab]\n\t"

// Then + q*m[j..j+3] + qh with rdx = q: low words on CF, high words on OF,
// both closed into qh; the sum is stored one word down.
#define KV_Q_HALF(j)                   \
    "xorl %k[lo], %k[lo]\n\t"          \
    "adoxq %[qh], %[r0]\n\t"           \
    "mulxq (" j                        \
    "-128)(%[m]), %[lo], %[hi]\n\t"    \
    "adcxq %[lo], %[r0]\n\t"           \
    "adoxq %[hi], %[r1]\n\t"           \
    "movq %[r0], (" j                  \
    "-8-128)(%[t])\n\t"                \
    "mulxq (" j                        \
    "+8-128)(%[m]), %[lo], %[hi]\n\t"  \
    "adcxq %[lo], %[r1]\n\t"           \
    "adoxq %[hi], %[r2]\n\t"           \
    "movq %[r1], (" j                  \
    "-128)(%[t])\n\t"                  \
    "mulxq (" j                        \
    "+16-128)(%[m]), %[lo], %[hi]\n\t" \
    "adcxq %[lo], %[r2]\n\t"           \
    "adoxq %[hi], %[r3]\n\t"           \
    "movq %[r2], (" j                  \
    "+8-128)(%[t])\n\t"                \
    "mulxq (" j                        \
    "+24-128)(%[m]), %[lo], %[qh]\n\t" \
    "adcxq %[lo], %[r3]\n\t"           \
    "adoxq %[zero], %[qh]\n\t"         \
    "adcxq %[zero], %[qh]\n\t"         \
    "movq %[r3], (" j "+16-128)(%[t])\n\t"

// r = a*b/R mod m for N words, N a multiple of 4; the rows run in one block,
// the groups of a row unrolled. t[1..N+1] is the running sum, below 2m between
// rows; each row stores its vanishing low word at t[0].
template <std::size_t N>
void mont_mul_one_pass(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, Word* t) {
    static_assert(N % 4 == 0 && N >= 4);
    Word* s = t + 1;
    // Cleared by 16-byte stores: a string store costs more than it saves here.
    for (std::size_t i = 0; i + 1 <= N; i += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), _mm_setzero_si128());
    s[N] = 0;
    const Word* b_end = b + N;
    Word y, q, r0, r1, r2, r3, lo, hi, ab, qh;
    __asm__ volatile(
        ".p2align 4\n\t"
        "1:\n\t"
        "xorl %k[qh], %k[qh]\n\t"
        "xorl %k[ab], %k[ab]\n\t"  // CF = OF = 0
        "movq (%[b]), %%rdx\n\t"
        "movq %%rdx, %[y]\n\t"
        KV_AB_HALF("0")
        // the low word of the sum so far decides the multiple of m that clears it
        "movq %[r0], %%rdx\n\t"
        "mulxq %[inv], %%rdx, %[lo]\n\t"
        "movq %%rdx, %[q]\n\t"
        KV_Q_HALF("0")
        ".set kv_off, 32\n\t"
        ".rept %c[groups] - 1\n\t"
        KV_AB_HALF("kv_off")
        "movq %[q], %%rdx\n\t"
        KV_Q_HALF("kv_off")
        ".set kv_off, kv_off + 32\n\t"
        ".endr\n\t"
        // positions N and N+1: s[N] + ab + qh
        "xorl %k[lo], %k[lo]\n\t"
        "addq %c[top]-128(%[t]), %[ab]\n\t"
        "adcq $0, %[lo]\n\t"
        "addq %[qh], %[ab]\n\t"
        "adcq $0, %[lo]\n\t"
        "movq %[ab], %c[top]-136(%[t])\n\t"
        "movq %[lo], %c[top]-128(%[t])\n\t"
        "leaq 8(%[b]), %[b]\n\t"
        "cmpq %[b_end], %[b]\n\t"
        "jne 1b\n\t"
        : [ab] "=&r"(ab), [qh] "=&r"(qh), [r0] "=&r"(r0), [r1] "=&r"(r1), [r2] "=&r"(r2), [r3] "=&r"(r3),
          [lo] "=&r"(lo), [hi] "=&r"(hi), [b] "+r"(b), [y] "=m"(y), [q] "=m"(q)
        : [a] "r"(a + 16), [m] "r"(m + 16), [t] "r"(s + 16), [b_end] "m"(b_end), [inv] "m"(neg_inv), [zero] "m"(kZero),
          [groups] "i"(N / 4), [top] "i"(8 * N)
        : "rdx", "cc", "memory");
    mont_finish(r, s, m, N);
}

#undef KV_AB_HALF
#undef KV_Q_HALF

// ---- products by rows, and the reduction ----
// The square by the triangle of products a_i*a_j (i < j), doubled, plus the
// squares a_i^2, then reduced one word at a time: 1.5 N^2 products where the
// Montgomery product takes 2 N^2. Every row of the triangle is unrolled by the
// assembler for the size, so its short rows cost no loop.

// One word of a triangle row: T[i+j] += a_i*a_j + carry, rdx = a_i, the
// incoming high word in `hp`, the outgoing one left in `hn`; \tp points at the
// row's T[2i], biased. Row 0 writes its words rather than adding to them.
#define KV_TRI_WORD(hp, hn)                        \
    "mulxq (8*kv_j-128)(%[a]), %[r0], %[" hn       \
    "]\n\t"                                        \
    ".if kv_row\n\t"                               \
    "adcxq (8*(kv_j-kv_row)-128)(\\tp), %[r0]\n\t" \
    ".endif\n\t"                                   \
    "adoxq %[" hp                                  \
    "], %[r0]\n\t"                                 \
    "movq %[r0], (8*(kv_j-kv_row)-128)(\\tp)\n\t"  \
    ".set kv_j, kv_j + 1\n\t"

// Four words of a row T[i..i+N) += rdx * x[0..N), x biased like t: the
// product's rows (rdx = b_i) and the reduction's (rdx = q_i, x = m).
#define KV_ROW_GROUP(j)                \
    "mulxq (" j                        \
    "-128)(%[x]), %[r0], %[h0]\n\t"    \
    "adcxq (" j                        \
    "-128)(%[t]), %[r0]\n\t"           \
    "adoxq %[h1], %[r0]\n\t"           \
    "mulxq (" j                        \
    "+8-128)(%[x]), %[r1], %[h1]\n\t"  \
    "movq %[r0], (" j                  \
    "-128)(%[t])\n\t"                  \
    "adcxq (" j                        \
    "+8-128)(%[t]), %[r1]\n\t"         \
    "adoxq %[h0], %[r1]\n\t"           \
    "mulxq (" j                        \
    "+16-128)(%[x]), %[r2], %[h0]\n\t" \
    "movq %[r1], (" j                  \
    "+8-128)(%[t])\n\t"                \
    "adcxq (" j                        \
    "+16-128)(%[t]), %[r2]\n\t"        \
    "adoxq %[h1], %[r2]\n\t"           \
    "mulxq (" j                        \
    "+24-128)(%[x]), %[r3], %[h1]\n\t" \
    "movq %[r2], (" j                  \
    "+16-128)(%[t])\n\t"               \
    "adcxq (" j                        \
    "+24-128)(%[t]), %[r3]\n\t"        \
    "adoxq %[h0], %[r3]\n\t"           \
    "movq %[r3], (" j "+24-128)(%[t])\n\t"

// T[0..2N) = a^2. The pointers into T and a are biased by 16 words, so that
// a byte displacement reaches either way and the code stays short.
template <std::size_t N>
void sqr_rows(Word* t, const Word* a) {
    // the triangle leaves out the two ends of T
    t[0] = 0;
    t[2 * N - 1] = 0;
    Word r0, r1, h0, h1;
    Word* tb = t + 16;
    __asm__ volatile(
        // Row i adds a_i * a[i+1..N) at T[2i+1..i+N) and sets T[i+N] to its
        // carry, which fits: L words plus L words times one word is below
        // 2^(64 (L+1)).
        ".macro kv_tri_row tp, row\n\t"
        ".set kv_row, \\row\n\t"
        "xorl %k[h0], %k[h0]\n\t"  // CF = OF = 0
        "movq (8*kv_row-128)(%[a]), %%rdx\n\t"
        ".set kv_j, kv_row + 1\n\t"
        ".rept (%c[n] - 1 - kv_row) / 2\n\t"
        KV_TRI_WORD("h0", "h1")
        KV_TRI_WORD("h1", "h0")
        ".endr\n\t"
        ".if (%c[n] - 1 - kv_row) & 1\n\t"
        KV_TRI_WORD("h0", "h1")
        "movl $0, %k[h0]\n\t"
        "adcxq %[h0], %[h1]\n\t"
        "adoxq %[h0], %[h1]\n\t"
        "movq %[h1], (8*(%c[n]-kv_row)-128)(\\tp)\n\t"
        ".else\n\t"
        "movl $0, %k[h1]\n\t"
        "adcxq %[h1], %[h0]\n\t"
        "adoxq %[h1], %[h0]\n\t"
        "movq %[h0], (8*(%c[n]-kv_row)-128)(\\tp)\n\t"
        ".endif\n\t"
        "leaq 16(\\tp), \\tp\n\t"
        ".endm\n\t"
        ".set kv_k, 0\n\t"
        ".rept %c[n] - 1\n\t"
        "kv_tri_row %[t], kv_k\n\t"
        ".set kv_k, kv_k + 1\n\t"
        ".endr\n\t"
        ".purgem kv_tri_row\n\t"
        // T = 2T + the squares a_i^2: the doubling on CF, the squares on OF;
        // both chains end clear, since a^2 fits in 2N words.
        "xorl %k[h0], %k[h0]\n\t"
        ".set kv_i, 0\n\t"
        ".rept %c[n]\n\t"
        "movq (8*kv_i-128)(%[a]), %%rdx\n\t"
        "mulxq %%rdx, %[h0], %[h1]\n\t"
        "movq (16*kv_i)(%[t0]), %[r0]\n\t"
        "movq (16*kv_i+8)(%[t0]), %[r1]\n\t"
        "adcxq %[r0], %[r0]\n\t"
        "adoxq %[h0], %[r0]\n\t"
        "adcxq %[r1], %[r1]\n\t"
        "adoxq %[h1], %[r1]\n\t"
        "movq %[r0], (16*kv_i)(%[t0])\n\t"
        "movq %[r1], (16*kv_i+8)(%[t0])\n\t"
        ".set kv_i, kv_i + 1\n\t"
        ".endr\n\t"
        : [r0] "=&r"(r0), [r1] "=&r"(r1), [h0] "=&r"(h0), [h1] "=&r"(h1), [t] "+r"(tb)
        : [a] "r"(a + 16), [t0] "r"(t), [n] "i"(N)
        : "rdx", "cc", "memory");
}

// A whole row, rdx the multiplier, from clear flags; its carry is left in h1.
#define KV_ROW \
    "xorl %k[h1], %k[h1]\n\t"          \
    ".set kv_off, 0\n\t"               \
    ".rept %c[groups]\n\t"             \
    KV_ROW_GROUP("kv_off")             \
    ".set kv_off, kv_off + 32\n\t"     \
    ".endr\n\t"                        \
    "movl $0, %k[h0]\n\t"              \
    "adcxq %[h0], %[h1]\n\t"           \
    "adoxq %[h0], %[h1]\n\t"

// T[0..2N) = a*b by rows of b's words.
template <std::size_t N>
void mul_rows(Word* t, const Word* a, const Word* b) {
    for (std::size_t i = 0; i < N; i += 2) _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_setzero_si128());
    Word r0, r1, r2, r3, h0, h1;
    Word* row = t + 16;
    const Word* b_end = b + N;
    __asm__ volatile(
        ".p2align 4\n\t"
        "1:\n\t"
        "movq (%[b]), %%rdx\n\t" KV_ROW
        // the row's carry starts T[i+N], which no row has written yet
        "movq %[h1], (8*%c[n]-128)(%[t])\n\t"
        "leaq 8(%[t]), %[t]\n\t"
        "leaq 8(%[b]), %[b]\n\t"
        "cmpq %[b_end], %[b]\n\t"
        "jne 1b\n\t"
        : [r0] "=&r"(r0), [r1] "=&r"(r1), [r2] "=&r"(r2), [r3] "=&r"(r3), [h0] "=&r"(h0), [h1] "=&r"(h1), [t] "+r"(row),
          [b] "+r"(b)
        : [x] "r"(a + 16), [b_end] "m"(b_end), [groups] "i"(N / 4), [n] "i"(N)
        : "rdx", "cc", "memory");
}

// r -= m for r >= m (or r + 2^(64N) >= m with the top word dropped), unrolled:
// the generic loop costs more than the rows' last word.
template <std::size_t N>
void sub_fixed(Word* r, const Word* m) {
    Word x;
    __asm__ volatile(
        "movq (%[r]), %[x]\n\t"
        "subq (%[m]), %[x]\n\t"
        "movq %[x], (%[r])\n\t"
        ".set kv_k, 8\n\t"
        ".rept %c[n] - 1\n\t"
        "movq kv_k(%[r]), %[x]\n\t"
        "sbbq kv_k(%[m]), %[x]\n\t"
        "movq %[x], kv_k(%[r])\n\t"
        ".set kv_k, kv_k + 8\n\t"
        ".endr\n\t"
        : [x] "=&r"(x)
        : [r] "r"(r), [m] "r"(m), [n] "i"(N)
        : "cc", "memory");
}

// r = T/R mod m for T = t[0..2N) below m*R: row i adds q*m with q =
// T[i]*neg_inv, which clears T[i]; the row's carry is kept there and added to
// the upper half at the end.
template <std::size_t N>
void redc_rows(Word* r, Word* t, const Word* m, Word neg_inv) {
    Word r0, r1, r2, r3, h0, h1;
    Word* row = t + 16;
    Word* row_end = row + N;
    __asm__ volatile(
        ".p2align 4\n\t"
        "1:\n\t"
        "movq -128(%[t]), %%rdx\n\t"
        "mulxq %[inv], %%rdx, %[h0]\n\t" KV_ROW
        "movq %[h1], -128(%[t])\n\t"
        "leaq 8(%[t]), %[t]\n\t"
        "cmpq %[t_end], %[t]\n\t"
        "jne 1b\n\t"
        // r = the upper half plus the rows' carries, below 2m; t is at T[N]
        "xorl %k[h0], %k[h0]\n\t"
        ".set kv_k, 0\n\t"
        ".rept %c[n]\n\t"
        "movq (8*kv_k-128)(%[t]), %[r0]\n\t"
        "adcq (8*(kv_k-%c[n])-128)(%[t]), %[r0]\n\t"
        "movq %[r0], (8*kv_k)(%[out])\n\t"
        ".set kv_k, kv_k + 1\n\t"
        ".endr\n\t"
        "adcq $0, %[h0]\n\t"
        : [r0] "=&r"(r0), [r1] "=&r"(r1), [r2] "=&r"(r2), [r3] "=&r"(r3), [h0] "=&r"(h0), [h1] "=&r"(h1), [t] "+r"(row)
        : [x] "r"(m + 16), [t_end] "m"(row_end), [inv] "r"(neg_inv), [out] "r"(r), [groups] "i"(N / 4), [n] "i"(N)
        : "rdx", "cc", "memory");
    if (h0 || compare_words(r, m, N) >= 0) sub_fixed<N>(r, m);
}

#undef KV_TRI_WORD
#undef KV_ROW
#undef KV_ROW_GROUP

// ---- the reduction by blocks of eight rows ----
// For N a multiple of 8 the window T[i+k..i+k+8) of the rows i..i+7 stays in
// eight registers: row k adds q_k*m[8g..8g+8) over its whole span, group g by
// group, and only the window's lowest word goes to memory per row. Each row
// of a group keeps its sum in 9 words: the window (8 words) plus one pending
// word of T plus q_k times 8 words of m is at most 2^576 - 1. The first group
// of a block finds the q_k; at the end the window meets T[i+N..i+N+8) and the
// carry of the block before.

// One row k of a block of eight reduction rows, the window's registers named
// from the row's lowest position up. The head (body = 0) finds q_k from the
// lowest word and keeps it at T[i+k], which that row clears; the body takes
// q_k back from there, adds the pending word T[i+kv_p+k] on OF and stores the
// finished lowest word. Either way the top word of q_k*m[kv_p..kv_p+8) lands
// in the lowest word's register, which becomes the window's new top.
#define KV_REDC8_MACRO                                  \
    ".macro kv_rrow w0,w1,w2,w3,w4,w5,w6,w7,k,body\n\t" \
    ".if \\body\n\t"                                    \
    "movq (8*\\k-128)(%[t]), %%rdx\n\t"                 \
    "xorl %k[lo], %k[lo]\n\t"                           \
    "adoxq (8*(kv_p+\\k)-128)(%[t]), \\w0\n\t"          \
    ".else\n\t"                                         \
    "movq \\w0, %%rdx\n\t"                              \
    "imulq %[inv], %%rdx\n\t"                           \
    "movq %%rdx, (8*\\k-128)(%[t])\n\t"                 \
    "xorl %k[lo], %k[lo]\n\t"                           \
    ".endif\n\t"                                        \
    "mulxq (8*kv_p-128)(%[m]), %[lo], %[hi]\n\t"        \
    "adcxq %[lo], \\w0\n\t"                             \
    "adoxq %[hi], \\w1\n\t"                             \
    ".if \\body\n\t"                                    \
    "movq \\w0, (8*(kv_p+\\k)-128)(%[t])\n\t"           \
    ".endif\n\t"                                        \
    "mulxq (8*kv_p+8-128)(%[m]), %[lo], %[hi]\n\t"      \
    "adcxq %[lo], \\w1\n\t"                             \
    "adoxq %[hi], \\w2\n\t"                             \
    "mulxq (8*kv_p+16-128)(%[m]), %[lo], %[hi]\n\t"     \
    "adcxq %[lo], \\w2\n\t"                             \
    "adoxq %[hi], \\w3\n\t"                             \
    "mulxq (8*kv_p+24-128)(%[m]), %[lo], %[hi]\n\t"     \
    "adcxq %[lo], \\w3\n\t"                             \
    "adoxq %[hi], \\w4\n\t"                             \
    "mulxq (8*kv_p+32-128)(%[m]), %[lo], %[hi]\n\t"     \
    "adcxq %[lo], \\w4\n\t"                             \
    "adoxq %[hi], \\w5\n\t"                             \
    "mulxq (8*kv_p+40-128)(%[m]), %[lo], %[hi]\n\t"     \
    "adcxq %[lo], \\w5\n\t"                             \
    "adoxq %[hi], \\w6\n\t"                             \
    "mulxq (8*kv_p+48-128)(%[m]), %[lo], %[hi]\n\t"     \
    "adcxq %[lo], \\w6\n\t"                             \
    "adoxq %[hi], \\w7\n\t"                             \
    "mulxq (8*kv_p+56-128)(%[m]), %[lo], \\w0\n\t"      \
    "adcxq %[lo], \\w7\n\t"                             \
    "adoxq %[zero], \\w0\n\t"                           \
    "adcxq %[zero], \\w0\n\t"                           \
    ".endm\n\t"

#define KV_REDC8_ROWS(body)                                            \
    "kv_rrow %[w0],%[w1],%[w2],%[w3],%[w4],%[w5],%[w6],%[w7],0," #body \
    "\n\t"                                                             \
    "kv_rrow %[w1],%[w2],%[w3],%[w4],%[w5],%[w6],%[w7],%[w0],1," #body \
    "\n\t"                                                             \
    "kv_rrow %[w2],%[w3],%[w4],%[w5],%[w6],%[w7],%[w0],%[w1],2," #body \
    "\n\t"                                                             \
    "kv_rrow %[w3],%[w4],%[w5],%[w6],%[w7],%[w0],%[w1],%[w2],3," #body \
    "\n\t"                                                             \
    "kv_rrow %[w4],%[w5],%[w6],%[w7],%[w0],%[w1],%[w2],%[w3],4," #body \
    "\n\t"                                                             \
    "kv_rrow %[w5],%[w6],%[w7],%[w0],%[w1],%[w2],%[w3],%[w4],5," #body \
    "\n\t"                                                             \
    "kv_rrow %[w6],%[w7],%[w0],%[w1],%[w2],%[w3],%[w4],%[w5],6," #body \
    "\n\t"                                                             \
    "kv_rrow %[w7],%[w0],%[w1],%[w2],%[w3],%[w4],%[w5],%[w6],7," #body "\n\t"

// r = T/R mod m for T = t[0..2N) below m*R, eight rows at a time.
template <std::size_t N>
void redc_blocks(Word* r, Word* t, const Word* m, Word neg_inv) {
    static_assert(N % 8 == 0 && N >= 8);
    Word w0, w1, w2, w3, w4, w5, w6, w7, lo, hi;
    Word carry = 0;
    Word* tp = t + 16;
    Word* t_end = tp + N;
    __asm__ volatile(
        KV_REDC8_MACRO
        ".p2align 4\n\t"
        "1:\n\t"
        "movq -128(%[t]), %[w0]\n\t"
        "movq -120(%[t]), %[w1]\n\t"
        "movq -112(%[t]), %[w2]\n\t"
        "movq -104(%[t]), %[w3]\n\t"
        "movq -96(%[t]), %[w4]\n\t"
        "movq -88(%[t]), %[w5]\n\t"
        "movq -80(%[t]), %[w6]\n\t"
        "movq -72(%[t]), %[w7]\n\t"
        ".set kv_p, 0\n\t"
        KV_REDC8_ROWS(0)
        ".rept %c[n] / 8 - 1\n\t"
        ".set kv_p, kv_p + 8\n\t"
        KV_REDC8_ROWS(1)
        ".endr\n\t"
        // the window is T[i+N..i+N+8): add the words there and the carry
        // left by the block before
        "movq %[carry], %[lo]\n\t"
        "negq %[lo]\n\t"
        "adcq (8*%c[n]-128)(%[t]), %[w0]\n\t"
        "movq %[w0], (8*%c[n]-128)(%[t])\n\t"
        "adcq (8*%c[n]-120)(%[t]), %[w1]\n\t"
        "movq %[w1], (8*%c[n]-120)(%[t])\n\t"
        "adcq (8*%c[n]-112)(%[t]), %[w2]\n\t"
        "movq %[w2], (8*%c[n]-112)(%[t])\n\t"
        "adcq (8*%c[n]-104)(%[t]), %[w3]\n\t"
        "movq %[w3], (8*%c[n]-104)(%[t])\n\t"
        "adcq (8*%c[n]-96)(%[t]), %[w4]\n\t"
        "movq %[w4], (8*%c[n]-96)(%[t])\n\t"
        "adcq (8*%c[n]-88)(%[t]), %[w5]\n\t"
        "movq %[w5], (8*%c[n]-88)(%[t])\n\t"
        "adcq (8*%c[n]-80)(%[t]), %[w6]\n\t"
        "movq %[w6], (8*%c[n]-80)(%[t])\n\t"
        "adcq (8*%c[n]-72)(%[t]), %[w7]\n\t"
        "movq %[w7], (8*%c[n]-72)(%[t])\n\t"
        "movl $0, %k[lo]\n\t"
        "adcq $0, %[lo]\n\t"
        "movq %[lo], %[carry]\n\t"
        "leaq 64(%[t]), %[t]\n\t"
        "cmpq %[t_end], %[t]\n\t"
        "jne 1b\n\t"
        ".purgem kv_rrow\n\t"
        : [w0] "=&r"(w0), [w1] "=&r"(w1), [w2] "=&r"(w2), [w3] "=&r"(w3), [w4] "=&r"(w4), [w5] "=&r"(w5),
          [w6] "=&r"(w6), [w7] "=&r"(w7), [lo] "=&r"(lo), [hi] "=&r"(hi), [t] "+r"(tp), [carry] "+m"(carry)
        : [m] "r"(m + 16), [t_end] "m"(t_end), [inv] "m"(neg_inv), [zero] "m"(kZero), [n] "i"(N)
        : "rdx", "cc", "memory");
    std::copy(t + N, t + 2 * N, r);
    if (carry || compare_words(r, m, N) >= 0) sub_fixed<N>(r, m);
}

#undef KV_REDC8_MACRO
#undef KV_REDC8_ROWS

// From 16 words the blocks of eight rows; else row by row.
template <std::size_t N>
void reduce(Word* r, Word* t, const Word* m, Word neg_inv) {
    if constexpr (N % 8 == 0 && N >= 16)
        redc_blocks<N>(r, t, m, neg_inv);
    else
        redc_rows<N>(r, t, m, neg_inv);
}

template <std::size_t N>
void mont_sqr_fixed(Word* r, const Word* a, const Word* m, Word neg_inv, Word* t) {
    static_assert(N % 4 == 0 && N >= 4);
    sqr_rows<N>(t, a);
    reduce<N>(r, t, m, neg_inv);
}

// From 12 words the product and the reduction apart beat the one pass by 3 to
// 8%: their rows keep one carry pair each instead of closing a chain every
// four words. Below, the one pass wins by as much.
template <std::size_t N>
void mont_mul_fixed(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, Word* t) {
    if constexpr (N >= 12) {
        mul_rows<N>(t, a, b);
        reduce<N>(r, t, m, neg_inv);
    } else {
        mont_mul_one_pass<N>(r, a, b, m, neg_inv, t);
    }
}

using MulKernel = void (*)(Word*, const Word*, const Word*, const Word*, Word, Word*);

template <std::size_t... I>
constexpr auto mul_kernels(std::index_sequence<I...>) {
    return std::array<MulKernel, sizeof...(I)>{&mont_mul_fixed<4 * (I + 1)>...};
}
constexpr auto kMulKernels = mul_kernels(std::make_index_sequence<kFusedMaxWords / 4>());

using SqrKernel = void (*)(Word*, const Word*, const Word*, Word, Word*);

template <std::size_t... I>
constexpr auto sqr_kernels(std::index_sequence<I...>) {
    return std::array<SqrKernel, sizeof...(I)>{&mont_sqr_fixed<4 * (I + 1)>...};
}
constexpr auto kSqrKernels = sqr_kernels(std::make_index_sequence<kFusedMaxWords / 4>());

}  // namespace

void mont_mul_adx(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, std::size_t n, Scratch t) {
    KELVARA_ASSERT(fused_size(n) && t.size() >= mont_adx_itch(n));
    kMulKernels[n / 4 - 1](r, a, b, m, neg_inv, t.data());
}

void mont_sqr_adx(Word* r, const Word* a, const Word* m, Word neg_inv, std::size_t n, Scratch t) {
    KELVARA_ASSERT(fused_size(n) && t.size() >= mont_adx_itch(n));
    kSqrKernels[n / 4 - 1](r, a, m, neg_inv, t.data());
}

#else

// Never chosen without the processor features; the same product by rows.
void mont_mul_adx(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, std::size_t n, Scratch scratch) {
    KELVARA_ASSERT(fused_size(n) && scratch.size() >= mont_adx_itch(n));
    Word* t = scratch.data();
    for (std::size_t i = 0; i <= n + 1; ++i) t[i] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Word c = addmul_vvw_portable(t, a, b[i], n, 0);
        Wide top = Wide(t[n]) + c;
        c = addmul_vvw_portable(t, m, t[0] * neg_inv, n, 0);
        top += c;
        for (std::size_t j = 0; j + 1 < n; ++j) t[j] = t[j + 1];
        t[n - 1] = Word(top);
        t[n] = Word(top >> 64);
    }
    mont_finish(r, t, m, n);
}

void mont_sqr_adx(Word* r, const Word* a, const Word* m, Word neg_inv, std::size_t n, Scratch t) {
    mont_mul_adx(r, a, a, m, neg_inv, n, t);
}

#endif

}  // namespace bits::nat::detail
