// Products with a kept factor: the factor's spectra are made once for each
// transform shape and met by each new operand's, so a product costs one
// forward and one inverse transform per prime instead of two and one.
#include <algorithm>
#include <memory>
#include <utility>

#include "kelvara/nat/assert.hpp"
#include "nat_ntt.hpp"
#include "nat_ntt_vector.hpp"

namespace bits::nat {

namespace {

using detail::kTransformPrimes;
using detail::TransformShape;

// The coefficients k < count of a convolution, summed into zn words, one
// prime at a time: spectrum(i, a) writes into a the first factor's spectrum
// modulo prime i, which meets the kept one (null: its own square). The first
// prime's residues wait in z, so that two spectra are alive at most.
template <class Spectrum>
Nat convolve_and_recombine(Spectrum spectrum, const Word* kept, TransformShape shape, std::size_t count,
                           std::size_t zn) {
    const std::size_t n = shape.n;
    Nat z(zn);
    std::unique_ptr<Word[]> r[kTransformPrimes];  // spectrum writes every word
    for (std::size_t i = 0; i < kTransformPrimes; ++i) {
        if (!r[i]) r[i].reset(new Word[n]);
        Word* a = r[i].get();
        spectrum(i, a);
        detail::convolve_spectra(i, *detail::root_tables(i, n), a, kept ? kept + i * n : a, n);
        if (i == 0) {
            detail::park_first_residues(a, shape, count, z.data(), zn);
            r[1] = std::move(r[0]);
        }
    }
    const Word* residues[kTransformPrimes] = {nullptr, r[1].get(), r[2].get()};
    detail::recombine(residues, shape, count, z.data(), zn, true);
    normalize(z);
    return z;
}

// value * x in the given shape, x of at most shape.n coefficients.
Nat product(const Word* kept, const Nat& x, TransformShape shape, std::size_t count, std::size_t zn) {
    const auto spectrum = [&](std::size_t i, Word* a) {
        detail::forward_spectrum(i, *detail::root_tables(i, shape.n), x.data(), x.size(), shape, a);
    };
    return convolve_and_recombine(spectrum, kept, shape, count, zn);
}

// The coefficients of a whole product of xn by yn words.
std::size_t product_coefficients(std::size_t xn, std::size_t yn, unsigned bits) {
    return detail::coefficient_count(xn, bits) + detail::coefficient_count(yn, bits) - 1;
}

// value * x mod (2^(64 n) - 1) where the vector transform is in force: its
// spectra are not the kept ones, and a cyclic product of n points with the
// factor's transforms made again costs less than the whole one it replaces.
Nat wrapped_by_vector(const Nat& value, const Nat& x, std::size_t n) {
    const Nat v = wrap_words(value, n), xw = wrap_words(x, n);
    if (v.empty() || xw.empty()) return {};
#if defined(KELVARA_VECTOR_NTT)
    if (std::min(v.size(), xw.size()) >= tuning().vector_transform_mul) {
        Nat z(n + 3);
        if (detail::mul_wrapped_ntt_ifma(z.data(), n, v.data(), v.size(), xw.data(), xw.size()))
            return wrap_words(z, n);
    }
#endif
    return wrap_words(mul(v, xw), n);
}

}  // namespace

PreparedFactor::PreparedFactor(Nat value) : value_(std::move(value)) { normalize(value_); }

// The kept spectra are the scalar transform's: where the vector transform is
// in force, a whole product by it is faster even with the factor's
// transforms made again each time, and only the products modulo 2^(64 n) - 1
// go by transforms of their own length, from the vector transform's threshold.
bool PreparedFactor::transforms(std::size_t x_words) const {
    const Tuning& t = tuning();
    const std::size_t threshold =
        detail::vector_transform_in_force() ? t.vector_transform_mul : t.prepared_transform_mul;
    return std::min(x_words, value_.size()) >= std::max<std::size_t>(threshold, 1);
}

// A length too short for a whole product with the value serves only
// wrap-around products (of words as coefficients), so the value is reduced to
// it first.
const Word* PreparedFactor::spectra(std::size_t length, unsigned bits) {
    for (const Kept& k : kept_)
        if (k.length == length && k.bits == bits) return k.spectra.data();
    const bool wrap = detail::coefficient_count(value_.size(), bits) > length;
    KELVARA_ASSERT(!wrap || bits == 64);
    const Nat wrapped = wrap ? wrap_words(value_, length) : Nat{};
    const Nat& v = wrap ? wrapped : value_;
    Kept k{length, bits, std::vector<Word>(kTransformPrimes * length)};
    for (std::size_t i = 0; i < kTransformPrimes; ++i)
        detail::forward_spectrum(i, *detail::root_tables(i, length), v.data(), v.size(), {length, bits},
                                 k.spectra.data() + i * length);
    kept_.push_back(std::move(k));
    return kept_.back().spectra.data();
}

Nat PreparedFactor::times(const Nat& x) {
    if (x.empty() || value_.empty()) return {};
    if (detail::vector_transform_in_force() || !transforms(x.size())) return mul(value_, x);
    TransformShape shape = detail::product_shape(x.size(), value_.size());
    for (const Kept& k : kept_)  // kept spectra of as many points serve when their coefficients do
        if (k.length == shape.n && detail::shape_holds({k.length, k.bits}, x.size(), value_.size())) {
            shape.bits = k.bits;
            break;
        }
    return product(spectra(shape.n, shape.bits), x, shape, product_coefficients(x.size(), value_.size(), shape.bits),
                   x.size() + value_.size());
}

Nat PreparedFactor::squared() {
    if (value_.empty()) return {};
    if (detail::vector_transform_in_force() || !transforms(value_.size())) return sqr(value_);
    const std::size_t words = value_.size();
    const TransformShape shape = detail::product_shape(words, words);
    const Word* kept = spectra(shape.n, shape.bits);
    const auto spectrum = [&](std::size_t i, Word* a) { std::copy_n(kept + i * shape.n, shape.n, a); };
    return convolve_and_recombine(spectrum, nullptr, shape, product_coefficients(words, words, shape.bits), 2 * words);
}

// Words are the coefficients here, so that the cyclic convolution of n of
// them is the product modulo 2^(64 n) - 1. Each of the n cyclic coefficients
// is below n 2^128, so their sum fits in n + 3 words before it is wrapped.
Nat PreparedFactor::times_wrapped(const Nat& x, std::size_t n) {
    KELVARA_ASSERT(n >= 1);
    if (x.empty() || value_.empty()) return {};
    if (detail::vector_transform_in_force()) return wrapped_by_vector(value_, x, n);
    if (detail::transform_length(n) != n || !transforms(std::min(x.size(), n)))
        return wrap_words(mul(wrap_words(value_, n), wrap_words(x, n)), n);
    const Word* kept = spectra(n, 64);
    return wrap_words(product(kept, x.size() > n ? wrap_words(x, n) : x, {n, 64}, n, n + 3), n);
}

}  // namespace bits::nat
