// Numbers written in a word-sized base ("chunks"): the base's largest power
// that fits in a word, so each chunk holds many digits of the alphabet.
// Chunk vectors are least significant first.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "word_base.hpp"

namespace radix::detail {

// A power of the base or a reciprocal, with its transforms kept.
using Factor = bits::nat::PreparedFactor;

// The powers chunk_base^(2^j), squared on demand: the split points of the
// divide-and-conquer writing (nat_to_chunks). Every split at one level
// divides by the same power, so each keeps its transforms.
class PowerTable {
 public:
    explicit PowerTable(Word chunk_base) { powers_.emplace_back(Nat{chunk_base}); }
    const Nat& power(std::size_t j) { return factor(j).value(); }  // chunk_base^(2^j)
    Factor& factor(std::size_t j);
    // Frees level j's power and transforms, which its caller needs no more.
    void release(std::size_t j) {
        if (j < powers_.size()) powers_[j] = Factor(Nat{});
    }

 private:
    std::deque<Factor> powers_;  // references stay valid as it grows
};

// The value of the chunks in base chunk_base; their memory is freed on the way.
Nat chunks_to_nat(std::vector<Word> chunks, Word chunk_base);

// x in base chunk_base (chunk_base >= 2), without high zero chunks: zero is
// empty. x's memory is freed on the way.
std::vector<Word> nat_to_chunks(Nat x, Word chunk_base);

}  // namespace radix::detail
