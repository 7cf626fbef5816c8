// Powers: modular, modulo a power of two, and exact with a size bound.
#include "bits/nat.hpp"

namespace bits::nat {

Nat pow_mod(const Nat& base, const Nat& exp, const Nat& m) {
    Nat one = mod(from_word(1), m);
    if (exp.empty()) return one;
    Nat b = mod(base, m), result = one;
    for (std::size_t i = bit_len(exp); i-- > 0;) {
        result = mod(sqr(result), m);
        if (test_bit(exp, i)) result = mod(mul(result, b), m);
    }
    return result;
}

Nat pow_low(const Nat& base, const Nat& exp, std::size_t n) {
    Nat b = low_bits(base, n), result = low_bits(from_word(1), n);
    for (std::size_t i = bit_len(exp); i-- > 0;) {
        result = mul_low(result, result, n);
        if (test_bit(exp, i)) result = mul_low(result, b, n);
    }
    return result;
}

namespace {

// A cheap lower bound on bit_len(base^exp) for base >= 2: exp*(len-1)+1.
bool surely_exceeds(const Nat& base, const Nat& exp, std::size_t max_bits) {
    if (exp.size() > 1) return true;
    unsigned __int128 low = (unsigned __int128)exp[0] * (bit_len(base) - 1) + 1;
    return low > max_bits;
}

}  // namespace

bool pow_bounded(const Nat& base, const Nat& exp, std::size_t max_bits, Nat& result) {
    Nat value;
    if (exp.empty() || cmp(base, from_word(1)) == 0) {
        value = from_word(1);
    } else if (base.empty()) {
        value = {};
    } else {
        if (surely_exceeds(base, exp, max_bits)) return false;
        // Left to right, every partial power divides the final one, so a
        // partial power beyond the bound proves the whole one is.
        value = base;
        for (std::size_t i = bit_len(exp) - 1; i-- > 0;) {
            value = sqr(value);
            if (test_bit(exp, i)) value = mul(value, base);
            if (bit_len(value) > max_bits) return false;
        }
    }
    if (bit_len(value) > max_bits) return false;
    result = std::move(value);
    return true;
}

}  // namespace bits::nat
