// Internal: left-to-right exponentiation by sliding digits of the exponent
// (sliding-window exponentiation), shared by every kind of power. Digits of k
// bits cost 2^(k-1) products up front and then about one product per k+1
// exponent bits instead of one per set bit.
#pragma once

#include <vector>

#include "kelvara/nat/nat.hpp"

namespace bits::nat::detail {

// With a square at about 0.72 of a product (the Montgomery kernels at 2048
// bits), 7-bit digits pay from about 1792 exponent bits: its 32 more
// products up front against one product per 56 bits saved. Measured on
// 2048-bit powers, 0.7% faster than 6 bits.
inline unsigned sliding_digit_bits(std::size_t exp_bits) {
    static constexpr std::size_t kLimits[] = {8, 24, 80, 240, 672, 1792};
    unsigned k = 1;
    for (std::size_t limit : kLimits) k += exp_bits >= limit;
    return k;
}

// base^exp in a representation with in-place square(v) and multiply(v, w);
// `one` is returned for a zero exponent.
template <class Value, class Square, class Multiply>
Value sliding_power(const Value& base, const Nat& exp, const Value& one, Square square, Multiply multiply) {
    std::size_t bits = bit_len(exp);
    if (bits == 0) return one;
    unsigned k = sliding_digit_bits(bits);
    std::vector<Value> odd_powers(std::size_t(1) << (k - 1), base);  // base^1, base^3, ...
    if (k > 1) {
        Value base_sq = base;
        square(base_sq);
        for (std::size_t i = 1; i < odd_powers.size(); ++i) {
            odd_powers[i] = odd_powers[i - 1];
            multiply(odd_powers[i], base_sq);
        }
    }
    Value result;
    bool started = false;
    for (std::size_t i = bits; i-- > 0;) {
        if (!test_bit(exp, i)) {
            square(result);  // started: the top bit is set
            continue;
        }
        std::size_t low = i + 1 >= k ? i + 1 - k : 0;
        while (!test_bit(exp, low)) ++low;  // the digit ends on a set bit
        std::size_t digit = 0;
        for (std::size_t j = i + 1; j-- > low;) digit = 2 * digit + test_bit(exp, j);
        if (started) {
            for (std::size_t j = low; j <= i; ++j) square(result);
            multiply(result, odd_powers[digit / 2]);
        } else {
            result = odd_powers[digit / 2];
            started = true;
        }
        i = low;
    }
    return result;
}

}  // namespace bits::nat::detail
