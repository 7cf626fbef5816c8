// Packing between '0'/'1' texts (most significant first) and words, one word
// of 64 characters per step: SSE2 compares, weights and byte sums where the
// build has them, portable eight-character steps everywhere (the tests run
// both).
#include "nat_pack.hpp"

#include <array>
#include <bit>
#include <cstring>

#if defined(KELVARA_PACK_SSE2)
#include <emmintrin.h>
#endif

namespace bits::nat {

namespace detail {

namespace {

constexpr Word kOnes = 0x0101010101010101ull;
constexpr Word kLow7 = 0x7f7f7f7f7f7f7f7full;

constexpr bool kBigEndian = std::endian::native == std::endian::big;

// Eight characters to eight bits, the first character as the top bit.
unsigned char pack8(const char* p, char mark) {
    Word x;
    std::memcpy(&x, p, 8);
    if constexpr (kBigEndian) x = __builtin_bswap64(x);  // character i in byte i from the low end
    Word t = x ^ (kOnes * (unsigned char)mark);          // zero bytes at the marks
    Word nonzero = ((t & kLow7) + kLow7) | t;            // top bit of each byte: byte != 0
    Word ones = (~nonzero >> 7) & kOnes;                 // bit 0 of byte i: character i is the mark
    // Gathers bit 0 of byte i into bit 63-i without carries between terms.
    return (unsigned char)((ones * 0x8040201008040201ull) >> 56);
}

[[gnu::always_inline]] inline Word pack64_portable(const char* p, char mark) {
    Word w = 0;
    for (unsigned k = 0; k < kWordBits; k += 8) w = (w << 8) | pack8(p + k, mark);
    return w;
}

// Entry v: the eight characters of byte v, its top bit first in memory
// (the word's low byte on a little-endian processor, its high one on others).
constexpr std::array<Word, 256> make_expand_table() {
    std::array<Word, 256> table{};
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned i = 0; i < 8; ++i) table[v] |= Word('0' + ((v >> (7 - i)) & 1)) << (8 * (kBigEndian ? 7 - i : i));
    return table;
}

constexpr std::array<Word, 256> kExpand = make_expand_table();

[[gnu::always_inline]] inline void unpack64_portable(char* p, Word w) {
    for (unsigned k = 0; k < 8; ++k) std::memcpy(p + 8 * k, &kExpand[(w >> (56 - 8 * k)) & 0xff], 8);
}

#if defined(KELVARA_PACK_SSE2)

// Lane i of each eight: the weight of character i among eight, 128 >> i.
__m128i bit_weights() { return _mm_set_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128); }

// Sixteen characters to two bytes, one in each half: the marked lanes
// weighted by their place among eight and summed by psadbw.
__m128i pack16_sse2(const char* p, char mark) {
    __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i ones = _mm_and_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8(mark)), bit_weights());
    return _mm_sad_epu8(ones, _mm_setzero_si128());
}

// The eight bytes (A0 B0 .. A3 B3 in text order, from the halves of four
// sixteens) are merged into one word, A0 on top.
[[gnu::always_inline]] inline Word pack64_sse2(const char* p, char mark) {
    __m128i s0 = pack16_sse2(p, mark), s1 = pack16_sse2(p + 16, mark), s2 = pack16_sse2(p + 32, mark),
            s3 = pack16_sse2(p + 48, mark);
    __m128i a01 = _mm_or_si128(_mm_slli_epi64(s0, 8), s1), a23 = _mm_or_si128(_mm_slli_epi64(s2, 8), s3);
    __m128i halves = _mm_or_si128(_mm_slli_epi64(a01, 16), a23);  // A0..A3 low, B0..B3 high
    __m128i word = _mm_unpacklo_epi8(_mm_srli_si128(halves, 8), halves);
    Word w;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&w), word);
    return w;
}

// Sixteen characters from two bytes each spread over eight lanes: lane i of
// each eight shows the byte's bit 7-i.
void store_chars16(char* p, __m128i spread) {
    __m128i set = _mm_cmpeq_epi8(_mm_and_si128(spread, bit_weights()), bit_weights());  // all ones where set
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_sub_epi8(_mm_set1_epi8('0'), set));
}

