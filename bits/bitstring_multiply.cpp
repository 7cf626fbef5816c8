// Product of bit texts, computed on words: both operands and the product
// share one buffer, and the product's text is written once.
#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/pack.hpp"

namespace bits {

BitString MultBS(const BitString& a, const BitString& b) {
    using namespace nat;
    std::size_t an = words_for_bits(a.size()), bn = words_for_bits(b.size());
    nat::Nat words(2 * (an + bn));
    nat::Word *x = words.data(), *y = x + an, *product = y + bn;
    pack_bits(x, a);
    pack_bits(y, b);
    an = significant_words(x, an);
    bn = significant_words(y, bn);
    if (an == 0 || bn == 0) return "0";
    mul_vv(product, x, an, y, bn);
    return to_bits_words(product, an + bn);
}

}  // namespace bits
