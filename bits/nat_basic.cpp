// Comparison, bit queries, addition, subtraction and shifts on whole Nats.
#include <algorithm>
#include <bit>

#include "bits/nat.hpp"

namespace bits::nat {

// Zero is the empty vector, and a nonzero value has a nonzero top word; cmp, bit_len and is_pow2
// rely on this form.
void normalize(Nat& x) {
    while (!x.empty() && x.back() == 0) x.pop_back();
}

Nat from_word(Word w) { return w ? Nat{w} : Nat{}; }

int cmp(const Nat& x, const Nat& y) {
    // More words means a larger value only because neither operand carries zero words at the top.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = x.size(); i-- > 0;)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

std::size_t bit_len(const Nat& x) {
    if (x.empty()) return 0;
    // Two words with a top word of 1 give 128 - 63 = 65 bits.
    return x.size() * kWordBits - std::countl_zero(x.back());
}

bool test_bit(const Nat& x, std::size_t i) {
    std::size_t w = i / kWordBits;
    return w < x.size() && ((x[w] >> (i % kWordBits)) & 1);
}

bool is_pow2(const Nat& x) {
    if (x.empty() || std::popcount(x.back()) != 1) return false;
    return std::all_of(x.begin(), x.end() - 1, [](Word w) { return w == 0; });
}

Nat add(const Nat& x, const Nat& y) {
    const Nat& big = x.size() >= y.size() ? x : y;
    const Nat& small = x.size() >= y.size() ? y : x;
    Nat z(big.size() + 1);
    Word c = add_vv(z.data(), big.data(), small.data(), small.size());
    // The carry out of the shared words ripples through the rest of the longer operand, and what
    // is left fills the extra top word.
    c = add_vw(z.data() + small.size(), big.data() + small.size(), c, big.size() - small.size());
    z.back() = c;
    normalize(z);
    return z;
}

// Needs x >= y: y's words must fit within x's, and the final borrow is dropped.
Nat sub(const Nat& x, const Nat& y) {
    Nat z(x.size());
    Word b = sub_vv(z.data(), x.data(), y.data(), y.size());
    sub_vw(z.data() + y.size(), x.data() + y.size(), b, x.size() - y.size());
    normalize(z);
    return z;
}

Nat shl(const Nat& x, std::size_t s) {
    if (x.empty()) return {};
    std::size_t words = s / kWordBits;
    Nat z(x.size() + words + 1, 0);
    // A shift by 70 moves up one whole word and 6 bits; the bits pushed out of the top land in the
    // extra word.
    z.back() = shl_vu(z.data() + words, x.data(), unsigned(s % kWordBits), x.size());
    normalize(z);
    return z;
}

Nat shr(const Nat& x, std::size_t s) {
    std::size_t words = s / kWordBits;
    // Also keeps the size subtraction below from wrapping.
    if (words >= x.size()) return {};
    Nat z(x.size() - words);
    shr_vu(z.data(), x.data() + words, unsigned(s % kWordBits), z.size());
    normalize(z);
    return z;
}

Nat low_bits(const Nat& x, std::size_t n) {
    std::size_t words = (n + kWordBits - 1) / kWordBits;
    Nat z(x.begin(), x.begin() + std::min(words, x.size()));
    // For n = 70 the second word keeps its low 6 bits. A multiple of 64 must skip the mask, which
    // would be zero and clear a whole word.
    if (z.size() == words && n % kWordBits) z.back() &= (Word(1) << (n % kWordBits)) - 1;
    normalize(z);
    return z;
}

}  // namespace bits::nat
