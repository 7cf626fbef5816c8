// Remainders modulo 2^(64 n) - 1: as 2^(64 n) counts 1 there, the n-word
// blocks of a number are summed, with the carries brought round to the bottom.
#include <algorithm>

#include "kelvara/nat/assert.hpp"
#include "kelvara/nat/nat.hpp"

namespace bits::nat {

Nat wrap_words(const Nat& z, std::size_t n) {
    KELVARA_ASSERT(n >= 1);
    Nat sum(z.begin(), z.begin() + std::min(n, z.size()));
    sum.resize(n, 0);
    Word carry = 0;
    for (std::size_t i = n; i < z.size(); i += n) {
        std::size_t len = std::min(n, z.size() - i);
        Word c = add_vv(sum.data(), sum.data(), z.data() + i, len);
        carry += add_vw(sum.data() + len, sum.data() + len, c, n - len);
    }
    while (carry != 0) carry = add_vw(sum.data(), sum.data(), carry, n);
    // The modulus itself is zero.
    if (std::all_of(sum.begin(), sum.end(), [](Word w) { return w == ~Word(0); })) return {};
    normalize(sum);
    return sum;
}

Nat mul_wrapped(const Nat& x, const Nat& y, std::size_t n) { return PreparedFactor(x).times_wrapped(y, n); }

}  // namespace bits::nat
