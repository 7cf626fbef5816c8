// Multiplication of long numbers by number-theoretic transforms: three
// transforms modulo each of three primes near 2^62, the word products
// recovered by the Chinese remainder theorem. O(n log n), against
// Karatsuba's n^1.58, which decides the cost of converting long texts.
#pragma once

#include "radix/word_base.hpp"

namespace radix::detail {

Nat transform_mul(const Nat& x, const Nat& y);
Nat transform_sqr(const Nat& x);

// Whether operands of these lengths (in words) multiply faster by transforms.
bool transforms_pay(std::size_t x_words, std::size_t y_words);

// x * y and x^2: nat's multiplication on short operands, the transforms on long ones.
Nat big_mul(const Nat& x, const Nat& y);
Nat big_sqr(const Nat& x);

}  // namespace radix::detail
