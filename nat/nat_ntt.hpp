// Internal: the pieces of the transform multiplication, for the products that
// keep one factor's transforms and for the wrap-around products. A number is
// cut into coefficients of a shape's bits each; its spectrum is those
// coefficients transformed modulo one of the three primes at the shape's n
// points, and kTransformPrimes spectra rebuild a product.
#pragma once

#include <memory>

#include "kelvara/nat/nat.hpp"

// The benchmark of optimisation levels (bench/transform_level_bench.cpp) links
// a second build of nat_ntt.cpp at the other level (kelvara_nat_ntt_other_level),
// whose transform sits in a namespace of its own beside the library's.
#if defined(KELVARA_NTT_OTHER_LEVEL)
#define KELVARA_NTT_NAMESPACE bits::nat::detail::other_level
#else
#define KELVARA_NTT_NAMESPACE bits::nat::detail
#endif

namespace KELVARA_NTT_NAMESPACE {

constexpr std::size_t kTransformPrimes = 3;

// n points, a power of two or three times one, and bits per coefficient
// (64 at most 92: words are coefficients at 64).
struct TransformShape {
    std::size_t n;
    unsigned bits;
    bool operator==(const TransformShape&) const = default;
};

// The least transform length, a power of two or three times one, that holds
// this many coefficients.
std::size_t transform_length(std::size_t coefficients);

// The coefficients of a words-word number cut into pieces of `bits` bits.
std::size_t coefficient_count(std::size_t words, unsigned bits);

// The shape with the fewest points for a product of xn by yn words, whose
// coefficients still stay below the primes' product.
TransformShape product_shape(std::size_t xn, std::size_t yn);

// Whether a shape holds the whole product of xn by yn words.
bool shape_holds(TransformShape shape, std::size_t xn, std::size_t yn);

// The roots of unity that the transforms modulo one prime need, for lengths
// up to at least n. Those of moderate lengths are kept for the thread's later
// products; a caller holds them for the length of one product.
struct RootTables;
std::shared_ptr<const RootTables> root_tables(std::size_t prime, std::size_t n);

// x (xn words, at most shape.n coefficients) transformed modulo prime `prime`, into out (shape.n words).
void forward_spectrum(std::size_t prime, const RootTables& roots, const Word* x, std::size_t xn, TransformShape shape,
                      Word* out);

// a becomes the cyclic convolution, modulo prime `prime`, of the two numbers
// whose spectra are a and b (b may equal a, for a square), in the order
// forward_spectrum reads coefficients in; its residues are below twice the
// prime, which recombine allows for.
void convolve_spectra(std::size_t prime, const RootTables& roots, Word* a, const Word* b, std::size_t n);

// z (zn words) = the sum of coefficients k < count times 2^(shape.bits k),
// each given by its residues r[0..3) as convolve_spectra leaves them; what
// reaches past zn is lost. With first_parked, the first prime's residues are
// those park_first_residues left in z instead of r[0].
void recombine(const Word* const r[kTransformPrimes], TransformShape shape, std::size_t count, Word* z, std::size_t zn,
               bool first_parked = false);

// The first prime's residues r0 moved into the top count words of z, in
// natural order, so that their spectrum's memory serves the next prime; it
// asks (count - 1) shape.bits < 64 zn, which holds for a whole product.
void park_first_residues(const Word* r0, TransformShape shape, std::size_t count, Word* z, std::size_t zn);

}  // namespace KELVARA_NTT_NAMESPACE
