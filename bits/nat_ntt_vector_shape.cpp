// The vector transform's shapes, apart from its kernels so that tests and
// every build can reason about them.
#include <algorithm>
#include <bit>

#include "bits/nat_ntt_vector.hpp"

namespace bits::nat::detail {

// Longer coefficients mean fewer points but a larger bound: min(cx, cy)
// products of two below 2^bits each must stay below the primes' product.
TransformShape vector_product_shape(std::size_t xn, std::size_t yn) {
    TransformShape best{0, 64};
    for (unsigned bits = kVectorMinBits; bits <= kVectorMaxBits; ++bits) {
        const std::size_t cx = coefficient_count(xn, bits), cy = coefficient_count(yn, bits);
        if (2 * bits + std::bit_width(std::min(cx, cy)) > kVectorProductBits) break;
        const std::size_t n = transform_length(cx + cy - 1);
        if ((n % 3 == 0 ? n / 3 : n) < kVectorMinBlock) continue;
        if (best.n == 0 || n < best.n || (n == best.n && bits == 64)) best = {n, bits};
    }
    return best;
}

}  // namespace bits::nat::detail
