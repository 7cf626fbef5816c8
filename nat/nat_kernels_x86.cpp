// Multiply-accumulate kernels for x86-64 processors with BMI2 and ADX: mulx
// leaves the flags alone, and adcx/adox run two independent carry chains, one
// for the high words of the products and one for the words already in z.
#include "cpu_features.hpp"
#include "nat_words.hpp"

namespace bits::nat::detail {

#if KELVARA_X86_ASM

// Runs among the static constructors; nat/cpu_features.cpp asks the processor.
bool use_mulx_adx = chosen_kernels() >= Kernels::Adx;

// The loops below take four words a pass. A row of n words enters the pass at
// step (-n) & 3, with the pointers set back as far, so that its last step is a
// pass's last (Duff's device): no word is done outside the loop. The steps
// alternate between two carry registers; both start with the carry in, so
// whichever step comes first reads it. The pointers move on by lea and the
// passes count down in rcx, which jrcxz tests: neither touches the flags the
// chains live in. (Indexed addresses in the steps cost a third more time on
// AMD's Zen 3.)
// clang-format off
#define KV_STEP_ADD(off, in, out)                          \
    "mulxq " off "(%[x]), %[lo], %[" out "]\n\t"           \
    "adcxq %[" in "], %[lo]\n\t"                           \
    "adoxq " off "(%[z]), %[lo]\n\t"                       \
    "movq %[lo], " off "(%[z])\n\t"
#define KV_STEP_MUL(off, in, out)                          \
    "mulxq " off "(%[x]), %[lo], %[" out "]\n\t"           \
    "adcxq %[" in "], %[lo]\n\t"                           \
    "movq %[lo], " off "(%[z])\n\t"
#define KV_STEP_SUB(off, in, out)                          \
    "mulxq " off "(%[x]), %[lo], %[" out "]\n\t"           \
    "adcxq %[" in "], %[lo]\n\t"                           \
    "notq %[lo]\n\t"                                       \
    "adoxq " off "(%[z]), %[lo]\n\t"                       \
    "movq %[lo], " off "(%[z])\n\t"

// Jumps to the entry step for %[skip] = (-n) & 3, with the flags set by
// `flags` (which may use only %[lo]).
#define KV_ENTER(flags)                                    \
    "cmpq $2, %[skip]\n\t"                                 \
    "ja 3f\n\t"                                            \
    "je 2f\n\t"                                            \
    "cmpq $0, %[skip]\n\t"                                 \
    "jne 1f\n\t"                                           \
    flags "jmp 10f\n\t"                                    \
    "1:\n\t" flags "jmp 11f\n\t"                           \
    "2:\n\t" flags "jmp 12f\n\t"                           \
    "3:\n\t" flags "jmp 13f\n\t"
// Sets %[x] and %[z] back by %[skip] words (done here, since such a pointer
// may lie before the start of its array).
#define KV_SET_BACK                                        \
    "leaq (,%[skip],8), %[lo]\n\t"                         \
    "subq %[lo], %[x]\n\t"                                 \
    "subq %[lo], %[z]\n\t"
#define KV_CLEAR_FLAGS "xorl %k[lo], %k[lo]\n\t"  // CF = OF = 0
#define KV_SET_OF "movq $0x7fffffffffffffff, %[lo]\n\taddq $1, %[lo]\n\t"  // OF = 1, CF = 0

// The passes, ending with the carry in %[hi] and %[z] just above the row.
#define KV_PASSES(STEP)                                    \
    "10:\n\t" STEP("0", "hi", "t")                         \
    "11:\n\t" STEP("8", "t", "hi")                         \
    "12:\n\t" STEP("16", "hi", "t")                        \
    "13:\n\t" STEP("24", "t", "hi")                        \
    "leaq 32(%[x]), %[x]\n\t"                              \
    "leaq 32(%[z]), %[z]\n\t"                              \
    "leaq -1(%%rcx), %%rcx\n\t"                            \
    "jrcxz 14f\n\t"                                        \
    "jmp 10b\n\t"                                          \
    "14:\n\t"
// One row of addmul with no carry in, and the two chains' carries added to
// the one in %[hi] for the carry out.
#define KV_ROW                                             \
    "xorl %k[hi], %k[hi]\n\t"                              \
    "xorl %k[t], %k[t]\n\t"                                \
    KV_ENTER(KV_CLEAR_FLAGS) KV_PASSES(KV_STEP_ADD)
#define KV_CARRY_OUT                                       \
    "movl $0, %k[lo]\n\t"                                  \
    "adcxq %[lo], %[hi]\n\t"                               \
    "adoxq %[lo], %[hi]\n\t"
// clang-format on

namespace {

// Where a row of n words enters its first pass.
struct Entry {
    std::size_t skip;    // the steps left out of the first pass
    std::size_t passes;  // rcx's start
};
inline Entry entry(std::size_t n) {
    std::size_t skip = (0 - n) & 3;
    return {skip, (n + skip) / 4};
}

}  // namespace

Word addmul_vvw_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    if (n == 0) return carry;
    Entry e = entry(n);
    Word lo, t = carry;
    __asm__ volatile(KV_SET_BACK KV_ENTER(KV_CLEAR_FLAGS) KV_PASSES(KV_STEP_ADD)  //
                     KV_CARRY_OUT
                     : [hi] "+&r"(carry), [lo] "=&r"(lo), [t] "+&r"(t), "+c"(e.passes), [x] "+r"(x), [z] "+r"(z)
                     : "d"(y), [skip] "r"(e.skip)
                     : "cc", "memory");
    return carry;
}

