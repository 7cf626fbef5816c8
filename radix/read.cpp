// RV2BS: digit text to BitString.
#include <optional>
#include <string_view>
#include <utility>

#include "chunks.hpp"
#include "decimal_digits.hpp"
#include "digit_lookup.hpp"

namespace radix {
namespace {

using detail::DigitLookup;
using detail::Nat;
using detail::Word;

// A leading space is dropped where that cannot change the value: when the
// space is no digit, or is the zero digit (Rad40).
std::u16string_view without_leading_space(const Text& a, const DigitLookup& lookup) {
    std::u16string_view digits(a);
    if (!digits.empty() && digits.front() == u' ') {
        const std::size_t space = lookup.value(u' ');
        if (space == DigitLookup::kNoDigit || space == 0) digits.remove_prefix(1);
    }
    return digits;
}

bool all_digits(std::u16string_view digits, const DigitLookup& lookup) {
    for (char16_t c : digits)
        if (lookup.value(c) == DigitLookup::kNoDigit) return false;
    return true;
}

// Base 2^k: each digit's bits go straight to their place.
std::optional<Nat> read_pow2(std::u16string_view digits, const DigitLookup& lookup, unsigned k) {
    Nat x(digits.size() * k / bits::nat::kWordBits + 2, 0);
    std::size_t pos = 0;
    for (std::size_t i = digits.size(); i-- > 0; pos += k) {
        const Word d = lookup.value(digits[i]);
        if (d == DigitLookup::kNoDigit) return std::nullopt;
        const std::size_t word = pos / 64;
        const unsigned shift = pos % 64;
        x[word] |= d << shift;
        if (shift + k > 64) x[word + 1] |= d >> (64 - shift);
    }
    bits::nat::normalize(x);
    return x;
}

// The value of count digits at p, or kNoDigit. Four digits are combined
// apart from the running value, so its dependency chain is a quarter as long.
Word chunk_value(const char16_t* p, std::size_t count, const DigitLookup& lookup, Word base, Word base4) {
    Word chunk = 0;
    bool valid = true;
    for (; count >= 4; count -= 4, p += 4) {
        const Word d0 = lookup.value(p[0]), d1 = lookup.value(p[1]), d2 = lookup.value(p[2]), d3 = lookup.value(p[3]);
        valid &= ((d0 | d1 | d2 | d3) >> 63) == 0;  // values are below 2^63; kNoDigit is not
        chunk = chunk * base4 + (((d0 * base + d1) * base + d2) * base + d3);
    }
    for (; count > 0; --count, ++p) {
        const Word d = lookup.value(*p);
        valid &= d != DigitLookup::kNoDigit;
        chunk = chunk * base + d;
    }
    return valid ? chunk : DigitLookup::kNoDigit;
}

// Any other base: digits gathered into word-sized chunks, then combined.
// `value(p, count)` gives the chunk of count digits at p, or kNoDigit.
template <class ChunkValue>
std::optional<Nat> read_chunked(std::u16string_view digits, const detail::WordBase& wb, ChunkValue value) {
    std::vector<Word> chunks((digits.size() + wb.digits - 1) / wb.digits);
    const char16_t* p = digits.data();
    std::size_t take = chunks.empty() ? 0 : digits.size() - (chunks.size() - 1) * wb.digits;
    for (std::size_t i = chunks.size(); i-- > 0; p += take, take = wb.digits) {
        chunks[i] = value(p, take);
        if (chunks[i] == DigitLookup::kNoDigit) return std::nullopt;
    }
    return detail::chunks_to_nat(std::move(chunks), wb.power);
}

std::optional<Nat> read_chunked(std::u16string_view digits, const Text& digs, const DigitLookup& lookup) {
    const Word base = digs.size();
    const detail::WordBase wb = detail::word_base(base);
    if (detail::kWordDecimalDigits && digs == DecimalDigs)
        return read_chunked(digits, wb, [](const char16_t* p, std::size_t count) {
            bool invalid = false;
            const Word chunk = detail::decimal_chunk_value(p, count, invalid);
            return invalid ? DigitLookup::kNoDigit : chunk;
        });
    const Word base4 = wb.digits >= 4 ? base * base * base * base : 0;
    return read_chunked(
        digits, wb, [&](const char16_t* p, std::size_t count) { return chunk_value(p, count, lookup, base, base4); });
}

std::optional<Nat> read_digits(std::u16string_view digits, const Text& digs, const DigitLookup& lookup) {
    const Word base = digs.size();
    // Under fewer than two digits every valid text is zero.
    if (base < 2) return all_digits(digits, lookup) ? std::optional<Nat>(Nat{}) : std::nullopt;
    if (const unsigned k = detail::pow2_exponent(base); k != 0 && k < 64) return read_pow2(digits, lookup, k);
    return read_chunked(digits, digs, lookup);
}

}  // namespace

BitString RV2BS(const Text& a, const Text& aDigs, bool& BadInput) {
    const DigitLookup& lookup = detail::lookup_for(aDigs);
    const std::optional<Nat> value = read_digits(without_leading_space(a, lookup), aDigs, lookup);
    if (!value) {
        BadInput = true;
        return BitString();
    }
    return bits::nat::to_bits(*value);
}

}  // namespace radix