[[gnu::always_inline]] inline void unpack64_sse2(char* p, Word w) {
    Word top_first = __builtin_bswap64(w);
    __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&top_first));
    __m128i pairs = _mm_unpacklo_epi8(bytes, bytes);
    __m128i quads_lo = _mm_unpacklo_epi16(pairs, pairs), quads_hi = _mm_unpackhi_epi16(pairs, pairs);
    store_chars16(p, _mm_unpacklo_epi32(quads_lo, quads_lo));
    store_chars16(p + 16, _mm_unpackhi_epi32(quads_lo, quads_lo));
    store_chars16(p + 32, _mm_unpacklo_epi32(quads_hi, quads_hi));
    store_chars16(p + 48, _mm_unpackhi_epi32(quads_hi, quads_hi));
}

#endif

// The word kernels are forced inline: each is called from two places below
// and would otherwise cost a call per word.
//
// Whole words from the text's end; the top word's characters (fewer than 64)
// go through a padded copy, so no step reads outside the text, and the
// padding's bits are cleared, whatever the mark.
template <Word (*Pack64)(const char*, char)>
void pack_with(Word* z, std::string_view text, char mark) {
    std::size_t len = text.size(), full = len / kWordBits, head = len % kWordBits;
    const char* end = text.data() + len;
    for (std::size_t i = 0; i < full; ++i) z[i] = Pack64(end - kWordBits * (i + 1), mark);
    if (head != 0) {
        char padded[kWordBits];
        std::memset(padded, '0', kWordBits - head);
        std::memcpy(padded + kWordBits - head, text.data(), head);
        z[full] = Pack64(padded, mark) & ((Word(1) << head) - 1);
    }
}

template <void (*Unpack64)(char*, Word)>
void unpack_with(char* text, const Word* x, std::size_t len) {
    std::size_t full = len / kWordBits, head = len % kWordBits;
    char* end = text + len;
    for (std::size_t i = 0; i < full; ++i) Unpack64(end - kWordBits * (i + 1), x[i]);
    if (head != 0) {
        char padded[kWordBits];
        Unpack64(padded, x[full] << (kWordBits - head));
        std::memcpy(text, padded, head);
    }
}

}  // namespace

void pack_bits_portable(Word* z, std::string_view text, char mark) { pack_with<pack64_portable>(z, text, mark); }
void unpack_bits_portable(char* text, const Word* x, std::size_t len) { unpack_with<unpack64_portable>(text, x, len); }

#if defined(KELVARA_PACK_SSE2)
void pack_bits_sse2(Word* z, std::string_view text, char mark) { pack_with<pack64_sse2>(z, text, mark); }
void unpack_bits_sse2(char* text, const Word* x, std::size_t len) { unpack_with<unpack64_sse2>(text, x, len); }
#endif

}  // namespace detail

// The fastest of the packing paths on this build.
void pack_bits(Word* z, std::string_view text, char mark) {
#if defined(KELVARA_PACK_SSE2)
    detail::pack_bits_sse2(z, text, mark);
#else
    detail::pack_bits_portable(z, text, mark);
#endif
}

void unpack_bits(char* text, const Word* x, std::size_t len) {
#if defined(KELVARA_PACK_SSE2)
    detail::unpack_bits_sse2(text, x, len);
#else
    detail::unpack_bits_portable(text, x, len);
#endif
}

std::size_t significant_words(const Word* x, std::size_t n) {
    while (n > 0 && x[n - 1] == 0) --n;
    return n;
}

std::size_t bit_len_words(const Word* x, std::size_t n) {
    n = significant_words(x, n);
    return n == 0 ? 0 : kWordBits * n - std::countl_zero(x[n - 1]);
}

std::string to_bits_words(const Word* x, std::size_t n) {
    std::size_t len = bit_len_words(x, n);
    if (len == 0) return "0";
    std::string text(len, '0');
    unpack_bits(text.data(), x, len);
    return text;
}

Nat from_bits(std::string_view text) {
    Nat x(detail::words_for_bits(text.size()));
    detail::pack_bits(x.data(), text);
    x.resize(detail::significant_words(x.data(), x.size()));
    return x;
}

std::string to_bits(const Nat& x) { return detail::to_bits_words(x.data(), x.size()); }

}  // namespace bits::nat
