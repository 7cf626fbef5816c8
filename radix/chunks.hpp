// Numbers written in a word-sized base ("chunks"): the base's largest power
// that fits in a word, so each chunk holds many digits of the alphabet.
// Chunk vectors are least significant first.
#pragma once
#ifndef KELVARA_RADIX_INTERNAL
#error "radix/chunks.hpp is internal to radix"
#endif

#include <cstddef>
#include <deque>
#include <vector>

#include "radix/word_base.hpp"

namespace radix::detail {

// A power of the base or a reciprocal, with its transforms kept.
using Factor = bits::nat::PreparedFactor;

// The powers chunk_base^(2^j), squared on demand: the split points of the
// divide-and-conquer conversions. Every split at one level multiplies by
// the same power, so each keeps its transforms.
class PowerTable {
public:
    explicit PowerTable(Word chunk_base) { powers_.emplace_back(Nat{chunk_base}); }
    const Nat& power(std::size_t j) { return factor(j).value(); }  // chunk_base^(2^j)
    Factor& factor(std::size_t j);

private:
    std::deque<Factor> powers_;  // references stay valid as it grows
};

// The value of chunks c[0..n) in base chunk_base.
Nat chunks_to_nat(const std::vector<Word>& chunks, Word chunk_base);

// x in base chunk_base (chunk_base >= 2), without high zero chunks: zero is empty.
std::vector<Word> nat_to_chunks(const Nat& x, Word chunk_base);

}  // namespace radix::detail
