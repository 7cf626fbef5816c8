// Sum and clamped difference of bit texts, computed on words: both operands
// packed side by side in one buffer, the result's text written once.
#include <algorithm>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/pack.hpp"

namespace bits {

namespace {

using nat::Word;
using namespace nat;

// x[0..n) as exactly `width` characters, or more when x needs them.
BitString bits_at_least(const Word* x, std::size_t n, std::size_t width) {
    std::size_t len = bit_len_words(x, n);
    BitString text(std::max(width, len), '0');
    unpack_bits(text.data() + text.size() - len, x, len);
    return text;
}

}  // namespace

BitString Add_BS(BitString& a, BitString& b) {
    pad_shorter(a, b);
    std::size_t n = words_for_bits(a.size());
    nat::Nat words(2 * n + 1);
    Word *x = words.data(), *y = x + n + 1;  // x[n] takes the carry
    pack_bits(x, a);
    pack_bits(y, b);
    x[n] = nat::add_vv(x, x, y, n);
    // The sum keeps the operands' common length: a carry out of the top
    // position lengthens it by one, and leading '0's stay.
    return bits_at_least(x, n + 1, a.size());
}

BitString SubBS(const BitString& av, const BitString& bv) {
    if (av.empty() && bv.empty()) return "";  // no position to subtract at
    std::size_t n = words_for_bits(std::max(av.size(), bv.size()));
    nat::Nat words(2 * n);  // the shorter text's words above its own stay zero
    Word *x = words.data(), *y = x + n;
    pack_bits(x, av);
    pack_bits(y, bv);
    if (compare_words(x, y, n) < 0) return "0";
    nat::sub_vv(x, x, y, n);
    return to_bits_words(x, n);
}

}  // namespace bits
