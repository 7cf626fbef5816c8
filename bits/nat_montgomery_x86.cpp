// The Montgomery product in one pass for x86-64 processors with BMI2 and ADX.
// Each row adds a*b[i] and q*m to the running sum t and shifts it down a word,
// so t is read and written once per two products of a word. Within a group of
// four words, mulx leaves the flags alone and adcx/adox carry two chains side
// by side; each chain is closed into the high word it hands to the next group,
// which cannot overflow: four words plus a word times four words plus a word is
// below 2^320.
#include "bits/nat_montgomery.hpp"
#include "bits/nat_words.hpp"

namespace bits::nat::detail {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

const Word kZero = 0;  // a memory operand for closing a carry chain

// t[-1..n-2] = (t[0..n-1] + a*y + q*m) low n words shifted down one word, where
// n is a multiple of 4; returns the sum's two words above position n-1 in hi
// (positions n and n+1 not yet added to t[n]).
inline void fused_row(Word* t, const Word* a, const Word* m, Word y, Word q, std::size_t n, Word& hab,
                      Word& hq) {
    std::size_t count = n;
    const Word* a_end = a + n;
    const Word* m_end = m + n;
    Word* t_end = t + n;
    Word r0, r1, r2, r3, lo, hi;
    Word ab = 0, qh = 0;
    __asm__ volatile(
        "negq %%rcx\n\t"
        "xorl %k[r0], %k[r0]\n\t"  // CF = OF = 0
        "1:\n\t"
        // a[j..j+3]*y + t[j..j+3] + ab: the product's chain on OF, t's on CF
        "movq %[y], %%rdx\n\t"
        "mulxq (%[a],%%rcx,8), %[r0], %[lo]\n\t"
        "adcxq %[zero], %[qh]\n\t"  // the last group's carry of the q row
        "adoxq %[ab], %[r0]\n\t"
        "mulxq 8(%[a],%%rcx,8), %[r1], %[ab]\n\t"
        "adcxq (%[t],%%rcx,8), %[r0]\n\t"
        "adoxq %[lo], %[r1]\n\t"
        "mulxq 16(%[a],%%rcx,8), %[r2], %[lo]\n\t"
        "adcxq 8(%[t],%%rcx,8), %[r1]\n\t"
        "adoxq %[ab], %[r2]\n\t"
        "mulxq 24(%[a],%%rcx,8), %[r3], %[ab]\n\t"
        "adcxq 16(%[t],%%rcx,8), %[r2]\n\t"
        "adoxq %[lo], %[r3]\n\t"
        "adcxq 24(%[t],%%rcx,8), %[r3]\n\t"
        "adoxq %[zero], %[ab]\n\t"
        "adcxq %[zero], %[ab]\n\t"
        // + q*m[j..j+3] + qh: low words on CF (left open to the next group),
        // high words on OF, stored one word down
        "movq %[q], %%rdx\n\t"
        "adoxq %[qh], %[r0]\n\t"
        "mulxq (%[m],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[r0]\n\t"
        "adoxq %[hi], %[r1]\n\t"
        "movq %[r0], -8(%[t],%%rcx,8)\n\t"
        "mulxq 8(%[m],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[r1]\n\t"
        "adoxq %[hi], %[r2]\n\t"
        "movq %[r1], (%[t],%%rcx,8)\n\t"
        "mulxq 16(%[m],%%rcx,8), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[r2]\n\t"
        "adoxq %[hi], %[r3]\n\t"
        "movq %[r2], 8(%[t],%%rcx,8)\n\t"
        "mulxq 24(%[m],%%rcx,8), %[lo], %[qh]\n\t"
        "adcxq %[lo], %[r3]\n\t"
        "adoxq %[zero], %[qh]\n\t"
        "movq %[r3], 16(%[t],%%rcx,8)\n\t"
        "leaq 4(%%rcx), %%rcx\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "adcxq %[zero], %[qh]\n\t"
        : [ab] "+&r"(ab), [qh] "+&r"(qh), [r0] "=&r"(r0), [r1] "=&r"(r1), [r2] "=&r"(r2), [r3] "=&r"(r3),
          [lo] "=&r"(lo), [hi] "=&r"(hi), "+c"(count)
        : [a] "r"(a_end), [m] "r"(m_end), [t] "r"(t_end), [y] "m"(y), [q] "m"(q), [zero] "m"(kZero)
        : "rdx", "cc", "memory");
    hab = ab;
    hq = qh;
}

}  // namespace

// r = a*b/R mod m with R = 2^(64n), n a multiple of 4, a and b below m; t has
// n + 2 words of scratch. r may equal a or b.
void mont_mul_adx(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, std::size_t n, Word* t) {
    Word* s = t + 1;  // the running sum; each row stores its dropped word at s[-1]
    for (std::size_t i = 0; i <= n; ++i) s[i] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Word y = b[i];
        Word q = (s[0] + a[0] * y) * neg_inv;
        Word hab, hq;
        fused_row(s, a, m, y, q, n, hab, hq);
        unsigned __int128 top = (unsigned __int128)s[n] + hab + hq;
        s[n - 1] = Word(top);
        s[n] = Word(top >> 64);
    }
    mont_finish(r, s, m, n);
}

#else

// Never chosen without the processor features; the same product by rows.
void mont_mul_adx(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, std::size_t n, Word* t) {
    for (std::size_t i = 0; i <= n + 1; ++i) t[i] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Word c = addmul_1_portable(t, a, b[i], n, 0);
        unsigned __int128 top = (unsigned __int128)t[n] + c;
        c = addmul_1_portable(t, m, t[0] * neg_inv, n, 0);
        top += c;
        for (std::size_t j = 0; j + 1 < n; ++j) t[j] = t[j + 1];
        t[n - 1] = Word(top);
        t[n] = Word(top >> 64);
    }
    mont_finish(r, t, m, n);
}

#endif

}  // namespace bits::nat::detail

namespace bits::nat::detail {

void mont_sqr_adx(Word* r, const Word* a, const Word* m, Word neg_inv, std::size_t n, Word* t) {
    mont_mul_adx(r, a, a, m, neg_inv, n, t);
}

}  // namespace bits::nat::detail
