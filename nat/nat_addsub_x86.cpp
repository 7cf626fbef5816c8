// Carry-propagating addition and subtraction on x86-64: four words per step
// with the carry kept in the flags register from one step to the next (lea
// and dec leave it alone), where a compiled loop moves it through a general
// register at every word. Karatsuba and Toom-Cook spend a fifth of their time
// in these loops.
#include "nat_words.hpp"

#if KELVARA_X86_ASM

namespace bits::nat::detail {

namespace {

// The loop of the two below, with op adc or sbb: the 4*blocks words from z
// on, blocks >= 1, with the carry or borrow c in and out.
// clang-format off
#define KELVARA_CARRY_BLOCKS(op)                                                   \
    asm volatile(                                                                  \
        "addb $0xff, %[c]\n\t"                                                     \
        "1:\n\t"                                                                    \
        "movq (%[x]), %%r8\n\t"                                                     \
        "movq 8(%[x]), %%r9\n\t"                                                    \
        "movq 16(%[x]), %%r10\n\t"                                                  \
        "movq 24(%[x]), %%r11\n\t"                                                  \
        op "q (%[y]), %%r8\n\t"                                                     \
        op "q 8(%[y]), %%r9\n\t"                                                    \
        op "q 16(%[y]), %%r10\n\t"                                                  \
        op "q 24(%[y]), %%r11\n\t"                                                  \
        "movq %%r8, (%[z])\n\t"                                                     \
        "movq %%r9, 8(%[z])\n\t"                                                    \
        "movq %%r10, 16(%[z])\n\t"                                                  \
        "movq %%r11, 24(%[z])\n\t"                                                  \
        "leaq 32(%[x]), %[x]\n\t"                                                   \
        "leaq 32(%[y]), %[y]\n\t"                                                   \
        "leaq 32(%[z]), %[z]\n\t"                                                   \
        "decq %[n]\n\t"                                                             \
        "jnz 1b\n\t"                                                                \
        "setc %[c]\n\t"                                                             \
        : [z] "+r"(z), [x] "+r"(x), [y] "+r"(y), [n] "+r"(blocks), [c] "+q"(c)      \
        :                                                                          \
        : "r8", "r9", "r10", "r11", "cc", "memory")
// clang-format on

Word add_blocks(Word* z, const Word* x, const Word* y, std::size_t blocks, Word carry) {
    unsigned char c = static_cast<unsigned char>(carry);
    KELVARA_CARRY_BLOCKS("adc");
    return c;
}

Word sub_blocks(Word* z, const Word* x, const Word* y, std::size_t blocks, Word borrow) {
    unsigned char c = static_cast<unsigned char>(borrow);
    KELVARA_CARRY_BLOCKS("sbb");
    return c;
}

#undef KELVARA_CARRY_BLOCKS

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