Word mul_add_vww_adx(Word* z, const Word* x, Word y, Word carry, std::size_t n) {
    if (n == 0) return carry;
    Entry e = entry(n);
    Word lo, t = carry;
    __asm__ volatile(KV_SET_BACK KV_ENTER(KV_CLEAR_FLAGS) KV_PASSES(KV_STEP_MUL)  //
                     "movl $0, %k[lo]\n\t"
                     "adcxq %[lo], %[hi]\n\t"
                     : [hi] "+&r"(carry), [lo] "=&r"(lo), [t] "+&r"(t), "+c"(e.passes), [x] "+r"(x), [z] "+r"(z)
                     : "d"(y), [skip] "r"(e.skip)
                     : "cc", "memory");
    return carry;
}

// z -= x*y + carry: the products run on the CF chain as in addmul, and z + ~p + 1
// on the OF chain, which starts set so that it supplies the + 1.
Word submul_vvw_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    if (n == 0) return carry;
    Entry e = entry(n);
    Word lo, t = carry;
    __asm__ volatile(KV_SET_BACK KV_ENTER(KV_SET_OF) KV_PASSES(KV_STEP_SUB)  //
                     "movl $0, %k[lo]\n\t"
                     "adcxq %[lo], %[hi]\n\t"  // the top product word
                     "seto %b[lo]\n\t"         // 1 when z + ~p + 1 carried out, i.e. no borrow
                     "xorb $1, %b[lo]\n\t"
                     "addq %[lo], %[hi]\n\t"
                     : [hi] "+&r"(carry), [lo] "=&q"(lo), [t] "+&r"(t), "+c"(e.passes), [x] "+r"(x), [z] "+r"(z)
                     : "d"(y), [skip] "r"(e.skip)
                     : "cc", "memory");
    return carry;
}

// Row after row in one loop, so that no row pays for a call or a dispatch.
void addmul_rows_adx(Word* z, const Word* x, std::size_t n, const Word* y, std::size_t rows) {
    if (n == 0 || rows == 0) return;
    Entry e = entry(n);
    std::size_t skip_bytes = 8 * e.skip;
    Word lo, t, hi, passes;
    const Word* xp;
    Word* zp;
    __asm__ volatile(
        "20:\n\t"
        "movq (%[y]), %%rdx\n\t"
        "movq %[passes0], %%rcx\n\t"
        "movq %[x0], %[x]\n\t"
        "subq %[skip_bytes], %[x]\n\t"
        "movq %[row], %[z]\n\t"
        "subq %[skip_bytes], %[z]\n\t" KV_ROW KV_CARRY_OUT
        "movq %[hi], (%[z])\n\t"
        "leaq 8(%[row]), %[row]\n\t"
        "leaq 8(%[y]), %[y]\n\t"
        "decq %[rows]\n\t"
        "jnz 20b\n\t"
        : [hi] "=&r"(hi), [lo] "=&r"(lo), [t] "=&r"(t),
          "=&c"(passes), [x] "=&r"(xp), [z] "=&r"(zp), [row] "+r"(z), [y] "+r"(y), [rows] "+rm"(rows)
        : [x0] "rm"(x), [passes0] "rm"(e.passes), [skip] "rm"(e.skip), [skip_bytes] "rm"(skip_bytes)
        : "rdx", "cc", "memory");
}

