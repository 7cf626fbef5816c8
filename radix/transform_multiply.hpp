// Multiplication of long numbers by number-theoretic transforms: three
// transforms modulo each of three primes near 2^62, the word products
// recovered by the Chinese remainder theorem. O(n log n), against
// Karatsuba's n^1.58, which decides the cost of converting long texts.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "radix/word_base.hpp"

namespace radix::detail {

Nat transform_mul(const Nat& x, const Nat& y);
Nat transform_sqr(const Nat& x);

// Whether operands of these lengths (in words) multiply faster by transforms.
bool transforms_pay(std::size_t x_words, std::size_t y_words);

// x * y and x^2: nat's multiplication on short operands, the transforms on long ones.
Nat big_mul(const Nat& x, const Nat& y);
Nat big_sqr(const Nat& x);

// z mod (2^(64 n) - 1): its n-word blocks summed, as 2^(64 n) counts 1.
Nat fold_words(const Nat& z, std::size_t n);

// One number's transforms modulo the three primes, at one length.
using Spectra = std::array<std::vector<Word>, 3>;

// A number that multiplies many others of like length (a power of the base,
// a reciprocal): its transforms are made once per length and kept.
class Factor {
public:
    explicit Factor(Nat value) : value_(std::move(value)) {}
    const Nat& value() const { return value_; }
    Nat times(const Nat& x);  // value * x
    Nat squared();
    // value * x mod (2^(64 n) - 1), n a power of two, value and x below 2^(64 n):
    // the cyclic product, a transform of n points where the whole product needs 2n.
    Nat cyclic_times(const Nat& x, std::size_t n);

private:
    const Spectra& spectra(std::size_t n);

    Nat value_;
    std::vector<std::pair<std::size_t, Spectra>> spectra_;
};

}  // namespace radix::detail
