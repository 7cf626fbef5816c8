// Conversions between bit texts and Numbers (doubles).
#include <cmath>
#include <cstdint>
#include <limits>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/nat.hpp"

namespace bits {

namespace {

// From this length on the place value of the top character is beyond a double.
constexpr std::size_t kNumberChars = 1024;

}  // namespace

BitString V2BS(Number a) {
    // Nothing else has a text: infinity, NaN, negatives and values below 1.
    if (!(a >= 1) || std::isinf(a)) return "0";
    a = std::floor(a);
    if (a < 0x1p64) return nat::to_bits(nat::from_word(std::uint64_t(a)));
    int exponent;
    double mantissa = std::frexp(a, &exponent);  // a = mantissa * 2^exponent
    auto whole = std::uint64_t(std::ldexp(mantissa, 53));
    return nat::to_bits(nat::shl(nat::from_word(whole), std::size_t(exponent - 53)));
}

Number BS2V(const BitString& a) {
    if (a.size() >= kNumberChars) return std::numeric_limits<Number>::infinity();
    std::size_t first = a.find('1');
    if (first == BitString::npos) return 0;
    if (a.size() - first <= 53) {  // exact in a double
        std::uint64_t v = 0;
        for (std::size_t i = first; i < a.size(); ++i) v = v << 1 | std::uint64_t(a[i] == '1');
        return Number(v);
    }
    // Wider values are summed from the lowest bit up, rounding at each sum,
    // which is not always the nearest double to the value.
    Number total = 0;
    for (std::size_t k = 0; k < a.size() - first; ++k)
        if (a[a.size() - 1 - k] == '1') total += std::ldexp(1.0, int(k));
    return total;
}

}  // namespace bits
