// AND, OR, XOR and NOT on bit texts, computed on words: the texts packed side
// by side in one buffer, the words combined, the result's text written once
// at the operands' length, leading '0's and all.
#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/pack.hpp"

namespace bits {

namespace {

using nat::Word;
using namespace nat;

// Only '1' is a set bit of an operand, as the packing reads it.
template <class Rule>
BitString combine(BitString& a, BitString& b, Rule rule) {
    pad_shorter(a, b);
    std::size_t n = words_for_bits(a.size());
    nat::Nat words(2 * n);
    Word *x = words.data(), *y = x + n;
    pack_bits(x, a);
    pack_bits(y, b);
    for (std::size_t i = 0; i < n; ++i) x[i] = rule(x[i], y[i]);
    BitString out(a.size(), '0');
    unpack_bits(out.data(), x, out.size());
    return out;
}

}  // namespace

BitString And_BS(BitString& a, BitString& b) {
    return combine(a, b, [](Word x, Word y) { return x & y; });
}

BitString Or_BS(BitString& a, BitString& b) {
    return combine(a, b, [](Word x, Word y) { return x | y; });
}

BitString Xor_BS(BitString& a, BitString& b) {
    return combine(a, b, [](Word x, Word y) { return x ^ y; });
}

// Every character but '0' counts as set here, so the inverse's bits are
// exactly the '0' characters.
BitString NOT_BS(const BitString& a) {
    nat::Nat inverse(words_for_bits(a.size()));
    pack_bits(inverse.data(), a, '0');
    BitString out(a.size(), '0');
    unpack_bits(out.data(), inverse.data(), out.size());
    return out;
}

}  // namespace bits