// Rows that shrink by a word each, as in a square's triangle of cross
// products: row r multiplies the last len - r words of x by y[r], adds the
// product into the words of z just below z_end[r], and stores its carry there.
void addmul_shrinking_rows_adx(Word* z_end, const Word* x_end, std::size_t len, const Word* y, std::size_t rows) {
    if (rows == 0) return;
    KELVARA_ASSERT(len >= rows);
    Word lo, t, hi, passes, skip;
    const Word* xp;
    Word* zp;
    __asm__ volatile(
        "20:\n\t"
        "movq (%[y]), %%rdx\n\t"
        "movq %[len], %%rcx\n\t"
        "negq %%rcx\n\t"
        "movq %%rcx, %[skip]\n\t"
        "andq $3, %[skip]\n\t"
        "subq %[skip], %%rcx\n\t"  // -(len + skip)
        "leaq (%[x_end],%%rcx,8), %[x]\n\t"
        "leaq (%[row],%%rcx,8), %[z]\n\t"
        "negq %%rcx\n\t"
        "shrq $2, %%rcx\n\t" KV_ROW KV_CARRY_OUT
        "movq %[hi], (%[z])\n\t"
        "leaq 8(%[row]), %[row]\n\t"
        "leaq 8(%[y]), %[y]\n\t"
        "decq %[len]\n\t"
        "decq %[rows]\n\t"
        "jnz 20b\n\t"
        : [hi] "=&r"(hi), [lo] "=&r"(lo), [t] "=&r"(t), "=&c"(passes), [skip] "=&r"(skip), [x] "=&r"(xp), [z] "=&r"(zp),
          [row] "+r"(z_end), [y] "+r"(y), [len] "+rm"(len), [rows] "+rm"(rows)
        : [x_end] "r"(x_end)
        : "rdx", "cc", "memory");
}

// The rows of a low half, each row cut at the top: row r adds y[r] times the
// len - r*steps.len words of x from word r*steps.x into z from word
// r*steps.z, and drops its carry out.
void addmul_low_rows_adx(Word* z, const Word* x, const Word* y, std::size_t len, std::size_t rows,
                         const RowSteps& steps) {
    if (rows == 0) return;
    KELVARA_ASSERT(len > (rows - 1) * steps.len);
    Word lo, t, hi, passes, skip;
    const Word* xp;
    Word* zp;
    std::size_t x_bytes = 8 * steps.x, z_bytes = 8 * steps.z;
    __asm__ volatile(
        "20:\n\t"
        "movq (%[y]), %%rdx\n\t"
        "movq %[len], %%rcx\n\t"
        "negq %%rcx\n\t"
        "andq $3, %%rcx\n\t"
        "movq %%rcx, %[skip]\n\t"
        "negq %%rcx\n\t"
        "leaq (%[x_row],%%rcx,8), %[x]\n\t"
        "leaq (%[z_row],%%rcx,8), %[z]\n\t"
        "movq %[len], %%rcx\n\t"
        "addq %[skip], %%rcx\n\t"
        "shrq $2, %%rcx\n\t" KV_ROW
        "addq %[x_bytes], %[x_row]\n\t"
        "addq %[z_bytes], %[z_row]\n\t"
        "subq %[len_step], %[len]\n\t"
        "leaq 8(%[y]), %[y]\n\t"
        "decq %[rows]\n\t"
        "jnz 20b\n\t"
        : [hi] "=&r"(hi), [lo] "=&r"(lo), [t] "=&r"(t), "=&c"(passes), [skip] "=&r"(skip), [x] "=&r"(xp), [z] "=&r"(zp),
          [x_row] "+r"(x), [z_row] "+r"(z), [y] "+r"(y), [len] "+r"(len), [rows] "+rm"(rows)
        : [x_bytes] "rm"(x_bytes), [z_bytes] "rm"(z_bytes), [len_step] "rm"(steps.len)
        : "rdx", "cc", "memory");
}

