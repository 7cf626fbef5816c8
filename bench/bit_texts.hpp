// Random '0'/'1' texts for the benchmarks: n characters, the first one '1', the
// same for the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "kelvara/bits/bitstring.hpp"

namespace bench {

inline bits::BitString random_bit_text(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    bits::BitString s(n, '0');
    for (auto& c : s) c = char('0' + (rng() & 1));
    s[0] = '1';
    return s;
}

}  // namespace bench
