// Multiply-accumulate kernels for x86-64 processors with BMI2 and ADX: mulx
// leaves the flags alone, and adcx/adox run two independent carry chains, one
// for the high words of the products and one for the words already in z.
#include "bits/nat_words.hpp"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace bits::nat::detail {

#if defined(__x86_64__) && defined(__GNUC__)

// Runs among the static constructors. Asked of cpuid directly (leaf 7: BMI2 is
// bit 8 of EBX, ADX bit 19), since clang's __builtin_cpu_supports knows no "adx".
bool use_mulx_adx = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 8)) != 0 && (b & (1u << 19)) != 0;
}();

namespace {

// One word in portable code, to bring the count to a multiple of four.
inline Word addmul_word(Word& z, Word x, Word y, Word carry) {
    Wide p = Wide(x) * y + z + carry;
    z = Word(p);
    return Word(p >> 64);
}

}  // namespace

Word addmul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    for (; n % 4; --n, ++z, ++x) carry = addmul_word(*z, *x, y, carry);
    if (n == 0) return carry;
    Word lo, t;
    std::size_t count = n;
    const Word* x_end = x + n;
    Word* z_end = z + n;
    __asm__ volatile(
        "negq %%rcx\n\t"
        "xorl %k[lo], %k[lo]\n\t"  // clears CF and OF
        "1:\n\t"
        "mulxq (%[x],%%rcx,8), %[lo], %[t]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "adoxq (%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], (%[z],%%rcx,8)\n\t"
        "mulxq 8(%[x],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[t], %[lo]\n\t"
        "adoxq 8(%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], 8(%[z],%%rcx,8)\n\t"
        "mulxq 16(%[x],%%rcx,8), %[lo], %[t]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "adoxq 16(%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], 16(%[z],%%rcx,8)\n\t"
        "mulxq 24(%[x],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[t], %[lo]\n\t"
        "adoxq 24(%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], 24(%[z],%%rcx,8)\n\t"
        "leaq 4(%%rcx), %%rcx\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adcxq %[lo], %[hi]\n\t"
        "adoxq %[lo], %[hi]\n\t"
        : [hi] "+&r"(carry), [lo] "=&r"(lo), [t] "=&r"(t), "+c"(count)
        : [x] "r"(x_end), [z] "r"(z_end), "d"(y)
        : "cc", "memory");
    return carry;
}

Word mul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    for (; n % 4; --n, ++z, ++x) {
        Wide p = Wide(*x) * y + carry;
        *z = Word(p);
        carry = Word(p >> 64);
    }
    if (n == 0) return carry;
    Word lo, t;
    std::size_t count = n;
    const Word* x_end = x + n;
    Word* z_end = z + n;
    __asm__ volatile(
        "negq %%rcx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "1:\n\t"
        "mulxq (%[x],%%rcx,8), %[lo], %[t]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "movq %[lo], (%[z],%%rcx,8)\n\t"
        "mulxq 8(%[x],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[t], %[lo]\n\t"
        "movq %[lo], 8(%[z],%%rcx,8)\n\t"
        "mulxq 16(%[x],%%rcx,8), %[lo], %[t]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "movq %[lo], 16(%[z],%%rcx,8)\n\t"
        "mulxq 24(%[x],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[t], %[lo]\n\t"
        "movq %[lo], 24(%[z],%%rcx,8)\n\t"
        "leaq 4(%%rcx), %%rcx\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adcxq %[lo], %[hi]\n\t"
        : [hi] "+&r"(carry), [lo] "=&r"(lo), [t] "=&r"(t), "+c"(count)
        : [x] "r"(x_end), [z] "r"(z_end), "d"(y)
        : "cc", "memory");
    return carry;
}

// z -= x*y + carry: the products run on the CF chain as in addmul, and z + ~p + 1
// on the OF chain, which starts set so that it supplies the + 1.
Word submul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    for (; n % 4; --n, ++z, ++x) {
        Wide p = Wide(*x) * y + carry;
        Word lo = Word(p);
        carry = Word(p >> 64) + (*z < lo);
        *z -= lo;
    }
    if (n == 0) return carry;
    Word lo, t;
    std::size_t count = n;
    const Word* x_end = x + n;
    Word* z_end = z + n;
    __asm__ volatile(
        "negq %%rcx\n\t"
        "movq $0x7fffffffffffffff, %[lo]\n\t"
        "addq $1, %[lo]\n\t"  // OF = 1, CF = 0
        "1:\n\t"
        "mulxq (%[x],%%rcx,8), %[lo], %[t]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adoxq (%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], (%[z],%%rcx,8)\n\t"
        "mulxq 8(%[x],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[t], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adoxq 8(%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], 8(%[z],%%rcx,8)\n\t"
        "mulxq 16(%[x],%%rcx,8), %[lo], %[t]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adoxq 16(%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], 16(%[z],%%rcx,8)\n\t"
        "mulxq 24(%[x],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[t], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adoxq 24(%[z],%%rcx,8), %[lo]\n\t"
        "movq %[lo], 24(%[z],%%rcx,8)\n\t"
        "leaq 4(%%rcx), %%rcx\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adcxq %[lo], %[hi]\n\t"  // the top product word
        "seto %b[lo]\n\t"         // 1 when z + ~p + 1 carried out, i.e. no borrow
        "xorb $1, %b[lo]\n\t"
        "addq %[lo], %[hi]\n\t"
        : [hi] "+&r"(carry), [lo] "=&q"(lo), [t] "=&r"(t), "+c"(count)
        : [x] "r"(x_end), [z] "r"(z_end), "d"(y)
        : "cc", "memory");
    return carry;
}

#else

bool use_mulx_adx = false;
Word addmul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    return addmul_1_portable(z, x, y, n, carry);
}
Word mul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) { return mul_1_portable(z, x, y, n, carry); }
Word submul_1_adx(Word* z, const Word* x, Word y, std::size_t n, Word carry) {
    return submul_1_portable(z, x, y, n, carry);
}

#endif

}  // namespace bits::nat::detail