// One pair of words of z, doubled, plus the square of one word of x.
// clang-format off
#define KV_STEP_SQUARE(xoff, zoff, zoff_hi)                \
    "movq " xoff "(%[x]), %%rdx\n\t"                       \
    "mulxq %%rdx, %[lo], %[hi]\n\t"                        \
    "movq " zoff "(%[z]), %[a]\n\t"                        \
    "movq " zoff_hi "(%[z]), %[b]\n\t"                     \
    "adcxq %[a], %[a]\n\t"                                 \
    "adcxq %[b], %[b]\n\t"                                 \
    "adoxq %[lo], %[a]\n\t"                                \
    "adoxq %[hi], %[b]\n\t"                                \
    "movq %[a], " zoff "(%[z])\n\t"                        \
    "movq %[b], " zoff_hi "(%[z])\n\t"
// clang-format on

// z = 2z + x[i]^2 at word 2i, for the first `pairs` words of x: the doubling
// runs on the CF chain (adcx of a word with itself), the squares on the OF chain.
Word double_add_squares_adx(Word* z, const Word* x, std::size_t pairs) {
    if (pairs == 0) return 0;
    Entry e = entry(pairs);
    Word lo, hi, a, b;
    __asm__ volatile(
        "leaq (,%[skip],8), %[lo]\n\t"  // back by skip words of x, 2 * skip of z
        "subq %[lo], %[x]\n\t"
        "subq %[lo], %[z]\n\t"
        "subq %[lo], %[z]\n\t" KV_ENTER(KV_CLEAR_FLAGS)  //
        "10:\n\t" KV_STEP_SQUARE("0", "0", "8")          //
        "11:\n\t" KV_STEP_SQUARE("8", "16", "24")        //
        "12:\n\t" KV_STEP_SQUARE("16", "32", "40")       //
        "13:\n\t" KV_STEP_SQUARE("24", "48", "56")       //
        "leaq 32(%[x]), %[x]\n\t"
        "leaq 64(%[z]), %[z]\n\t"
        "leaq -1(%%rcx), %%rcx\n\t"
        "jrcxz 14f\n\t"
        "jmp 10b\n\t"
        "14:\n\t"
        "movl $0, %k[a]\n\t"
        "movl $0, %k[b]\n\t"
        "adcxq %[b], %[a]\n\t"
        "adoxq %[b], %[a]\n\t"
        : [lo] "=&r"(lo), [hi] "=&r"(hi), [a] "=&r"(a), [b] "=&r"(b), [z] "+r"(z), [x] "+r"(x), "+c"(e.passes)
        : [skip] "r"(e.skip)
        : "rdx", "cc", "memory");
    return a;
}

#undef KV_STEP_SQUARE
#undef KV_STEP_ADD
#undef KV_STEP_MUL
#undef KV_STEP_SUB
#undef KV_ENTER
#undef KV_CLEAR_FLAGS
#undef KV_SET_OF
#undef KV_PASSES
#undef KV_ROW
#undef KV_CARRY_OUT

#else

bool use_mulx_adx = false;
Word addmul_vvw_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    return addmul_vvw_portable(z, x, y, n, carry);
}
Word mul_add_vww_adx(Word* z, const Word* x, Word y, Word carry, std::size_t n) {
    return mul_add_vww_portable(z, x, y, carry, n);
}
Word submul_vvw_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    return submul_vvw_portable(z, x, y, n, carry);
}
void addmul_rows_adx(Word* z, const Word* x, std::size_t n, const Word* y, std::size_t rows) {
    for (std::size_t j = 0; j < rows; ++j) z[j + n] = addmul_vvw_portable(z + j, x, y[j], n, 0);
}
void addmul_shrinking_rows_adx(Word* z_end, const Word* x_end, std::size_t len, const Word* y, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r)
        z_end[r] = addmul_vvw_portable(z_end + r - (len - r), x_end - (len - r), y[r], len - r, 0);
}
void addmul_low_rows_adx(Word* z, const Word* x, const Word* y, std::size_t len, std::size_t rows,
                         const RowSteps& steps) {
    for (std::size_t r = 0; r < rows; ++r)
        addmul_vvw_portable(z + r * steps.z, x + r * steps.x, y[r], len - r * steps.len, 0);
}
Word double_add_squares_adx(Word* z, const Word* x, std::size_t pairs) {
    Word carry = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        Wide sq = Wide(x[i]) * x[i];
        Wide lo = (Wide(z[2 * i]) << 1) + Word(sq) + carry;
        Wide hi = (Wide(z[2 * i + 1]) << 1) + Word(sq >> 64) + Word(lo >> 64);
        z[2 * i] = Word(lo);
        z[2 * i + 1] = Word(hi);
        carry = Word(hi >> 64);
    }
    return carry;
}

#endif

}  // namespace bits::nat::detail
