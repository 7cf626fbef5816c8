// Random values and alphabets for the radix tests, from the run's seed
// (kelvara/testing/seed.hpp: printed on failure, KELVARA_SEED repeats a run).
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "kelvara/radix/radix.hpp"

namespace radix::testing {

std::mt19937_64& rng();

// A normalized BitString of at most max_bits bits, its length drawn evenly.
BitString random_bits(std::size_t max_bits);
BitString random_bits_exactly(std::size_t bits);  // top bit set ("0" for 0)

// size distinct code units, drawn from ASCII, the space, Latin-1, the rest of
// the BMP and surrogate halves alike.
Text random_alphabet(std::size_t size);

// length digits drawn from digs.
Text random_digits(const Text& digs, std::size_t length);

std::string to_utf8_for_message(const Text& t);

}  // namespace radix::testing
