// How many digits of a base fit in one machine word, and division by an
// invariant word through its reciprocal.
#pragma once
#ifndef KELVARA_RADIX_INTERNAL
#error "radix/word_base.hpp is internal to radix"
#endif

#include <cstddef>

#include "bits/nat.hpp"

namespace radix::detail {

using bits::nat::Nat;
using bits::nat::Word;

// base^digits is the largest power of base that fits in a Word (base >= 2).
struct WordBase {
    Word base;
    unsigned digits;
    Word power;
};
WordBase word_base(Word base);

// log2(base) when base is a power of two, otherwise 0.
unsigned pow2_exponent(Word base);

// Divides by a fixed word with a multiplication by its precomputed
// reciprocal instead of a hardware division per word (Möller and Granlund,
// "Improved division by invariant integers").
class WordDivisor {
public:
    explicit WordDivisor(Word d);  // d != 0

    // x /= d in place (x stays normalized); returns the remainder.
    Word divide(Nat& x) const;

private:
    Word div_2by1(Word& hi, Word lo) const;  // (hi, lo) / norm_, hi < norm_; hi receives the remainder

    Word norm_;        // d shifted left until its top bit is set
    unsigned shift_;
    Word reciprocal_;  // floor((2^128 - 1) / norm_) - 2^64
};

}  // namespace radix::detail
