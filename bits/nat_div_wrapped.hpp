// Internal: products modulo B^w - 1 by cyclic transforms, for Newton's
// division, which needs only the low words of a product whose high part it
// knows.
#pragma once
#ifndef KELVARA_BITS_INTERNAL
#error "bits/nat_div_wrapped.hpp is internal to bits"
#endif

#include "bits/nat.hpp"

namespace bits::nat::detail {

// A cyclic transform of n points of `bits` bits each, modulo B^words - 1.
struct WrapShape {
    std::size_t n;
    unsigned bits;
    std::size_t words;  // bits * n / 64, at least the words asked for
};

// The transform with the fewest points whose modulus has at least `words` words.
WrapShape wrap_shape(std::size_t words);

// x * y mod (B^s.words - 1), normalized.
Nat mul_mod_wrap(const Nat& x, const Nat& y, WrapShape s);

}  // namespace bits::nat::detail
