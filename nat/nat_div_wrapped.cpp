// Products modulo B^w - 1 (B = 2^64) for Newton's division, which knows the
// rest of each product it needs: a cyclic transform of N points of b bits
// gives the product modulo 2^(b N) - 1 directly, and coefficients of up to
// 92 bits need fewer points than words, where PreparedFactor's wrap-around
// products take a word per point.
#include <algorithm>
#include <bit>
#include <memory>

#include "nat_div_wrapped.hpp"
#include "nat_ntt.hpp"

namespace bits::nat::detail {

namespace {

constexpr unsigned kCyclicBits = 185;  // a cyclic coefficient, N products of b bits each, stays below

// The next transform length above n, a power of two or three times one.
std::size_t next_length(std::size_t n) { return transform_length(n + 1); }

}  // namespace

WrapShape wrap_shape(std::size_t words) {
    for (std::size_t n = transform_length(std::max<std::size_t>((64 * words + 91) / 92, 64));; n = next_length(n)) {
        const unsigned most = std::min(92u, (kCyclicBits - unsigned(std::bit_width(n))) / 2);
        const std::size_t bits = std::max<std::size_t>((64 * words + n - 1) / n, 64);
        if (n % 64 == 0 && bits <= most) return {n, unsigned(bits), bits * n / 64};
    }
}

WrapFactor::WrapFactor(const Nat& x, WrapShape s) : shape_(s), spectra_(kTransformPrimes * s.n) {
    const Nat xw = wrap_words(x, s.words);
    for (std::size_t i = 0; i < kTransformPrimes; ++i)
        forward_spectrum(i, *root_tables(i, s.n), xw.data(), xw.size(), {s.n, s.bits}, spectra_.data() + i * s.n);
}

Nat WrapFactor::times(const Nat& y) const {
    const WrapShape& s = shape_;
    const Nat yw = wrap_words(y, s.words);
    std::unique_ptr<Word[]> a[kTransformPrimes];  // forward_spectrum writes every word
    for (std::size_t i = 0; i < kTransformPrimes; ++i) {
        const auto roots = root_tables(i, s.n);
        a[i].reset(new Word[s.n]);
        forward_spectrum(i, *roots, yw.data(), yw.size(), {s.n, s.bits}, a[i].get());
        convolve_spectra(i, *roots, a[i].get(), spectra_.data() + i * s.n, s.n);
    }
    // The n coefficients below 2^185 each, summed: 3 words past the modulus.
    Nat z(s.words + 4);
    const Word* residues[kTransformPrimes] = {a[0].get(), a[1].get(), a[2].get()};
    recombine(residues, {s.n, s.bits}, s.n, z.data(), z.size());
    normalize(z);
    return wrap_words(z, s.words);
}

}  // namespace bits::nat::detail
