// Comparison, bit queries, addition, subtraction and shifts on whole Nats.
#include <algorithm>
#include <bit>

#include "kelvara/nat/nat.hpp"
#include "nat_word_ops.hpp"

namespace bits::nat {

// Restores the form that cmp, bit_len, add and sub assert on their operands.
void normalize(Nat& x) {
    while (!x.empty() && x.back() == 0) x.pop_back();
}

Nat from_word(Word w) { return w ? Nat{w} : Nat{}; }

Nat power_of_two(std::size_t k) {
    // For k = 70 this makes two words, the top one holding 1 << 6.
    Nat x(k / kWordBits + 1, 0);
    x.back() = Word(1) << (k % kWordBits);
    return x;
}

int cmp(const Nat& x, const Nat& y) {
    KELVARA_ASSERT(detail::normalized(x) && detail::normalized(y));
    // With no high zero words, the longer number is the larger.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return detail::compare_words(x.data(), y.data(), x.size());
}

std::size_t bit_len(const Nat& x) {
    KELVARA_ASSERT(detail::normalized(x));
    if (x.empty()) return 0;
    // The words {0, 1} give 2 * 64 - 63 = 65 bits.
    return x.size() * kWordBits - std::countl_zero(x.back());
}

bool test_bit(const Nat& x, std::size_t i) {
    std::size_t w = i / kWordBits;
    // Bits past the top word read as zero.
    return w < x.size() && ((x[w] >> (i % kWordBits)) & 1);
}

bool is_pow2(const Nat& x) {
    // The empty check also protects back() and end() - 1.
    if (x.empty() || !std::has_single_bit(x.back())) return false;
    return std::all_of(x.begin(), x.end() - 1, [](Word w) { return w == 0; });
}

Nat add(const Nat& x, const Nat& y) {
    KELVARA_ASSERT(detail::normalized(x) && detail::normalized(y));
    const Nat& big = x.size() >= y.size() ? x : y;
    const Nat& small = x.size() >= y.size() ? y : x;
    Nat z(big.size() + 1);
    Word c = add_vv(z.data(), big.data(), small.data(), small.size());
    // The carry out of the shared low words runs on through the rest of the longer operand; the
    // extra top word takes what is left.
    c = add_vw(z.data() + small.size(), big.data() + small.size(), c, big.size() - small.size());
    z.back() = c;
    normalize(z);
    return z;
}

Nat sub(const Nat& x, const Nat& y) {
    KELVARA_ASSERT(detail::normalized(x) && detail::normalized(y));
    // Keeps the size difference below from wrapping; equal sizes can still hide x < y, which only
    // the final borrow shows.
    KELVARA_ASSERT(x.size() >= y.size());
    Nat z(x.size());
    Word b = sub_vv(z.data(), x.data(), y.data(), y.size());
    b = sub_vw(z.data() + y.size(), x.data() + y.size(), b, x.size() - y.size());
    KELVARA_ASSERT(b == 0);  // x >= y
    normalize(z);
    return z;
}

Nat shl(const Nat& x, std::size_t s) {
    if (x.empty()) return {};
    std::size_t words = s / kWordBits;
    // A shift by 70 leaves one zero word at the bottom and moves the rest by 6 bits, with the top
    // word for the bits shifted out.
    Nat z(x.size() + words + 1, 0);
    z.back() = shl_vu(z.data() + words, x.data(), unsigned(s % kWordBits), x.size());
    normalize(z);
    return z;
}

Nat shr(const Nat& x, std::size_t s) {
    std::size_t words = s / kWordBits;
    // Covers an empty x too, and keeps the size below from wrapping.
    if (words >= x.size()) return {};
    Nat z(x.size() - words);
    shr_vu(z.data(), x.data() + words, unsigned(s % kWordBits), z.size());
    normalize(z);
    return z;
}

Nat low_bits(const Nat& x, std::size_t n) {
    // Copies only the words that n bits reach, clamped so that a shorter x is not read past its
    // end.
    Nat z(x.begin(), x.begin() + std::min(detail::words_for_bits(n), x.size()));
    detail::keep_low_bits(z, n);
    return z;
}

}  // namespace bits::nat
