// Powers: modular (Montgomery for odd moduli, split by the Chinese remainder
// theorem for even ones), modulo a power of two, and exact with a size bound.
#include <algorithm>

#include "nat_montgomery.hpp"
#include "nat_sliding_power.hpp"
#include "nat_words.hpp"

namespace bits::nat {

namespace {

// (2^k - x) mod 2^k.
Nat negate_low(const Nat& x, std::size_t k) {
    Nat r = low_bits(x, k);
    return r.empty() ? r : sub(power_of_two(k), r);
}

// 1/q mod 2^k for odd q, by Newton's iteration y <- y*(2 - q*y).
Nat inverse_low(const Nat& q, std::size_t k) {
    Nat y = from_word(1);
    for (std::size_t bits = 1; bits < k;) {
        bits = std::min(2 * bits, k);
        Nat e = negate_low(mul_low(q, y, bits), bits);  // -(q*y) = 1 - q*y - 1
        y = mul_low(y, add(e, from_word(2)), bits);
    }
    return low_bits(y, k);
}

// m = 2^k * q with q odd and both parts above one: the residues mod q and mod
// 2^k, joined as a1 + q*((a2 - a1)/q mod 2^k).
Nat pow_mod_even(const Nat& base, const Nat& exp, const Nat& q, std::size_t k) {
    Nat a1 = detail::pow_mod_odd(base, exp, q);
    Nat a2 = pow_low(base, exp, k);
    Nat diff = low_bits(add(a2, negate_low(a1, k)), k);
    return add(a1, mul(q, mul_low(diff, inverse_low(q, k), k)));
}

// b^e mod 2^(64w) with both the square and the product cut to w words.
Nat pow_low_words(const Nat& base, const Nat& exp, std::size_t w) {
    using Value = std::vector<Word>;
    Value b(w, 0), one(w, 0), scratch(w);
    std::copy_n(base.begin(), std::min(w, base.size()), b.begin());
    one[0] = 1;
    auto square = [&](Value& v) {
        detail::sqr_low_words(scratch.data(), v.data(), w);
        v.swap(scratch);
    };
    auto multiply = [&](Value& v, const Value& u) {
        detail::mul_low_words(scratch.data(), v.data(), u.data(), w);
        v.swap(scratch);
    };
    return detail::sliding_power(b, exp, one, square, multiply);
}

}  // namespace

Nat pow_mod(const Nat& base, const Nat& exp, const Nat& m) {
    KELVARA_ASSERT(!m.empty());
    KELVARA_ASSERT(detail::normalized(base) && detail::normalized(exp) && detail::normalized(m));
    if (m.size() == 1 && m[0] == 1) return {};
    if (m[0] & 1) return detail::pow_mod_odd(base, exp, m);
    std::size_t k = detail::trailing_zeros(m);
    if (is_pow2(m)) return pow_low(base, exp, k);
    return pow_mod_even(base, exp, shr(m, k), k);
}

// Odd bases have order dividing 2^(n-2) modulo 2^n (n >= 3), so only the low
// n-2 exponent bits matter; an even base vanishes once exp >= n.
Nat pow_low(const Nat& base, const Nat& exp, std::size_t n) {
    if (n == 0) return {};
    if (exp.empty()) return from_word(1);
    if (!test_bit(base, 0)) {
        if (exp.size() > 1 || exp[0] >= n) return {};
        return low_bits(pow_low_words(base, exp, detail::words_for_bits(n)), n);
    }
    Nat e = n >= 3 ? low_bits(exp, n - 2) : exp;
    Nat r = pow_low_words(base, e, detail::words_for_bits(n));
    return low_bits(r, n);
}

namespace {

// For base >= 2 with len bits, (len-1)*exp + 1 <= bit_len(base^exp) <= len*exp.
// -1: surely more than max_bits; +1: surely at most max_bits; 0: only the
// power itself can tell.
int size_against(const Nat& base, const Nat& exp, std::size_t max_bits) {
    if (exp.size() > 1 || max_bits == 0) return -1;  // exp >= 2^64 means at least 2^64 bits
    const std::size_t len = bit_len(base), e = exp[0];
    // Without a wider type: (len-1)*e + 1 > max_bits  <=>  e > (max_bits-1) / (len-1).
    if (e > (max_bits - 1) / (len - 1)) return -1;
    if (e <= max_bits / len) return 1;
    return 0;
}

}  // namespace

bool pow_bounded(const Nat& base, const Nat& exp, std::size_t max_bits, Nat& result) {
    Nat value;
    if (exp.empty() || cmp(base, from_word(1)) == 0) {
        value = from_word(1);
    } else if (base.empty()) {
        value = {};
    } else {
        if (size_against(base, exp, max_bits) < 0) return false;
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

bool pow_fits(const Nat& base, const Nat& exp, std::size_t max_bits) {
    if (exp.empty() || bit_len(base) <= 1) return (base.empty() && !exp.empty()) || max_bits >= 1;  // 0 or 1
    if (int settled = size_against(base, exp, max_bits)) return settled > 0;
    Nat power;
    return pow_bounded(base, exp, max_bits, power);
}

}  // namespace bits::nat
