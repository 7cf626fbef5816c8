// Internal: products modulo B^w - 1 by cyclic transforms, for Newton's
// division, which needs only the low words of a product whose high part it
// knows.
#pragma once

#include <vector>

#include "kelvara/nat/nat.hpp"

namespace bits::nat::detail {

// A cyclic transform of n points of `bits` bits each, modulo B^words - 1.
struct WrapShape {
    std::size_t n;
    unsigned bits;
    std::size_t words;  // bits * n / 64, at least the words asked for
};

// The transform with the fewest points whose modulus has at least `words` words.
WrapShape wrap_shape(std::size_t words);

// A factor of products modulo B^words - 1, its spectra made once.
class WrapFactor {
 public:
    WrapFactor(const Nat& x, WrapShape s);
    Nat times(const Nat& y) const;  // x * y mod (B^s.words - 1), normalized
    std::size_t words() const { return shape_.words; }

 private:
    WrapShape shape_;
    std::vector<Word> spectra_;  // one of shape_.n words per prime
};

inline Nat mul_mod_wrap(const Nat& x, const Nat& y, WrapShape s) { return WrapFactor(x, s).times(y); }

}  // namespace bits::nat::detail
