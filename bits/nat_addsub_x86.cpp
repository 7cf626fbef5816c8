// Carry-propagating addition and subtraction on x86-64: four words per step
// with the carry kept in the flags register from one step to the next (lea
// and dec leave it alone), where a compiled loop moves it through a general
// register at every word. Karatsuba and Toom-Cook spend a fifth of their time
// in these loops.
#include "bits/nat_words.hpp"

#if defined(__x86_64__)

namespace bits::nat::detail {

namespace {

// The 4*blocks words from z on, with carry in and out; blocks >= 1.
Word add_blocks(Word* z, const Word* x, const Word* y, std::size_t blocks, Word carry) {
    unsigned char c = static_cast<unsigned char>(carry);
    asm volatile(
        "addb $0xff, %[c]\n\t"
        "1:\n\t"
        "movq (%[x]), %%r8\n\t"
        "movq 8(%[x]), %%r9\n\t"
        "movq 16(%[x]), %%r10\n\t"
        "movq 24(%[x]), %%r11\n\t"
        "adcq (%[y]), %%r8\n\t"
        "adcq 8(%[y]), %%r9\n\t"
        "adcq 16(%[y]), %%r10\n\t"
        "adcq 24(%[y]), %%r11\n\t"
        "movq %%r8, (%[z])\n\t"
        "movq %%r9, 8(%[z])\n\t"
        "movq %%r10, 16(%[z])\n\t"
        "movq %%r11, 24(%[z])\n\t"
        "leaq 32(%[x]), %[x]\n\t"
        "leaq 32(%[y]), %[y]\n\t"
        "leaq 32(%[z]), %[z]\n\t"
        "decq %[n]\n\t"
        "jnz 1b\n\t"
        "setc %[c]\n\t"
        : [z] "+r"(z), [x] "+r"(x), [y] "+r"(y), [n] "+r"(blocks), [c] "+q"(c)
        :
        : "r8", "r9", "r10", "r11", "cc", "memory");
    return c;
}

Word sub_blocks(Word* z, const Word* x, const Word* y, std::size_t blocks, Word borrow) {
    unsigned char c = static_cast<unsigned char>(borrow);
    asm volatile(
        "addb $0xff, %[c]\n\t"
        "1:\n\t"
        "movq (%[x]), %%r8\n\t"
        "movq 8(%[x]), %%r9\n\t"
        "movq 16(%[x]), %%r10\n\t"
        "movq 24(%[x]), %%r11\n\t"
        "sbbq (%[y]), %%r8\n\t"
        "sbbq 8(%[y]), %%r9\n\t"
        "sbbq 16(%[y]), %%r10\n\t"
        "sbbq 24(%[y]), %%r11\n\t"
        "movq %%r8, (%[z])\n\t"
        "movq %%r9, 8(%[z])\n\t"
        "movq %%r10, 16(%[z])\n\t"
        "movq %%r11, 24(%[z])\n\t"
        "leaq 32(%[x]), %[x]\n\t"
        "leaq 32(%[y]), %[y]\n\t"
        "leaq 32(%[z]), %[z]\n\t"
        "decq %[n]\n\t"
        "jnz 1b\n\t"
        "setc %[c]\n\t"
        : [z] "+r"(z), [x] "+r"(x), [y] "+r"(y), [n] "+r"(blocks), [c] "+q"(c)
        :
        : "r8", "r9", "r10", "r11", "cc", "memory");
    return c;
}

}  // namespace

// Word by word first, up to a multiple of four, then in blocks. Each block
// reads its four words of x and y before it writes z, so z may equal x or y.
Word add_vv_x86(Word* z, const Word* x, const Word* y, std::size_t n) {
    std::size_t head = n % 4;
    Word carry = 0;
    for (std::size_t i = 0; i < head; ++i) {
        Wide s = Wide(x[i]) + y[i] + carry;
        z[i] = Word(s);
        carry = Word(s >> 64);
    }
    if (n >= 4) carry = add_blocks(z + head, x + head, y + head, n / 4, carry);
    return carry;
}

Word sub_vv_x86(Word* z, const Word* x, const Word* y, std::size_t n) {
    std::size_t head = n % 4;
    Word borrow = 0;
    for (std::size_t i = 0; i < head; ++i) {
        Wide d = Wide(x[i]) - y[i] - borrow;
        z[i] = Word(d);
        borrow = Word(d >> 64) & 1;
    }
    if (n >= 4) borrow = sub_blocks(z + head, x + head, y + head, n / 4, borrow);
    return borrow;
}

}  // namespace bits::nat::detail

#endif
