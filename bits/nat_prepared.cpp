// Products with a kept factor: the factor's spectra are made once for each
// transform length and met by each new operand's, so a product costs one
// forward and one inverse transform per prime instead of two and one.
#include <algorithm>
#include <bit>
#include <utility>

#include "bits/assert.hpp"
#include "bits/nat_ntt.hpp"

namespace bits::nat {

namespace {

using detail::kTransformPrimes;

// The coefficients k < count of the convolution whose spectra are in r (one
// of n words per prime) and kept (null: r's own square), summed into zn words.
Nat convolve_and_recombine(std::vector<Word>& r, const Word* kept, std::size_t n, std::size_t count, std::size_t zn) {
    const Word* residues[kTransformPrimes];
    for (std::size_t i = 0; i < kTransformPrimes; ++i) {
        Word* a = r.data() + i * n;
        detail::convolve_spectra(i, *detail::root_tables(i, n), a, kept ? kept + i * n : a, n);
        residues[i] = a;
    }
    Nat z(zn);
    detail::recombine(residues, count, z.data(), zn);
    normalize(z);
    return z;
}

// value * x at n points, x of at most n words.
Nat product(const Word* kept, const Nat& x, std::size_t n, std::size_t count, std::size_t zn) {
    std::vector<Word> r(kTransformPrimes * n);
    for (std::size_t i = 0; i < kTransformPrimes; ++i)
        detail::forward_spectrum(i, *detail::root_tables(i, n), x.data(), x.size(), r.data() + i * n, n);
    return convolve_and_recombine(r, kept, n, count, zn);
}

}  // namespace

PreparedFactor::PreparedFactor(Nat value) : value_(std::move(value)) { normalize(value_); }

bool PreparedFactor::transforms(std::size_t x_words) const {
    return std::min(x_words, value_.size()) >= std::max<std::size_t>(tuning().prepared_transform_mul, 1);
}

// A length too short for a whole product with the value serves only
// wrap-around products, so the value is reduced to it first.
const Word* PreparedFactor::spectra(std::size_t length) {
    for (const Kept& k : kept_)
        if (k.length == length) return k.spectra.data();
    const Nat wrapped = value_.size() > length ? wrap_words(value_, length) : Nat{};
    const Nat& v = value_.size() > length ? wrapped : value_;
    Kept k{length, std::vector<Word>(kTransformPrimes * length)};
    for (std::size_t i = 0; i < kTransformPrimes; ++i)
        detail::forward_spectrum(i, *detail::root_tables(i, length), v.data(), v.size(), k.spectra.data() + i * length,
                                 length);
    kept_.push_back(std::move(k));
    return kept_.back().spectra.data();
}

Nat PreparedFactor::times(const Nat& x) {
    if (x.empty() || value_.empty()) return {};
    if (!transforms(x.size())) return mul(value_, x);
    const std::size_t words = x.size() + value_.size(), n = detail::transform_length(words - 1);
    return product(spectra(n), x, n, words - 1, words);
}

Nat PreparedFactor::squared() {
    if (value_.empty()) return {};
    if (!transforms(value_.size())) return sqr(value_);
    const std::size_t words = 2 * value_.size(), n = detail::transform_length(words - 1);
    const Word* kept = spectra(n);
    std::vector<Word> r(kept, kept + kTransformPrimes * n);
    return convolve_and_recombine(r, nullptr, n, words - 1, words);
}

// Each of the n cyclic coefficients is below n 2^128, so their sum fits in
// n + 3 words before it is wrapped.
Nat PreparedFactor::times_wrapped(const Nat& x, std::size_t n) {
    KELVARA_ASSERT(n >= 1);
    if (x.empty() || value_.empty()) return {};
    if (!std::has_single_bit(n) || !transforms(std::min(x.size(), n)))
        return wrap_words(mul(wrap_words(value_, n), wrap_words(x, n)), n);
    const Word* kept = spectra(n);
    return wrap_words(product(kept, x.size() > n ? wrap_words(x, n) : x, n, n, n + 3), n);
}

}  // namespace bits::nat
