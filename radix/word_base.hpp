// How many digits of a base fit in one machine word, and division by it.
#pragma once

#include <cstddef>

#include "kelvara/nat/nat.hpp"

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

}  // namespace radix::detail
