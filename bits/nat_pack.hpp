// Internal: packing between '0'/'1' characters (most significant first) and
// raw word spans, for callers that size their own buffers. A character counts
// as set only when it is '1'.
#pragma once
#ifndef KELVARA_BITS_INTERNAL
#error "bits/nat_pack.hpp is internal to bits"
#endif

#include <cstddef>
#include <string>
#include <string_view>

#include "bits/nat.hpp"

namespace bits::nat::detail {

// Writes the (text.size() + 63) / 64 words of text to z, low word first.
void pack_bits_portable(Word* z, std::string_view text);
// Writes len characters to text: bit len-1 of x first, bit 0 last.
void unpack_bits_portable(char* text, const Word* x, std::size_t len);

#if defined(__SSE2__)
#define KELVARA_PACK_SSE2 1
void pack_bits_sse2(Word* z, std::string_view text);
void unpack_bits_sse2(char* text, const Word* x, std::size_t len);
#endif

// The fastest of the above on this build.
inline void pack_bits(Word* z, std::string_view text) {
#if defined(KELVARA_PACK_SSE2)
    pack_bits_sse2(z, text);
#else
    pack_bits_portable(z, text);
#endif
}
inline void unpack_bits(char* text, const Word* x, std::size_t len) {
#if defined(KELVARA_PACK_SSE2)
    unpack_bits_sse2(text, x, len);
#else
    unpack_bits_portable(text, x, len);
#endif
}

inline std::size_t words_for_bits(std::size_t len) { return (len + kWordBits - 1) / kWordBits; }

// n without the high zero words of x[0..n).
std::size_t significant_words(const Word* x, std::size_t n);
// Bits up to the top set bit of x[0..n); 0 for zero.
std::size_t bit_len_words(const Word* x, std::size_t n);
// The normalized text of x[0..n), "0" for zero.
std::string to_bits_words(const Word* x, std::size_t n);

}  // namespace bits::nat::detail
