// Schoolbook multiplication, squaring and truncated (low-half) products.
#include <algorithm>

#include "bits/nat.hpp"

namespace bits::nat {

Nat mul(const Nat& x, const Nat& y) {
    if (x.empty() || y.empty()) return {};
    Nat z(x.size() + y.size(), 0);
    // Row j's carry lands in a word no earlier row has reached, so it is assigned, not added.
    for (std::size_t j = 0; j < y.size(); ++j)
        z[j + x.size()] = addmul_vvw(z.data() + j, x.data(), y[j], x.size());
    normalize(z);
    return z;
}

Nat sqr(const Nat& x) { return mul(x, x); }

Nat mul_low(const Nat& x, const Nat& y, std::size_t n) {
    std::size_t words = (n + kWordBits - 1) / kWordBits;
    std::size_t xn = std::min(x.size(), words), yn = std::min(y.size(), words);
    if (xn == 0 || yn == 0) return {};
    Nat z(words, 0);
    for (std::size_t j = 0; j < yn; ++j) {
        // With words = 3 and j = 2, only x[0] still lands inside z.
        std::size_t len = std::min(xn, words - j);
        Word c = addmul_vvw(z.data() + j, x.data(), y[j], len);
        // A carry beyond z is a multiple of 2^n and can be dropped.
        if (j + len < words) z[j + len] = c;
    }
    // For n = 70, z holds 128 bits, so 58 are cut here.
    return low_bits(z, n);
}

}  // namespace bits::nat
