// Operands for the pairs: n random words, the top bit set so that the length is exactly n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "kelvara/nat/nat.hpp"

namespace bench {

inline bits::nat::Nat random_words(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    bits::nat::Nat x(n);
    for (auto& w : x) w = rng();
    x.back() |= bits::nat::Word(1) << 63;
    return x;
}

}  // namespace bench
