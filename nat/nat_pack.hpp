// Internal: the packing kernels behind kelvara/nat/pack.hpp, each path on its
// own so that the tests run both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kelvara/nat/nat.hpp"
#include "kelvara/nat/pack.hpp"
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

// The public packing interface (kelvara/nat/pack.hpp), under the names the
// nat_* routines use.
using nat::bit_len_words;
using nat::pack_bits;
using nat::pad_shorter;
using nat::significant_words;
using nat::to_bits_words;
using nat::unpack_bits;

}  // namespace bits::nat::detail
