// The vector transform's shapes, apart from its kernels so that tests and
// every build can reason about them.
#include <algorithm>
#include <bit>

#include "nat_montgomery.hpp"
#include "nat_ntt_vector.hpp"
#include "nat_word_ops.hpp"

namespace bits::nat::detail {

bool vector_transform_in_force() {
#if defined(KELVARA_VECTOR_NTT)
    return use_avx512ifma;
#else
    return false;
#endif
}

namespace {

// floor(p1 p2 p3 / 2^s) for 64 <= s < 150: the product's top, from its word 1 on.
Wide primes_product_above(unsigned s) {
    const Wide p12 = Wide(kVectorPrimes[0]) * kVectorPrimes[1];
    const Wide low = Wide(Word(p12)) * kVectorPrimes[2];
    const Wide high = Wide(Word(p12 >> 64)) * kVectorPrimes[2] + (low >> 64);
    return high >> (s - 64);
}

}  // namespace

// Longer coefficients mean fewer points but a larger bound: min(cx, cy)
// products of two below 2^bits each, so below min(cx, cy) 2^(2 bits), must
// stay within the primes' product. The exact bound, not a power of two,
// lets 200,000-word factors take 66-bit coefficients on 3 * 2^17 points.
TransformShape vector_product_shape(std::size_t xn, std::size_t yn) {
    TransformShape best{0, 64};
    for (unsigned bits = kVectorMinBits; bits <= kVectorMaxBits; ++bits) {
        const std::size_t cx = coefficient_count(xn, bits), cy = coefficient_count(yn, bits);
        if (std::min(cx, cy) > primes_product_above(2 * bits)) break;
        const std::size_t n = transform_length(cx + cy - 1);
        if ((n % 3 == 0 ? n / 3 : n) < kVectorMinBlock) continue;
        if (best.n == 0 || n < best.n || (n == best.n && bits == 64)) best = {n, bits};
    }
    return best;
}

}  // namespace bits::nat::detail
