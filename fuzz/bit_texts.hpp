// Draws '0'/'1' texts from fuzzer bytes, biased toward the shapes that break
// big-number code: word and byte boundaries, runs of ones and zeros, powers of
// two and their neighbours, and leading '0's up to the lengths where the
// calculator's limits sit (1023/1024 characters, 2048/2049 characters).
#pragma once

#include <cstddef>
#include <string>

#include "byte_reader.hpp"

namespace fuzz {

// A text whose value has at most maxBits bits, followed by (or rather preceded
// by) leading '0's as the input asks; its length stays below maxBits + 2100.
std::string DrawBits(ByteReader& in, std::size_t maxBits);

// The value part alone: no leading '0's unless the value is zero ("0" or "").
std::string DrawValueBits(ByteReader& in, std::size_t maxBits);

// Leading '0's for a text of the given length: none, a few, or up to one of
// the limit lengths.
std::string DrawLeadingZeros(ByteReader& in, std::size_t length);

}  // namespace fuzz
