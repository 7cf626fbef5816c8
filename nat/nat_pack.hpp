// Internal: packing between '0'/'1' characters (most significant first) and
// raw word spans, for callers that size their own buffers. A character counts
// as set only when it is the mark, '1' unless a caller asks for '0' (whose
// bits are those of the inverted text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kelvara/nat/nat.hpp"
#include "nat_word_ops.hpp"

namespace bits::nat::detail {

// Writes the words_for_bits(text.size()) words of text to z, low word first.
void pack_bits_portable(Word* z, std::string_view text, char mark = '1');
// Writes len characters to text: bit len-1 of x first, bit 0 last.
void unpack_bits_portable(char* text, const Word* x, std::size_t len);

#if defined(__SSE2__) && !defined(KELVARA_PORTABLE)
#define KELVARA_PACK_SSE2 1
void pack_bits_sse2(Word* z, std::string_view text, char mark = '1');
void unpack_bits_sse2(char* text, const Word* x, std::size_t len);
#endif

// The fastest of the above on this build.
inline void pack_bits(Word* z, std::string_view text, char mark = '1') {
#if defined(KELVARA_PACK_SSE2)
    pack_bits_sse2(z, text, mark);
#else
    pack_bits_portable(z, text, mark);
#endif
}
inline void unpack_bits(char* text, const Word* x, std::size_t len) {
#if defined(KELVARA_PACK_SSE2)
    unpack_bits_sse2(text, x, len);
#else
    unpack_bits_portable(text, x, len);
#endif
}

// Pads the shorter of the caller's a and b with leading '0's up to the
// other's length, so that both pack into the same number of words.
inline void pad_shorter(std::string& a, std::string& b) {
    std::size_t la = a.size(), lb = b.size();
    if (la < lb)
        a.insert(0, lb - la, '0');
    else if (lb < la)
        b.insert(0, la - lb, '0');
}

// n without the high zero words of x[0..n).
std::size_t significant_words(const Word* x, std::size_t n);
// Bits up to the top set bit of x[0..n); 0 for zero.
std::size_t bit_len_words(const Word* x, std::size_t n);
// The normalized text of x[0..n), "0" for zero.
std::string to_bits_words(const Word* x, std::size_t n);

}  // namespace bits::nat::detail
