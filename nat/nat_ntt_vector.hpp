// Internal: the transform product on vector units, beside the scalar one of
// nat_ntt.cpp. Three primes below 2^50, so that a residue and its lazy
// multiples below 4p fit the 52 bits of AVX-512 IFMA's products; their
// product, just below 2^150, bounds a product's coefficients.
#pragma once

#include "nat_ntt.hpp"

namespace bits::nat::detail {

// 3 * 2^32 divides each p - 1.
constexpr Word kVectorPrimes[kTransformPrimes] = {0x3fff300000001ull, 0x3ffed00000001ull, 0x3ffc000000001ull};
// Words at least: shorter coefficients would serve only products of over
// four million words, which the scalar transform takes.
constexpr unsigned kVectorMinBits = 64, kVectorMaxBits = 68;
// The kernels work on blocks of at least this many points.
constexpr std::size_t kVectorMinBlock = 64;

// The shape with the fewest points for an xn by yn word product on the vector
// primes (coefficients of kVectorMinBits to kVectorMaxBits), preferring
// whole words, whose every coefficient min(cx, cy) (2^bits - 1)^2 stays below
// the primes' product; n = 0 where none holds it.
TransformShape vector_product_shape(std::size_t xn, std::size_t yn);

// Whether the products take the vector transform: it is compiled in and AVX-512
// IFMA is in force.
bool vector_transform_in_force();

// z = x y (xn + yn words) by the AVX-512 IFMA transform (nat_ntt_ifma.cpp,
// compiled only where its instructions can be, KELVARA_VECTOR_NTT); false,
// and z untouched, when vector_product_shape has no shape for it.
bool mul_ntt_ifma(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn);

// z (n + 3 words) = the cyclic convolution of x and y (at most n words each)
// on n word coefficients, which is x y mod 2^(64 n) - 1 but for a last wrap,
// by the same transform; false, and z untouched, when n is no length it
// takes (2^k or 3 * 2^k, blocks of kVectorMinBlock points at least, and
// n 2^128 below the primes' product).
bool mul_wrapped_ntt_ifma(Word* z, std::size_t n, const Word* x, std::size_t xn, const Word* y, std::size_t yn);

}  // namespace bits::nat::detail
