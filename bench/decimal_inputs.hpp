// The decimal numbers the conversion benchmarks read and write: random
// digits led by a 9, the same for a given length in every program.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <random>
#include <string>

namespace bench {

inline std::string random_decimal(std::size_t digits) {
    std::mt19937_64 rng(digits);
    std::string s(digits, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    s[0] = '9';
    return s;
}

// The same number as a '0'/'1' text, by GMP.
inline std::string binary_of(const std::string& decimal) {
    mpz_t z;
    mpz_init_set_str(z, decimal.c_str(), 10);
    std::string bits(mpz_sizeinbase(z, 2) + 2, '\0');
    mpz_get_str(bits.data(), 2, z);
    bits.resize(std::char_traits<char>::length(bits.c_str()));
    mpz_clear(z);
    return bits;
}

}  // namespace bench
