// BS2RV: BitString to digit text.
#include <optional>
#include <utility>

#include "chunks.hpp"
#include "kelvara/radix/radix.hpp"

namespace radix {
namespace {

using detail::Nat;
using detail::Word;

// Writes the count low digits of chunk in front of end. A constant base lets
// the compiler turn the divisions into multiplications.
template <Word kBase>
char16_t* write_digits(Word chunk, std::size_t count, const char16_t* digs, char16_t* end) {
    // Runs count times even once chunk is zero, which pads inner chunks: 7 with count 3 gives 007.
    for (; count > 0; --count) {
        *--end = digs[chunk % kBase];
        chunk /= kBase;
    }
    return end;
}

char16_t* write_digits(Word chunk, std::size_t count, Word base, const char16_t* digs, char16_t* end) {
    if (base == 10) return write_digits<10>(chunk, count, digs, end);
    if (base == 40) return write_digits<40>(chunk, count, digs, end);
    for (; count > 0; --count) {
        *--end = digs[chunk % base];
        chunk /= base;
    }
    return end;
}

// Without leading zeros: 305 in base 10 gives 3, and zero gives 0.
std::size_t digit_count(Word chunk, Word base) {
    std::size_t n = 0;
    for (; chunk != 0; chunk /= base) ++n;
    return n;
}

// Base 2^k: each digit is k bits of x, read in place.
Text write_pow2(const Nat& x, const Text& digs, unsigned k) {
    const std::size_t bit_len = bits::nat::bit_len(x);
    // Rounded up, so a partial top digit still gets its place: 10 bits at k = 3 take 4 digits.
    Text out((bit_len + k - 1) / k, u'\0');
    const Word mask = (Word{1} << k) - 1;
    std::size_t pos = 0;
    for (std::size_t i = out.size(); i-- > 0; pos += k) {
        const std::size_t word = pos / 64;
        const unsigned shift = pos % 64;
        Word d = x[word] >> shift;
        // A digit may straddle two words: with k = 3 at bit 63, one bit comes from this word and
        // two from the next. As k < 64, shift is at least 2 here, so the left shift stays below
        // 64.
        if (shift + k > 64 && word + 1 < x.size()) d |= x[word + 1] << (64 - shift);
        out[i] = digs[d & mask];
    }
    return out;
}

Text write_chunked(Nat x, const Text& digs, Word base) {
    const detail::WordBase wb = detail::word_base(base);
    const std::vector<Word> chunks = detail::nat_to_chunks(std::move(x), wb.power);
    const std::size_t top_digits = digit_count(chunks.back(), base);
    Text out((chunks.size() - 1) * wb.digits + top_digits, u'\0');
    char16_t* end = out.data() + out.size();
    // The text fills from its right end, lowest chunk first; each chunk below the top takes all
    // wb.digits places.
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
        end = write_digits(chunks[i], wb.digits, base, digs.data(), end);
    write_digits(chunks.back(), top_digits, base, digs.data(), end);
    return out;
}

}  // namespace

std::optional<Text> BS2RV(const BitString& bsv, const Text& rDigs) {
    Nat x = bits::nat::from_bits(bsv);
    // Zero is an empty Nat with no top digit to find, so it is written here as the first digit.
    if (x.empty()) return rDigs.empty() ? Text() : Text(1, rDigs.front());
    if (rDigs.size() < 2) return std::nullopt;  // no base can write it
    const Word base = rDigs.size();
    // Base 16 gives k = 4 and needs no division; base 10 gives 0 and goes by chunks.
    if (const unsigned k = detail::pow2_exponent(base); k != 0 && k < 64) return write_pow2(x, rDigs, k);
    return write_chunked(std::move(x), rDigs, base);
}

}  // namespace radix
