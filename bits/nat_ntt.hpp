// Internal: the pieces of the transform multiplication, for the products that
// keep one factor's transforms and for the wrap-around products. A spectrum
// is a number's words transformed modulo one of the three primes at a length
// n, a power of two; kTransformPrimes of them rebuild a product.
#pragma once
#ifndef KELVARA_BITS_INTERNAL
#error "bits/nat_ntt.hpp is internal to bits"
#endif

#include <memory>

#include "bits/nat.hpp"

namespace bits::nat::detail {

constexpr std::size_t kTransformPrimes = 3;

// The transform length for this many coefficients: the least power of two
// that holds them.
std::size_t transform_length(std::size_t coefficients);

// The roots of unity that the transforms modulo one prime need, for lengths
// up to at least n. Those of moderate lengths are kept for the thread's later
// products; a caller holds them for the length of one product.
struct RootTables;
std::shared_ptr<const RootTables> root_tables(std::size_t prime, std::size_t n);

// x (xn <= n words) transformed modulo prime `prime` at n points, into out.
void forward_spectrum(std::size_t prime, const RootTables& roots, const Word* x, std::size_t xn, Word* out,
                      std::size_t n);

// a becomes the cyclic convolution, modulo prime `prime`, of the two numbers
// whose spectra are a and b (b may equal a, for a square), in natural order;
// its residues are below twice the prime, which recombine allows for.
void convolve_spectra(std::size_t prime, const RootTables& roots, Word* a, const Word* b, std::size_t n);

// z (zn words) = the sum of coefficients k < count times 2^(64 k), each
// coefficient given by its residues r[0..3)[k]; what reaches past zn is lost.
void recombine(const Word* const r[kTransformPrimes], std::size_t count, Word* z, std::size_t zn);

}  // namespace bits::nat::detail
